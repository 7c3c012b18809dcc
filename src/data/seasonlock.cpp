#include "data/seasonlock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace spw {

namespace {

// Kept open for the run: the lock belongs to this open directory. Not passed on to the
// command shell, which must not keep the season locked after the program has ended.
int g_lockFd = -1;

}  // namespace

SeasonLock LockSeasonDirectory(const std::string& directory) {
  UnlockSeasonDirectory();
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return SeasonLock::Unsupported;
  int r = 0;
  do {
    r = flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? SeasonLock::HeldElsewhere : SeasonLock::Unsupported;
  }
  g_lockFd = fd;
  return SeasonLock::Taken;
}

void UnlockSeasonDirectory() {
  if (g_lockFd >= 0) close(g_lockFd);
  g_lockFd = -1;
}

}  // namespace spw
