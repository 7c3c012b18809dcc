// The help files: the index SPW.IDX, read at start-up, and what the files must hold for the
// viewer to show them whole: the topics the program asks for, each with a section, and the
// size of a section and of its lines. The viewer reads by these, the season builder refuses a
// help text that breaks them, and the tests open every topic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "store/records.hpp"

namespace spw {

using HelpTopic = int16_t;  // a help-context number

struct HelpIndexEntry {
  int32_t offset = 0;  // byte offset of the section's first line in SPW.TXT
  int16_t topic = 0;
};

// Element 0 unused; entries 1..n as read from SPW.IDX.
using HelpIndex = std::vector<HelpIndexEntry>;
// Topics are 16-bit and only the first entry of each counts: a longer SPW.IDX is damaged.
inline constexpr int64_t kMaxHelpIndexBytes = 65536 * 6;
// Reads SPW.IDX (or the index at path); a missing file, or one longer than kMaxHelpIndexBytes, gives an empty index.
HelpIndex LoadHelpIndex(const std::string& path = kHelpIndexFile);

// From the menus, the lists, the forms and the printer prompt.
inline constexpr std::array<HelpTopic, 38> kRequiredHelpTopics = {
    10,  20,  30,  33,  37,  40,  42,  50,  60,  80,  90,  100, 105, 106, 107, 108, 109, 110, 120,
    130, 150, 160, 170, 190, 200, 210, 220, 223, 225, 227, 229, 230, 240, 245, 250, 255, 257, 260};

inline constexpr int kHelpSectionLines = 85;  // lines read of a section, the two hidden ones included
inline constexpr size_t kHelpLineWidth = 69;  // the window's columns 6..74

// A section of SPW.TXT: its lines 1..kHelpSectionLines, up to the "|" line that ends it.
struct HelpSection {
  std::array<std::string, kHelpSectionLines + 2> text;  // from 1
  int last = kHelpSectionLines + 1;                     // the "|" line, or one past the lines read
};
enum class HelpRead : uint8_t { Read, NoFile, NoTopic };
// Reads the section of the index's first entry for topic; NoFile when SPW.TXT cannot be
// opened, NoTopic when the index has no entry for it.
// textPath: the help text that goes with the index.
HelpRead ReadHelpSection(const HelpIndex& index, HelpTopic topic, HelpSection& section,
                         const std::string& textPath = kHelpTextFile);

}  // namespace spw
