// The terminal backend, with the capability reader (terminal_caps) the only code that talks
// to curses. Curses sets the terminal up and gives it back; the screen is written by the
// output writer from the terminal's capabilities, read once and shared with it here, and the
// keyboard is read and decoded by KeyDecoder.
#include "platform/curses_terminal.hpp"

#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>

#include "base/cp437.hpp"
#include "base/transfer.hpp"
#include "platform/keydecode.hpp"
#include "platform/screen_writer.hpp"
#include "platform/terminal_caps.hpp"

#include <curses.h>

namespace spw {

namespace {

constexpr std::string_view kMouseOn = "\x1b[?1002h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
constexpr std::string_view kTooSmall = "Spreadwise needs a terminal of at least 80 columns and 25 rows.";
constexpr int kHangUpReads = 3;
constexpr int kHangUpStatus = 129;

// What the signal handlers need, kept where they can reach it without allocating.
struct SavedTerminal {
  termios original{};
  bool haveOriginal = false;
  std::array<char, 512> reset{};  // mouse off, attributes off, cursor on, leave alternate screen
  size_t resetLength = 0;
  volatile sig_atomic_t active = 0;  // the terminal is in our modes
  // Put back only when we changed them: the keypad's mode and the cursor's shape.
  std::array<char, 64> keypadReset{};
  size_t keypadResetLength = 0;
  volatile sig_atomic_t keypadSet = 0;
  std::array<char, 64> shapeReset{};
  size_t shapeResetLength = 0;
  volatile sig_atomic_t shapeSet = 0;
  int wakeRead = -1;
  int wakeWrite = -1;
};
SavedTerminal g_saved;

constexpr std::array<int, 9> kEndSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                            SIGBUS, SIGFPE,  SIGILL, SIGABRT};
constexpr std::array<int, 3> kWakeSignals = {SIGWINCH, SIGTSTP, SIGCONT};
std::array<struct sigaction, kEndSignals.size()> g_oldEnd{};
std::array<struct sigaction, kWakeSignals.size()> g_oldWake{};

void WriteAll(int fd, const char* data, size_t length) {
  TransferAll(length, [&](size_t done) { return write(fd, data + done, length - done); });
}

void WriteAll(int fd, std::string_view text) { WriteAll(fd, text.data(), text.size()); }

// Async-signal-safe: put the terminal back as we found it.
void EmergencyRestore() {
  if (!g_saved.active) return;
  g_saved.active = 0;
  WriteAll(STDOUT_FILENO, g_saved.reset.data(), g_saved.resetLength);
  if (g_saved.keypadSet) WriteAll(STDOUT_FILENO, g_saved.keypadReset.data(), g_saved.keypadResetLength);
  if (g_saved.shapeSet) WriteAll(STDOUT_FILENO, g_saved.shapeReset.data(), g_saved.shapeResetLength);
  if (g_saved.haveOriginal) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved.original);
}

void OnEndSignal(int sig) {
  EmergencyRestore();
  signal(sig, SIG_DFL);
  raise(sig);  // delivered with the default action as soon as the handler returns
}

void OnWakeSignal(int sig) {
  int savedErrno = errno;
  char code = sig == SIGWINCH ? 'W' : sig == SIGTSTP ? 'Z' : 'C';
  ssize_t ignored = write(g_saved.wakeWrite, &code, 1);
  (void)ignored;
  errno = savedErrno;
}

// Installed before newterm: curses only puts in its own handlers where none are set.
void InstallSignalHandlers() {
  for (size_t i = 0; i < kEndSignals.size(); ++i) {
    struct sigaction sa {};
    sa.sa_handler = OnEndSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(kEndSignals[i], nullptr, &g_oldEnd[i]);
    // A run started with INT or HUP ignored (nohup, background) keeps them ignored.
    if (g_oldEnd[i].sa_handler == SIG_IGN) continue;
    sigaction(kEndSignals[i], &sa, nullptr);
  }
  for (size_t i = 0; i < kWakeSignals.size(); ++i) {
    struct sigaction sa {};
    sa.sa_handler = OnWakeSignal;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(kWakeSignals[i], &sa, &g_oldWake[i]);
  }
}

void RemoveSignalHandlers() {
  for (size_t i = 0; i < kEndSignals.size(); ++i) sigaction(kEndSignals[i], &g_oldEnd[i], nullptr);
  for (size_t i = 0; i < kWakeSignals.size(); ++i) sigaction(kWakeSignals[i], &g_oldWake[i], nullptr);
}

