// Whole-file reads and the all-or-nothing writes of a set of files, shared by every command
// of the season tool.
#pragma once

#include <filesystem>
#include <set>
#include <span>
#include <string>

#include "season.hpp"

namespace spw::season {

namespace fs = std::filesystem;

std::string Reason(int error);  // strerror text

enum class ReadResult { kRead, kMissing, kFailed };

// A whole file; kFailed with why when it exists but cannot be read (a directory, a pipe,
// no permission).
ReadResult ReadFile(const fs::path& path, std::string& content, std::string& why);

// The named files of dir. One that exists but cannot be read is reported in errors and
// listed in reported; a missing one is left for the caller to report.
FileSet ReadFiles(const fs::path& dir, std::span<const char* const> names, Errors& errors,
                  std::set<std::string>& reported);

// Every error on standard error, one line each.
void Report(const Errors& errors);

// Without force, names on standard error each of the files that dir already holds; true when
// none is there.
bool TargetsFree(const fs::path& dir, std::span<const char* const> names, bool force);

// How WriteFiles treats files that are there already.
enum class Replace {
  kFreely,    // the set takes their place whatever their permissions
  kInPlace,   // an update of files the user keeps: one the user may not write is refused,
              // and each new file keeps the permissions of the one it replaces
};

// Every file goes to a temporary name first; only when all of them reached the disk are they
// renamed into place, and a failure on the way puts every earlier file back: the set is
// replaced whole or not at all. Failures are told on standard error.
bool WriteFiles(const fs::path& dir, const FileSet& files, Replace replace = Replace::kFreely);

// The season directory's lock, the one the program holds while it runs, held by a command
// that writes season files into dir, so that the two never write one season at once. When
// the program has it, Free() is false and the refusal is told on standard error.
class SeasonWriteLock {
 public:
  explicit SeasonWriteLock(const fs::path& dir);
  ~SeasonWriteLock();
  SeasonWriteLock(const SeasonWriteLock&) = delete;
  SeasonWriteLock& operator=(const SeasonWriteLock&) = delete;
  bool Free() const { return free_; }

 private:
  bool free_ = true;
  bool taken_ = false;
};

}  // namespace spw::season
