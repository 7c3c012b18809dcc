/*
 * Runs a program in a pseudo-terminal and keeps a libvterm model of the screen it draws, so that a
 * test can type, wait and read cells. The launching constructor forks the child; from then on the
 * model changes only when a call pumps the pty, as there is no reader thread. Pump passes output
 * to libvterm, whose callbacks record terminal modes and queue replies that go back to the
 * program. The Wait functions loop around Pump, while the functions that read cells show the
 * screen as last pumped. Rows and columns count from 1 here and from 0 in libvterm.
 */
#include "pty_screen.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace spw::e2e {

namespace keys {

// F1 to F4 use the ESC O form and F5 to F12 the numbered one: F(1) gives ESC O P, F(10) gives ESC
// [ 21 ~. The table is needed because the numbers skip 16 and 22; its entry 0 only pads the index.
// Outside 1 to 12 the result is empty.
std::string F(int n) {
  static constexpr std::string_view kSs3 = "PQRS";
  static constexpr int kCsi[] = {0, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  if (n >= 1 && n <= 4) return std::string("\x1bO") + kSs3[n - 1];
  if (n >= 5 && n <= 12) return "\x1b[" + std::to_string(kCsi[n]) + "~";
  return {};
}

// Uses the numbered form for F1 to F4 as well: FCsi(1) is ESC [ 11 ~ where F(1) is ESC O P.
std::string FCsi(int n) {
  static constexpr int kCsi[] = {0, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  if (n < 1 || n > 12) return {};
  return "\x1b[" + std::to_string(kCsi[n]) + "~";
}

std::string Alt(char c) { return std::string("\x1b") + c; }

std::string EscDigit(int digit) { return std::string("\x1b") + static_cast<char>('0' + digit % 10); }

}  // namespace keys

// Swaps the red and blue bits, which ANSI and PC text-mode colours hold in opposite places; green
// (2) and bright (8) stay put. ANSI cyan 6 keeps the 2 and its 4 becomes 1, giving 3.
int AnsiToTextMode(int ansi) {
  return (ansi & 0x0A) | ((ansi & 1) << 2) | ((ansi & 4) >> 2);
}

namespace {

// Clamped at zero because poll takes a negative timeout as waiting forever. Less than one
// millisecond left also counts as zero.
int MillisLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<int64_t>(0, left.count()));
}

// Encodes one code point in one to four bytes. U+2554 takes the three-byte branch and becomes E2
// 95 94.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The '=' check keeps TERM from matching an entry such as TERMINFO=..., and the size check comes
// first so that the index stays inside the string.
bool HasName(const std::string& entry, std::string_view name) {
  return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
         entry[name.size()] == '=';
}

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

}  // namespace

std::string HarnessTerm() {
  const char* term = std::getenv("SPW_E2E_TERM");
  return term != nullptr && *term != '\0' ? term : "xterm-256color";
}

namespace {

// The inherited environment without what would mislead a curses program about the
// terminal (LINES and COLUMNS override the window size) or change what the program shows
// and how long it waits for a key (NO_COLOR, ESCDELAY, SSH_CONNECTION of a test run over
// ssh), then ours, then the caller's.
std::vector<std::string> BuildEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    std::string entry = *e;
    if (HasName(entry, "TERM") || HasName(entry, "LANG") || HasName(entry, "LINES") ||
        HasName(entry, "COLUMNS") || HasName(entry, "NO_COLOR") || HasName(entry, "ESCDELAY") ||
        HasName(entry, "SSH_CONNECTION") || entry.rfind("LC_", 0) == 0)
      continue;
    env.push_back(std::move(entry));
  }
  env.push_back("TERM=" + HarnessTerm());
  env.push_back("LANG=C.UTF-8");
  env.push_back("LC_ALL=C.UTF-8");
  for (const std::string& entry : extra) {
    // Entries of the same name are removed first, so the caller's value replaces an inherited one
    // or a default set above, and a later entry in extra replaces an earlier one.
    std::string name = NameOf(entry);
    std::erase_if(env, [&](const std::string& have) { return HasName(have, name); });
    env.push_back(entry);
  }
  return env;
}

