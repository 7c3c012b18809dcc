// A disk that fails on purpose, put in under the season files' reads and writes for as long
// as a FaultyDisk lives: the at-th call of the fault's kind fails once, the way a real disk does,
// or, lasting, that call and every later one of its kind, as a disk that stays full or broken.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <map>
#include <string>

#include "store/diskio.hpp"

namespace spw::testing {

enum class Fault : uint8_t {
  None,         // only counts the calls
  NoSpace,      // the write fails with ENOSPC
  NoQuota,      // the write fails with EDQUOT: the user's quota is used up
  IoError,      // the write fails with EIO
  ShortWrite,   // half the record is written, then the disk is full
  SyncFails,    // the flush to the disk fails with EIO
  OpenRefused,  // the file cannot be opened for writing (EACCES)
  RenameFails,  // a rename fails with EIO
  UnlinkFails,  // a removal fails with EIO
  ReadFails,    // a read of a file opened for reading fails with EIO
  ShortRead,    // such a read gives half its bytes, then nothing more
};

inline const char* FaultName(Fault f) {
  switch (f) {
    case Fault::None: return "none";
    case Fault::NoSpace: return "ENOSPC";
    case Fault::NoQuota: return "EDQUOT";
    case Fault::IoError: return "EIO";
    case Fault::ShortWrite: return "short write";
    case Fault::SyncFails: return "fsync EIO";
    case Fault::OpenRefused: return "open refused";
    case Fault::RenameFails: return "rename EIO";
    case Fault::UnlinkFails: return "unlink EIO";
    case Fault::ReadFails: return "read EIO";
    case Fault::ShortRead: return "short read";
  }
  return "?";
}

// The reason the program shows for each fault.
inline const char* FaultReason(Fault f) {
  switch (f) {
    case Fault::NoSpace: case Fault::ShortWrite: return "No space left on device";
    case Fault::NoQuota: return "Disk quota exceeded";
    case Fault::IoError: case Fault::SyncFails: case Fault::RenameFails: case Fault::UnlinkFails:
    case Fault::ReadFails:
      return "Input/output error";
    case Fault::ShortRead: return "a read came back short";
    case Fault::OpenRefused: return "Permission denied";
    case Fault::None: break;
  }
  return "";
}

class FaultyDisk {
 public:
  // Calls seen so far, by kind; a write counts each pwrite, an open only one for writing, a
  // read each pread of a file opened only for reading (a write's own look at the bytes it
  // replaces belongs to the write).
  struct Counts {
    int writes = 0, syncs = 0, opens = 0, renames = 0, unlinks = 0, reads = 0;
  };

  FaultyDisk(Fault fault, int at, bool lasting = false) {
    Self() = this;
    fault_ = fault;
    at_ = at;
    lasting_ = lasting;
    static const DiskCalls kCalls = {Open,  Write, Sync, SystemDiskCalls().ftruncate, Rename, Unlink,
                                     Read,  SystemDiskCalls().fstat, SystemDiskCalls().stat,
                                     SystemDiskCalls().flock, SystemDiskCalls().lstat};
    SetDiskCalls(&kCalls);
  }
  ~FaultyDisk() {
    SetDiskCalls(nullptr);
    Self() = nullptr;
  }
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

  // The number of calls of the fault's own kind, of a run without faults.
  static int CallsOfKind(Fault f, const Counts& c) {
    switch (f) {
      case Fault::NoSpace: case Fault::NoQuota: case Fault::IoError: case Fault::ShortWrite: return c.writes;
      case Fault::SyncFails: return c.syncs;
      case Fault::OpenRefused: return c.opens;
      case Fault::RenameFails: return c.renames;
      case Fault::UnlinkFails: return c.unlinks;
      case Fault::ReadFails: case Fault::ShortRead: return c.reads;
      case Fault::None: break;
    }
    return 0;
  }

  Counts counts;
  bool fired = false;
  // Runs when a file is opened for the n-th write (1-based), before anything of it can
  // fail: where a test takes its picture of the files.
  std::function<void(int n)> beforeWrite;
  // Runs as a read is failed: where a test takes its picture of the files, to see that
  // nothing is written after it.
  std::function<void()> onReadFault;
  // The file whose read failed, as it was opened.
  std::string failedRead;

