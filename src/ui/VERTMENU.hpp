// The vertical pick list: a framed box of texts with a highlight bar and, when the list is
// longer than the box, a scroll bar in the right frame. Driven by the actions shared with the
// menu bar (ui/actions.hpp). Every key it reads goes through GlobalKeys.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "base/keycodes.hpp"
#include "ui/actions.hpp"
#include "ui/context.hpp"

namespace spw {

struct VertMenuState;

// One list over the caller's table of texts, which must outlive it. items is indexed from 1
// (element 0 unused); the item count is the index of the last non-empty text. An item "-" is
// a separator: it is turned into a line of width characters 196 in the caller's table when the
// list opens. The box opens with its top-left corner at the text cursor. bottom is the lowest
// row the bottom frame may take (0: the last row but one, and never lower than that).
// Letting the object go leaves the screen as it is: Close gives back what the box covered.
class VertMenu {
 public:
  VertMenu(std::span<std::string> items, int16_t width, int16_t bottom = 0, int16_t selected = 1);
  ~VertMenu();
  VertMenu(const VertMenu&) = delete;
  VertMenu& operator=(const VertMenu&) = delete;
  VertMenu(VertMenu&&) noexcept;
  VertMenu& operator=(VertMenu&&) noexcept;

  // One call handles at most one key or mouse event (all of them, until Enter or Esc, for
  // Modal, which closes the list at the end); returns what the list did with the action.
  Action Run(Action action, Context& ctx);
  // Runs the list from the cursor until Enter or Esc and leaves it on the screen; true on
  // Enter. afterEachCall runs after every call of the list with the key it read (after
  // GlobalKeys).
  bool Choose(Context& ctx,
              const std::function<void(int16_t selected, const Key& key)>& afterEachCall = nullptr);
  // Takes the list off the screen, giving back what it covered.
  void Close();

  // The highlighted item. Esc leaves it where it was highlighted.
  int16_t Selected() const { return selected_; }
  // Moves the highlight; an open list shows it with the next call.
  void Select(int16_t item) { selected_ = item; }
  // The key read in the last call, or the one the mouse stood for (Enter, Esc, a cursor key).
  const Key& LastKey() const { return key_; }
  bool IsOpen() const;

 private:
  std::unique_ptr<VertMenuState> state_;
  std::span<std::string> items_;
  int16_t width_;
  int16_t bottom_;
  int16_t selected_;
  Key key_;
};

}  // namespace spw