// Builds the null-terminated array that execve takes. The pointers lead into the strings of texts,
// so that vector must outlive the result and stay unchanged. The constructor calls this before
// forking, as the child must not allocate.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

// Runs in the forked child: only async-signal-safe calls until execve.
[[noreturn]] void ExecChild(int errFd, const char* workDir, const char* path, char** argv,
                            char** envp) {
  // The signal mask and ignored signals survive execve, so without this reset the program would
  // start with whatever the test runner had blocked or ignored.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGCHLD, SIGWINCH, SIGTSTP})
    signal(sig, SIG_DFL);
  // An empty workDir keeps the current directory. execve returns only on failure, so the lines
  // below are reached only when it or chdir has failed, with errno saying why.
  if (workDir[0] == '\0' || chdir(workDir) == 0) execve(path, argv, envp);
  int err = errno;
  ssize_t ignored = write(errFd, &err, sizeof err);
  (void)ignored;
  // _exit skips the exit handlers and stdio buffers copied from the parent, which would otherwise
  // run or be flushed twice.
  _exit(127);
}

}  // namespace

struct PtyScreen::CellInfo {
  VTermScreenCell cell;
};

// libvterm calls back into the screen object through these.
struct VTermHooks {
  // Keeps the latest value of each mode, so the state a program leaves behind can still be checked
  // after it has ended.
  static int SetTermProp(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<PtyScreen*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE: self->cursorVisible_ = val->boolean != 0; break;
      case VTERM_PROP_CURSORSHAPE: self->cursorShape_ = val->number; break;
      case VTERM_PROP_ALTSCREEN: self->altScreen_ = val->boolean != 0; break;
      case VTERM_PROP_MOUSE: self->mouseMode_ = val->number; break;
      default: break;
    }
    return 1;
  }
  static int Bell(void* user) {
    ++static_cast<PtyScreen*>(user)->bells_;
    return 1;
  }
  // Replies to the program's queries (device attributes, cursor position reports).
  static void Output(const char* s, size_t len, void* user) {
    // Only queues the bytes, since this is called from inside vterm_input_write; FeedReplies sends
    // them afterwards.
    static_cast<PtyScreen*>(user)->replies_.append(s, len);
  }
};

namespace {
// The entries are positional: the fourth slot is for terminal properties and the fifth for the
// bell. Damage and cursor moves need no hook because cells and cursor are read from libvterm on
// demand.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr, nullptr, nullptr, &VTermHooks::SetTermProp, &VTermHooks::Bell, nullptr, nullptr,
    nullptr};
}  // namespace

// Sets up the model alone, with no child; the launching constructor delegates to it. libvterm
// keeps this as the callbacks' user pointer, so the object must stay at its address.
PtyScreen::PtyScreen(int rows, int cols) : rows_(rows), cols_(cols) {
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &VTermHooks::Output, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  // Like xterm: a curses program's screen goes to the alternate buffer and back at exit.
  vterm_screen_enable_altscreen(screen_, 1);
  // Like xterm and the Linux console: bold text in one of the eight colours shows bright.
  vterm_state_set_bold_highbright(vterm_obtain_state(vt_), 1);
  // The reset follows the callback registration so that the properties it sets, such as a visible
  // cursor, reach this object.
  vterm_screen_reset(screen_, 1);
}

// Parses bytes as Pump does but takes them from the caller. Replies are dropped because they
// answer no program.
void PtyScreen::Feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  raw_.append(bytes);
  total_ += bytes.size();
  replies_.clear();
}

