// Turns the bytes a terminal sends into the program's keys and mouse events. No I/O: the
// caller feeds bytes with the time they arrived and collects the events, so the whole
// decoder can be checked on byte strings.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.hpp"

namespace spw {

// What a key asks of the terminal itself rather than of the program.
enum class TerminalRequest : uint8_t { Suspend, Repaint };  // Ctrl+Z, Ctrl+L

inline constexpr int kDefaultEscDelayMs = 25;
// Over ssh the bytes of one key may come apart by more than a local terminal's delay.
inline constexpr int kRemoteEscDelayMs = 100;

// The escape delay from the values of ESCDELAY and SSH_CONNECTION (nullptr when unset):
// ESCDELAY's milliseconds (0-10000) when it holds them, else 100 when SSH_CONNECTION is set
// and not empty, else 25.
int EscDelayFor(const char* escDelay, const char* sshConnection);
// A digit typed within this long after a lone Escape, with nothing between, comes marked
// (InputEvent::afterEsc) but stays a digit: the Escape has acted as Esc already, and only
// the screen that reads the digit knows whether that Esc did anything there.
inline constexpr int kEscDigitWindowMs = 1000;

class KeyDecoder {
 public:
  void SetEscDelay(int ms) { escDelayMs_ = ms < 0 ? 0 : ms; }
  // On: the keypad's application sequences give digits; off: the cursor keys printed on it.
  void SetNumLock(bool on) { numLock_ = on; }
  bool NumLock() const { return numLock_; }
  // Terminal cells (0-based) before the 80x25 area's top-left cell; mouse positions are
  // reported relative to the area.
  void SetOrigin(int rowOffset, int colOffset) {
    originRow_ = rowOffset;
    originCol_ = colOffset;
  }

  // Decodes what it can; a lone Escape or an unfinished sequence waits for more bytes or
  // for the escape delay to pass. Bytes held longer than the delay are settled first.
  void Feed(std::string_view bytes, int64_t nowMs);
  // Settles held bytes once the escape delay has passed since the last byte came.
  void Expire(int64_t nowMs);
  // Settles held bytes now: a lone Escape becomes the Esc key.
  void Flush();
  // Milliseconds until held bytes expire (0: already due), or -1 when nothing is held.
  int MsUntilExpiry(int64_t nowMs) const;

  // Moves the decoded events to the end of out.
  void TakeEvents(std::deque<InputEvent>& out);
  // The terminal requests seen since the last call, oldest first.
  std::vector<TerminalRequest> TakeRequests();

 private:
  // Decodes one unit at the front of pending_. Returns the bytes it used, or 0 when the
  // unit is unfinished and more bytes may still complete it (never 0 when final).
  size_t DecodeOne(std::string_view b, bool final);
  size_t DecodeEscape(std::string_view b, bool final);
  size_t DecodeCsi(std::string_view b, bool final);
  size_t DecodeSs3(std::string_view b, bool final);
  size_t DecodeUtf8(std::string_view b, bool final, bool alt);
  void DecodeAvailable(bool final);
  void CsiKey(std::string_view params, char finalByte);
  void SgrMouse(std::string_view params, char finalByte);
  void KeypadKey(char finalByte);
  void Control(uint8_t byte);
  void PushKey(std::string key, bool alt = false);
  void PushLoneEscape();

  std::string pending_;
  int64_t lastByteMs_ = 0;
  int escDelayMs_ = kDefaultEscDelayMs;
  bool numLock_ = false;
  int originRow_ = 0;
  int originCol_ = 0;
  uint8_t held_ = 0;  // mouse buttons down, by our own count of presses and releases
  bool escRecent_ = false;  // the last event was a lone Escape, which came at escAtMs_
  int64_t escAtMs_ = 0;
  std::deque<InputEvent> events_;
  std::vector<TerminalRequest> requests_;
};

}  // namespace spw