// Keeps a copy for the signal handlers; a sequence too long for the copy is not kept.
template <size_t N>
void KeepSequence(std::string_view text, std::array<char, N>& out, size_t& length) {
  length = 0;
  if (text.size() > out.size()) return;
  std::memcpy(out.data(), text.data(), text.size());
  length = text.size();
}

void AppendReset(std::string_view text) {
  for (size_t i = 0; i < text.size() && g_saved.resetLength < g_saved.reset.size(); ++i) {
    g_saved.reset[g_saved.resetLength++] = text[i];
  }
}

void BuildResetSequence(const TermCaps& caps) {
  // Built while the end signals wait: their handler writes this buffer.
  sigset_t block, old;
  sigemptyset(&block);
  for (int sig : kEndSignals) sigaddset(&block, sig);
  sigprocmask(SIG_BLOCK, &block, &old);
  g_saved.resetLength = 0;
  AppendReset(kMouseOff);
  // An update cut short by a signal may have left a scroll region set.
  if (LINES > 0) AppendReset(FormatCap(caps.csr, 0, LINES - 1));
  AppendReset(!caps.sgr0.empty() ? std::string_view(caps.sgr0) : std::string_view("\x1b[0m"));
  AppendReset(caps.cnorm);
  AppendReset(caps.rmcup);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

// The tty does not turn "\n" into "\r\n".
bool NewlineKeepsColumn() {
  termios tty{};
  return tcgetattr(STDOUT_FILENO, &tty) == 0 && ((tty.c_oflag & OPOST) == 0 || (tty.c_oflag & ONLCR) == 0);
}

int64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

class CursesTerminal final : public Terminal {
 public:
  CursesTerminal() = default;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;
  ~CursesTerminal() override;

  bool Open(std::string& whyNot, bool monochrome);
  void Restore();

  bool IsColor() const override { return color_; }
  bool HasMouse() const override { return true; }
  void Present(const Grid& grid, const CursorState& cursor) override;
  void Poll(int timeoutMs, std::deque<InputEvent>& out) override;
  int64_t MillisOfDay() override;
  void Sleep(int64_t ms) override;
  void Beep(int frequency) override;
  void SetNumLock(bool on) override;
  void RunShell(const std::string& banner) override;
  void Invalidate() override { full_ = true; }
  void LeaveShown(const Grid& grid) override;

 private:
  void SetUpModes();
  void SetUpOutput();
  void Draw();
  void ShowShape(CursorShape shape);
  void KeypadTransmit(bool on);
  void ShowTooSmall();
  void CheckSize();
  void ReadInput();
  bool HandleWakeBytes();
  bool HandleRequests();
  void Suspend();
  void TakeBack();
  [[noreturn]] void HangUp();

  SCREEN* screen_ = nullptr;
  KeyDecoder decoder_;
  TermCaps caps_;                      // read once, before curses starts
  TermScreen output_;                  // what is on the terminal now
  Grid last_{};                        // what the program last presented
  CursorState lastCursor_{};
  bool haveLast_ = false;
  bool full_ = true;
  bool tooSmall_ = false;
  bool color_ = false;
  bool utf8_ = true;
  int cursorShown_ = -1;
  CursorShape shapeShown_ = CursorShape::Normal;
  bool keypadShown_ = false;
  int badReads_ = 0;
};

CursesTerminal* g_instance = nullptr;

void RestoreAtExit() {
  if (g_instance != nullptr) g_instance->Restore();
}

bool CursesTerminal::Open(std::string& whyNot, bool monochrome) {
  // The locale comes first: which glyphs the terminal can show depends on it.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");  // number texts keep their "." whatever the user's locale
  const char* codeset = nl_langinfo(CODESET);
  utf8_ = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  whyNot = ReadTerminalType(caps_, utf8_);
  if (!whyNot.empty()) return false;
  if (monochrome) {
    caps_.monochrome = true;
    PrepareTermCaps(caps_, utf8_);
  }

  g_saved.haveOriginal = tcgetattr(STDIN_FILENO, &g_saved.original) == 0;
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    whyNot = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  g_saved.wakeRead = fds[0];
  g_saved.wakeWrite = fds[1];
  InstallSignalHandlers();

  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    whyNot = "the terminal cannot be set up";
    RemoveSignalHandlers();
    close(fds[0]);
    close(fds[1]);
    g_saved.wakeRead = g_saved.wakeWrite = -1;
    return false;
  }
  set_term(screen_);
  SetUpModes();
  SetUpOutput();
  BuildResetSequence(caps_);
  KeepSequence(caps_.rmkx, g_saved.keypadReset, g_saved.keypadResetLength);
  if (!caps_.resetShape.empty()) {
    KeepSequence(caps_.resetShape, g_saved.shapeReset, g_saved.shapeResetLength);
  } else if (!caps_.setShape.empty()) {
    KeepSequence(FormatCap(caps_.setShape, 0), g_saved.shapeReset, g_saved.shapeResetLength);
  }
  g_saved.active = 1;
  g_instance = this;
  static bool atexitDone = false;
  if (!atexitDone) atexitDone = std::atexit(RestoreAtExit) == 0;

  decoder_.SetEscDelay(EscDelayFor(std::getenv("ESCDELAY"), std::getenv("SSH_CONNECTION")));
  decoder_.SetOrigin(0, 0);  // the 80x25 area stands at the top left
  CheckSize();
  doupdate();  // curses' own start-up sequences go out before our first screen
  Draw();
  WriteAll(STDOUT_FILENO, kMouseOn);
  return true;
}

