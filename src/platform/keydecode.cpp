#include "platform/keydecode.hpp"

#include <array>
#include <cstdlib>
#include <utility>

#include "base/cp437.hpp"

namespace spw {

namespace {

constexpr char kEsc = '\x1b';

// Scan codes of the letters a..z on a US keyboard: Alt+letter arrives as NUL + this.
constexpr std::array<uint8_t, 26> kLetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                 36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                 31, 20, 22, 47, 17, 45, 21, 44};

constexpr int kScanF11 = 133, kScanF12 = 134;
constexpr int kScanAltO = 24;
constexpr int kScanAlt1 = 120;  // Alt+1 .. Alt+9, then Alt+0 (129)

// CSI n ~ by n; 0 = not a key.
constexpr std::array<uint8_t, 25> kTildeScan = {
    0,        scan::Home, scan::Ins, scan::Del, scan::End, scan::PgUp, scan::PgDn,
    scan::Home, scan::End, 0,       0,         59,        60,         61,
    62,       63,         0,         64,        65,        66,         67,
    68,       0,          kScanF11,  kScanF12};

// Keypad 0..9 with Num Lock off: the cursor keys printed on it (5 has none).
constexpr std::array<uint8_t, 10> kKeypadCursor = {scan::Ins,   scan::End, scan::Down, scan::PgDn,
                                                   scan::Left,  0,         scan::Right, scan::Home,
                                                   scan::Up,    scan::PgUp};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsFinalByte(uint8_t c) { return c >= 0x40 && c <= 0x7E; }
bool IsParamOrIntermediate(uint8_t c) { return c >= 0x20 && c <= 0x3F; }

// The leading number of a parameter text ("1;5" gives 1); 0 when empty, -1 when not digits.
int FirstParam(std::string_view params) {
  int n = 0;
  for (char c : params) {
    if (c == ';') break;
    if (!IsDigit(c)) return -1;
    if (n < 10000) n = n * 10 + (c - '0');
  }
  return n;
}

// Exactly three numbers separated by ';'.
bool ThreeParams(std::string_view params, std::array<int, 3>& out) {
  size_t field = 0;
  bool digits = false;
  out = {0, 0, 0};
  for (char c : params) {
    if (c == ';') {
      if (!digits || ++field >= out.size()) return false;
      digits = false;
    } else if (IsDigit(c)) {
      if (out[field] < 100000) out[field] = out[field] * 10 + (c - '0');
      digits = true;
    } else {
      return false;
    }
  }
  return digits && field == 2;
}

bool OnlyDigitsAndSemicolons(std::string_view params) {
  for (char c : params) {
    if (!IsDigit(c) && c != ';') return false;
  }
  return true;
}

}  // namespace

void KeyDecoder::PushKey(std::string key, bool alt) {
  events_.push_back(InputEvent::Key(std::move(key), alt));
  escRecent_ = false;
}

void KeyDecoder::PushLoneEscape() {
  PushKey("\x1b");
  escRecent_ = true;
  escAtMs_ = lastByteMs_;  // nothing came after it, so the last byte was the Escape
}

int EscDelayFor(const char* escDelay, const char* sshConnection) {
  if (escDelay != nullptr && *escDelay != '\0') {
    char* end = nullptr;
    const long ms = std::strtol(escDelay, &end, 10);
    if (*end == '\0' && ms >= 0 && ms <= 10000) return static_cast<int>(ms);
  }
  return sshConnection != nullptr && *sshConnection != '\0' ? kRemoteEscDelayMs : kDefaultEscDelayMs;
}

void KeyDecoder::Feed(std::string_view bytes, int64_t nowMs) {
  Expire(nowMs);
  if (bytes.empty()) return;
  pending_.append(bytes);
  lastByteMs_ = nowMs;
  DecodeAvailable(false);
}

void KeyDecoder::Expire(int64_t nowMs) {
  if (!pending_.empty() && nowMs - lastByteMs_ >= escDelayMs_) Flush();
}

void KeyDecoder::Flush() { DecodeAvailable(true); }

int KeyDecoder::MsUntilExpiry(int64_t nowMs) const {
  if (pending_.empty()) return -1;
  int64_t left = lastByteMs_ + escDelayMs_ - nowMs;
  return left <= 0 ? 0 : static_cast<int>(left);
}

void KeyDecoder::TakeEvents(std::deque<InputEvent>& out) {
  for (InputEvent& e : events_) out.push_back(std::move(e));
  events_.clear();
}

std::vector<TerminalRequest> KeyDecoder::TakeRequests() { return std::exchange(requests_, {}); }

void KeyDecoder::DecodeAvailable(bool final) {
  std::string_view all = pending_;
  size_t pos = 0;
  while (pos < all.size()) {
    size_t used = DecodeOne(all.substr(pos), final);
    if (used == 0) break;
    pos += used;
  }
  pending_.erase(0, pos);
}

