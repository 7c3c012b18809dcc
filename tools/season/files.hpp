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

// The set replaces the files of dir all together or not at all, however the command ends
// (data/replace.hpp): each new file is written under a temporary name, a journal names them,
// and each is renamed over the one it replaces. Failures are told on standard error: false
// when the files are as they were. Once the journal is down a failure leaves the set to be
// finished by the next command or start of the program there: said, and true.
bool WriteFiles(const fs::path& dir, const FileSet& files, Replace replace = Replace::kFreely);

// Before a command reads dir: a replacement that a command stopped halfway left there is
// finished or undone, under the directory's lock, so that what is read is one whole set.
// false, told on standard error, when that cannot be done (nothing is to be read).
bool RecoverBeforeReading(const fs::path& dir);

// The season directory's lock, the one the program holds while it runs, held by a command
// that writes files into dir, so that the two never write one season at once. Taking it
// finishes or undoes what a stopped command left (as RecoverBeforeReading). Free() is false,
// the reason told on standard error, when the program has the lock or what was left cannot
// be put right.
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