// A failed start does not throw: startError_ receives the reason. The constructor waits until exec
// has succeeded or failed, so the outcome is known when it returns.
PtyScreen::PtyScreen(const LaunchSpec& launch) : PtyScreen(launch.rows, launch.cols) {
  std::vector<std::string> argvText;
  argvText.push_back(launch.program);
  argvText.insert(argvText.end(), launch.args.begin(), launch.args.end());
  std::vector<std::string> envText = BuildEnvironment(launch.env);
  for (const std::string& entry : envText) {
    // Read from the merged environment, so a TERM given by the caller wins over the harness's own;
    // 5 is the length of "TERM=".
    if (HasName(entry, "TERM")) term_ = entry.substr(5);
  }
  std::vector<char*> argv = PointersTo(argvText);
  std::vector<char*> envp = PointersTo(envText);

  // A close-on-exec pipe tells a failed exec from a program that started.
  int errPipe[2];
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    startError_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  spawnTime_ = Clock::now();
  lastOutput_ = spawnTime_;
  // forkpty makes the child a session leader with the pty as its controlling terminal and standard
  // streams. The window size is passed here so that it is right from the program's first query.
  pid_t pid = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid == 0) {
    close(errPipe[0]);
    ExecChild(errPipe[1], launch.workDir.c_str(), launch.program.c_str(), argv.data(), envp.data());
  }
  // The parent's copy of the write end has to be closed before the read below, or that read would
  // never see end of file after a successful exec.
  close(errPipe[1]);
  if (pid < 0) {
    startError_ = std::string("forkpty: ") + std::strerror(errno);
    close(errPipe[0]);
    master_ = -1;
    return;
  }
  pid_ = pid;
  int err = 0;
  ssize_t n;
  // A successful exec closes the pipe and read returns 0; a failed chdir or execve delivers a
  // whole int holding errno.
  do {
    n = read(errPipe[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  close(errPipe[0]);
  // Other children must not hold this pty open, or ours would never see the hang-up.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  // Non-blocking mode lets Pump read until nothing is left and lets Send drain output when the pty
  // has no room.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  // The child is already on its way to _exit, so the blocking Reap is short. Setting pid_ and
  // master_ to -1 makes later Send, Pump and WaitExit calls return at once.
  if (n == static_cast<ssize_t>(sizeof err)) {
    startError_ = launch.program + ": " + std::strerror(err);
    Reap(true);
    pid_ = -1;
    close(master_);
    master_ = -1;
  }
}

PtyScreen::~PtyScreen() {
  if (pid_ > 0 && !exited_) {
    // Closing the master hangs up the terminal; a program that ignores that is killed.
    close(master_);
    master_ = -1;
    auto deadline = Clock::now() + std::chrono::milliseconds(500);
    while (!Reap(false) && Clock::now() < deadline) usleep(5000);
    if (!exited_) {
      // The child leads its own process group after forkpty, so the negative pid also reaches
      // helpers still in that group. The second kill covers a child that has left it.
      kill(-pid_, SIGKILL);
      kill(pid_, SIGKILL);
      Reap(true);
    }
  }
  if (master_ >= 0) close(master_);
  if (vt_) vterm_free(vt_);
}

// Collects the child's status once and remembers it; later calls return without waiting, since the
// pid may by then belong to another process. Death by signal is stored as a shell reports it:
// SIGTERM, 15, becomes 143. With block false a running child gives false at once.
bool PtyScreen::Reap(bool block) {
  if (pid_ <= 0 || exited_) return exited_;
  int status = 0;
  pid_t r;
  do {
    r = waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == pid_) {
    exited_ = true;
    if (WIFEXITED(status))
      exitStatus_ = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
      exitStatus_ = 128 + WTERMSIG(status);
  } else if (r < 0) {
    exited_ = true;  // not our child any more: nothing to wait for
  }
  return exited_;
}

// Sends what the pty accepts and keeps the rest for the next time Pump reads output. Without these
// answers a program that queries its terminal would wait in vain.
void PtyScreen::FeedReplies() {
  while (!replies_.empty() && master_ >= 0) {
    ssize_t n = write(master_, replies_.data(), replies_.size());
    if (n <= 0) break;
    replies_.erase(0, static_cast<size_t>(n));
  }
}

// Waits up to timeoutMs for the first output, then takes all that is ready without waiting again,
// and returns the byte count. Zero can mean silence, an interrupted poll or a closed terminal, so
// callers check eof_ or their own deadline. Each way out reaps, which keeps exited_ current.
size_t PtyScreen::Pump(int timeoutMs) {
  if (master_ < 0 || eof_) {
    Reap(false);
    return 0;
  }
  pollfd p{master_, POLLIN, 0};
  // A hang-up also makes poll return a positive count, so it goes on to the read below, which sets
  // eof_.
  if (poll(&p, 1, timeoutMs) <= 0) {
    Reap(false);
    return 0;
  }
  size_t got = 0;
  char buf[16384];
  for (;;) {
    ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      vterm_input_write(vt_, buf, static_cast<size_t>(n));
      raw_.append(buf, static_cast<size_t>(n));
      total_ += static_cast<uint64_t>(n);
      got += static_cast<size_t>(n);
      lastOutput_ = Clock::now();
      // Replies go out after each chunk, because the program may hold back further output until it
      // has its answer.
      FeedReplies();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    eof_ = true;  // EIO: every slave descriptor has closed (the program has ended)
    break;
  }
  Reap(false);
  return got;
}

// True means the pty took every byte, not that the program has read them; a test still has to wait
// for the effect. On false, part of the input may already have been sent.
bool PtyScreen::Send(std::string_view bytes) {
  if (master_ < 0 || pid_ <= 0) return false;
  auto deadline = Clock::now() + std::chrono::milliseconds(kDefaultTimeoutMs);
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    if (Clock::now() >= deadline) return false;
    // The program may be blocked writing to us: drain its output while waiting for room.
    pollfd p{master_, POLLOUT | POLLIN, 0};
    poll(&p, 1, 50);
    if (p.revents & POLLIN) Pump(0);
  }
  return true;
}

// Writes an SGR mouse report, which puts the column before the row. Adding 32 marks motion, and
// the final letter is m for a release and M otherwise. A drag to row 1, column 15 ends in ;15;1M.
// The mode the program asked for is not checked.
bool PtyScreen::SendMouse(int row, int col, MouseButton button, MouseAction action) {
  int code = static_cast<int>(button) + (action == MouseAction::Drag ? 32 : 0);
  char buf[48];
  std::snprintf(buf, sizeof buf, "\x1b[<%d;%d;%d%c", code, col, row,
                action == MouseAction::Release ? 'm' : 'M');
  return Send(buf);
}

bool PtyScreen::Click(int row, int col, MouseButton button) {
  return SendMouse(row, col, button, MouseAction::Press) &&
         SendMouse(row, col, button, MouseAction::Release);
}

void PtyScreen::Report(std::string_view what, int timeoutMs) const {
  if (!reportTimeouts_) return;
  std::fprintf(stderr, "PtyScreen: timed out after %d ms waiting for %.*s\n%s", timeoutMs,
               static_cast<int>(what.size()), what.data(), Dump().c_str());
}

// Tests the predicate after each pump, at least once even with a zero timeout. It may see a
// half-painted screen, so exact checks of other cells should follow WaitSettled. Once eof_ is set
// it stops early, as no more output can come.
bool PtyScreen::WaitFor(const std::function<bool(const PtyScreen&)>& pred, int timeoutMs,
                        std::string_view what) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    Pump(0);
    if (pred(*this)) return true;
    int left = MillisLeft(deadline);
    if (left == 0 || eof_) break;
    Pump(std::min(left, 50));
  }
  if (pred(*this)) return true;
  Report(what, timeoutMs);
  return false;
}