size_t KeyDecoder::DecodeOne(std::string_view b, bool final) {
  auto c = static_cast<uint8_t>(b[0]);
  if (c == 0x1B) return DecodeEscape(b, final);
  if (c < 0x20 || c == 0x7F) {
    Control(c);
    return 1;
  }
  if (c < 0x80) {
    // Escape and a digit typed at human speed, not within the escape delay.
    const bool afterEsc = IsDigit(static_cast<char>(c)) && escRecent_ && lastByteMs_ - escAtMs_ <= kEscDigitWindowMs;
    PushKey(std::string(1, static_cast<char>(c)));
    events_.back().afterEsc = afterEsc;
    return 1;
  }
  return DecodeUtf8(b, final, false);
}

void KeyDecoder::Control(uint8_t byte) {
  switch (byte) {
    case 10: case 13: PushKey("\r"); break;
    case 8: case 127: PushKey("\b"); break;
    case 26: requests_.push_back(TerminalRequest::Suspend); break;
    case 12: requests_.push_back(TerminalRequest::Repaint); break;
    case 0: break;  // Ctrl+Space: a lone NUL would read as half an extended key
    default: PushKey(std::string(1, static_cast<char>(byte))); break;
  }
}

size_t KeyDecoder::DecodeEscape(std::string_view b, bool final) {
  if (b.size() < 2) {
    if (!final) return 0;
    PushLoneEscape();
    return 1;
  }
  auto c = static_cast<uint8_t>(b[1]);
  if (c == '[') return DecodeCsi(b, final);
  if (c == 'O') return DecodeSs3(b, final);
  if (c == 0x1B) {
    // Escape typed before another Escape (or a key that starts with one) was the Esc key.
    PushLoneEscape();
    return 1;
  }
  // Alt+1 and Alt+0 stand for F1 and F10 on terminals that keep those keys; the other
  // digits are Alt+digit, whose scan codes follow Alt+1's.
  if (c == '1') {
    PushKey(Ext(scan::F1));
    return 2;
  }
  if (c == '0') {
    PushKey(Ext(scan::F10));
    return 2;
  }
  if (IsDigit(static_cast<char>(c))) {
    PushKey(Ext(kScanAlt1 + (c - '1')), true);
    return 2;
  }
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
    PushKey(Ext(kLetterScan[(c | 0x20) - 'a']), true);
    return 2;
  }
  if (c >= 0x20 && c < 0x7F) {
    PushKey(std::string(1, static_cast<char>(c)), true);
    return 2;
  }
  if (c >= 0xC2 && c <= 0xF4) {
    size_t used = DecodeUtf8(b.substr(1), final, true);
    return used == 0 ? 0 : used + 1;
  }
  // Escape before a control key or a stray byte: the Esc key, then that byte on its own.
  PushLoneEscape();
  return 1;
}

size_t KeyDecoder::DecodeCsi(std::string_view b, bool final) {
  if (b.size() < 3) {
    if (!final) return 0;
    PushKey("[", true);
    return 2;
  }
  // The linux console's F1..F5: CSI [ A .. CSI [ E.
  if (b[2] == '[') {
    if (b.size() < 4) return final ? b.size() : 0;
    char c = b[3];
    if (c >= 'A' && c <= 'E') {
      PushKey(Ext(scan::F1 + (c - 'A')));
      return 4;
    }
    return IsFinalByte(static_cast<uint8_t>(c)) ? 4 : 3;
  }
  for (size_t j = 2; j < b.size(); ++j) {
    auto c = static_cast<uint8_t>(b[j]);
    if (IsFinalByte(c)) {
      std::string_view params = b.substr(2, j - 2);
      if (!params.empty() && params[0] == '<') {
        SgrMouse(params.substr(1), static_cast<char>(c));
      } else {
        CsiKey(params, static_cast<char>(c));
      }
      return j + 1;
    }
    // Anything else cuts the sequence short: drop it and decode that byte afresh.
    if (!IsParamOrIntermediate(c)) return j;
  }
  return final ? b.size() : 0;
}

void KeyDecoder::CsiKey(std::string_view params, char finalByte) {
  if (!OnlyDigitsAndSemicolons(params)) return;  // private replies, modifyOtherKeys and the like
  int n = FirstParam(params);
  switch (finalByte) {
    case '~':
      if (n >= 0 && n < static_cast<int>(kTildeScan.size()) && kTildeScan[n] != 0) PushKey(Ext(kTildeScan[n]));
      return;
    // Modifiers (CSI 1;5A) are ignored: the key is the key.
    case 'A': PushKey(Ext(scan::Up)); return;
    case 'B': PushKey(Ext(scan::Down)); return;
    case 'C': PushKey(Ext(scan::Right)); return;
    case 'D': PushKey(Ext(scan::Left)); return;
    case 'H': PushKey(Ext(scan::Home)); return;
    case 'F': PushKey(Ext(scan::End)); return;
    case 'Z': PushKey(Ext(scan::ShiftTab)); return;
    case 'P': case 'Q': case 'R': case 'S':
      // Modified F1..F4 (CSI 1;2P); a row;column report would carry another first number.
      if (n <= 1) PushKey(Ext(scan::F1 + (finalByte - 'P')));
      return;
    default: return;
  }
}

