// The pull-down menu bar: titles on screen row 1 and the drop-down under the current title.
// The engine reads the keyboard and the mouse and reports the chosen (column, row); it knows
// nothing of what the items do. It sizes itself from the table it is given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/keycodes.hpp"
#include "ui/actions.hpp"
#include "ui/context.hpp"

namespace spw {

// The engine's view of a menu, [item row 0..lastRow][menu column 0..lastCol]. Row 0 holds the
// bar titles; rows 1.. the items, ended by the first empty text; "-" is a separator.
struct MenuView {
  int lastRow = 0;  // the most items under any title
  int lastCol = 0;
  std::function<const std::string&(int row, int col)> text;
  std::function<bool(int row, int col)> disabled;
};

struct PullDownState;

// The menu bar over a table given with each call, holding where its highlight stands between
// calls. Letting the object go leaves the screen as it is: running it with Close gives back
// what it covered.
class PullDown {
 public:
  explicit PullDown(int16_t column = 0, int16_t row = 1);
  ~PullDown();
  PullDown(const PullDown&) = delete;
  PullDown& operator=(const PullDown&) = delete;
  PullDown(PullDown&&) noexcept;
  PullDown& operator=(PullDown&&) noexcept;

  // One call handles at most one key or mouse event (all of them, until Enter or Esc, for
  // Modal, which closes the bar at the end); returns what the bar did with the action.
  Action Run(const MenuView& menu, Action action, Context& ctx);

  // The highlighted title (column) and item (row; 0 a title without items).
  int16_t Column() const { return column_; }
  int16_t Row() const { return row_; }
  // Moves the highlight; an open bar shows it with the next call.
  void MoveTo(int16_t column, int16_t row) {
    column_ = column;
    row_ = row;
  }
  // The key read in the last call, after Alt and mouse translation.
  const Key& LastKey() const { return key_; }
  bool IsOpen() const;

 private:
  std::unique_ptr<PullDownState> state_;
  int16_t column_;
  int16_t row_;
  Key key_;
};

// A view over [row][column] grids of texts and disabled flags, valid while they are.
template <std::size_t Rows, std::size_t Cols>
MenuView GridMenuView(const std::array<std::array<std::string, Cols>, Rows>& menu,
                      const std::array<std::array<bool, Cols>, Rows>& disabled) {
  static_assert(Rows >= 1 && Cols >= 1, "a menu needs a title row and one column");
  MenuView view;
  view.lastRow = static_cast<int>(Rows) - 1;
  view.lastCol = static_cast<int>(Cols) - 1;
  view.text = [&menu](int r, int c) -> const std::string& {
    return menu[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  };
  view.disabled = [&disabled](int r, int c) {
    return disabled[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  };
  return view;
}

}  // namespace spw
