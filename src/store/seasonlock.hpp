// One program per season directory: an advisory lock on the directory itself, held from
// start-up to the end of the run and let go by the system however the run ends. Nothing is
// created for it, so a second program that finds the lock taken has touched no file.
//
// The season tool's build and import take the same lock on the directory they write into.
#pragma once

#include <string>
#include <string_view>

namespace spw {

inline constexpr const char* kAlreadyRunningText = "Spreadwise is already running in this directory.";

enum class SeasonLock { Taken, HeldElsewhere, Unsupported };

// A season directory's lock, held while this lives. The lock belongs to the open directory,
// which is not passed on to the command shell: that must not keep the season locked after
// the program has ended.
class DirectoryLock {
 public:
  DirectoryLock() = default;
  ~DirectoryLock() { Release(); }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // Locks directory (the current one by default). HeldElsewhere when another program holds
  // it; Unsupported when the directory cannot be opened or the file system has no locks, in
  // which case the run goes on without one.
  SeasonLock Take(const std::string& directory = ".");
  // Lets the lock go (the system does this by itself however the run ends).
  void Release();

 private:
  int fd_ = -1;
};

// The program holding a season directory's lock.
struct LockHolder {
  long pid = 0;         // 0: not found
  std::string program;  // its command name, "" when it could not be read
};
// Who holds directory's lock, from the system's table of locks (/proc/locks) and the
// holder's /proc/PID/comm; pid 0 when the table cannot be read or names no holder (it shows
// 0 for a process it hides, as one of another process namespace), or names a process that
// has ended (the lock then lives on in one it started).
LockHolder SeasonLockHolder(const std::string& directory = ".");
// The process id of the first lock taken with flock, and held rather than waited for, on
// the file of device major:minor and that inode, in a table in /proc/locks' form; 0 when
// there is none.
long FindFlockHolder(std::string_view table, unsigned major, unsigned minor, unsigned long long inode);
// "spreadwise (process 4242)", "process 4242" without a name, "" for a holder not found.
std::string LockHolderText(const LockHolder& holder);
// Why a season command may not write: "This season directory is in use by spreadwise
// (process 4242).", or kAlreadyRunningText for a holder not found.
std::string LockRefusalText(const LockHolder& holder);

}  // namespace spw
