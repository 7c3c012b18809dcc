// The scripted twin of the real terminal: keys, mouse events and pauses are queued by a test,
// time is a virtual clock, and the grid is read back cell by cell through services.hpp.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <deque>
#include <vector>

#include "platform/keydecode.hpp"
#include "platform/terminal.hpp"

namespace spw {

class HeadlessTerminal : public Terminal {
 public:
  HeadlessTerminal(bool color = true, bool mouse = true) : color_(color), mouse_(mouse) {}

  // ---- Script ----
  void PushKey(std::string key, bool alt = false);      // one key: "a", "\r", Ext(72)
  void PushKeys(const std::string& chars);               // each character one key
  void PushAltLetter(char letter);                       // Alt+letter as the extended key
  // Bytes as a terminal sends them, all in one read, through the key decoder; what they
  // leave held (a lone Escape) settles once the escape delay has passed.
  void PushBytes(std::string bytes);
  void PushMouse(int row, int col, uint8_t buttons);     // pointer at cell, buttons held after
  void PushPause(int ticks);                             // time passes before the next event
  void AdvanceTicks(int ticks);                          // time passes now
  bool ScriptEmpty() const { return script_.empty(); }
  // Called when the program idles with nothing left to read for this long (virtual ms);
  // the default throws, so that a test with a missing key fails instead of hanging.
  std::function<void()> onExhausted;
  int64_t exhaustAfterMs = 600000;

  // ---- What the program did ----
  const Grid& Shown() const { return shown_; }           // the grid as last presented
  int presents = 0;
  std::vector<int> tones;                                 // frequencies of Beep calls
  std::vector<std::string> shellBanners;                  // one per RunShell
  bool numLock = false;

  // ---- Terminal ----
  bool IsColor() const override { return color_; }
  bool HasMouse() const override { return mouse_; }
  void Present(const Grid& grid, const CursorState& cursor) override;
  void Poll(int timeoutMs, std::deque<InputEvent>& out) override;
  int64_t MillisOfDay() override { return nowMs_; }
  void Sleep(int64_t ms) override { nowMs_ += ms; }
  void Beep(int frequency) override { tones.push_back(frequency); }
  void SetNumLock(bool on) override { numLock = on; }
  void RunShell(const std::string& banner) override { shellBanners.push_back(banner); }
  void Invalidate() override {}

  void SetMillisOfDay(int64_t ms) { nowMs_ = ms; }
  CursorState shownCursor;

 private:
  struct Pause { int ticks; };
  struct Bytes { std::string bytes; };
  std::deque<std::variant<InputEvent, Pause, Bytes>> script_;
  KeyDecoder decoder_;
  bool color_;
  bool mouse_;
  int64_t nowMs_ = 9LL * 3600 * 1000;  // 9 o'clock
  int64_t idleMs_ = 0;
  Grid shown_{};
};

}  // namespace spw
