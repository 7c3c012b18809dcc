// The printer: a device or file (appended to), or a spooler command fed through a pipe.
// Writes never block: a destination that does not take a byte within the wait limit refuses
// it, so the caller's printer-not-ready prompt can come up.
#include "ui/printer.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace spw {

namespace {

struct PrinterState {
  int fd = -1;
  pid_t spooler = -1;
  pid_t stray = -1;     // a spooler that outlived its job's wait; reaped later
  int16_t timeout = 20;  // ticks, 18.2 a second
  // The in-memory printer of the tests.
  bool test = false;
  int testAccept = -1;
  std::string testBytes;
  int testJobs = 0;
};

PrinterState printer;

constexpr int kSpoolerWaitMs = 10000;

void ReapStray() {
  if (printer.stray > 0 && waitpid(printer.stray, nullptr, WNOHANG) != 0) printer.stray = -1;
}

int WaitLimitMs() {
  if (printer.timeout <= 0) return 0;
  return (printer.timeout * 10000 + 181) / 182;  // 1 tick -> 55 ms
}

bool OpenSpooler(const std::string& command) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  // The spooler's chatter ("request id is ...") must not land on the program's screen.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigset_t noneBlocked;
  sigemptyset(&noneBlocked);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &noneBlocked);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::string sh = "sh";
  std::string dashC = "-c";
  std::string cmd = command;
  char* argv[] = {sh.data(), dashC.data(), cmd.data(), nullptr};
  pid_t pid = -1;
  // Starting the user's spooler command is the whole point of the "|command" setting.
  int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(fds[0]);
  if (rc != 0) {
    close(fds[1]);
    return false;
  }
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  printer.fd = fds[1];
  printer.spooler = pid;
  return true;
}

bool OpenDestination() {
  if (printer.fd >= 0) return true;
  ReapStray();
  std::string dest = PrinterDestination();
  if (dest[0] == '|') return dest.size() > 1 && OpenSpooler(dest.substr(1));
  printer.fd = open(dest.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  return printer.fd >= 0;
}

// A broken pipe must come back as a refused byte, not kill the program.
struct IgnoreSigpipe {
  struct sigaction old {};
  IgnoreSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &old);
  }
  ~IgnoreSigpipe() { sigaction(SIGPIPE, &old, nullptr); }
  IgnoreSigpipe(const IgnoreSigpipe&) = delete;
  IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;
};

// Offers the bytes; returns how many the destination took before one was refused twice.
size_t SendBytes(const std::string& text) {
  IgnoreSigpipe guard;
  size_t accepted = 0;
  int refusals = 0;
  while (accepted < text.size()) {
    ssize_t took = -1;
    errno = EBADF;
    if (printer.fd >= 0) took = write(printer.fd, text.data() + accepted, text.size() - accepted);
    if (took > 0) {
      accepted += static_cast<size_t>(took);
      refusals = 0;
      continue;
    }
    if (took < 0 && errno == EINTR) continue;
    if (++refusals == 2) break;
    if (printer.fd >= 0 && (took == 0 || errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{printer.fd, POLLOUT, 0};
      poll(&p, 1, WaitLimitMs());
    }
  }
  return accepted;
}

void Pause10ms() {
  timespec ts{0, 10 * 1000 * 1000};
  nanosleep(&ts, nullptr);
}

}  // namespace

void PrinterWrite(int port, const std::string& text, int16_t& written) {
  written = -1;
  if (text.empty()) return;
  if (port != 1) {  // there is only the first printer
    written = 0;
    return;
  }
  size_t accepted = 0;
  if (printer.test) {
    accepted = printer.testAccept < 0 ? text.size() : std::min<size_t>(text.size(), static_cast<size_t>(printer.testAccept));
    printer.testBytes.append(text, 0, accepted);
    if (printer.testAccept >= 0) printer.testAccept -= static_cast<int>(accepted);
  } else {
    OpenDestination();
    accepted = SendBytes(text);
  }
  if (accepted < text.size()) written = static_cast<int16_t>(std::min<size_t>(accepted, INT16_MAX));
}

int16_t PrinterTimeout() { return printer.timeout; }

void SetPrinterTimeout(int16_t value) { printer.timeout = value; }

void PrinterEndJob() {
  if (printer.test) ++printer.testJobs;
  if (printer.fd >= 0) close(printer.fd);
  printer.fd = -1;
  if (printer.spooler > 0) {
    // Wait for the spooler to take the job, but not for ever.
    pid_t pid = printer.spooler;
    printer.spooler = -1;
    for (int waited = 0; waited < kSpoolerWaitMs; waited += 10) {
      pid_t r = waitpid(pid, nullptr, WNOHANG);
      if (r == pid || (r < 0 && errno != EINTR)) return;
      Pause10ms();
    }
    ReapStray();
    printer.stray = pid;
  }
}

std::string PrinterDestination() {
  const char* dest = std::getenv("SPREADWISE_PRINTER");
  if (dest == nullptr || *dest == '\0') return "PRINTER.TXT";
  return dest;
}

void UseTestPrinter(int accept) {
  printer.test = true;
  printer.testAccept = accept;
  printer.testBytes.clear();
  printer.testJobs = 0;
}

void TestPrinterAccept(int accept) { printer.testAccept = accept; }

void StopTestPrinter() {
  printer.test = false;
  printer.testBytes.clear();
}

const std::string& TestPrinterBytes() { return printer.testBytes; }

int TestPrinterJobs() { return printer.testJobs; }

}  // namespace spw
