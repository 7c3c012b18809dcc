// Plain file services by handle. Handles 0-4 stand for the standard devices and are never
// touched; files opened here get handles from 5 up. A bad handle is ignored, never trusted.
#include "store/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "base/transfer.hpp"
#include "store/diskio.hpp"

namespace spw {

namespace {

constexpr int16_t kFirstFileHandle = 5;
constexpr size_t kMaxNameLength = 64;
// The help files may be read from the installed share directory: a path, whose last part
// is the name.
constexpr size_t kMaxPathLength = 4095;

bool NameUsable(const std::string& name) {
  if (name.empty() || name.size() > kMaxPathLength || name.find('\0') != std::string::npos) return false;
  const size_t slash = name.rfind('/');
  return name.size() - (slash == std::string::npos ? 0 : slash + 1) <= kMaxNameLength;
}

bool IsRegular(const std::string& name) {
  struct stat st {};
  return Disk().stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Creates a scratch file without ever taking over an existing one; true when it was made.
bool CreateAndRemove(const std::string& name) {
  int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    close(fd);
    unlink(name.c_str());
    return true;
  }
  if (errno != EEXIST) return false;
  // The name is taken by a file of the user's: test with a unique name beside it instead.
  std::string pattern = "LIKE-WOW.XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  fd = mkstemp(buf.data());
  if (fd < 0) return false;
  close(fd);
  unlink(buf.data());
  return true;
}

}  // namespace

int16_t FileExists(const std::string& name) {
  if (!NameUsable(name)) return 0;
  return IsRegular(name) ? -1 : 0;
}

int16_t DiskWritable(const std::string& /*driveText*/) {
  // Every drive letter stands for the current directory here.
  return CreateAndRemove("LIKE-WOW.MAN") ? -1 : 0;
}

int16_t CurrentDrive() { return 'C'; }

FileTable::FileTable() { slots_.fill(-1); }

FileTable::~FileTable() {
  for (int fd : slots_) {
    if (fd >= 0) close(fd);
  }
}

int FileTable::DescriptorOf(int16_t handle) const {
  const int slot = handle - kFirstFileHandle;
  if (slot < 0 || slot >= static_cast<int>(slots_.size()) || slots_[static_cast<size_t>(slot)] < 0) return -1;
  return slots_[static_cast<size_t>(slot)];
}

void FileTable::Open(const std::string& name, int16_t& handle) {
  handle = -1;
  if (!NameUsable(name)) return;
  size_t slot = 0;
  while (slot < slots_.size() && slots_[slot] >= 0) ++slot;
  if (slot == slots_.size()) return;
  // O_NONBLOCK so that a FIFO of that name cannot hang the open; it is refused below anyway.
  int fd = Disk().open(name.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY)) {
    fd = Disk().open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);  // read-only help files
  }
  if (fd < 0) return;
  struct stat st {};
  if (Disk().fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  slots_[slot] = fd;
  handle = static_cast<int16_t>(kFirstFileHandle + static_cast<int>(slot));
}

int32_t FileTable::Size(int16_t handle) {
  int fd = DescriptorOf(handle);
  if (fd < 0) return -1;
  struct stat st {};
  if (Disk().fstat(fd, &st) != 0) return -1;
  if (st.st_size > INT32_MAX) return -1;
  return static_cast<int32_t>(st.st_size);
}

void FileTable::Seek(int16_t handle, int32_t offset) {
  int fd = DescriptorOf(handle);
  if (fd < 0) return;
  if (offset >= 0) lseek(fd, offset, SEEK_SET);
}

int32_t FileTable::ReadBlock(int16_t handle, void* destination, int32_t count) {
  int fd = DescriptorOf(handle);
  if (fd < 0 || destination == nullptr || count <= 0) return 0;
  auto* out = static_cast<char*>(destination);
  const size_t wanted = static_cast<size_t>(count);
  const off_t start = lseek(fd, 0, SEEK_CUR);
  if (start < 0) return 0;
  // The end of the file or a failed read: what there was.
  const Transfer got = TransferAll(
      wanted, [&](size_t done) { return Disk().pread(fd, out + done, wanted - done, start + static_cast<off_t>(done)); });
  lseek(fd, start + static_cast<off_t>(got.done), SEEK_SET);
  return static_cast<int32_t>(got.done);
}

std::string FileTable::ReadLine(int16_t handle, const std::string& buffer) {
  int fd = DescriptorOf(handle);
  if (fd < 0 || buffer.empty()) return "";
  off_t start = lseek(fd, 0, SEEK_CUR);
  if (start < 0) return "";
  std::string bytes(buffer.size(), '\0');
  int32_t got = ReadBlock(handle, bytes.data(), static_cast<int32_t>(bytes.size()));
  bytes.resize(static_cast<size_t>(got));
  size_t cr = bytes.find('\r');
  off_t consumed = static_cast<off_t>(bytes.size());
  if (cr != std::string::npos) {
    consumed = static_cast<off_t>(cr) + 2;  // the CR and the line feed behind it
    bytes.resize(cr);
  }
  if (!bytes.empty() && bytes.back() == '\x1a') bytes.pop_back();  // end-of-file mark
  lseek(fd, start + consumed, SEEK_SET);
  return bytes;
}

void FileTable::Close(int16_t handle) {
  if (handle >= 0 && handle < kFirstFileHandle) return;  // the standard devices stay open
  int fd = DescriptorOf(handle);
  if (fd < 0) return;
  close(fd);
  slots_[handle - kFirstFileHandle] = -1;
}

}  // namespace spw
