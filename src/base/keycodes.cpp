/*
 * Converts keys to and from their text form and prints them as numbers.
 */
#include "base/keycodes.hpp"

#include <ostream>

namespace spw {

Key Key::FromText(const std::string& text) {
  // A lone NUL becomes an ordinary key with code 0, not none.
  if (text.size() == 1) return Char(text[0]);
  if (text.size() == 2 && text[0] == '\0') return Extended(static_cast<uint8_t>(text[1]));
  return Key();
}

std::string Key::Text() const {
  switch (kind_) {
    case Kind::Char: return std::string(1, static_cast<char>(code_));
    case Kind::Extended: return Ext(code_);
    case Kind::None: break;
  }
  return std::string();
}

void PrintTo(const Key& key, std::ostream* out) {
  // The uint8_t cast keeps codes above 127 positive where char is signed.
  if (key.IsChar()) {
    *out << "key " << static_cast<int>(static_cast<uint8_t>(key.Character()));
  } else if (key.IsExtended()) {
    *out << "extended key " << key.Scan();
  } else {
    *out << "no key";
  }
}

}  // namespace spw
