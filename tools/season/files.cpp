// Whole-file reads and the all-or-nothing writes of a set of files.
#include "files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <vector>

#include "data/replace.hpp"
#include "data/seasonlock.hpp"

namespace spw::season {

std::string Reason(int error) { return std::strerror(error); }

namespace {

// Closes a descriptor it owns when it goes.
struct Descriptor {
  int fd = -1;
  Descriptor() = default;
  explicit Descriptor(int f) : fd(f) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  // Closes now and tells whether the close succeeded (a late write error shows here).
  bool Close() {
    int f = fd;
    fd = -1;
    return ::close(f) == 0;
  }
};

}  // namespace

ReadResult ReadFile(const fs::path& path, std::string& content, std::string& why) {
  // Not blocking, so that a pipe in a file's place is refused instead of waited on.
  Descriptor in(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (in.fd < 0) {
    if (errno == ENOENT) return ReadResult::kMissing;
    why = "cannot be read: " + Reason(errno);
    return ReadResult::kFailed;
  }
  struct stat info {};
  if (::fstat(in.fd, &info) != 0) {
    why = "cannot be read: " + Reason(errno);
    return ReadResult::kFailed;
  }
  if (S_ISDIR(info.st_mode)) {
    why = "is a directory";
    return ReadResult::kFailed;
  }
  if (!S_ISREG(info.st_mode)) {
    why = "is not a regular file";
    return ReadResult::kFailed;
  }
  content.clear();
  std::array<char, 65536> buffer;
  while (true) {
    ssize_t n = ::read(in.fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "cannot be read: " + Reason(errno);
      return ReadResult::kFailed;
    }
    if (n == 0) return ReadResult::kRead;
    content.append(buffer.data(), static_cast<size_t>(n));
  }
}

// The named files of dir. One that exists but cannot be read is reported here and listed in
// reported; a missing one is left for the checks to report.
FileSet ReadFiles(const fs::path& dir, std::span<const char* const> names, Errors& errors,
                  std::set<std::string>& reported) {
  FileSet files;
  struct stat info {};
  std::string problem;
  if (::stat(dir.c_str(), &info) != 0)
    problem = "cannot be read: " + Reason(errno);
  else if (!S_ISDIR(info.st_mode))
    problem = "is not a directory";
  if (!problem.empty()) {  // one message, not one per file
    errors.Add(dir.string(), 0, problem);
    for (const char* name : names) reported.insert(name);
    return files;
  }
  for (const char* name : names) {
    std::string content, why;
    switch (ReadFile(dir / name, content, why)) {
      case ReadResult::kRead:
        files[name] = std::move(content);
        break;
      case ReadResult::kFailed:
        errors.Add(name, 0, why);
        reported.insert(name);
        break;
      case ReadResult::kMissing:
        break;
    }
  }
  return files;
}

void Report(const Errors& errors) {
  for (const std::string& e : errors.list) std::cerr << e << "\n";
}

// Without force, names each of the files that dir already holds; true when none is there.
bool TargetsFree(const fs::path& dir, std::span<const char* const> names, bool force) {
  if (force) return true;
  bool free = true;
  for (const char* name : names) {
    struct stat info {};
    if (::lstat((dir / name).c_str(), &info) == 0) {
      std::cerr << (dir / name).string() << ": already exists (--force replaces it)\n";
      free = false;
    }
  }
  return free;
}

bool WriteFiles(const fs::path& dir, const FileSet& files, Replace replace) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    std::cerr << dir.string() << ": cannot be written: " << ec.message() << "\n";
    return false;
  }
  std::vector<NewFile> set;
  for (const auto& [name, content] : files) {
    NewFile file{name, content, 0};
    const fs::path target = dir / name;
    struct stat info {};
    if (replace == Replace::kInPlace && ::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      // A file the user made read-only is not replaced behind their back.
      if (::access(target.c_str(), W_OK) != 0) {
        std::cerr << target.string() << ": cannot be written: " << Reason(errno) << "\n";
        return false;
      }
      file.mode = info.st_mode & 07777;
    }
    set.push_back(std::move(file));
  }
  const ReplaceOutcome outcome = ReplaceFiles(dir.string(), set);
  switch (outcome.result) {
    case Replaced::kAll:
      return true;
    case Replaced::kNone:
      std::cerr << outcome.path << ": cannot be written: " << outcome.reason << "\n";
      return false;
    case Replaced::kCommitted:
      break;
  }
  // The journal holds the new set: every later reader of the directory finishes putting it
  // in place before it reads, so it is written, only not yet all under its own names.
  std::cerr << dir.string() << ": the new files are kept, but not all put in place yet (" << outcome.path << ": "
            << outcome.reason << "); the next spw-season command in this directory, or Spreadwise started there, "
            << "finishes it\n";
  return true;
}

namespace {

// Tells why an interrupted replacement in dir could not be finished; true when nothing is left.
bool Recover(const fs::path& dir, const char* consequence) {
  std::string path, why;
  if (RecoverReplacement(dir.string(), path, why)) return true;
  std::cerr << dir.string() << ": files were being replaced here when a command was stopped, and that cannot be "
            << "finished (" << path << ": " << why << "); " << consequence << "\n";
  return false;
}

}  // namespace

bool RecoverBeforeReading(const fs::path& dir) {
  if (!FindLeftovers(dir.string()).Any()) return true;
  switch (LockSeasonDirectory(dir.string())) {
    case SeasonLock::HeldElsewhere:
      std::cerr << dir.string() << ": its files are being replaced by a command running now; nothing was read\n";
      return false;
    case SeasonLock::Taken: {
      const bool ok = Recover(dir, "nothing was read");
      UnlockSeasonDirectory();
      return ok;
    }
    case SeasonLock::Unsupported:
      break;
  }
  return Recover(dir, "nothing was read");
}

// A directory not there yet (the write makes it) cannot be locked, and nobody runs in it.
SeasonWriteLock::SeasonWriteLock(const fs::path& dir) {
  switch (LockSeasonDirectory(dir.string())) {
    case SeasonLock::Taken:
      taken_ = true;
      break;
    case SeasonLock::HeldElsewhere:
      free_ = false;
      std::cerr << dir.string() << ": " << LockRefusalText(SeasonLockHolder(dir.string()))
                << " Quit it first; nothing was written.\n";
      return;
    case SeasonLock::Unsupported:
      break;
  }
  // What a command stopped halfway left here is finished or undone before anything is read.
  free_ = Recover(dir, "nothing was written");
}

SeasonWriteLock::~SeasonWriteLock() {
  if (taken_) UnlockSeasonDirectory();
}

}  // namespace spw::season