void CursesTerminal::SetUpModes() {
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  meta(stdscr, TRUE);
  keypad(stdscr, FALSE);
  // Curses would otherwise cut a screen update short whenever a key is waiting.
  typeahead(-1);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, TRUE);
  curs_set(0);
  cursorShown_ = 0;
}

// What only the terminal curses has set up can tell: its size and its tty's modes.
void CursesTerminal::SetUpOutput() {
  caps_.height = LINES;
  caps_.width = COLS;
  caps_.newlineKeepsColumn = NewlineKeepsColumn();
  color_ = caps_.depth != ColorDepth::None;
}

CursesTerminal::~CursesTerminal() {
  Restore();
  if (screen_ != nullptr) delscreen(screen_);
  screen_ = nullptr;
  RemoveSignalHandlers();
  if (g_saved.wakeRead >= 0) close(g_saved.wakeRead);
  if (g_saved.wakeWrite >= 0) close(g_saved.wakeWrite);
  g_saved.wakeRead = g_saved.wakeWrite = -1;
  if (g_instance == this) g_instance = nullptr;
}

void CursesTerminal::Restore() {
  if (!g_saved.active) return;
  if (keypadShown_) KeypadTransmit(false);
  if (shapeShown_ != CursorShape::Normal) ShowShape(CursorShape::Normal);
  WriteAll(STDOUT_FILENO, kMouseOff);
  WriteAll(STDOUT_FILENO, EncodeHandOver(caps_, output_));  // default colours, as curses believes
  endwin();
  if (g_saved.haveOriginal) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved.original);
  g_saved.active = 0;
}

// ---- output ----

void CursesTerminal::Present(const Grid& grid, const CursorState& cursor) {
  last_ = grid;
  lastCursor_ = cursor;
  haveLast_ = true;
  Draw();
}

void CursesTerminal::Draw() {
  if (tooSmall_) {
    WriteAll(STDOUT_FILENO, EncodeHandOver(caps_, output_));
    ShowTooSmall();
    return;
  }
  if (full_) ForgetScreen(output_);
  full_ = false;
  if (!haveLast_) return;
  caps_.height = LINES;
  caps_.width = COLS;
  WriteAll(STDOUT_FILENO, EncodeUpdate(caps_, output_, last_, lastCursor_));
  const CursorState& c = lastCursor_;
  bool visible = c.visible && c.row >= 1 && c.row <= kScreenRows && c.col >= 1 && c.col <= kScreenCols;
  if (visible && !caps_.setShape.empty()) ShowShape(c.shape);
}

void CursesTerminal::ShowShape(CursorShape shape) {
  if (shape == shapeShown_) return;
  if (caps_.setShape.empty()) {
    shapeShown_ = shape;
    return;
  }
  if (shape == CursorShape::Normal) {
    WriteAll(STDOUT_FILENO, !caps_.resetShape.empty() ? caps_.resetShape : FormatCap(caps_.setShape, 0));
  } else {
    // Steady block, steady underline.
    WriteAll(STDOUT_FILENO, FormatCap(caps_.setShape, shape == CursorShape::Block ? 2 : 4));
  }
  shapeShown_ = shape;
  g_saved.shapeSet = shape != CursorShape::Normal ? 1 : 0;
}

