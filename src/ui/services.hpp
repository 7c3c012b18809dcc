// Screen, keyboard, mouse, sound and timing services. Everything above this layer reaches
// the terminal only through these operations. Coordinates are 1-based cells (rows 1-25,
// columns 1-80); texts are code page 437 byte strings; attribute 255 writes characters only.
// Drawing never moves the text cursor.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/terminal.hpp"

namespace spw {

inline constexpr int kCharsOnly = 255;  // attribute that keeps the cells' colours
inline constexpr int kShadowAttr = 8;   // dark grey on black

// A saved rectangle: its cells row by row, top row first, each row left to right.
using CellBuffer = std::vector<Cell>;

int16_t HostVersion();
int16_t MouseStateSize();

struct Console;

// The screen and input of one run, bound to a terminal for its lifetime; the terminal is
// given back as it was shown when the screen ends.
class Screen {
 public:
  explicit Screen(std::unique_ptr<Terminal> terminal);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // ---- Cursor (the program's own positioning statement) ----
  void Locate(int row, int col);
  void ShowCursor(bool visible);
  int CursorRow() const;
  int CursorCol() const;
  bool CursorVisible() const;
  void SetCursorShape(CursorShape shape);
  CursorShape CurrentCursorShape() const;

  // ---- Screen ----
  void PrintAtCursor(const std::string& text, int attr);
  void PrintAtRowCol(const std::string& text, int row, int col, int attr);
  // count = texts.size(); from each text the characters start .. start + width - 1, padded.
  void PrintList(std::span<const std::string> texts, int start, int width, int attr, int page = -1);
  void ClearBox(int top, int left, int bottom, int right, int attr);
  void PaintBox(int top, int left, int bottom, int right, int attr);
  void SaveBox(int top, int left, int bottom, int right, CellBuffer& buffer);
  void RestoreBox(int top, int left, int bottom, int right, const CellBuffer& buffer);
  void DrawFrame(int top, int left, int bottom, int right, int style, int attr);
  void ReadScreenText(int row, int col, std::string& text) const;
  void ScrollBox(int top, int left, int bottom, int right, int lines, int page = 255);
  // Draws an opening picture (a file of ReadScreenImage's form; nothing for one it cannot read).
  void LoadScreenImage(const std::string& fileName);
  void ShowScreenImage(std::span<const uint8_t> bytes);
  int16_t DisplayAdapter();  // 7 colour terminal, 1 monochrome
  void VideoInfo(int16_t& mode, int16_t& page, int16_t& pageLength, int16_t& rows, int16_t& cols);
  void ScreenClock(int row, int col, int attr, int mode);

  // ---- Keyboard ----
  std::string ReadKey();  // "", one character, or NUL + scan code; never waits for a key
  std::string ReadKey(bool& withAlt);  // the same, and whether that key came with Alt held
  int16_t AltKeyDown();   // -1 while Alt is held (see services.cpp for how a terminal shows it)
  // The key ReadKey returned last is a digit typed within a second after a lone Escape.
  bool KeyReadAfterEsc() const;
  void UnreadKey(std::string key, bool withAlt = false);  // the next ReadKey returns it again
  // A key or mouse event has come in for ReadKey; never waits. For loops that have other work
  // to watch while they look out for a key.
  bool InputWaiting();
  void NumLockOn();
  void NumLockOff();
  void PrintScreenKey(int on);

  // ---- Mouse (positions in mouse units, 8 per cell) ----
  void MouseReset(int16_t& present);
  void MouseShow();
  void MouseHide();
  void MouseState(int16_t& x, int16_t& y, int16_t& buttons);
  void MousePresses(int button, int16_t& buttonsNow, int16_t& count, int16_t& x, int16_t& y);
  void MouseMoveTo(int x, int y);
  void MouseRange(int top, int left, int bottom, int right);
  void MouseCursorShape(int foreground, int background);
  int16_t MouseSaveState(std::vector<uint8_t>& buffer);
  int16_t MouseRestoreState(const std::vector<uint8_t>& buffer);
  // Takes in the next mouse event when one is waiting, leaving keys queued: for loops that
  // wait on the mouse alone. ReadKey does this itself.
  void PollMouse();
  bool MousePointerShown() const;  // the visibility counter is 0

  // ---- Sound and timing ----
  void Tone(int frequency, int ticks);
  void WaitTicks(int ticks);
  int32_t TickCount() const;  // ticks since midnight, 18.2 a second
  void SoundEffect(int number);

  // ---- Whole-screen handling ----
  void RefreshScreen();  // push the grid to the terminal now
  void RunShell(const std::string& banner);
  // A line for standard error once the terminal has been given back at the end of the run.
  void SetExitMessage(const std::string& message);
  const std::string& ExitMessage() const;

  // ---- Reading the grid (tests, and routines that copy screen areas) ----
  const Grid& ScreenGrid() const;
  Cell ScreenCell(int row, int col) const;
  std::string ScreenText(int row, int col, int length) const;
 private:
  Console& Con() const { return *console_; }
  std::unique_ptr<Console> console_;
};

}  // namespace spw
