// The keys as the program reads them: a character, or NUL and the scan code of an extended key.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace spw {

// The two-character text of an extended key: NUL and the scan code.
inline std::string Ext(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

// Scan codes the program tests.
namespace scan {
inline constexpr int F1 = 59, F2 = 60, F10 = 68, Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77,
                     End = 79, Down = 80, PgDn = 81, Ins = 82, Del = 83, ShiftTab = 15;
}

// One key: none, an ordinary character, or an extended key by its scan code. The keyboard
// services speak the text form (see Ext); FromText and Text cross between the two.
class Key {
 public:
  constexpr Key() = default;
  static constexpr Key Char(char ch) { return Key(Kind::Char, static_cast<uint8_t>(ch)); }
  static constexpr Key Extended(int scanCode) { return Key(Kind::Extended, static_cast<uint8_t>(scanCode)); }
  // "" is none, one character an ordinary key, NUL and a byte an extended key; anything else
  // is none.
  static Key FromText(const std::string& text);
  std::string Text() const;

  constexpr bool IsNone() const { return kind_ == Kind::None; }
  constexpr bool IsChar() const { return kind_ == Kind::Char; }
  constexpr bool IsExtended() const { return kind_ == Kind::Extended; }
  // The character of an ordinary key, NUL otherwise.
  constexpr char Character() const { return IsChar() ? static_cast<char>(code_) : '\0'; }
  // The scan code of an extended key, 0 otherwise.
  constexpr int Scan() const { return IsExtended() ? code_ : 0; }

  constexpr bool operator==(const Key&) const = default;

 private:
  enum class Kind : uint8_t { None, Char, Extended };
  constexpr Key(Kind kind, uint8_t code) : kind_(kind), code_(code) {}
  Kind kind_ = Kind::None;
  uint8_t code_ = 0;
};

inline constexpr Key kEnterKey = Key::Char('\r');
inline constexpr Key kEscKey = Key::Char('\x1b');

// For test failure messages: the key's character or its scan code.
void PrintTo(const Key& key, std::ostream* out);

}  // namespace spw
