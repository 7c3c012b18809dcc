/*
 * Keeps the screen, keyboard, mouse, clock and sound of one run on top of a Terminal. Drawing
 * changes only the grid held in Console and marks it dirty; Present sends it out when input is
 * polled for, before a wait or on request. Input events gather in one queue: ReadKey takes them
 * from the front and applies mouse events to MouseData, while PollMouse picks out a mouse event
 * and leaves the keys. Drawing and polling share idleStreak, which decides whether a poll may
 * sleep. The mouse calls have no effect until MouseReset has found a mouse.
 */
#include "ui/services.hpp"

#include <sys/utsname.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "store/screenimage.hpp"

namespace spw {

// Everything the mouse driver keeps; copied whole by MouseSaveState.
struct MouseData {
  // Positions count 8 units to a cell from 0, so 320 and 96 are column 41 and row 13.
  int16_t x = 320;
  int16_t y = 96;
  int16_t buttons = 0;
  // The pointer counts as shown only at 0; MouseHide lowers this and MouseShow raises it, never
  // above 0.
  int16_t counter = -1;
  std::array<int16_t, 3> pressCount{};  // left, right, middle
  std::array<int16_t, 3> pressX{};
  std::array<int16_t, 3> pressY{};
  int16_t minX = 0;
  int16_t maxX = (kScreenCols - 1) * 8;
  int16_t minY = 0;
  int16_t maxY = (kScreenRows - 1) * 8;
  int16_t shapeFg = -1;
  int16_t shapeBg = -1;
};

struct ClockState {
  bool running = false;
  int row = 0;
  int col = 0;
  int attr = 0;
  std::string shown;  // the 11 characters last written
};



// Everything one run's screen keeps.
struct Console {
  std::unique_ptr<Terminal> term;
  Grid grid{};
  CursorState cursor;
  bool dirty = true;
  std::deque<InputEvent> queue;
  bool mousePresent = false;
  MouseData mouse;
  // This flag and the next describe the latest ReadKey only; each read clears them first.
  bool lastReadAlt = false;
  bool lastReadAfterEsc = false;
  int idleStreak = 0;  // empty polls in a row with nothing drawn in between
  ClockState clock;
  // 0 until DisplayAdapter is first asked, then its answer for the rest of the run.
  int16_t adapter = 0;
  std::string exitMessage;
};

namespace {

bool OnScreen(int row, int col) {
  return row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols;
}

// Resetting the streak makes the next poll return at once, so a caller that is still drawing is
// not put to sleep.
void Touch(Console& c) {
  c.dirty = true;
  c.idleStreak = 0;
}

void PutCell(Console& c, int index, uint8_t ch, int attr) {
  if (index < 0 || index >= kScreenRows * kScreenCols) return;
  Cell& cell = c.grid[static_cast<size_t>(index)];
  Cell next{ch, attr == kCharsOnly ? cell.attr : static_cast<uint8_t>(attr)};
  // An unchanged cell is not activity: a loop that redraws the same picture on every pass can
  // still sleep in its polls.
  if (next == cell) return;
  cell = next;
  Touch(c);
}

void SetAttr(Console& c, int row, int col, int attr) {
  if (!OnScreen(row, col) || attr == kCharsOnly) return;
  Cell& cell = c.grid[static_cast<size_t>(CellIndex(row, col))];
  if (cell.attr == static_cast<uint8_t>(attr)) return;
  cell.attr = static_cast<uint8_t>(attr);
  Touch(c);
}

// Only the start is checked here. Text longer than the row runs on into the next one, because the
// cells are numbered consecutively, and PutCell drops what passes the end of the grid.
void WriteRun(Console& c, const std::string& text, int row, int col, int attr) {
  if (row < 1 || row > kScreenRows || col < 1) return;
  int start = CellIndex(row, col);
  for (size_t i = 0; i < text.size(); ++i) {
    PutCell(c, start + static_cast<int>(i), static_cast<uint8_t>(text[i]), attr);
  }
}

// ---- clock ----

std::string ClockText(int64_t ms) {
  int64_t seconds = (ms / 1000) % 86400;
  int h = static_cast<int>(seconds / 3600);
  int m = static_cast<int>(seconds / 60 % 60);
  int s = static_cast<int>(seconds % 60);
  // Hours 0 and 12 both leave remainder 0 and show as 12: 0 ms gives "12:00:00 am", and 47109000
  // ms, which is 13:05:09, gives "01:05:09 pm".
  int h12 = h % 12 == 0 ? 12 : h % 12;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d %s", h12, m, s, h < 12 ? "am" : "pm");
  return buf;
}

// Rewrites the clock when the second changed or something was drawn over it.
void UpdateClock(Console& c) {
  if (!c.clock.running) return;
  std::string text = ClockText(c.term->MillisOfDay());
  // The same second is not enough: the cells are compared too, so a window drawn over the clock
  // gets the clock back on top at the next Present.
  bool intact = text == c.clock.shown;
  for (size_t i = 0; intact && i < text.size(); ++i) {
    int index = CellIndex(c.clock.row, c.clock.col) + static_cast<int>(i);
    if (index < 0 || index >= kScreenRows * kScreenCols) break;
    const Cell& cell = c.grid[static_cast<size_t>(index)];
    intact = cell.ch == static_cast<uint8_t>(text[i]) && cell.attr == c.clock.attr;
  }
  if (intact) return;
  c.clock.shown = text;
  int start = CellIndex(c.clock.row, c.clock.col);
  for (size_t i = 0; i < text.size(); ++i) {
    int index = start + static_cast<int>(i);
    if (index < 0 || index >= kScreenRows * kScreenCols) break;
    // Stored straight into the grid, because PutCell would reset idleStreak through Touch and the
    // following poll would not sleep.
    c.grid[static_cast<size_t>(index)] = Cell{static_cast<uint8_t>(text[i]), static_cast<uint8_t>(c.clock.attr)};
  }
  c.dirty = true;  // the clock alone never counts as activity
}

// ---- input ----

void Present(Console& c) {
  // The clock goes first, as it may be the only thing that makes the screen dirty.
  UpdateClock(c);
  if (!c.dirty) return;
  c.term->Present(c.grid, c.cursor);
  c.dirty = false;
}

// How long an idle poll may sleep: until the clock's next second, a tick while a button is
// held (the pick list repeats its arrows on the tick count), else until input comes.
int IdleTimeoutMs(Console& c) {
  int timeout = -1;
  if (c.mouse.buttons != 0) timeout = 27;
  if (c.clock.running) {
    // The extra millisecond lands the wake-up past the change of second: 250 ms into a second the
    // wait is 751 ms.
    int untilSecond = static_cast<int>(1000 - c.term->MillisOfDay() % 1000) + 1;
    if (timeout < 0 || untilSecond < timeout) timeout = untilSecond;
  }
  return timeout;
}

// Brings in what the terminal has; sleeps only when the caller has been idle already,
// so a loop that polls between pieces of work is never slowed down.
void FillQueue(Console& c) {
  // Events already queued are served without drawing, so keys typed ahead are worked off before
  // the screen is sent again.
  if (!c.queue.empty()) return;
  Present(c);
  // The first empty poll returns at once; from the second in a row on, with nothing drawn in
  // between, the poll may sleep.
  int timeout = c.idleStreak > 0 ? IdleTimeoutMs(c) : 0;
  c.term->Poll(timeout, c.queue);
  if (c.queue.empty()) {
    ++c.idleStreak;
  } else {
    c.idleStreak = 0;
  }
}

int16_t Clamp(int v, int lo, int hi) {
  // A range given the wrong way round shrinks to its low end.
  if (hi < lo) hi = lo;
  return static_cast<int16_t>(v < lo ? lo : v > hi ? hi : v);
}

void ApplyMouse(Console& c, const InputEvent& e) {
  if (!c.mousePresent) return;
  MouseData& m = c.mouse;
  m.x = Clamp((e.col - 1) * 8, m.minX, m.maxX);
  m.y = Clamp((e.row - 1) * 8, m.minY, m.maxY);
  // Only buttons that were up before count as presses: with left held (1) and an event reporting
  // 3, 3 & ~1 leaves 2, so the right button alone gets a press, at the position just clamped.
  auto pressed = static_cast<uint8_t>(e.buttons & ~m.buttons);
  static constexpr std::array<uint8_t, 3> kBits = {1, 2, 4};
  for (size_t i = 0; i < kBits.size(); ++i) {
    if ((pressed & kBits[i]) != 0) {
      ++m.pressCount[i];
      m.pressX[i] = m.x;
      m.pressY[i] = m.y;
    }
  }
  m.buttons = static_cast<int16_t>(e.buttons & 7);
}

// Turns the button masks 1, 2 and 4 into the slots of the press arrays; any other value means the
// left button.
size_t ButtonIndex(int button) { return button == 2 ? 1 : button == 4 ? 2 : 0; }

}  // namespace

// ---- session ----

Screen::Screen(std::unique_ptr<Terminal> terminal) : console_(std::make_unique<Console>()) {
  console_->term = std::move(terminal);
}

// The last drawing is sent while the terminal still exists. The exit message waits until the
// terminal object is gone, so that it comes after whatever its destructor does to the display.
Screen::~Screen() {
  Console& c = *console_;
  Present(c);
  c.term->LeaveShown(c.grid);
  c.term.reset();
  if (!c.exitMessage.empty()) std::fprintf(stderr, "%s\n", c.exitMessage.c_str());
}


// ---- cursor ----

void Screen::Locate(int row, int col) {
  Console& c = Con();
  if (c.cursor.row == row && c.cursor.col == col) return;
  c.cursor.row = row;
  c.cursor.col = col;
  // Marks the screen without Touch: moving the cursor has to be shown, but it does not keep the
  // next poll from sleeping.
  c.dirty = true;
}

void Screen::ShowCursor(bool visible) {
  Console& c = Con();
  if (c.cursor.visible == visible) return;
  c.cursor.visible = visible;
  c.dirty = true;
}

int Screen::CursorRow() const { return Con().cursor.row; }
int Screen::CursorCol() const { return Con().cursor.col; }
bool Screen::CursorVisible() const { return Con().cursor.visible; }

void Screen::SetCursorShape(CursorShape shape) {
  Console& c = Con();
  if (c.cursor.shape == shape) return;
  c.cursor.shape = shape;
  c.dirty = true;
}

CursorShape Screen::CurrentCursorShape() const { return Con().cursor.shape; }

// ---- screen ----

void Screen::PrintAtCursor(const std::string& text, int attr) {
  Console& c = Con();
  // The cursor stays where it is, so a second call without Locate writes over the first.
  WriteRun(c, text, c.cursor.row, c.cursor.col, attr);
}


void Screen::PrintAtRowCol(const std::string& text, int row, int col, int attr) { WriteRun(Con(), text, row, col, attr); }

void Screen::PrintList(std::span<const std::string> texts, int start, int width, int attr, int /*page*/) {
  const Console& c = Con();
  if (width <= 0) return;
  // start is a 1-based character position, for lists that scroll sideways: "ABCDEF" with start 5
  // and width 4 gives "EF" and two blanks, which wipe what stood there before.
  size_t from = start > 1 ? static_cast<size_t>(start - 1) : 0;
  int row = c.cursor.row;
  for (const std::string& text : texts) {
    std::string line = from < text.size() ? text.substr(from, static_cast<size_t>(width)) : std::string();
    line.resize(static_cast<size_t>(width), ' ');
    if (row >= 1 && row <= kScreenRows) {
      // Unlike WriteRun, a line stops at the right edge and does not run into the next row.
      for (int i = 0; i < width && c.cursor.col + i <= kScreenCols; ++i) {
        if (c.cursor.col + i >= 1) {
          PutCell(Con(), CellIndex(row, c.cursor.col + i), static_cast<uint8_t>(line[static_cast<size_t>(i)]), attr);
        }
      }
    }
    ++row;
  }
}

void Screen::ClearBox(int top, int left, int bottom, int right, int attr) {
  Console& c = Con();
  for (int r = top; r <= bottom; ++r) {
    for (int col = left; col <= right; ++col) {
      if (OnScreen(r, col)) PutCell(c, CellIndex(r, col), ' ', attr);
    }
  }
}

void Screen::PaintBox(int top, int left, int bottom, int right, int attr) {
  Console& c = Con();
  for (int r = top; r <= bottom; ++r) {
    for (int col = left; col <= right; ++col) SetAttr(c, r, col, attr);
  }
}

void Screen::SaveBox(int top, int left, int bottom, int right, CellBuffer& buffer) {
  const Console& c = Con();
  buffer.clear();
  if (bottom < top || right < left) return;
  buffer.reserve(static_cast<size_t>((bottom - top + 1) * (right - left + 1)));
  for (int r = top; r <= bottom; ++r) {
    for (int col = left; col <= right; ++col) {
      // Cells off the screen still take a place in the buffer, so that RestoreBox, counting the
      // same way, finds each cell again when given the same corners.
      buffer.push_back(OnScreen(r, col) ? c.grid[static_cast<size_t>(CellIndex(r, col))] : Cell{});
    }
  }
}

void Screen::RestoreBox(int top, int left, int bottom, int right, const CellBuffer& buffer) {
  Console& c = Con();
  size_t k = 0;
  for (int r = top; r <= bottom; ++r) {
    for (int col = left; col <= right; ++col, ++k) {
      // A buffer shorter than the box restores as far as it goes and leaves the rest alone.
      if (k >= buffer.size()) return;
      if (OnScreen(r, col)) PutCell(c, CellIndex(r, col), buffer[k].ch, buffer[k].attr);
    }
  }
}

void Screen::DrawFrame(int top, int left, int bottom, int right, int style, int attr) {
  // horizontal, vertical, top-left, top-right, bottom-left, bottom-right
  static constexpr std::array<std::array<uint8_t, 6>, 4> kStyles = {{
      {196, 179, 218, 191, 192, 217},
      {205, 186, 201, 187, 200, 188},
      {205, 179, 213, 184, 212, 190},
      {196, 186, 214, 183, 211, 189},
  }};
  std::array<uint8_t, 6> p{};
  if (style >= 1 && style <= 4) {
    p = kStyles[static_cast<size_t>(style - 1)];
  } else {
    // Any style outside 1 to 4 is itself the character code used for all sides and corners.
    p.fill(static_cast<uint8_t>(style));
  }
  Console& c = Con();
  auto put = [&](int r, int col, uint8_t ch) {
    if (OnScreen(r, col)) PutCell(c, CellIndex(r, col), ch, attr);
  };
  for (int col = left + 1; col < right; ++col) {
    put(top, col, p[0]);
    put(bottom, col, p[0]);
  }
  for (int r = top + 1; r < bottom; ++r) {
    put(r, left, p[1]);
    put(r, right, p[1]);
  }
  put(top, left, p[2]);
  put(top, right, p[3]);
  put(bottom, left, p[4]);
  put(bottom, right, p[5]);
}

void Screen::ReadScreenText(int row, int col, std::string& text) const {
  const Console& c = Con();
  int start = CellIndex(row, col);
  // The caller sets the length by the size of text. Reading goes on across row ends, and places
  // outside the grid come back as blanks.
  for (size_t i = 0; i < text.size(); ++i) {
    int index = start + static_cast<int>(i);
    text[i] = index >= 0 && index < kScreenRows * kScreenCols
                  ? static_cast<char>(c.grid[static_cast<size_t>(index)].ch)
                  : ' ';
  }
}

void Screen::ScrollBox(int top, int left, int bottom, int right, int lines, int /*page*/) {
  if (lines <= 0 || bottom < top || right < left) return;
  Console& c = Con();
  int height = bottom - top + 1;
  for (int r = top; r <= bottom; ++r) {
    for (int col = left; col <= right; ++col) {
      if (!OnScreen(r, col)) continue;
      int from = r + lines;
      if (lines < height && from <= bottom && OnScreen(from, col)) {
        const Cell src = c.grid[static_cast<size_t>(CellIndex(from, col))];
        PutCell(c, CellIndex(r, col), src.ch, src.attr);
      } else {
        PutCell(c, CellIndex(r, col), ' ', kCharsOnly);
      }
    }
  }
}

void Screen::LoadScreenImage(const std::string& fileName) { ShowScreenImage(ReadScreenImage(fileName)); }

void Screen::ShowScreenImage(std::span<const uint8_t> bytes) {
  Console& c = Con();
  // After the header each cell is a pair of bytes, character then attribute. An image that ends
  // early leaves the remaining cells as they were, and a lone last byte is not used.
  for (size_t cell = 0; cell < c.grid.size() && kScreenImageHeader + cell * 2 + 1 < bytes.size(); ++cell) {
    PutCell(c, static_cast<int>(cell), bytes[kScreenImageHeader + cell * 2], bytes[kScreenImageHeader + cell * 2 + 1]);
  }
}

int16_t Screen::DisplayAdapter() {
  Console& c = Con();
  if (c.adapter == 0) c.adapter = c.term->IsColor() ? 7 : 1;
  return c.adapter;
}

void Screen::VideoInfo(int16_t& mode, int16_t& page, int16_t& pageLength, int16_t& rows, int16_t& cols) {
  mode = DisplayAdapter() == 1 ? 7 : 3;
  page = 0;
  // Two bytes a cell, character and attribute.
  pageLength = kScreenRows * kScreenCols * 2;
  rows = kScreenRows;
  cols = kScreenCols;
}

void Screen::ScreenClock(int row, int col, int attr, int mode) {
  Console& c = Con();
  if (mode == 1) {
    c.clock.running = true;
    c.clock.row = row;
    c.clock.col = col;
    // Cut to a byte, because UpdateClock compares it with the attribute of a cell, and a larger
    // number would never match.
    c.clock.attr = attr & 0xFF;
    // With no text remembered, UpdateClock writes the clock at its new place at once, even within
    // the same second.
    c.clock.shown.clear();
    UpdateClock(c);
  } else if (mode == 0) {
    // The last time shown stays on the grid until something is drawn over it.
    c.clock.running = false;
  }
}

int16_t HostVersion() {
  utsname u{};
  int major = 0;
  int minor = 0;
  if (uname(&u) == 0 && std::sscanf(u.release, "%d.%d", &major, &minor) == 2) {
    // Release 5.15 gives 515 and 6.8 gives 608; the result is held within 0 to 999, and a release
    // that cannot be read gives 0.
    int v = major * 100 + minor;
    return static_cast<int16_t>(v < 0 ? 0 : v > 999 ? 999 : v);
  }
  return 0;
}

// ---- keyboard ----

std::string Screen::ReadKey(bool& withAlt) {
  Console& c = Con();
  // Cleared before polling, so that a read which finds no key also ends the Alt of the key before.
  c.lastReadAlt = false;
  c.lastReadAfterEsc = false;
  withAlt = false;
  FillQueue(c);
  if (c.queue.empty()) return {};
  InputEvent e = std::move(c.queue.front());
  c.queue.pop_front();
  // One call takes one event at most. A mouse event looks like no key to the caller, who then
  // finds its effect through MouseState or MousePresses.
  if (e.kind == InputEvent::Kind::Mouse) {
    ApplyMouse(c, e);
    return {};
  }
  c.lastReadAlt = e.alt;
  c.lastReadAfterEsc = e.afterEsc;
  withAlt = e.alt;
  return e.key;
}

std::string Screen::ReadKey() {
  bool withAlt = false;
  return Screen::ReadKey(withAlt);
}

bool Screen::KeyReadAfterEsc() const { return Con().lastReadAfterEsc; }

void Screen::UnreadKey(std::string key, bool withAlt) {
  // Put in front of everything typed since, with its Alt flag, so the next ReadKey returns it
  // first.
  Con().queue.push_front(InputEvent::Key(std::move(key), withAlt));
}

bool Screen::InputWaiting() {
  Console& c = Con();
  if (c.queue.empty()) {
    Present(c);
    // A zero timeout never sleeps. The answer also counts mouse events, so the ReadKey that
    // follows may still return an empty key.
    c.term->Poll(0, c.queue);
  }
  return !c.queue.empty();
}

// A terminal reports Alt only with the key it modifies, so Alt counts as held for that key
// alone: while it waits to be read, and after it has been read until the next read or until
// a key without Alt is waiting (typed after Alt was let go, in the same burst or not).
int16_t Screen::AltKeyDown() {
  Console& c = Con();
  if (c.queue.empty()) {
    Present(c);
    c.term->Poll(0, c.queue);
  }
  // The first key waiting decides, and mouse events in front of it are passed over; -1 means held.
  for (const InputEvent& e : c.queue) {
    if (e.kind == InputEvent::Kind::Key) return e.alt ? -1 : 0;
  }
  return c.lastReadAlt ? -1 : 0;
}

void Screen::NumLockOn() { Con().term->SetNumLock(true); }
void Screen::NumLockOff() { Con().term->SetNumLock(false); }
void Screen::PrintScreenKey(int /*on*/) {}  // a terminal has no print-screen key of ours to block

// ---- mouse ----

void Screen::MouseReset(int16_t& present) {
  Console& c = Con();
  c.mousePresent = c.term->HasMouse();
  // Everything starts afresh: position, range, press counts and a hidden pointer, so a range set
  // earlier has to be set again.
  c.mouse = MouseData{};
  present = c.mousePresent ? -1 : 0;
}

void Screen::MouseShow() {
  Console& c = Con();
  // Stopping at 0 keeps extra shows from piling up, while hides do: a hide on an already hidden
  // pointer takes it from -1 to -2, and two shows are needed.
  if (c.mousePresent && c.mouse.counter < 0) ++c.mouse.counter;
}

void Screen::MouseHide() {
  Console& c = Con();
  if (c.mousePresent) --c.mouse.counter;
}

bool Screen::MousePointerShown() const {
  const Console& c = Con();
  return c.mousePresent && c.mouse.counter == 0;
}

void Screen::MouseState(int16_t& x, int16_t& y, int16_t& buttons) {
  const Console& c = Con();
  if (!c.mousePresent) {
    x = y = buttons = 0;
    return;
  }
  // This is the state after the last mouse event taken in by ReadKey or PollMouse; nothing is
  // polled here. x / 8 + 1 is the column.
  x = c.mouse.x;
  y = c.mouse.y;
  buttons = c.mouse.buttons;
}

void Screen::MousePresses(int button, int16_t& buttonsNow, int16_t& count, int16_t& x, int16_t& y) {
  Console& c = Con();
  if (!c.mousePresent) {
    buttonsNow = count = x = y = 0;
    return;
  }
  size_t i = ButtonIndex(button);
  buttonsNow = c.mouse.buttons;
  count = c.mouse.pressCount[i];
  x = c.mouse.pressX[i];
  y = c.mouse.pressY[i];
  // Asking uses up the count for this button only; the place of its last press is kept.
  c.mouse.pressCount[i] = 0;
}

void Screen::MouseMoveTo(int x, int y) {
  Console& c = Con();
  if (!c.mousePresent) return;
  // Only the stored position moves, and the next mouse event replaces it.
  c.mouse.x = Clamp(x, c.mouse.minX, c.mouse.maxX);
  c.mouse.y = Clamp(y, c.mouse.minY, c.mouse.maxY);
}

void Screen::MouseRange(int top, int left, int bottom, int right) {
  Console& c = Con();
  if (!c.mousePresent) return;
  int16_t mode = 0, page = 0, length = 0, rows = 0, cols = 0;
  Screen::VideoInfo(mode, page, length, rows, cols);
  int h = rows > 43 && HostVersion() >= 1000 ? 7 : 8;
  MouseData& m = c.mouse;
  m.minX = static_cast<int16_t>((left - 1) * 8);
  m.maxX = static_cast<int16_t>((right - 1) * 8);
  m.minY = static_cast<int16_t>((top - 1) * h);
  m.maxY = static_cast<int16_t>((bottom - 1) * h);
  // A pointer left outside the new range is brought to its nearest edge.
  m.x = Clamp(m.x, m.minX, m.maxX);
  m.y = Clamp(m.y, m.minY, m.maxY);
}

void Screen::MouseCursorShape(int foreground, int background) {
  Console& c = Con();
  if (!c.mousePresent) return;
  c.mouse.shapeFg = static_cast<int16_t>(foreground);
  c.mouse.shapeBg = static_cast<int16_t>(background);
}

int16_t MouseStateSize() { return static_cast<int16_t>(sizeof(MouseData)); }

int16_t Screen::MouseSaveState(std::vector<uint8_t>& buffer) {
  const Console& c = Con();
  if (!c.mousePresent || buffer.size() < sizeof(MouseData)) return -1;
  // A plain byte copy works because MouseData holds nothing but numbers and arrays of them; a
  // member that owns memory, such as a string, would break both saving and restoring.
  std::memcpy(buffer.data(), &c.mouse, sizeof(MouseData));
  return 0;
}

int16_t Screen::MouseRestoreState(const std::vector<uint8_t>& buffer) {
  Console& c = Con();
  if (!c.mousePresent || buffer.size() < sizeof(MouseData)) return -1;
  std::memcpy(&c.mouse, buffer.data(), sizeof(MouseData));
  return 0;
}

void Screen::PollMouse() {
  Console& c = Con();
  auto isMouse = [](const InputEvent& e) { return e.kind == InputEvent::Kind::Mouse; };
  auto it = std::find_if(c.queue.begin(), c.queue.end(), isMouse);
  if (it == c.queue.end()) {
    // Keys typed meanwhile wait for the next ReadKey; only the mouse is taken in here.
    Present(c);
    c.term->Poll(c.idleStreak > 0 ? IdleTimeoutMs(c) : 0, c.queue);
    it = std::find_if(c.queue.begin(), c.queue.end(), isMouse);
  }
  if (it == c.queue.end()) {
    ++c.idleStreak;
    return;
  }
  // Taking in a mouse event counts as activity, so the next poll returns at once.
  c.idleStreak = 0;
  ApplyMouse(c, *it);
  // Only this event is removed, so keys queued before and after it keep their order.
  c.queue.erase(it);
}

// ---- sound and timing ----

void Screen::WaitTicks(int ticks) {
  if (ticks <= 0) return;
  Console& c = Con();
  // Sent first, so that what was just drawn is visible during the wait.
  Present(c);
  // Until the tick count has moved on by ticks, as the system clock's ticks are counted.
  int64_t target = (static_cast<int64_t>(TickCount()) + ticks) * 10000;
  for (;;) {
    // Rounded up to the millisecond in which the tick count reaches the target: at 1000 ms the
    // count is 18, so one tick aims at 19, which is reached at 1044 ms, a wait of 44 ms.
    int64_t remaining = (target + 181) / 182 - c.term->MillisOfDay();
    if (remaining <= 0 || remaining > 86400000) break;
    c.term->Sleep(remaining);
  }
}

void Screen::Tone(int frequency, int ticks) {
  // A frequency this low makes no sound and skips the wait as well.
  if (frequency < 37) return;
  Con().term->Beep(frequency);
  Screen::WaitTicks(ticks);
}

// 18.2 ticks a second since midnight, rounded down: 1000 ms gives 18.
int32_t Screen::TickCount() const { return static_cast<int32_t>(Con().term->MillisOfDay() * 182 / 10000); }

void Screen::SoundEffect(int number) {
  // This tick passes for every number, also for one that has no sound; number 6 then adds four
  // tones of a tick each.
  Screen::WaitTicks(1);
  if (number == 6) {
    for (int f : {659, 523, 659, 523}) Tone(f, 1);
  }
}

// ---- whole screen ----

void Screen::RefreshScreen() { Present(Con()); }

void Screen::RunShell(const std::string& banner) {
  Console& c = Con();
  Present(c);
  c.term->RunShell(banner);
  c.term->Invalidate();
  // The grid itself has not changed, so without this the next Present would send nothing and
  // whatever the shell left would stay on the display.
  c.dirty = true;
}

void Screen::SetExitMessage(const std::string& message) { Con().exitMessage = message; }
const std::string& Screen::ExitMessage() const { return Con().exitMessage; }

// ---- reading the grid ----

const Grid& Screen::ScreenGrid() const { return Con().grid; }

Cell Screen::ScreenCell(int row, int col) const {
  return OnScreen(row, col) ? Con().grid[static_cast<size_t>(CellIndex(row, col))] : Cell{};
}

std::string Screen::ScreenText(int row, int col, int length) const {
  // ReadScreenText fills as many characters as the string already has, so it is sized first; a
  // negative length gives an empty text.
  std::string text(static_cast<size_t>(length > 0 ? length : 0), ' ');
  Screen::ReadScreenText(row, col, text);
  return text;
}

}  // namespace spw