bool PtyScreen::WaitText(int row, int col, std::string_view text, int timeoutMs) {
  std::string what = "\"" + std::string(text) + "\" at row " + std::to_string(row) +
                     ", column " + std::to_string(col);
  // Compares from the cell on, however many bytes each cell's character takes.
  return WaitFor([&](const PtyScreen& s) { return s.Text(row, col, s.Cols()).rfind(text, 0) == 0; },
                 timeoutMs, what);
}

bool PtyScreen::WaitAnywhere(std::string_view text, int timeoutMs) {
  return WaitFor([&](const PtyScreen& s) { return s.Contains(text); }, timeoutMs,
                 "\"" + std::string(text) + "\" anywhere");
}

// Succeeds at once if the text has not appeared yet, so wait for it to show before waiting for it
// to go.
bool PtyScreen::WaitGone(std::string_view text, int timeoutMs) {
  return WaitFor([&](const PtyScreen& s) { return !s.Contains(text); }, timeoutMs,
                 "\"" + std::string(text) + "\" to go");
}

// All lines must match in the same state of the screen; separate WaitText calls could each match a
// different moment.
bool PtyScreen::WaitBlock(int row, int col, const std::vector<std::string>& lines,
                          int timeoutMs) {
  auto matches = [&](const PtyScreen& s) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (s.Text(row + static_cast<int>(i), col, s.Cols()).rfind(lines[i], 0) != 0) return false;
    return true;
  };
  std::string what = std::to_string(lines.size()) + " lines from row " + std::to_string(row) +
                     ", column " + std::to_string(col) + ":";
  for (const std::string& l : lines) what += "\n  |" + l + "|";
  return WaitFor(matches, timeoutMs, what);
}

