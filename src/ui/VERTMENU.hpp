// The vertical pick list: a framed box of texts with a highlight bar and, when the list is
// longer than the box, a scroll bar in the right frame. Driven by the action code shared with
// the menu bar: 0 modal run, 1 open, 2 refresh, 3 poll (set by the list), 4 done (set by the
// list on Enter or Esc; passed in it counts as 1), 5 close.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "extras/colors.hpp"

namespace spw {

// items is indexed from 1 (element 0 unused); the item count is the index of the last non-empty
// text. An item "-" is a separator: it is turned into a line of width characters 196 in the
// caller's table when the list opens. The box opens with its top-left corner at the text cursor.
// bottom is the lowest row the bottom frame may take (0: the last row but one); it is replaced
// by the smaller of itself and the screen's rows - 1. key returns the key read in this call, or
// the one the mouse stood for (Enter, Esc, a cursor key).
void VertMenu(std::span<std::string> items, int16_t& selected, int16_t width, int16_t& bottom,
              std::string& key, int16_t& action, const ColorSet& colors);

}  // namespace spw