 private:
  static FaultyDisk*& Self() {
    static FaultyDisk* self = nullptr;
    return self;
  }
  bool Due(Fault kind, int count) {
    if (fault_ != kind || (lasting_ ? count < at_ : fired || count != at_)) return false;
    fired = true;
    return true;
  }
  static int Open(const char* path, int flags, mode_t mode) {
    FaultyDisk& d = *Self();
    if ((flags & O_ACCMODE) == O_RDONLY && (flags & O_DIRECTORY) == 0) {
      const int fd = SystemDiskCalls().open(path, flags, mode);
      if (fd >= 0) d.readers_[fd] = path;
      return fd;
    }
    if ((flags & O_ACCMODE) != O_RDONLY) {
      const int n = ++d.counts.opens;
      if (d.beforeWrite && !d.fired) d.beforeWrite(n);
      if (d.Due(Fault::OpenRefused, n)) {
        errno = EACCES;
        return -1;
      }
    }
    return SystemDiskCalls().open(path, flags, mode);
  }
  static ssize_t Write(int fd, const void* bytes, size_t count, off_t offset) {
    FaultyDisk& d = *Self();
    const int n = ++d.counts.writes;
    if (d.cutShort_) {  // the rest of a write cut short finds the disk full
      d.cutShort_ = false;
      errno = ENOSPC;
      return -1;
    }
    if (d.Due(Fault::NoSpace, n)) {
      errno = ENOSPC;
      return -1;
    }
    if (d.Due(Fault::NoQuota, n)) {
      errno = EDQUOT;
      return -1;
    }
    if (d.Due(Fault::IoError, n)) {
      errno = EIO;
      return -1;
    }
    if (count > 1 && d.Due(Fault::ShortWrite, n)) {
      d.cutShort_ = true;
      return SystemDiskCalls().pwrite(fd, bytes, count / 2, offset);
    }
    return SystemDiskCalls().pwrite(fd, bytes, count, offset);
  }
  static ssize_t Read(int fd, void* bytes, size_t count, off_t offset) {
    FaultyDisk& d = *Self();
    // A descriptor number comes back after a close: only one opened for reading since counts.
    const auto reader = d.readers_.find(fd);
    if (reader == d.readers_.end() || !d.OpenForReading(fd)) return SystemDiskCalls().pread(fd, bytes, count, offset);
    const int n = ++d.counts.reads;
    if (d.readCutShort_) {  // what is left of a read cut short is not there
      d.readCutShort_ = false;
      return 0;
    }
    if (d.Due(Fault::ReadFails, n)) {
      d.failedRead = reader->second;
      if (d.onReadFault) d.onReadFault();
      errno = EIO;
      return -1;
    }
    if (count > 1 && d.Due(Fault::ShortRead, n)) {
      d.failedRead = reader->second;
      if (d.onReadFault) d.onReadFault();
      d.readCutShort_ = true;
      return SystemDiskCalls().pread(fd, bytes, count / 2, offset);
    }
    return SystemDiskCalls().pread(fd, bytes, count, offset);
  }
  static bool OpenForReading(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) == O_RDONLY;
  }
  static int Sync(int fd) {
    FaultyDisk& d = *Self();
    if (d.Due(Fault::SyncFails, ++d.counts.syncs)) {
      errno = EIO;
      return -1;
    }
    return SystemDiskCalls().fsync(fd);
  }
  static int Rename(const char* from, const char* to) {
    FaultyDisk& d = *Self();
    if (d.Due(Fault::RenameFails, ++d.counts.renames)) {
      errno = EIO;
      return -1;
    }
    return SystemDiskCalls().rename(from, to);
  }
  static int Unlink(const char* path) {
    FaultyDisk& d = *Self();
    if (d.Due(Fault::UnlinkFails, ++d.counts.unlinks)) {
      errno = EIO;
      return -1;
    }
    return SystemDiskCalls().unlink(path);
  }

  Fault fault_ = Fault::None;
  int at_ = 0;
  bool lasting_ = false;
  bool cutShort_ = false;
  bool readCutShort_ = false;
  std::map<int, std::string> readers_;
};

}  // namespace spw::testing
