/*
 * Plays a queued script of keys, raw bytes, mouse events and pauses to a program on a virtual
 * clock. The Push methods append to one queue, and Poll takes from its front, so script order is
 * delivery order. Pauses and held bytes move the clock inside Poll, whatever its timeout. Once the
 * script is empty, waiting polls add up idle time until the exhaustion limit.
 */
#include "platform/headless.hpp"

#include <stdexcept>

namespace spw {

namespace {
int64_t TicksOf(int64_t ms) { return ms * 182 / 10000; }
// The first millisecond at which the tick count reads ticks.
int64_t MillisOfTicks(int64_t ticks) { return (ticks * 10000 + 181) / 182; }
}  // namespace

void HeadlessTerminal::PushKey(std::string key, bool alt) { script_.emplace_back(InputEvent::Key(std::move(key), alt)); }

void HeadlessTerminal::PushKeys(const std::string& chars) {
  for (char ch : chars) PushKey(std::string(1, ch));
}

void HeadlessTerminal::PushAltLetter(char letter) {
  // Position plus 16 is the scan code, so the blanks must stay: A at 14 gives 30.
  static const std::string kLetters = "QWERTYUIOP    ASDFGHJKL     ZXCVBNM";
  auto upper = static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 32 : letter);
  size_t pos = kLetters.find(upper);
  if (pos == std::string::npos) {
    PushKey(std::string(1, letter), true);
  } else {
    PushKey(Ext(static_cast<int>(pos) + 16), true);
  }
}

void HeadlessTerminal::PushBytes(std::string bytes) { script_.emplace_back(Bytes{std::move(bytes)}); }

void HeadlessTerminal::PushMouse(int row, int col, uint8_t buttons) {
  script_.emplace_back(InputEvent::Mouse(row, col, buttons));
}

void HeadlessTerminal::PushPause(int ticks) { script_.emplace_back(Pause{ticks}); }

// Lands on the first millisecond of the target tick: from 1000 ms (tick 18), one tick leads to
// 1044.
void HeadlessTerminal::AdvanceTicks(int ticks) { nowMs_ = MillisOfTicks(TicksOf(nowMs_) + ticks); }

void HeadlessTerminal::Present(const Grid& grid, const CursorState& cursor) {
  shown_ = grid;
  shownCursor = cursor;
  ++presents;
}

void HeadlessTerminal::Poll(int timeoutMs, std::deque<InputEvent>& out) {
  while (!script_.empty()) {
    auto item = std::move(script_.front());
    script_.pop_front();
    if (const auto* pause = std::get_if<Pause>(&item)) {
      AdvanceTicks(pause->ticks);
      continue;
    }
    if (auto* bytes = std::get_if<Bytes>(&item)) {
      decoder_.Feed(bytes->bytes, nowMs_);
      const int held = decoder_.MsUntilExpiry(nowMs_);
      if (held >= 0) {
        // Jumping to the expiry time makes Expire flush the held bytes now, before the next script
        // item.
        nowMs_ += held;
        decoder_.Expire(nowMs_);
      }
      const size_t before = out.size();
      decoder_.TakeEvents(out);
      // Bytes such as Ctrl+L yield a request but no event, so the next item is tried.
      if (out.size() == before) continue;
      idleMs_ = 0;
      return;
    }
    out.push_back(std::get<InputEvent>(std::move(item)));
    idleMs_ = 0;
    return;
  }
  if (timeoutMs == 0) return;
  // Waiting for input that never comes: let a second of virtual time pass per poll.
  int64_t waited = timeoutMs > 0 ? timeoutMs : 1000;
  nowMs_ += waited;
  idleMs_ += waited;
  if (idleMs_ < exhaustAfterMs) return;
  // Reset first, so a handler that returns is called again only after another full idle span.
  idleMs_ = 0;
  if (onExhausted) {
    onExhausted();
  } else {
    throw std::runtime_error("headless terminal: the program waits for input the script does not have");
  }
}

}  // namespace spw
