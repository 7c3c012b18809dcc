#include "store/config.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/transfer.hpp"
#include "store/diskio.hpp"
#include "store/records.hpp"

namespace spw {

namespace {

int OpenSystem(const char* path, int flags, mode_t mode) { return Disk().open(path, flags, mode); }

StoredSettings SettingsOf(const ProgramState& state) {
  return StoredSettings{state.colorScheme, state.vigRate, state.autoVig, state.previousGames, state.deleteImport};
}

void TakeSettings(const StoredSettings& s, ProgramState& state) {
  state.colorScheme = s.colorScheme;
  state.vigRate = s.vigRate;
  state.autoVig = s.autoVig;
  state.previousGames = s.previousGames;
  state.deleteImport = s.deleteImport;
}

// Opens without hanging on a FIFO and without taking a terminal; a descriptor only for a
// plain file.
int OpenPlainFile(ConfigOpenFunction open, int flags, std::string& problem) {
  int fd = open(kConfigFile, flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    problem = std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (Disk().fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    problem = S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a plain file";
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

ConfigFile::ConfigFile() : open_(OpenSystem) {}

ConfigAccess ConfigFile::Open(ProgramState& settings) {
  Close();
  ConfigAccess access;
  int fd = OpenPlainFile(open_, O_RDWR | O_CREAT, access.problem);
  access.writable = fd >= 0;
  // A file that cannot be written may still be read: its settings are used all the same.
  if (fd < 0) {
    std::string ignored;
    fd = OpenPlainFile(open_, O_RDONLY, ignored);
  }
  if (fd < 0) return access;
  std::array<uint8_t, 10> bytes{};
  const Transfer got = TransferAll(bytes.size(), [&](size_t done) {
    return Disk().pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
  });
  // Settings that could not be read are not written back at the end either: the defaults
  // would replace what the file holds.
  struct stat st {};
  const bool sized = Disk().fstat(fd, &st) == 0;
  const auto held = static_cast<size_t>(std::clamp<off_t>(sized ? st.st_size : 0, 0, 10));
  if (got.failed || !sized || got.done < held) {
    access.problem = got.failed || !sized ? std::strerror(errno) : "a read came back short";
    access.readable = access.writable = false;
    close(fd);
    return access;
  }
  // A short file leaves the settings it lacks as they are.
  TakeSettings(SettingsFromBytes(bytes.data(), got.done, SettingsOf(settings)), settings);
  access.readable = true;
  fd_ = fd;
  writable_ = access.writable;
  return access;
}

namespace {

// Writes all of bytes at offset and flushes them; false with errno set otherwise.
bool PutAndFlush(int fd, const uint8_t* bytes, size_t count, off_t offset) {
  const Transfer put = TransferAll(count, [&](size_t done) {
    return Disk().pwrite(fd, bytes + done, count - done, offset + static_cast<off_t>(done));
  });
  if (put.done < count) {
    if (!put.failed) errno = ENOSPC;
    return false;
  }
  return Disk().fsync(fd) == 0;
}

std::string ReasonOf(int error) { return error != 0 ? std::strerror(error) : "nothing was written"; }

// The new settings are written beside the file and renamed over it, so that a run that is
// killed, or a disk that fails, halfway leaves the earlier settings whole. The new file gets
// a name that nothing holds yet, made with O_EXCL: a file or a link already standing at a
// name is never opened, so nothing outside the season is written or taken over. -1 when
// no new file can be made.
int CreateNewFile(ConfigOpenFunction open, mode_t mode, std::string& name) {
  const std::string stem = std::string(kConfigFile) + "." + std::to_string(getpid()) + "-";
  for (int n = 1; n <= 100; ++n) {
    name = stem + std::to_string(n) + ".new";
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Whether the name CONFIG.DAT still stands for the file opened at start-up, and is no link
// to it elsewhere (which a rename would replace by a file of its own).
bool NameIsTheOpenFile(int fd) {
  struct stat open {}, named {};
  return Disk().fstat(fd, &open) == 0 && Disk().lstat(kConfigFile, &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

// Through the handle kept open, the earlier bytes put back if the write fails.
ConfigWrite WriteInPlace(int fd, const std::array<uint8_t, 10>& bytes, std::string& reason) {
  std::array<uint8_t, 10> before{};
  const ssize_t held = Disk().pread(fd, before.data(), before.size(), 0);
  errno = 0;
  if (PutAndFlush(fd, bytes.data(), bytes.size(), 0)) return ConfigWrite::Written;
  const int error = errno;
  if (held > 0) (void)PutAndFlush(fd, before.data(), static_cast<size_t>(held), 0);
  reason = ReasonOf(error);
  return ConfigWrite::Failed;
}

}  // namespace

ConfigWrite ConfigFile::Write(const ProgramState& settings, std::string& reason) {
  if (fd_ < 0 || !writable_) {
    reason = "it could not be opened for writing";
    return ConfigWrite::NotWritable;
  }
  const std::array<uint8_t, 10> bytes = SettingsToBytes(SettingsOf(settings));
  // A file moved away meanwhile is still the one written; so is one in a directory where no
  // new file can be made.
  if (!NameIsTheOpenFile(fd_)) return WriteInPlace(fd_, bytes, reason);
  struct stat st {};
  const mode_t mode = Disk().fstat(fd_, &st) == 0 ? (st.st_mode & 0777) : 0644;
  std::string temporary;
  const int fd = CreateNewFile(open_, mode, temporary);
  if (fd < 0) return WriteInPlace(fd_, bytes, reason);
  errno = 0;
  bool written = PutAndFlush(fd, bytes.data(), bytes.size(), 0);
  int error = errno;
  close(fd);
  if (written && Disk().rename(temporary.c_str(), kConfigFile) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    Disk().unlink(temporary.c_str());
    // A disk too full for a new file still takes the ten bytes over the ones they replace.
    if (error == ENOSPC || error == EDQUOT) return WriteInPlace(fd_, bytes, reason);
    reason = ReasonOf(error);
    return ConfigWrite::Failed;
  }
  // The rename itself on the disk; then the handle follows the name to the new file.
  if (const int dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    (void)fsync(dir);
    close(dir);
  }
  std::string ignored;
  if (const int renamed = OpenPlainFile(open_, O_RDWR, ignored); renamed >= 0) {
    close(fd_);
    fd_ = renamed;
  }
  return ConfigWrite::Written;
}

void ConfigFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  writable_ = false;
}

void ConfigFile::SetOpenFunction(ConfigOpenFunction open) { open_ = open != nullptr ? open : OpenSystem; }

void EndProgram(EndHandler handler, int status) {
  if (handler != nullptr) handler(status);
  std::exit(status);
}

}  // namespace spw
