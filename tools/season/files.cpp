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

#include "data/seasonlock.hpp"
#include "ui/text.hpp"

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

namespace {

// A name in dir that nothing holds yet, for a file of ours on its way in or out.
fs::path SpareName(const fs::path& dir, const std::string& name, const char* suffix, int& counter) {
  while (true) {
    fs::path path = dir / ("." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + suffix);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return path;
  }
}

// Writes content to a new file of a name no other file has, and makes it reach the disk.
// keepMode, when not 0, gives the new file the permission bits of the one it replaces.
bool WriteTemporary(const fs::path& dir, const std::string& name, const std::string& content, int& counter,
                    mode_t keepMode, fs::path& temp, std::string& why) {
  Descriptor out;
  for (int tries = 0; out.fd < 0; ++tries) {
    temp = SpareName(dir, name, ".tmp", counter);
    out.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out.fd < 0 && (errno != EEXIST || tries >= 100)) {
      why = Reason(errno);
      temp.clear();
      return false;
    }
  }
  if (keepMode != 0 && ::fchmod(out.fd, keepMode) != 0) {
    why = Reason(errno);
    return false;
  }
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::write(out.fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = Reason(errno);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(out.fd) != 0 || !out.Close()) {
    why = Reason(errno);
    return false;
  }
  return true;
}

bool SyncDirectory(const fs::path& dir, std::string& why) {
  Descriptor d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (d.fd < 0 || ::fsync(d.fd) != 0) {
    why = Reason(errno);
    return false;
  }
  return true;
}

struct Placing {
  fs::path target, temp, old;  // old: where the earlier file waits until the set is in place
  bool placed = false;
};

// Puts back the earlier files of the placings done so far, or takes away the new ones that
// had none; tells of an earlier file that could not be put back.
void Restore(std::vector<Placing>& placings) {
  for (Placing& p : placings) {
    if (p.placed && p.old.empty()) {
      ::unlink(p.target.c_str());
    } else if (!p.old.empty() && ::rename(p.old.c_str(), p.target.c_str()) != 0) {
      std::cerr << p.target.string() << ": the earlier file could not be put back (" << Reason(errno)
                << "); it is kept as " << p.old.string() << "\n";
    }
    p.placed = false;
    p.old.clear();
  }
}

}  // namespace

bool WriteFiles(const fs::path& dir, const FileSet& files, Replace replace) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    std::cerr << dir.string() << ": cannot be written: " << ec.message() << "\n";
    return false;
  }
  std::vector<Placing> placings;
  int counter = 0;
  bool ok = true;
  for (const auto& [name, content] : files) {
    Placing p;
    p.target = dir / name;
    std::string why;
    mode_t keepMode = 0;
    struct stat info {};
    if (replace == Replace::kInPlace && ::stat(p.target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      // A file the user made read-only is not replaced behind their back.
      if (::access(p.target.c_str(), W_OK) != 0) {
        std::cerr << p.target.string() << ": cannot be written: " << Reason(errno) << "\n";
        ok = false;
        break;
      }
      keepMode = info.st_mode & 07777;
    }
    if (!WriteTemporary(dir, name, content, counter, keepMode, p.temp, why)) {
      std::cerr << p.target.string() << ": cannot be written: " << why << "\n";
      if (!p.temp.empty()) ::unlink(p.temp.c_str());
      ok = false;
      break;
    }
    placings.push_back(p);
  }
  for (size_t k = 0; ok && k < placings.size(); ++k) {
    Placing& p = placings[k];
    struct stat info {};
    // A directory in the file's place stays; the rename below then fails and says why.
    if (::lstat(p.target.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
      fs::path old = SpareName(dir, p.target.filename().string(), ".old", counter);
      if (::rename(p.target.c_str(), old.c_str()) != 0) {
        std::cerr << p.target.string() << ": cannot be written: " << Reason(errno) << "\n";
        ok = false;
        break;
      }
      p.old = old;
    }
    if (::rename(p.temp.c_str(), p.target.c_str()) != 0) {
      std::cerr << p.target.string() << ": cannot be written: " << Reason(errno) << "\n";
      ok = false;
      break;
    }
    p.placed = true;
  }
  std::string why;
  if (ok && !SyncDirectory(dir, why)) {
    std::cerr << dir.string() << ": cannot be written: " << why << "\n";
    ok = false;
  }
  if (ok) {
    for (const Placing& p : placings)
      if (!p.old.empty()) ::unlink(p.old.c_str());
    return true;
  }
  for (const Placing& p : placings)
    if (!p.placed) ::unlink(p.temp.c_str());
  Restore(placings);
  SyncDirectory(dir, why);
  return false;
}

// A directory not there yet (the write makes it) cannot be locked, and nobody runs in it.
SeasonWriteLock::SeasonWriteLock(const fs::path& dir) {
  switch (LockSeasonDirectory(dir.string())) {
    case SeasonLock::Taken:
      taken_ = true;
      break;
    case SeasonLock::HeldElsewhere:
      free_ = false;
      std::cerr << ShownText(dir.string()) << ": " << kAlreadyRunningText << " Quit it first; nothing was written.\n";
      break;
    case SeasonLock::Unsupported:
      break;
  }
}

SeasonWriteLock::~SeasonWriteLock() {
  if (taken_) UnlockSeasonDirectory();
}

}  // namespace spw::season
