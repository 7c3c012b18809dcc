// The program's colours: seven screen roles filled from one of seven named schemes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace spw {

struct ColorSet {
  int16_t adapter = 0;
  int16_t barAttr = 48;
  int16_t windowAttr = 49;
  int16_t textAttr = 48;
  int16_t disabledAttr = 52;
  int16_t highlightAttr = 31;
  int16_t alertAttr = 64;
  int16_t desktopAttr = 30;
  int16_t mousePresent = 0;
};

inline constexpr std::array<std::string_view, 7> kSchemeNames = {
    "Monochrome", "Reverse Monochrome", "Navy / Azure", "White / Navy",
    "Gray / Red", "Purple / White", "Yellow / Green"};

// The attributes in force before a stored scheme is applied.
ColorSet StartupColors(bool isColor);
// Fills the seven attributes from scheme 1..7; any other number changes nothing.
void ApplyScheme(ColorSet& colors, int scheme);

// The menu bar's highlighted title: the bright form of the bar's background on black.
inline int16_t TitleHighlightAttr(const ColorSet& c) { return static_cast<int16_t>(c.barAttr / 16 + 8); }
// Pick-list scroll bar: the window colours exchanged, without the foreground's intensity.
inline int16_t ScrollBarAttr(const ColorSet& c) {
  return static_cast<int16_t>((c.windowAttr % 8) * 16 + c.windowAttr / 16);
}

}  // namespace spw
