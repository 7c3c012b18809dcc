// Context help: sections of SPW.TXT found through the index SPW.IDX, shown 12 lines at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/colorset.hpp"

namespace spw {

using HelpTopic = int16_t;  // a help-context number

struct HelpIndexEntry {
  int32_t offset = 0;  // byte offset of the section's first line in SPW.TXT
  int16_t topic = 0;
};

// Element 0 unused; entries 1..n as read from SPW.IDX.
std::vector<HelpIndexEntry>& HelpIndex();
// Topics are 16-bit and only the first entry of each counts: a longer SPW.IDX is damaged.
inline constexpr int64_t kMaxHelpIndexBytes = 65536 * 6;
// Reads SPW.IDX; a missing file, or one longer than kMaxHelpIndexBytes, leaves the index empty.
void LoadHelpIndex();
void ShowHelp(HelpTopic topic, const ColorSet& colors);

}  // namespace spw
