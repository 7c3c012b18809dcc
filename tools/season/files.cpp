// Bounded and block-wise reads, and the all-or-nothing writes of a set of files.
#include "files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <vector>

#include "base/text.hpp"
#include "store/diskio.hpp"
#include "store/replace.hpp"
#include "store/seasonlock.hpp"

namespace spw::season {

std::string Reason(int error) { return std::strerror(error); }

namespace {

constexpr size_t kBlockBytes = 65536;

// Opens a file to read: not blocking, so that a pipe in a file's place is refused instead of
// waited on, and only a regular file is taken.
ReadResult OpenRegular(const fs::path& path, Descriptor& in, int64_t& size, std::string& why) {
  in.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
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
  size = static_cast<int64_t>(info.st_size);
  return ReadResult::kRead;
}

// Up to wanted bytes more from the file; false with why on a read error.
bool ReadSome(int fd, char* into, size_t wanted, size_t& got, std::string& why) {
  while (true) {
    const ssize_t n = ::read(fd, into, wanted);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "cannot be read: " + Reason(errno);
      return false;
    }
    got = static_cast<size_t>(n);
    return true;
  }
}

}  // namespace

ReadResult ReadFile(const fs::path& path, std::string& content, std::string& why, size_t limit, int64_t& size) {
  Descriptor in;
  content.clear();
  size = 0;
  const ReadResult opened = OpenRegular(path, in, size, why);
  if (opened != ReadResult::kRead) return opened;
  // A file that grows while it is read still gives no more than limit bytes.
  const size_t wanted = std::min(limit, static_cast<size_t>(size));
  content.resize(wanted);
  size_t done = 0;
  while (done < wanted) {
    size_t got = 0;
    if (!ReadSome(in.fd, content.data() + done, wanted - done, got, why)) return ReadResult::kFailed;
    if (got == 0) break;
    done += got;
  }
  content.resize(done);
  return ReadResult::kRead;
}

bool TextBytes::Next(std::string_view& block, std::string&) {
  block = given_ ? std::string_view() : text_;
  given_ = true;
  return true;
}

FileBytes::~FileBytes() {
  if (fd_ >= 0) ::close(fd_);
}

ReadResult FileBytes::Open(const fs::path& path, std::string& why) {
  Descriptor in;
  int64_t size = 0;
  const ReadResult opened = OpenRegular(path, in, size, why);
  if (opened != ReadResult::kRead) return opened;
  if (fd_ >= 0) ::close(fd_);
  std::swap(fd_, in.fd);
  buffer_.resize(kBlockBytes);
  return ReadResult::kRead;
}

bool FileBytes::Next(std::string_view& block, std::string& why) {
  block = {};
  if (fd_ < 0) return true;
  size_t got = 0;
  if (!ReadSome(fd_, buffer_.data(), buffer_.size(), got, why)) return false;
  block = std::string_view(buffer_.data(), got);
  return true;
}

FileSet ReadFiles(const fs::path& dir, std::span<const char* const> names, const SizeLimit& limit, Errors& errors,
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
    int64_t size = 0;
    const size_t most = limit(name);
    // One byte past the limit tells a file that is too large even when it grew meanwhile.
    switch (ReadFile(dir / name, content, why, most + 1, size)) {
      case ReadResult::kRead:
        if (content.size() > most) {
          errors.Add(name, 0, "is " + std::to_string(size) + " bytes, more than the " + std::to_string(most) +
                                  " a sound " + name + " holds: it is not read");
          reported.insert(name);
          break;
        }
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
  if (errors.Unlisted() > 0)
    std::cerr << "... and " << errors.Unlisted() << " more problem" << (errors.Unlisted() == 1 ? "" : "s")
              << " not listed\n";
}

// Without force, names each of the files that dir already holds; true when none is there.
bool TargetsFree(const fs::path& dir, std::span<const char* const> names, bool force) {
  if (force) return true;
  bool free = true;
  for (const char* name : names) {
    struct stat info {};
    if (::lstat((dir / name).c_str(), &info) == 0) {
      std::cerr << ShownText((dir / name).string()) << ": already exists (--force replaces it)\n";
      free = false;
    }
  }
  return free;
}

bool WriteFiles(const fs::path& dir, const FileSet& files, Replace replace) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    std::cerr << ShownText(dir.string()) << ": cannot be written: " << ec.message() << "\n";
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
        std::cerr << ShownText(target.string()) << ": cannot be written: " << Reason(errno) << "\n";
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
      std::cerr << ShownText(outcome.path) << ": cannot be written: " << outcome.reason << "\n";
      return false;
    case Replaced::kCommitted:
      break;
  }
  // The journal holds the new set: every later reader of the directory finishes putting it
  // in place before it reads, so it is written, only not yet all under its own names.
  std::cerr << ShownText(dir.string()) << ": the new files are kept, but not all put in place yet ("
            << ShownText(outcome.path) << ": " << outcome.reason << "); the next spw-season command in this directory, or Spreadwise started there, "
            << "finishes it\n";
  return true;
}

namespace {

// Tells why an interrupted replacement in dir could not be finished; true when nothing is left.
bool Recover(const fs::path& dir, const char* consequence) {
  std::string path, why;
  if (RecoverReplacement(dir.string(), path, why)) return true;
  std::cerr << ShownText(dir.string()) << ": files were being replaced here when a command was stopped, and that cannot be "
            << "finished (" << ShownText(path) << ": " << why << "); " << consequence << "\n";
  return false;
}

}  // namespace

bool RecoverBeforeReading(const fs::path& dir) {
  if (!FindLeftovers(dir.string()).Any()) return true;
  DirectoryLock lock;
  switch (lock.Take(dir.string())) {
    case SeasonLock::HeldElsewhere:
      std::cerr << ShownText(dir.string()) << ": its files are being replaced by a command running now; nothing was read\n";
      return false;
    case SeasonLock::Taken: {
      return Recover(dir, "nothing was read");
    }
    case SeasonLock::Unsupported:
      break;
  }
  return Recover(dir, "nothing was read");
}

// A directory not there yet (the write makes it) cannot be locked, and nobody runs in it.
SeasonWriteLock::SeasonWriteLock(const fs::path& dir) {
  switch (lock_.Take(dir.string())) {
    case SeasonLock::Taken:
      break;
    case SeasonLock::HeldElsewhere:
      free_ = false;
      std::cerr << ShownText(dir.string()) << ": " << LockRefusalText(SeasonLockHolder(dir.string()))
                << " Quit it first; nothing was written.\n";
      return;
    case SeasonLock::Unsupported:
      break;
  }
  // What a command stopped halfway left here is finished or undone before anything is read.
  free_ = Recover(dir, "nothing was written");
}

}  // namespace spw::season
