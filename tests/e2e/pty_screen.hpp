// A real program in a pseudo-terminal, its screen read back through libvterm.
// Used by the end-to-end tests and by spw-bench; it does not depend on GoogleTest.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace spw::e2e {

using Clock = std::chrono::steady_clock;

// Generous: a loaded CI machine can take a while to start a curses program.
inline constexpr int kDefaultTimeoutMs = 15000;  // generous: a wait that succeeds returns at once

// What to start. env entries are "NAME=value" and override the inherited environment and
// the harness's own TERM, LANG and LC_ALL.
struct LaunchSpec {
  std::string program;
  std::vector<std::string> args;  // without argv[0], which is the program path
  std::vector<std::string> env;
  std::string workDir;            // empty: the caller's directory
  int rows = 25;
  int cols = 80;
};

// Raw terminal bytes of the keys, as xterm sends them.
namespace keys {
inline constexpr std::string_view Up = "\x1b[A", Down = "\x1b[B", Right = "\x1b[C", Left = "\x1b[D",
                                  Home = "\x1b[H", End = "\x1b[F", PgUp = "\x1b[5~",
                                  PgDn = "\x1b[6~", Ins = "\x1b[2~", Del = "\x1b[3~",
                                  Enter = "\r", Esc = "\x1b", Tab = "\t", ShiftTab = "\x1b[Z",
                                  Backspace = "\x7f";
// F1..F12: SS3 P..S for F1-F4, CSI n~ from F5 on (xterm's defaults).
std::string F(int n);
// F1..F12 all as CSI n~ (F1 = "\x1b[11~"), as some terminals send them.
std::string FCsi(int n);
// Alt+c: Escape followed by the character.
std::string Alt(char c);
// Escape and a digit in one write, as Alt+digit arrives: F1 for 1, F10 for 10 (sent as 0).
std::string EscDigit(int digit);
}  // namespace keys

enum class MouseButton : uint8_t { Left = 0, Middle = 1, Right = 2 };
enum class MouseAction : uint8_t { Press, Release, Drag };

struct ScreenPos {
  int row = 0;  // 1-based
  int col = 0;
  bool operator==(const ScreenPos&) const = default;
};

class PtyScreen {
 public:
  // Starts the program at once; Started() and StartError() tell how that went.
  explicit PtyScreen(const LaunchSpec& launch);
  // The screen model alone, fed by Feed(): no program, no pseudo-terminal.
  PtyScreen(int rows, int cols);
  ~PtyScreen();
  PtyScreen(const PtyScreen&) = delete;
  PtyScreen& operator=(const PtyScreen&) = delete;

  bool Started() const { return pid_ > 0; }
  // The TERM the program was given.
  const std::string& Term() const { return term_; }
  const std::string& StartError() const { return startError_; }
  pid_t Pid() const { return pid_; }
  Clock::time_point SpawnTime() const { return spawnTime_; }

  // --- input ---------------------------------------------------------------------------
  // Writes raw bytes to the program; output is drained meanwhile so neither side blocks.
  bool Send(std::string_view bytes);
  // An xterm SGR mouse report (1006): row and column are 1-based screen cells.
  bool SendMouse(int row, int col, MouseButton button, MouseAction action);
  // Press and release at one cell.
  bool Click(int row, int col, MouseButton button = MouseButton::Left);

  // --- output --------------------------------------------------------------------------
  // Bytes straight into the screen model, as if the program had written them.
  void Feed(std::string_view bytes);
  // Reads whatever the program has written, waiting at most timeoutMs for the first byte.
  // Returns the number of bytes read.
  size_t Pump(int timeoutMs = 0);
  // Pumps until pred holds or the deadline passes. On a timeout the screen is written to
  // stderr (with what was awaited) unless SetReportTimeouts(false).
  bool WaitFor(const std::function<bool(const PtyScreen&)>& pred,
               int timeoutMs = kDefaultTimeoutMs, std::string_view what = "condition");
  bool WaitText(int row, int col, std::string_view text, int timeoutMs = kDefaultTimeoutMs);
  // Waits for the text anywhere on the screen, or for it to be gone from everywhere.
  bool WaitAnywhere(std::string_view text, int timeoutMs = kDefaultTimeoutMs);
  bool WaitGone(std::string_view text, int timeoutMs = kDefaultTimeoutMs);
  // Waits until the lines stand one under the other from (row, col), each compared over
  // its own length: a box or a menu drawn as text.
  bool WaitBlock(int row, int col, const std::vector<std::string>& lines,
                 int timeoutMs = kDefaultTimeoutMs);
  // Waits until the program has written nothing for quietMs (counted from the call at the
  // earliest). False when output keeps coming until the deadline.
  bool WaitSettled(int quietMs = 30, int timeoutMs = kDefaultTimeoutMs);
  void SetReportTimeouts(bool on) { reportTimeouts_ = on; }

