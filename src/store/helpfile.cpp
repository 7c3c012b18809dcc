/*
 * Turns the index's 6-byte records into entries behind a placeholder, so that a lookup can use 0
 * for not found, then seeks to the matching entry's offset and reads that section line by line.
 */
#include "store/helpfile.hpp"

#include "store/files.hpp"
#include "store/records.hpp"

namespace spw {

namespace {

int32_t ReadInt(const uint8_t* p, int bytes) {
  // Little-endian, so the highest byte goes in first; the two bytes FF FF come back as -1.
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return bytes == 2 ? static_cast<int16_t>(v) : static_cast<int32_t>(v);
}

}  // namespace

HelpIndex LoadHelpIndex(const std::string& path) {
  HelpIndex index(1);
  FileTable files;
  int16_t handle = -1;
  files.Open(path, handle);
  if (handle == -1) return index;
  int32_t size = files.Size(handle);
  // A failed size (-1) gives no entries; a partial last record is dropped, so 20 bytes make 3.
  int32_t n = size > 0 && size <= kMaxHelpIndexBytes ? size / 6 : 0;
  std::vector<uint8_t> bytes(static_cast<size_t>(n) * 6);
  files.Seek(handle, 0);
  int32_t got = n > 0 ? files.ReadBlock(handle, bytes.data(), n * 6) : 0;
  files.Close(handle);
  for (int32_t i = 0; i + 6 <= got; i += 6) {
    const uint8_t* p = bytes.data() + i;
    index.push_back(HelpIndexEntry{ReadInt(p, 4), static_cast<int16_t>(ReadInt(p + 4, 2))});
  }
  return index;
}

HelpRead ReadHelpSection(const HelpIndex& index, HelpTopic topic, HelpSection& section, const std::string& textPath) {
  size_t entry = 0;
  for (size_t i = 1; i < index.size() && entry == 0; ++i) {
    if (index[i].topic == topic) entry = i;
  }
  FileTable files;
  int16_t handle = -1;
  files.Open(textPath, handle);
  if (handle == -1) return HelpRead::NoFile;
  // Tested after the open, so a missing text file wins over an unknown topic.
  if (entry == 0) return HelpRead::NoTopic;
  files.Seek(handle, index[entry].offset);
  const std::string buffer(512, ' ');
  section.last = kHelpSectionLines + 1;
  // Past the end of the file lines come back empty, so without a "|" last stays 86.
  for (int k = 1; k <= kHelpSectionLines; ++k) {
    std::string line = files.ReadLine(handle, buffer);
    if (!line.empty() && line[0] == '|') {
      section.last = k;
      break;
    }
    section.text[static_cast<size_t>(k)] = line;
  }
  return HelpRead::Read;
}

}  // namespace spw
