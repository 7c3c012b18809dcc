// A replacement of season files stopped at a chosen moment, laid out by hand in a directory as
// the journal's format has it (store/replace.hpp), for the tests of what comes after: check's
// report, the next command and the program's start-up.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace spw::testing {

// Where the replacement was stopped.
enum class Stopped {
  kWritingTemporaries,  // temporaries only, the last one cut short
  kWritingJournal,      // temporaries and half a journal
  kBeforeRenames,       // a whole journal, no file renamed yet
  kHalfRenamed,         // a whole journal, the first file renamed
  kAllRenamed,          // a whole journal whose files are all in place
};

// FNV-1a 64, as the journal's checksum is.
inline uint64_t JournalChecksum(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ULL;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ULL;
  return hash;
}

// Replaces files (name to new bytes, taken in name order) of dir as far as stopped; true when
// the new set is the one that counts from there.
inline bool LayOutStoppedReplacement(const std::filesystem::path& dir, const std::map<std::string, std::string>& files,
                                     Stopped stopped) {
  std::string journal = "spw-journal 1\n";
  int n = 0;
  for (const auto& [name, bytes] : files) {
    const std::string temporary = ".spw-new." + name + ".4242." + std::to_string(++n);
    const bool last = n == static_cast<int>(files.size());
    std::ofstream(dir / temporary, std::ios::binary)
        << (last && stopped == Stopped::kWritingTemporaries ? bytes.substr(0, bytes.size() / 2) : bytes);
    journal += std::to_string(temporary.size()) + ":" + temporary + " " + std::to_string(name.size()) + ":" + name + "\n";
  }
  if (stopped == Stopped::kWritingTemporaries) return false;
  char checksum[17];
  std::snprintf(checksum, sizeof checksum, "%016llx", static_cast<unsigned long long>(JournalChecksum(journal)));
  journal += "end " + std::to_string(files.size()) + " " + checksum + "\n";
  if (stopped == Stopped::kWritingJournal) journal.resize(journal.size() - 10);
  std::ofstream(dir / ".spw-journal", std::ios::binary) << journal;
  if (stopped == Stopped::kWritingJournal) return false;
  n = 0;
  for (const auto& [name, bytes] : files) {
    const std::string temporary = ".spw-new." + name + ".4242." + std::to_string(++n);
    if (stopped == Stopped::kAllRenamed || (stopped == Stopped::kHalfRenamed && n == 1))
      std::filesystem::rename(dir / temporary, dir / name);
  }
  return true;
}

}  // namespace spw::testing