  // Output bytes since the last MarkBytes() (or since the start).
  void MarkBytes() { mark_ = total_; }
  uint64_t BytesReceived() const { return total_ - mark_; }
  uint64_t TotalBytes() const { return total_; }
  // When the last byte of output arrived (SpawnTime() when none has yet).
  Clock::time_point LastOutputTime() const { return lastOutput_; }
  // Everything received since the last ClearRaw(), for tests that must look at bytes.
  const std::string& Raw() const { return raw_; }
  void ClearRaw() { raw_.clear(); }

  // --- screen, 1-based cells -------------------------------------------------------------
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  // UTF-8 of len cells from (row, col); empty cells read as blanks; cut at the right edge.
  std::string Text(int row, int col, int len) const;
  std::string Row(int row) const { return Text(row, 1, cols_); }
  // First cell where text starts (searched row by row, within one row); {0, 0} if absent.
  ScreenPos Find(std::string_view text) const;
  bool Contains(std::string_view text) const { return Find(text).row != 0; }
  // Text-mode colours as displayed (a reversed cell reads with its colours swapped):
  // foreground 0-15, background 0-7 (8-15 for a bright background); default colours read
  // as 7 on 0. On an 8-colour terminal a bright foreground comes as
  // Bold() with fg 0-7.
  int Fg(int row, int col) const;
  int Bg(int row, int col) const;
  // The text-mode colour byte bg * 16 + fg, plus 128 when blinking with a dark background.
  int Attr(int row, int col) const;
  bool Bold(int row, int col) const;
  bool Blink(int row, int col) const;
  bool Reverse(int row, int col) const;
  bool Underline(int row, int col) const;
  // Neither colour set: the cell shows the terminal's own foreground and background.
  bool DefaultColors(int row, int col) const;
  ScreenPos CursorPos() const;
  bool CursorVisible() const { return cursorVisible_; }
  // libvterm's cursor shape: 1 block (its default), 2 underline, 3 bar.
  int CursorShape() const { return cursorShape_; }
  bool AltScreen() const { return altScreen_; }
  // libvterm's mouse mode: 0 none, 1 clicks, 2 drags, 3 all motion.
  int MouseMode() const { return mouseMode_; }
  int Bells() const { return bells_; }
  // The screen as numbered rows, the cursor, and with colors the attribute bytes in hex.
  std::string Dump(bool colors = false) const;

  // --- process -------------------------------------------------------------------------
  // New terminal size: the screen model and the pty change together and the kernel sends
  // SIGWINCH to the program.
  bool SetSize(int rows, int cols);
  // Pumps output until the program has ended; its exit code, 128 + the signal number when
  // a signal ended it, or -1 when it is still running at the deadline.
  int WaitExit(int timeoutMs = kDefaultTimeoutMs);
  bool Exited() const { return exited_; }
  // Bytes after the last read returned end of file (EIO once the slave side has closed).
  bool OutputClosed() const { return eof_; }

 private:
  struct CellInfo;
  bool GetCell(int row, int col, CellInfo& out) const;
  void FeedReplies();
  bool Reap(bool block);
  void Report(std::string_view what, int timeoutMs) const;

  friend struct VTermHooks;

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  int rows_ = 25;
  int cols_ = 80;
  std::string startError_;
  std::string term_;
  Clock::time_point spawnTime_{};
  Clock::time_point lastOutput_{};
  uint64_t total_ = 0;
  uint64_t mark_ = 0;
  std::string raw_;
  std::string replies_;
  bool eof_ = false;
  bool exited_ = false;
  int exitStatus_ = -1;
  bool reportTimeouts_ = true;
  bool cursorVisible_ = true;
  int cursorShape_ = 1;
  bool altScreen_ = false;
  int mouseMode_ = 0;
  int bells_ = 0;
};

// A scratch directory, removed with everything in it when the object goes.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "spw-e2e");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  bool Ok() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  // Copies the files of dir (the shipped season, say) into this directory.
  bool CopyFrom(const std::string& dir);

 private:
  std::string path_;
};

#ifdef SPW_BINARY
// The program under test, started in dir (a copy of the season, say) with today's date
// fixed through SPREADWISE_TODAY (YYMMDD).
inline LaunchSpec ProgramSpec(const std::string& dir, std::vector<std::string> args = {},
                              const std::string& today = "951001") {
  LaunchSpec launch;
  launch.program = SPW_BINARY;
  launch.args = std::move(args);
  launch.env = {"SPREADWISE_TODAY=" + today};
  launch.workDir = dir;
  return launch;
}
#endif

// The TERM the harness gives programs: SPW_E2E_TERM when set, else xterm-256color.
std::string HarnessTerm();

// The text-mode colour number of an ANSI colour index 0-15 (bits 0 and 2 swapped).
int AnsiToTextMode(int ansi);

}  // namespace spw::e2e
