// The pull-down menu bar: titles on screen row 1 and the drop-down under the current title.
// The engine reads the keyboard and the mouse and reports the chosen (column, row); it knows
// nothing of what the items do. It sizes itself from the table it is given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "base/keycodes.hpp"
#include "ui/actions.hpp"
#include "ui/colorset.hpp"

namespace spw {

// The engine's view of a menu, [item row 0..lastRow][menu column 0..lastCol]. Row 0 holds the
// bar titles; rows 1.. the items, ended by the first empty text; "-" is a separator.
struct MenuView {
  int lastRow = 0;  // the most items under any title
  int lastCol = 0;
  std::function<const std::string&(int row, int col)> text;
  std::function<bool(int row, int col)> disabled;
};

// One call handles at most one key or mouse event (all of them, until Enter or Esc, when
// action is modal). key returns the key read, after Alt and mouse translation.
void PullDown(const MenuView& menu, int16_t& column, int16_t& row, Key& key, Action& action,
              const ColorSet& colors);

// The same over [row][column] grids of texts and disabled flags (-1 or 0).
template <std::size_t Rows, std::size_t Cols>
void PullDown(const std::array<std::array<std::string, Cols>, Rows>& menu,
              const std::array<std::array<int16_t, Cols>, Rows>& disabled, int16_t& column, int16_t& row,
              Key& key, Action& action, const ColorSet& colors) {
  static_assert(Rows >= 1 && Cols >= 1, "a menu needs a title row and one column");
  MenuView view;
  view.lastRow = static_cast<int>(Rows) - 1;
  view.lastCol = static_cast<int>(Cols) - 1;
  view.text = [&menu](int r, int c) -> const std::string& {
    return menu[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  };
  view.disabled = [&disabled](int r, int c) {
    return disabled[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != 0;
  };
  PullDown(view, column, row, key, action, colors);
}

}  // namespace spw
