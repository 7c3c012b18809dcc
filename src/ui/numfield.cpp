/*
 * Runs one numeric entry on the screen. A loop reads keys, shifts accepted characters into a
 * fixed-width text from the right and redraws it, until Enter converts the text or Esc leaves
 * value alone. mode brings the entry rules in and takes the outcome back for an empty or escaped
 * field; after a number it keeps its entry value.
 */
#include "ui/numfield.hpp"

#include <cstdlib>
#include <string>

#include "ui/keys.hpp"
#include "ui/services.hpp"

namespace spw {

namespace {

float FieldValue(const std::string& text) {
  std::string digits;
  for (char ch : text) {
    if (ch != ' ') digits += ch;
  }
  if (digits.empty() || digits == "-") return 0.0f;
  return std::strtof(digits.c_str(), nullptr);
}

bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

void NumField(float& value, int width, Context& ctx, int16_t& mode) {
  if (width < 1) width = 1;
  const auto w = static_cast<size_t>(width);
  const int row = ctx.screen.CursorRow();
  const int col = ctx.screen.CursorCol();
  std::string text(w, ' ');
  int count = 0;
  int halfAt = 0;  // 0, or the count of characters before the half point plus 1
  auto draw = [&] { ctx.screen.PrintAtRowCol(text, row, col, ctx.colors.windowAttr); };
  auto accept = [&](const std::string& chars) {
    text = text.substr(chars.size()) + chars;
    count += static_cast<int>(chars.size());
    draw();
  };
  for (;;) {
    std::string key = ctx.screen.ReadKey();
    GlobalKeys(key, ctx);
    if (key.empty()) continue;
    if (key == "\x1b") {
      mode = numfield::kEscaped;
      return;
    }
    if (key == "\r") {
      if (Blank(text)) {
        value = 0.0f;
        mode = numfield::kEmpty;
      } else {
        value = FieldValue(text);
      }
      return;
    }
    const bool backspace = key == "\b";
    // Esc and Enter are handled above, so a full field can still be accepted or left. The key that
    // sounds the alarm is itself dropped.
    if (!backspace && count >= width) {
      ctx.screen.SoundEffect(6);  // the four-tone alarm
      text.assign(w, ' ');
      count = 0;
      halfAt = 0;
      draw();
      continue;
    }
    if (key.size() != 1) continue;
    const char ch = key[0];
    if (backspace) {
      if (count == 0) continue;
      // The half point goes in two shifts: with width 5, "12" had become " 12.5" with halfAt 3 and
      // count 4; this shift and the next give back "   12" and count 2.
      if (halfAt != 0) {
        text = " " + text.substr(0, w - 1);
        count = halfAt;
        halfAt = 0;
      }
      text = " " + text.substr(0, w - 1);
      --count;
      draw();
    } else if (ch == '-') {
      if (count == 0 && mode <= 0) accept("-");
    } else if (ch == '.') {
      if (mode == numfield::kHalves && halfAt == 0 && count < width - 1) {
        text = text.substr(2) + ".5";
        halfAt = count + 1;
        count = width - 1;
        draw();
      }
    } else if (ch >= '0' && ch <= '9') {
      if (halfAt == 0) accept(std::string(1, ch));
    }
  }
}

}  // namespace spw