// The keypad's own sequences tell its digits from the cursor keys, whatever the terminal's
// Num Lock; the decoder turns them into digits while ours is on.
void CursesTerminal::KeypadTransmit(bool on) {
  if (on != keypadShown_) WriteAll(STDOUT_FILENO, on ? caps_.smkx : caps_.rmkx);
  keypadShown_ = on;
  g_saved.keypadSet = on ? 1 : 0;
}

void CursesTerminal::SetNumLock(bool on) {
  decoder_.SetNumLock(on);
  KeypadTransmit(on);
}

void CursesTerminal::ShowTooSmall() {
  werase(stdscr);
  // Word-wrapped to the width there is.
  int width = COLS > 0 ? COLS : 1;
  int row = 0;
  std::string_view rest = kTooSmall;
  while (!rest.empty() && row < LINES) {
    size_t take = rest.size();
    if (take > static_cast<size_t>(width)) {
      take = rest.rfind(' ', static_cast<size_t>(width));
      if (take == std::string_view::npos || take == 0) take = static_cast<size_t>(width);
    }
    mvwaddnstr(stdscr, row++, 0, rest.data(), static_cast<int>(take));
    rest.remove_prefix(take);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  full_ = true;  // the grid comes back whole once the terminal is big enough
  leaveok(stdscr, TRUE);
  if (cursorShown_ != 0) {
    curs_set(0);
    cursorShown_ = 0;
  }
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::CheckSize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
      (ws.ws_row != LINES || ws.ws_col != COLS)) {
    resize_term(ws.ws_row, ws.ws_col);
    BuildResetSequence(caps_);
  }
  tooSmall_ = LINES < kScreenRows || COLS < kScreenCols;
  full_ = true;
}

// ---- input ----

void CursesTerminal::Poll(int timeoutMs, std::deque<InputEvent>& out) {
  const size_t before = out.size();
  const bool forever = timeoutMs < 0;
  const int64_t deadline = MonotonicMs() + (timeoutMs > 0 ? timeoutMs : 0);
  for (bool first = true;; first = false) {
    int64_t now = MonotonicMs();
    int64_t left = deadline - now;
    if (left < 0) left = 0;
    if (!forever && !first && left == 0) return;
    int wait = forever ? -1 : static_cast<int>(left);
    int esc = decoder_.MsUntilExpiry(now);
    if (esc >= 0 && (wait < 0 || esc < wait)) wait = esc;

    std::array<pollfd, 2> fds = {pollfd{STDIN_FILENO, POLLIN, 0}, pollfd{g_saved.wakeRead, POLLIN, 0}};
    int ready = poll(fds.data(), fds.size(), wait);
    bool woke = false;
    if (ready > 0) {
      if ((fds[1].revents & POLLIN) != 0) woke = HandleWakeBytes();
      if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) ReadInput();
    }
    decoder_.Expire(MonotonicMs());
    if (HandleRequests()) woke = true;
    if (tooSmall_) {
      // Nobody can see what a key would do (Enter could quit unseen): they are dropped.
      std::deque<InputEvent> unseen;
      decoder_.TakeEvents(unseen);
    } else {
      decoder_.TakeEvents(out);
    }
    if (out.size() > before || woke) return;
    if (first && timeoutMs == 0) return;
  }
}

void CursesTerminal::ReadInput() {
  std::array<char, 4096> buffer{};
  ssize_t n = read(STDIN_FILENO, buffer.data(), buffer.size());
  if (n > 0) {
    badReads_ = 0;
    decoder_.Feed(std::string_view(buffer.data(), static_cast<size_t>(n)), MonotonicMs());
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
  // End of file or EIO in raw mode means the terminal is gone; never spin on it.
  if (++badReads_ >= kHangUpReads) HangUp();
}

void CursesTerminal::HangUp() {
  Restore();
  _exit(kHangUpStatus);
}

bool CursesTerminal::HandleWakeBytes() {
  bool resized = false, suspend = false, resumed = false;
  std::array<char, 64> codes{};
  ssize_t n;
  while ((n = read(g_saved.wakeRead, codes.data(), codes.size())) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      resized |= codes[static_cast<size_t>(i)] == 'W';
      suspend |= codes[static_cast<size_t>(i)] == 'Z';
      resumed |= codes[static_cast<size_t>(i)] == 'C';
    }
  }
  if (suspend) {
    Suspend();
  } else if (resumed) {
    // Continued after a stop we did not arrange: the shell may have reset the modes.
    reset_prog_mode();
    TakeBack();
  } else if (resized) {
    CheckSize();
    Draw();
  }
  return resized || suspend || resumed;
}