// Waits until quietMs have passed without output, and also ends with true when the terminal
// closes. False means output was still too recent at the deadline.
bool PtyScreen::WaitSettled(int quietMs, int timeoutMs) {
  auto start = Clock::now();
  auto deadline = start + std::chrono::milliseconds(timeoutMs);
  auto quiet = std::chrono::milliseconds(quietMs);
  for (;;) {
    Pump(0);
    // Counting from the later of the last output and this call gives the program a full quiet
    // period to react to keys just sent, even if the screen had long been still.
    auto quietUntil = std::max(lastOutput_, start) + quiet;
    auto now = Clock::now();
    if (now >= quietUntil || eof_) return true;
    if (now >= deadline) return false;
    // MillisLeft rounds down, so a remainder under one millisecond would become 0 and make the
    // loop spin; hence at least 1.
    Pump(std::max(1, MillisLeft(std::min(quietUntil, deadline))));
  }
}

// The bounds check and the shift to libvterm's zero-based positions happen here. Off the screen it
// returns false, which Fg, Bg and Attr pass on as -1 and Text as an end of the string.
bool PtyScreen::GetCell(int row, int col, CellInfo& out) const {
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return false;
  VTermPos pos{row - 1, col - 1};
  return vterm_screen_get_cell(screen_, pos, &out.cell) != 0;
}

// len counts cells, not bytes: one box-drawing cell yields three bytes, and a wide character fills
// two cells but is added once. Blank cells become spaces, and the text stops at the right edge.
std::string PtyScreen::Text(int row, int col, int len) const {
  std::string out;
  CellInfo c;
  for (int x = col; x < col + len && x <= cols_; ++x) {
    if (!GetCell(row, x, c)) break;
    uint32_t first = c.cell.chars[0];
    if (first == static_cast<uint32_t>(-1)) continue;  // right half of a wide character
    if (first == 0) {
      out += ' ';
      continue;
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.cell.chars[i] != 0; ++i)
      AppendUtf8(out, c.cell.chars[i]);
  }
  return out;
}

