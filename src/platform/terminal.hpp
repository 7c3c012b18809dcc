// The one door between the program and whatever shows its screen and reads its keys.
// CursesTerminal drives a real terminal; HeadlessTerminal is its scripted twin for tests.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "base/keycodes.hpp"

namespace spw {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

// One character cell: a code page 437 character and a text-mode colour byte
// (background * 16 + foreground, bit 7 blink).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

using Grid = std::array<Cell, kScreenRows * kScreenCols>;

inline constexpr int CellIndex(int row, int col) { return (row - 1) * kScreenCols + (col - 1); }

// Normal is the terminal's own cursor; the other two are asked for by a field that shows
// its overwrite (underline) and insert (block) modes.
enum class CursorShape : uint8_t { Normal, Underline, Block };

struct CursorState {
  int row = 1;
  int col = 1;
  bool visible = false;
  CursorShape shape = CursorShape::Normal;
  bool operator==(const CursorState&) const = default;
};

// One decoded input event.
struct InputEvent {
  enum class Kind : uint8_t { Key, Mouse };
  Kind kind = Kind::Key;
  std::string key;       // Key: one character, or NUL followed by the scan code
  bool alt = false;      // Key: typed with Alt held (Escape-prefixed on a terminal)
  // Key: a digit typed within a second after a lone Escape, with nothing between. Where
  // a digit means nothing, a 1 or 0 so marked may stand for F1 or F10 (ui/keys.hpp).
  bool afterEsc = false;
  int row = 0;           // Mouse: cell of the 80x25 area, 1-based (may lie outside it)
  int col = 0;
  uint8_t buttons = 0;   // Mouse: buttons held after the event (1 left, 2 right, 4 middle)

  static InputEvent Key(std::string k, bool alt = false) {
    InputEvent e;
    e.key = std::move(k);
    e.alt = alt;
    return e;
  }
  static InputEvent Mouse(int row, int col, uint8_t buttons) {
    InputEvent e;
    e.kind = Kind::Mouse;
    e.row = row;
    e.col = col;
    e.buttons = buttons;
    return e;
  }
  bool operator==(const InputEvent&) const = default;
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  virtual bool IsColor() const = 0;
  virtual bool HasMouse() const = 0;

  // Shows the grid and the cursor. Only cells that changed since the last call are sent.
  virtual void Present(const Grid& grid, const CursorState& cursor) = 0;
  // Waits at most timeoutMs for input (0: only what is already there; negative: until
  // there is some) and appends the events it decoded to out. Returns early on input, resize
  // or a signal.
  virtual void Poll(int timeoutMs, std::deque<InputEvent>& out) = 0;

  // Milliseconds since local midnight; the tick count and the on-screen clock derive from it.
  virtual int64_t MillisOfDay() = 0;
  virtual void Sleep(int64_t ms) = 0;
  // Sounds a tone (a terminal can only ring its bell); does not wait for it to end.
  virtual void Beep(int frequency) = 0;

  // Keypad digits on (true) or cursor keys (false).
  virtual void SetNumLock(bool on) = 0;

  // Hands the whole terminal to the user's shell, shows banner first, waits until the shell
  // ends and takes the terminal back (the caller then has everything repainted).
  virtual void RunShell(const std::string& banner) = 0;
  // Forget what was shown so that the next Present sends every cell.
  virtual void Invalidate() = 0;
  // The program ends: leave this last screen on the display, the cursor at the start of the
  // line below it.
  virtual void LeaveShown(const Grid& /*grid*/) {}
};

}  // namespace spw
