// The colours every drawing routine is given: the display adapter, the seven screen roles and
// whether a mouse is there. The schemes that fill it live with the colour command.
#pragma once

#include <cstdint>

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

// The menu bar's highlighted title: the bright form of the bar's background on black.
inline int16_t TitleHighlightAttr(const ColorSet& c) { return static_cast<int16_t>(c.barAttr / 16 + 8); }
// Pick-list scroll bar: the window colours exchanged, without the foreground's intensity.
inline int16_t ScrollBarAttr(const ColorSet& c) {
  return static_cast<int16_t>((c.windowAttr % 8) * 16 + c.windowAttr / 16);
}

}  // namespace spw