ScreenPos PtyScreen::Find(std::string_view text) const {
  if (text.empty()) return {1, 1};
  for (int r = 1; r <= rows_; ++r) {
    // Byte offset of each cell in the row, so that the column is right for any UTF-8.
    std::string line;
    std::vector<size_t> start;
    for (int c = 1; c <= cols_; ++c) {
      start.push_back(line.size());
      line += Text(r, c, 1);
    }
    // A hit counts only if it begins where a cell begins; one that starts inside a cell, at a
    // combining mark for example, is passed over. With a box line (3 bytes) and a space before
    // "1995", the offsets are 0, 3, 4, so a hit at byte 4 is column 3.
    for (size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + 1)) {
      auto cell = std::find(start.begin(), start.end(), at);
      if (cell != start.end()) return {r, static_cast<int>(cell - start.begin()) + 1};
    }
  }
  return {};
}

namespace {

// Picks the entry among the 16 with the smallest squared RGB distance; on a tie the lower index
// stays. col is a copy, so converting it leaves the cell alone.
int NearestPaletteColour(const VTermState* state, VTermColor col) {
  vterm_state_convert_color_to_rgb(state, &col);
  int best = 0;
  long bestDist = -1;
  for (int i = 0; i < 16; ++i) {
    VTermColor p;
    vterm_state_get_palette_color(state, i, &p);
    vterm_state_convert_color_to_rgb(state, &p);
    long dr = p.rgb.red - col.rgb.red, dg = p.rgb.green - col.rgb.green,
         db = p.rgb.blue - col.rgb.blue;
    long dist = dr * dr + dg * dg + db * db;
    if (bestDist < 0 || dist < bestDist) {
      best = i;
      bestDist = dist;
    }
  }
  return best;
}

// The ANSI palette index of a cell colour; the defaults count as light grey on black.
int AnsiIndex(VTerm* vt, const VTermColor& col, bool foreground) {
  // Defaults are tested first because libvterm flags them on top of an ordinary colour value,
  // which would otherwise be matched by its RGB. Indexes from 16 up and direct RGB colours go to
  // the nearest of the 16.
  if (foreground && VTERM_COLOR_IS_DEFAULT_FG(&col)) return 7;
  if (!foreground && VTERM_COLOR_IS_DEFAULT_BG(&col)) return 0;
  if (VTERM_COLOR_IS_INDEXED(&col) && col.indexed.idx < 16) return col.indexed.idx;
  return NearestPaletteColour(vterm_obtain_state(vt), col);
}

}  // namespace

// Colours as displayed: a reversed cell shows its background as foreground.
int PtyScreen::Fg(int row, int col) const {
  CellInfo c;
  if (!GetCell(row, col, c)) return -1;
  bool rev = c.cell.attrs.reverse;
  // The last argument follows the colour's origin, not its use: a reversed cell with default
  // colours takes its foreground from the default background, 0, and Bg gives 7.
  return AnsiToTextMode(AnsiIndex(vt_, rev ? c.cell.bg : c.cell.fg, !rev));
}

int PtyScreen::Bg(int row, int col) const {
  CellInfo c;
  if (!GetCell(row, col, c)) return -1;
  bool rev = c.cell.attrs.reverse;
  return AnsiToTextMode(AnsiIndex(vt_, rev ? c.cell.fg : c.cell.bg, rev));
}

// Packs the colours as a text-mode attribute byte: black on cyan is 3 * 16 + 0 = 48. Blink adds
// 128 only when the background is below 8, since a bright one already uses that bit; the result
// thus stays within 255.
int PtyScreen::Attr(int row, int col) const {
  int fg = Fg(row, col), bg = Bg(row, col);
  if (fg < 0) return -1;
  return bg * 16 + fg + (Blink(row, col) && bg < 8 ? 128 : 0);
}

bool PtyScreen::Bold(int row, int col) const {
  CellInfo c;
  return GetCell(row, col, c) && c.cell.attrs.bold;
}

bool PtyScreen::Blink(int row, int col) const {
  CellInfo c;
  return GetCell(row, col, c) && c.cell.attrs.blink;
}

