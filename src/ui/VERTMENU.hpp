// The vertical pick list: a framed box of texts with a highlight bar and, when the list is
// longer than the box, a scroll bar in the right frame. Driven by the action codes shared with
// the menu bar (ui/actions.hpp). Every key it reads goes through GlobalKeys.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "base/keycodes.hpp"
#include "ui/actions.hpp"
#include "ui/colorset.hpp"

namespace spw {

// items is indexed from 1 (element 0 unused); the item count is the index of the last non-empty
// text. An item "-" is a separator: it is turned into a line of width characters 196 in the
// caller's table when the list opens. The box opens with its top-left corner at the text cursor.
// bottom is the lowest row the bottom frame may take (0: the last row but one); it is replaced
// by the smaller of itself and the screen's rows - 1. key returns the key read in this call, or
// the one the mouse stood for (Enter, Esc, a cursor key).
void VertMenu(std::span<std::string> items, int16_t& selected, int16_t width, int16_t& bottom,
              Key& key, Action& action, const ColorSet& colors);

// Runs a list from the cursor until Enter or Esc and leaves it on the screen; true on Enter.
// afterEachCall runs after every call of the list with the key it read (after GlobalKeys).
bool RunPickList(std::span<std::string> items, int16_t& selected, int16_t width, int16_t bottomRow,
                 const ColorSet& colors,
                 const std::function<void(int16_t selected, const Key& key)>& afterEachCall = nullptr);
// Takes the list off the screen, giving back what it covered.
void ClosePickList(std::span<std::string> items, int16_t& selected, int16_t width, const ColorSet& colors);

}  // namespace spw
