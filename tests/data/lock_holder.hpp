// A child process that holds a season directory's lock under a command name the test
// chooses, as a running program would, until it is ended.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace spw::testing {

class LockHolderProcess {
 public:
  LockHolderProcess(const std::string& dir, const char* name) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      prctl(PR_SET_NAME, name);
      const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
      const char byte = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
      (void)!write(ready[1], &byte, 1);
      for (;;) pause();  // holds the lock until it is killed
    }
    close(ready[1]);
    char byte = 0;
    holding_ = pid_ > 0 && read(ready[0], &byte, 1) == 1 && byte == 'y';
    close(ready[0]);
  }
  ~LockHolderProcess() { End(); }
  LockHolderProcess(const LockHolderProcess&) = delete;
  LockHolderProcess& operator=(const LockHolderProcess&) = delete;

  // However it ends, the lock goes with it.
  void End() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  bool Holding() const { return holding_; }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool holding_ = false;
};

// The lock taken by a child that has ended since, on a descriptor this process keeps: the
// table of locks names a process that is gone, so the holder cannot be found. Let go when
// this goes.
class LockOfAnEndedProcess {
 public:
  explicit LockOfAnEndedProcess(const std::string& dir) {
    fd_ = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    const pid_t child = fork();
    if (child == 0) _exit(flock(fd_, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    int status = 0;
    holding_ = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  ~LockOfAnEndedProcess() {
    if (fd_ >= 0) close(fd_);
  }
  LockOfAnEndedProcess(const LockOfAnEndedProcess&) = delete;
  LockOfAnEndedProcess& operator=(const LockOfAnEndedProcess&) = delete;
  bool Holding() const { return holding_; }

 private:
  int fd_ = -1;
  bool holding_ = false;
};

}  // namespace spw::testing