bool PtyScreen::Reverse(int row, int col) const {
  CellInfo c;
  return GetCell(row, col, c) && c.cell.attrs.reverse;
}

bool PtyScreen::Underline(int row, int col) const {
  CellInfo c;
  return GetCell(row, col, c) && c.cell.attrs.underline != 0;
}

// Looks at the stored colours without regard to reverse, and is true only if both are still the
// defaults.
bool PtyScreen::DefaultColors(int row, int col) const {
  CellInfo c;
  return GetCell(row, col, c) && VTERM_COLOR_IS_DEFAULT_FG(&c.cell.fg) && VTERM_COLOR_IS_DEFAULT_BG(&c.cell.bg);
}

ScreenPos PtyScreen::CursorPos() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.row + 1, pos.col + 1};
}

// The bars around each row make trailing blanks visible. With colors set, a second grid gives each
// cell's Attr as two hex digits, so 48 prints as 30.
std::string PtyScreen::Dump(bool colors) const {
  std::string out;
  char buf[64];
  for (int r = 1; r <= rows_; ++r) {
    std::snprintf(buf, sizeof buf, "%2d|", r);
    out += buf;
    out += Row(r);
    out += "|\n";
  }
  ScreenPos cur = CursorPos();
  std::snprintf(buf, sizeof buf, "cursor %d,%d %s\n", cur.row, cur.col,
                cursorVisible_ ? "shown" : "hidden");
  out += buf;
  if (colors) {
    for (int r = 1; r <= rows_; ++r) {
      std::snprintf(buf, sizeof buf, "%2d ", r);
      out += buf;
      for (int c = 1; c <= cols_; ++c) {
        std::snprintf(buf, sizeof buf, "%02X", Attr(r, c) & 0xFF);
        out += buf;
      }
      out += '\n';
    }
  }
  return out;
}

bool PtyScreen::SetSize(int rows, int cols) {
  if (rows < 1 || cols < 1) return false;
  Pump(0);  // what was written for the old size lands on the old screen
  rows_ = rows;
  cols_ = cols;
  // The model is resized even when no program is attached, though the result is then false. With
  // one, the ioctl makes the kernel send SIGWINCH, and the repaint arrives with a later pump.
  vterm_set_size(vt_, rows, cols);
  if (master_ < 0) return false;
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  return ioctl(master_, TIOCSWINSZ, &ws) == 0;
}

// Returns the exit status, 128 plus the signal number, or -1 if nothing was started or the time
// ran out. It keeps pumping while it waits, because a program blocked on a full pty could never
// exit.
int PtyScreen::WaitExit(int timeoutMs) {
  if (pid_ <= 0) return -1;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    Reap(false);
    if (exited_) {
      // Its last output is still in the pty: take it before reporting.
      while (Pump(0) > 0) {
      }
      return exitStatus_;
    }
    int left = MillisLeft(deadline);
    if (left == 0) return -1;
    // After eof_ Pump returns at once without waiting, so a short sleep keeps this loop from
    // spinning.
    if (eof_)
      usleep(2000);  // output closed but not yet reaped
    else
      Pump(std::min(left, 20));
  }
}

TempDir::TempDir(std::string_view prefix) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp fills in the X's in place, so pattern then holds the real name. On failure path_ stays
  // empty, which CopyFrom and the destructor check.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports a failed removal in ec, which is ignored, so that cleaning up
  // does not throw from a destructor.
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

// Copies what is inside dir, not dir itself, and replaces files of the same name. An error part
// way returns false and leaves what was already copied.
bool TempDir::CopyFrom(const std::string& dir) {
  std::error_code ec;
  if (path_.empty() || !std::filesystem::is_directory(dir, ec)) return false;
  std::filesystem::copy(dir, path_,
                        std::filesystem::copy_options::recursive |
                            std::filesystem::copy_options::overwrite_existing,
                        ec);
  return !ec;
}

}  // namespace spw::e2e
