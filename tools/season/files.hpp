// Reads that stop at what a sound file can hold, block-wise reads for the files read record
// by record, and the all-or-nothing writes of a set of files, shared by every command of the
// season tool.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "season.hpp"
#include "store/seasonlock.hpp"

namespace spw::season {

namespace fs = std::filesystem;

std::string Reason(int error);  // strerror text

enum class ReadResult { kRead, kMissing, kFailed };

// At most limit bytes from the start of a file; size receives its whole length, found without
// reading it, so that a file far larger than any sound one is told apart and never read whole.
// kFailed with why when it exists but cannot be read (a directory, a pipe, no permission).
ReadResult ReadFile(const fs::path& path, std::string& content, std::string& why, size_t limit, int64_t& size);

// Where bytes read a block at a time come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next block, empty at the end; false with why when the bytes cannot be read.
  virtual bool Next(std::string_view& block, std::string& why) = 0;
};

// Text already in memory, as one block; the text must outlive the source.
class TextBytes : public ByteSource {
 public:
  explicit TextBytes(std::string_view text) : text_(text) {}
  bool Next(std::string_view& block, std::string& why) override;

 private:
  std::string_view text_;
  bool given_ = false;
};

// A regular file read 64 KB at a time.
class FileBytes : public ByteSource {
 public:
  FileBytes() = default;
  ~FileBytes() override;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  // kMissing, or kFailed with why, as ReadFile says.
  ReadResult Open(const fs::path& path, std::string& why);
  bool Next(std::string_view& block, std::string& why) override;

 private:
  int fd_ = -1;
  std::string buffer_;
};

// The most bytes a file of the name may hold; files larger than that are refused unread.
using SizeLimit = std::function<size_t(const std::string& name)>;

// The named files of dir. One that exists but cannot be read, or is larger than limit
// allows, is reported in errors and listed in reported; a missing one is left for the caller
// to report.
FileSet ReadFiles(const fs::path& dir, std::span<const char* const> names, const SizeLimit& limit, Errors& errors,
                  std::set<std::string>& reported);

// Every error on standard error, one line each, and how many more were found than listed.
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
// (store/replace.hpp): each new file is written under a temporary name, a journal names them,
// and each is renamed over the one it replaces. Failures are told on standard error: false
// when the files are as they were. Once the journal is down a failure leaves the set to be
// finished by the next command or start of the program there: said, and true.
[[nodiscard]] bool WriteFiles(const fs::path& dir, const FileSet& files, Replace replace = Replace::kFreely);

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
  SeasonWriteLock(const SeasonWriteLock&) = delete;
  SeasonWriteLock& operator=(const SeasonWriteLock&) = delete;
  bool Free() const { return free_; }

 private:
  DirectoryLock lock_;
  bool free_ = true;
};

}  // namespace spw::season
