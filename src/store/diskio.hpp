// The system calls through which the season files are opened, read and written. Tests put in
// a layer that fails them as a disk does: full, an input/output error, a write or a read cut
// short, an open refused, a rename or a removal refused.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace spw {

struct DiskCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*pwrite)(int fd, const void* bytes, size_t count, off_t offset);
  int (*fsync)(int fd);
  int (*ftruncate)(int fd, off_t length);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  ssize_t (*pread)(int fd, void* bytes, size_t count, off_t offset);
  int (*fstat)(int fd, struct stat* st);
  int (*stat)(const char* path, struct stat* st);
  int (*flock)(int fd, int operation);
  int (*lstat)(const char* path, struct stat* st);
};

const DiskCalls& Disk();
// calls stays in use until the next call; nullptr puts the system's own back.
void SetDiskCalls(const DiskCalls* calls);
const DiskCalls& SystemDiskCalls();

// Opens a season file through the disk calls without waiting on a named pipe or taking over
// a terminal, and keeps it only when it is a regular file: anything else is closed again and
// gives -1 with errno EISDIR for a directory, ENXIO for a pipe, socket or device. info, when
// given, receives what fstat said of the file kept.
int OpenRegularFile(const char* path, int flags, mode_t mode = 0644, struct stat* info = nullptr);

// A file descriptor that closes itself when it goes.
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
    const int f = fd;
    fd = -1;
    return ::close(f) == 0;
  }
};

}  // namespace spw