void KeyDecoder::SgrMouse(std::string_view params, char finalByte) {
  std::array<int, 3> p{};
  if ((finalByte != 'M' && finalByte != 'm') || !ThreeParams(params, p)) return;
  int code = p[0];
  if ((code & 64) != 0) {
    if (finalByte == 'M' && (code & 3) == 0) PushKey(Ext(scan::Up));
    if (finalByte == 'M' && (code & 3) == 1) PushKey(Ext(scan::Down));
    return;
  }
  static constexpr std::array<uint8_t, 4> kBit = {1, 4, 2, 0};  // SGR left, middle, right
  uint8_t bit = kBit[code & 3];
  if ((code & 32) == 0) {
    if (bit == 0) return;
    if (finalByte == 'M') {
      held_ = static_cast<uint8_t>(held_ | bit);
    } else {
      held_ = static_cast<uint8_t>(held_ & ~bit);
    }
  }
  events_.push_back(InputEvent::Mouse(p[2] - originRow_, p[1] - originCol_, held_));
  escRecent_ = false;
}

size_t KeyDecoder::DecodeSs3(std::string_view b, bool final) {
  if (b.size() < 3) {
    if (!final) return 0;
    PushKey(Ext(kScanAltO), true);
    return 2;
  }
  size_t j = 2;
  while (j < b.size() && (IsDigit(b[j]) || b[j] == ';')) ++j;  // modifiers (SS3 1;5P)
  if (j >= b.size()) return final ? b.size() : 0;
  auto c = static_cast<uint8_t>(b[j]);
  if (!IsFinalByte(c)) {
    if (j > 2) return j;
    PushKey(Ext(kScanAltO), true);  // Alt+O, then that byte on its own
    return 2;
  }
  switch (c) {
    case 'P': case 'Q': case 'R': case 'S': PushKey(Ext(scan::F1 + (c - 'P'))); break;
    case 'A': PushKey(Ext(scan::Up)); break;
    case 'B': PushKey(Ext(scan::Down)); break;
    case 'C': PushKey(Ext(scan::Right)); break;
    case 'D': PushKey(Ext(scan::Left)); break;
    case 'H': PushKey(Ext(scan::Home)); break;
    case 'F': PushKey(Ext(scan::End)); break;
    default: KeypadKey(static_cast<char>(c)); break;
  }
  return j + 1;
}

void KeyDecoder::KeypadKey(char finalByte) {
  if (finalByte >= 'p' && finalByte <= 'y') {
    int digit = finalByte - 'p';
    if (numLock_) {
      PushKey(std::string(1, static_cast<char>('0' + digit)));
    } else if (kKeypadCursor[digit] != 0) {
      PushKey(Ext(kKeypadCursor[digit]));
    }
    return;
  }
  switch (finalByte) {
    case 'n': PushKey(numLock_ ? std::string(".") : Ext(scan::Del)); return;
    case 'M': PushKey("\r"); return;
    case 'k': PushKey("+"); return;
    case 'm': PushKey("-"); return;
    case 'j': PushKey("*"); return;
    case 'o': PushKey("/"); return;
    case 'X': PushKey("="); return;
    case 'l': PushKey(","); return;
    default: return;  // keypad 5 (SS3 E) and unknown keys give nothing
  }
}

size_t KeyDecoder::DecodeUtf8(std::string_view b, bool final, bool alt) {
  auto lead = static_cast<uint8_t>(b[0]);
  if (lead < 0xC2 || lead > 0xF4) return 1;  // stray continuation byte or invalid lead
  size_t need = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  char32_t cp = lead & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
  for (size_t k = 1; k < need; ++k) {
    if (k >= b.size()) return final ? b.size() : 0;
    auto cb = static_cast<uint8_t>(b[k]);
    // Second-byte limits rule out overlong forms, surrogates and code points past U+10FFFF.
    uint8_t lo = 0x80, hi = 0xBF;
    if (k == 1 && lead == 0xE0) lo = 0xA0;
    if (k == 1 && lead == 0xED) hi = 0x9F;
    if (k == 1 && lead == 0xF0) lo = 0x90;
    if (k == 1 && lead == 0xF4) hi = 0x8F;
    if (cb < lo || cb > hi) return k;
    cp = (cp << 6) | (cb & 0x3F);
  }
  int code = UnicodeToCp437(cp);
  if (code > 0) PushKey(std::string(1, static_cast<char>(code)), alt);
  return need;
}

}  // namespace spw