bool CursesTerminal::HandleRequests() {
  bool any = false;
  for (TerminalRequest r : decoder_.TakeRequests()) {
    any = true;
    if (r == TerminalRequest::Suspend) {
      Suspend();
    } else {
      full_ = true;
      Draw();
    }
  }
  return any;
}

void CursesTerminal::Suspend() {
  Restore();
  struct sigaction dfl {}, old {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &old);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);  // stops here until the shell continues us
  sigaction(SIGTSTP, &old, nullptr);
  TakeBack();
}

// Our modes, the mouse and the whole screen back after a suspend or a shell.
void CursesTerminal::TakeBack() {
  // The SIGCONT of our own resume, and any stop asked for meanwhile, are done with.
  std::array<char, 64> codes{};
  bool resized = false;
  ssize_t n;
  while ((n = read(g_saved.wakeRead, codes.data(), codes.size())) > 0) {
    for (ssize_t i = 0; i < n; ++i) resized |= codes[static_cast<size_t>(i)] == 'W';
  }
  (void)resized;  // the size is read afresh below in any case
  g_saved.active = 1;
  cursorShown_ = -1;
  if (decoder_.NumLock()) KeypadTransmit(true);
  CheckSize();
  werase(stdscr);
  doupdate();  // the first update after endwin puts curses' modes back
  Draw();
  WriteAll(STDOUT_FILENO, kMouseOn);
}

// ---- time and sound ----

int64_t CursesTerminal::MillisOfDay() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  int64_t seconds = (static_cast<int64_t>(local.tm_hour) * 60 + local.tm_min) * 60 + local.tm_sec;
  return seconds * 1000 + ts.tv_nsec / 1000000;
}

void CursesTerminal::Sleep(int64_t ms) {
  if (ms <= 0) return;
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1000000)};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void CursesTerminal::Beep(int /*frequency*/) { beep(); }

// ---- the end ----

// The terminal's own screen comes back when curses ends; the program's last screen (the
// opening picture, or a start-up error) is written onto it so that it stays on the display,
// with the cursor under it for the shell's prompt.
// A terminal too small for it keeps its own screen.
void CursesTerminal::LeaveShown(const Grid& grid) {
  if (!g_saved.active) return;
  Restore();
  if (LINES < kScreenRows || COLS < kScreenCols) return;
  caps_.height = LINES;
  caps_.width = COLS;
  caps_.newlineKeepsColumn = NewlineKeepsColumn();  // the tty is in the shell's modes again
  WriteAll(STDOUT_FILENO, EncodeLeave(caps_, output_, grid));
}

// ---- shell ----

void CursesTerminal::RunShell(const std::string& banner) {
  Restore();
  std::string text = utf8_ ? Cp437ToUtf8(banner) : std::string();
  if (!utf8_) {
    for (char c : banner) text += Cp437ToAscii(static_cast<uint8_t>(c));
  }
  constexpr int kGreen = 2;  // in text-mode and ANSI order alike
  if (color_) text = FormatCap(caps_.setFg, kGreen) + text + caps_.sgr0;
  text += "\n";
  WriteAll(STDOUT_FILENO, text);

  const char* shell = std::getenv("SHELL");
  if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  pid_t pid = fork();
  if (pid == 0) {
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH, SIGCONT}) signal(sig, SIG_DFL);
    execl(shell, shell, static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid > 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);

  // A job-control shell may leave another process group in charge of the terminal.
  if (tcgetpgrp(STDIN_FILENO) != getpgrp()) {
    struct sigaction oldTtou {};
    sigaction(SIGTTOU, &ignore, &oldTtou);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    sigaction(SIGTTOU, &oldTtou, nullptr);
  }
  TakeBack();
}

}  // namespace

std::unique_ptr<Terminal> OpenCursesTerminal(std::string& whyNot, bool monochrome) {
  whyNot.clear();
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    whyNot = "needs a terminal (standard input and output must be a terminal)";
    return nullptr;
  }
  if (g_instance != nullptr) {
    whyNot = "the terminal is in use already";
    return nullptr;
  }
  auto terminal = std::make_unique<CursesTerminal>();
  if (!terminal->Open(whyNot, monochrome)) return nullptr;
  return terminal;
}

}  // namespace spw
