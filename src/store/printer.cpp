// The printer: a device or file (appended to), or a spooler command fed through a pipe.
// Writes never block: a destination that does not take a byte within the wait limit refuses
// it, so the caller's printer-not-ready prompt can come up.
//
// A spooler is judged when it ends: printed means it exited with status 0 and read the
// whole report. To tell what it left unread, the program keeps a read end of the spooler's
// input pipe open, which also keeps a write to a spooler that has gone from failing at once:
// the job's end says what happened. The spooler's error output is kept for the message.
#include "store/printer.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "store/records.hpp"
#include "base/cp437.hpp"

extern char** environ;

namespace spw {

namespace {

constexpr int kSpoolerWaitMs = 10000;
constexpr size_t kKeptErrorBytes = 1024;  // the first line is all that is shown
constexpr int kStopGraceMs = 500;         // for a stopped spooler to go before it is killed

struct Spooler {
  pid_t pid = -1;     // started and not reaped yet
  int input = -1;     // the program's read end of its input pipe
  int errors = -1;    // its standard error
  std::string errorText;
  int64_t sent = 0;   // bytes written into its input
  bool cutShort = false;  // it ended before the program could send all of the report
  bool exited = false;
  int status = 0;     // from waitpid, once exited
};

}  // namespace

struct PrinterState {
  int fd = -1;
  bool jobOpen = false;      // written to since the last job ended
  bool startFailed = false;  // the spooler of this job could not be started
  Spooler spooler;
  std::vector<pid_t> strays;  // spoolers killed that had not gone yet; reaped later
  int16_t timeout = 20;       // ticks, 18.2 a second
  PrinterStatus writeStatus = PrinterStatus::Ready;
  std::string problem;
  // The in-memory printer of the tests.
  bool test = false;
  int testAccept = -1;
  std::string testBytes;
  int testJobs = 0;
  std::function<void()> testWatch;
  std::vector<std::string> seasonFiles{kSeasonFiles.begin(), kSeasonFiles.end()};
};

namespace {


int64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

void ReapStrays(PrinterState& printer) {
  std::erase_if(printer.strays, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

int WaitLimitMs(PrinterState& printer) {
  if (printer.timeout <= 0) return 0;
  return (printer.timeout * 10000 + 181) / 182;  // 1 tick -> 55 ms
}

// Takes in what the spooler has written to its error output, keeping the start of it, so
// that a chatty spooler never blocks on a full pipe.
void DrainErrors(PrinterState& printer) {
  Spooler& s = printer.spooler;
  std::array<char, 4096> buffer{};
  while (s.errors >= 0) {
    const ssize_t got = read(s.errors, buffer.data(), buffer.size());
    if (got > 0) {
      const size_t room = kKeptErrorBytes - std::min(kKeptErrorBytes, s.errorText.size());
      s.errorText.append(buffer.data(), std::min(room, static_cast<size_t>(got)));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) CloseFd(s.errors);  // every writer has gone
    break;
  }
}

// True once the spooler has ended (and been reaped).
bool SpoolerEnded(PrinterState& printer) {
  Spooler& s = printer.spooler;
  if (s.pid > 0 && !s.exited) {
    int status = 0;
    pid_t r = waitpid(s.pid, &status, WNOHANG);
    while (r < 0 && errno == EINTR) r = waitpid(s.pid, &status, WNOHANG);
    if (r == s.pid) {
      s.exited = true;
      s.status = status;
    } else if (r < 0) {
      s.exited = true;  // not ours to wait for any more
      s.status = 0;
    }
  }
  return s.exited;
}

// One code page 437 character for a Unicode one that can be shown: controls become '?'.
char Shown(char32_t ch) {
  if (ch == U'\t') return ' ';
  if (ch < 32 || ch == 127 || (ch >= 0x80 && ch < 0xA0)) return '?';
  if (ch < 127) return static_cast<char>(ch);
  const int code = UnicodeToCp437(ch);
  return code >= 128 ? static_cast<char>(code) : '?';
}

// A line of UTF-8 (or of anything) as code page 437 text that is safe to put on the screen.
std::string ShownText(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    size_t length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    char32_t ch = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    bool whole = length > 0 && i + length <= bytes.size();
    for (size_t k = 1; whole && k < length; ++k) {
      const auto next = static_cast<uint8_t>(bytes[i + k]);
      whole = (next & 0xC0) == 0x80;
      ch = (ch << 6) | (next & 0x3F);
    }
    if (!whole) {
      out += '?';
      ++i;
      continue;
    }
    out += Shown(ch);
    i += length;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The first line of the spooler's error output that holds more than blanks.
std::string FirstErrorLine(const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = ShownText(line);
    const size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos) return line.substr(first);
    start = end + 1;
  }
  return "";
}

// The spooler has ended: whether it printed the job, with the reason when it did not.
PrinterStatus Conclude(PrinterState& printer) {
  Spooler& s = printer.spooler;
  int unread = 0;
  if (s.input >= 0 && ioctl(s.input, FIONREAD, &unread) != 0) unread = 0;
  DrainErrors(printer);
  const bool cleanExit = WIFEXITED(s.status) && WEXITSTATUS(s.status) == 0;
  PrinterStatus result = PrinterStatus::Ready;
  if (!cleanExit || unread > 0 || s.cutShort) {
    result = PrinterStatus::SpoolerFailed;
    // The spooler's own words say it best; without them, what is known of its end.
    printer.problem = FirstErrorLine(s.errorText);
    if (printer.problem.empty() && WIFSIGNALED(s.status)) {
      printer.problem = "Spooler Stopped By Signal " + std::to_string(WTERMSIG(s.status));
    } else if (printer.problem.empty() && !cleanExit) {
      printer.problem = "Spooler Ended With Status " + std::to_string(WEXITSTATUS(s.status));
    } else if (printer.problem.empty() && unread > 0) {
      printer.problem = "Spooler Read Only " + std::to_string(s.sent - unread) + " Of " + std::to_string(s.sent) + " Bytes";
    } else if (printer.problem.empty()) {
      printer.problem = "Spooler Ended Before The Report Did";
    }
  }
  CloseFd(s.input);
  CloseFd(s.errors);
  s = Spooler{};
  return result;
}

// To the spooler and everything it started, which share its process group.
void SignalGroup(pid_t pid, int sig) {
  kill(-pid, sig);
  kill(pid, sig);
}

// Stops a spooler that still runs, with everything it started, and reaps it.
void StopSpooler(PrinterState& printer) {
  Spooler& s = printer.spooler;
  if (s.pid > 1 && !SpoolerEnded(printer)) {
    SignalGroup(s.pid, SIGTERM);
    SignalGroup(s.pid, SIGCONT);  // a stopped one must run to take the signal
    int64_t deadline = NowMs() + kStopGraceMs;
    while (!SpoolerEnded(printer) && NowMs() < deadline) {
      DrainErrors(printer);
      poll(nullptr, 0, 5);
    }
    if (!SpoolerEnded(printer)) {
      SignalGroup(s.pid, SIGKILL);
      deadline = NowMs() + kStopGraceMs;
      while (!SpoolerEnded(printer) && NowMs() < deadline) poll(nullptr, 0, 5);
      if (!SpoolerEnded(printer)) printer.strays.push_back(s.pid);
    }
  }
  CloseFd(s.input);
  CloseFd(s.errors);
  s = Spooler{};
}

bool OpenSpooler(PrinterState& printer, const std::string& command) {
  int in[2];
  int err[2];
  if (pipe2(in, O_CLOEXEC) != 0) {
    printer.problem = ShownText(std::string("Spooler Not Started: ") + std::strerror(errno));
    return false;
  }
  if (pipe2(err, O_CLOEXEC) != 0) {
    printer.problem = ShownText(std::string("Spooler Not Started: ") + std::strerror(errno));
    close(in[0]);
    close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  // The spooler's chatter ("request id is ...") must not land on the program's screen; its
  // complaints are kept for the not-ready message.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&defaults, sig);
  sigset_t noneBlocked;
  sigemptyset(&noneBlocked);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &noneBlocked);
  // A group of its own, so that giving a job up stops whatever the command started.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  std::string sh = "sh";
  std::string dashC = "-c";
  std::string cmd = command;
  char* argv[] = {sh.data(), dashC.data(), cmd.data(), nullptr};
  pid_t pid = -1;
  // Starting the user's spooler command is the whole point of the "|command" setting.
  int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(err[1]);
  if (rc != 0) {
    close(in[0]);
    close(in[1]);
    close(err[0]);
    printer.problem = ShownText(std::string("Spooler Not Started: ") + std::strerror(rc));
    return false;
  }
  fcntl(in[1], F_SETFL, fcntl(in[1], F_GETFL) | O_NONBLOCK);
  fcntl(err[0], F_SETFL, fcntl(err[0], F_GETFL) | O_NONBLOCK);
  printer.fd = in[1];
  printer.spooler = Spooler{};
  printer.spooler.pid = pid;
  printer.spooler.input = in[0];
  printer.spooler.errors = err[0];
  return true;
}

// The season file that fd is, by device and inode, so that a link or another spelling of
// its name is caught too; nullptr when it is none of them.
const std::string* SeasonFileOf(const PrinterState& printer, int fd) {
  struct stat opened {};
  if (fstat(fd, &opened) != 0) return nullptr;
  for (const std::string& name : printer.seasonFiles) {
    struct stat st {};
    if (stat(name.c_str(), &st) == 0 && st.st_dev == opened.st_dev && st.st_ino == opened.st_ino) return &name;
  }
  return nullptr;
}

PrinterStatus OpenFile(PrinterState& printer, const std::string& path) {
  constexpr int kFlags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = open(path.c_str(), kFlags);
  const bool created = fd < 0 && errno == ENOENT;
  if (created) fd = open(path.c_str(), kFlags | O_CREAT, 0644);
  if (fd < 0) return PrinterStatus::NotReady;
  if (const std::string* season = SeasonFileOf(printer, fd)) {
    struct stat st {};
    // A season file that the open itself made is taken away again, empty as it is.
    if (created && fstat(fd, &st) == 0 && st.st_size == 0) unlink(season->c_str());
    close(fd);
    printer.problem = "The Printer Is The Season File " + *season;
    return PrinterStatus::SeasonFile;
  }
  printer.fd = fd;
  return PrinterStatus::Ready;
}

PrinterStatus OpenDestination(PrinterState& printer) {
  if (printer.fd >= 0) return PrinterStatus::Ready;
  if (printer.startFailed) return PrinterStatus::SpoolerFailed;
  // A job whose spooler was left running is given up when the next one starts.
  StopSpooler(printer);
  ReapStrays(printer);
  std::string dest = PrinterDestination();
  if (dest[0] != '|') return OpenFile(printer, dest);
  if (dest.size() == 1) {
    printer.problem = "No Spooler Command After |";
  } else if (OpenSpooler(printer, dest.substr(1))) {
    return PrinterStatus::Ready;
  }
  printer.startFailed = true;
  return PrinterStatus::SpoolerFailed;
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
size_t SendBytes(PrinterState& printer, const std::string& text) {
  IgnoreSigpipe guard;
  size_t accepted = 0;
  int refusals = 0;
  while (accepted < text.size()) {
    ssize_t took = -1;
    errno = EBADF;
    if (printer.fd >= 0) took = write(printer.fd, text.data() + accepted, text.size() - accepted);
    if (took > 0) {
      accepted += static_cast<size_t>(took);
      printer.spooler.sent += took;
      refusals = 0;
      continue;
    }
    if (took < 0 && errno == EINTR) continue;
    if (++refusals == 2) break;
    if (printer.fd >= 0 && (took == 0 || errno == EAGAIN || errno == EWOULDBLOCK)) {
      DrainErrors(printer);
      pollfd p{printer.fd, POLLOUT, 0};
      poll(&p, 1, WaitLimitMs(printer));
    }
  }
  return accepted;
}

void CloseJob(PrinterState& printer) {
  if (!printer.jobOpen) return;
  printer.jobOpen = false;
  if (printer.test) ++printer.testJobs;
  CloseFd(printer.fd);
}

}  // namespace

Printer::Printer() : state_(std::make_unique<PrinterState>()) {}

Printer::~Printer() { CancelJob(); }

void Printer::Write(int port, const std::string& text, int16_t& written) {
  written = -1;
  state_->writeStatus = PrinterStatus::Ready;
  if (text.empty()) return;
  if (port != 1) {  // there is only the first printer
    written = 0;
    state_->writeStatus = PrinterStatus::NotReady;
    return;
  }
  state_->jobOpen = true;
  size_t accepted = 0;
  if (state_->test) {
    if (state_->testWatch) state_->testWatch();
    accepted = state_->testAccept < 0 ? text.size() : std::min<size_t>(text.size(), static_cast<size_t>(state_->testAccept));
    state_->testBytes.append(text, 0, accepted);
    if (state_->testAccept >= 0) state_->testAccept -= static_cast<int>(accepted);
    if (accepted < text.size()) state_->writeStatus = PrinterStatus::NotReady;
  } else {
    state_->writeStatus = OpenDestination(*state_);
    if (state_->writeStatus == PrinterStatus::Ready) {
      accepted = SendBytes(*state_, text);
      // A spooler that has ended takes nothing more; one that runs may yet.
      if (accepted < text.size() && state_->spooler.pid > 0 && SpoolerEnded(*state_)) {
        state_->spooler.cutShort = true;
        state_->writeStatus = PrinterStatus::SpoolerFailed;
      } else if (accepted < text.size()) {
        state_->writeStatus = PrinterStatus::NotReady;
      }
    }
  }
  if (accepted < text.size()) written = static_cast<int16_t>(std::min<size_t>(accepted, INT16_MAX));
}

PrinterStatus Printer::WriteStatus() { return state_->writeStatus; }

int16_t Printer::Timeout() { return state_->timeout; }

void Printer::SetTimeout(int16_t value) { state_->timeout = value; }
void Printer::SetSeasonFiles(std::vector<std::string> names) { state_->seasonFiles = std::move(names); }

PrinterStatus Printer::FinishJob(int waitMs) {
  CloseJob(*state_);
  if (state_->startFailed) {
    state_->startFailed = false;
    return PrinterStatus::SpoolerFailed;
  }
  if (state_->spooler.pid <= 0) return PrinterStatus::Ready;
  const int64_t deadline = NowMs() + std::max(waitMs, 0);
  for (;;) {
    DrainErrors(*state_);
    if (SpoolerEnded(*state_)) return Conclude(*state_);
    const int64_t left = deadline - NowMs();
    if (left <= 0) return PrinterStatus::SpoolerBusy;
    // Woken early when the spooler writes to its error output or closes it at its end.
    pollfd p{state_->spooler.errors, POLLIN, 0};
    poll(&p, state_->spooler.errors >= 0 ? 1 : 0, static_cast<int>(std::min<int64_t>(left, 10)));
  }
}

void Printer::CancelJob() {
  CloseJob(*state_);
  state_->startFailed = false;
  StopSpooler(*state_);
  ReapStrays(*state_);
}

void Printer::EndJob() {
  if (FinishJob(kSpoolerWaitMs) == PrinterStatus::SpoolerBusy) StopSpooler(*state_);
  ReapStrays(*state_);
}

const std::string& Printer::Problem() { return state_->problem; }

std::string PrinterDestination() {
  const char* dest = std::getenv("SPREADWISE_PRINTER");
  if (dest == nullptr || *dest == '\0') return "PRINTER.TXT";
  return dest;
}

std::string PrinterDestinationText(const std::string& destination, const std::string& directory) {
  if (destination.starts_with("|")) {
    const size_t first = destination.find_first_not_of(" \t", 1);
    return "the command " + (first == std::string::npos ? std::string() : destination.substr(first));
  }
  if (destination.starts_with("/") || directory.empty()) return destination;
  return directory + (directory.ends_with("/") ? "" : "/") + destination;
}

void Printer::UseTest(int accept) {
  state_->test = true;
  state_->testAccept = accept;
  state_->testBytes.clear();
  state_->testJobs = 0;
}

void Printer::TestAccept(int accept) { state_->testAccept = accept; }

void Printer::WatchTest(std::function<void()> watch) { state_->testWatch = std::move(watch); }

void Printer::StopTest() {
  state_->test = false;
  state_->testBytes.clear();
  state_->testWatch = nullptr;
}

const std::string& Printer::TestBytes() { return state_->testBytes; }

int Printer::TestJobs() { return state_->testJobs; }

}  // namespace spw
