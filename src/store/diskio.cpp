/*
 * Routes disk calls through a replaceable table of function pointers, the system's own by default.
 * Disk() looks up the current table at each call, so SetDiskCalls takes effect from the next one,
 * also for OpenRegularFile.
 */
#include "store/diskio.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace spw {

namespace {

// open takes a variable argument list, so it needs this wrapper to fit a pointer with three fixed
// parameters.
int SystemOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int SystemRename(const char* from, const char* to) { return std::rename(from, to); }
int SystemFstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int SystemStat(const char* path, struct stat* st) { return ::stat(path, st); }
int SystemLstat(const char* path, struct stat* st) { return ::lstat(path, st); }

// Filled by position: the order must match the members of DiskCalls.
const DiskCalls kSystem = {SystemOpen, ::pwrite, ::fsync, ::ftruncate, SystemRename, ::unlink,
                           ::pread,    SystemFstat, SystemStat, ::flock,    SystemLstat};
const DiskCalls* g_calls = &kSystem;

}  // namespace

const DiskCalls& Disk() { return *g_calls; }
void SetDiskCalls(const DiskCalls* calls) { g_calls = calls != nullptr ? calls : &kSystem; }
const DiskCalls& SystemDiskCalls() { return kSystem; }

int OpenRegularFile(const char* path, int flags, mode_t mode, struct stat* info) {
  const int fd = Disk().open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  struct stat st {};
  const bool known = Disk().fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    // The reason is saved first because close may change errno.
    const int error = !known ? errno : S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
    close(fd);
    errno = error;
    return -1;
  }
  if (info != nullptr) *info = st;
  // Blocking again, as a regular file's reads and writes always are.
  (void)fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace spw
