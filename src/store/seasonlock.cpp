/*
 * Locks a season directory with flock and, for a refusal, words who holds it. Take and Release
 * keep the lock as the open descriptor in fd_. The lookup is separate and takes no lock: it
 * matches the directory's device and inode against the lock table, so the holder it names may have
 * changed by the time the text is shown.
 */
#include "store/seasonlock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "store/diskio.hpp"

namespace spw {

namespace {

}  // namespace

SeasonLock DirectoryLock::Take(const std::string& directory) {
  // An flock lock belongs to one opening of the directory, so a lock still held here would refuse
  // the new one.
  Release();
  const int fd = Disk().open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return SeasonLock::Unsupported;
  int r = 0;
  do {
    r = Disk().flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    // errno is read before close can change it.
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? SeasonLock::HeldElsewhere : SeasonLock::Unsupported;
  }
  fd_ = fd;
  return SeasonLock::Taken;
}

void DirectoryLock::Release() {
  // Closing the descriptor drops the lock, and the -1 makes a second call harmless.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

long FindFlockHolder(std::string_view table, unsigned major, unsigned minor, unsigned long long inode) {
  std::istringstream lines{std::string(table)};
  std::string line;
  while (std::getline(lines, line)) {
    // "1: FLOCK  ADVISORY  WRITE 4242 fe:00:1234 0 EOF"; a waiter has "->" before its kind.
    std::istringstream fields(line);
    std::string number, kind, advisory, mode, pid, file;
    // A waiter's arrow lands in kind, so this one test drops waiters along with locks of other
    // kinds.
    if (!(fields >> number >> kind >> advisory >> mode >> pid >> file) || kind != "FLOCK") continue;
    char* end = nullptr;
    // The device numbers are hexadecimal and the inode decimal: fe:00:1234 is major 254, minor 0,
    // inode 1234.
    const unsigned long fileMajor = std::strtoul(file.c_str(), &end, 16);
    if (*end != ':') continue;
    const unsigned long fileMinor = std::strtoul(end + 1, &end, 16);
    if (*end != ':') continue;
    const unsigned long long fileInode = std::strtoull(end + 1, &end, 10);
    if (*end != '\0' || fileMajor != major || fileMinor != minor || fileInode != inode) continue;
    const long holder = std::strtol(pid.c_str(), &end, 10);
    if (*end == '\0' && holder > 0) return holder;
  }
  return 0;
}

LockHolder SeasonLockHolder(const std::string& directory) {
  LockHolder holder;
  struct stat st {};
  if (Disk().stat(directory.c_str(), &st) != 0) return holder;
  std::ifstream locks("/proc/locks");
  const std::string table((std::istreambuf_iterator<char>(locks)), std::istreambuf_iterator<char>());
  holder.pid = FindFlockHolder(table, major(st.st_dev), minor(st.st_dev), st.st_ino);
  if (holder.pid == 0) return holder;
  // The table keeps the number of a process that took the lock and has ended since, its
  // lock living on in a process it started: no such process is there to be named.
  std::ifstream comm("/proc/" + std::to_string(holder.pid) + "/comm");
  // A fresh holder is returned so that the ended process's number is dropped.
  if (!comm) return LockHolder{};
  std::getline(comm, holder.program);
  return holder;
}

std::string LockHolderText(const LockHolder& holder) {
  if (holder.pid <= 0) return "";
  const std::string process = "process " + std::to_string(holder.pid);
  return holder.program.empty() ? process : holder.program + " (" + process + ")";
}

std::string LockRefusalText(const LockHolder& holder) {
  const std::string who = LockHolderText(holder);
  return who.empty() ? std::string(kAlreadyRunningText) : "This season directory is in use by " + who + ".";
}

}  // namespace spw
