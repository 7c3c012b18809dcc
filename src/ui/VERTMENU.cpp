/*
 * Runs a vertical pick list in a text-mode box, driven by keyboard and mouse. Run opens or
 * refreshes the list as the action asks, then polls: a key is read and offered to GlobalKeys,
 * MouseCycle may replace it with the key a mouse gesture stands for, and HandleKey acts on the
 * result. Both input paths share one VertMenuState, whose itemsAbove, together with the selected
 * item, decides which texts are visible and where the bar lies. OpenList must come before the
 * other drawing steps, since it fixes the geometry and the screen pointer they use. RestoreArea
 * puts back the screen saved at opening.
 */
#include "ui/VERTMENU.hpp"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "ui/keys.hpp"
#include "ui/services.hpp"
#include "base/text.hpp"

namespace spw {

// One list's screen and mouse state. Geometry is fixed when the list opens.
struct VertMenuState {
  bool open = false;
  // Borrowed from the Context given to Run; RestoreArea uses it without a Context, so that screen
  // must outlive an open list.
  Screen* screen = nullptr;           // the screen it is shown on, while open
  int top = 0, left = 0;              // top-left corner of the frame
  int firstLine = 0, lastLine = 0;    // screen rows of the first and last item line
  // At least 1 once opened, even for an empty list; the paging and window arithmetic counts on it.
  int visibleLines = 0;
  int barColumn = 0;                  // the right frame, or the scroll bar
  int textWidth = 0;
  int itemCount = 0;
  bool scrolling = false;
  int itemsAbove = 0;                 // items scrolled off above the first visible line
  int highlightedLine = 0;            // row highlighted last, 0 none
  int thumbRow = 0;                   // thumb row drawn last, 0 none
  int scrollAttr = 0;
  int screenRows = kScreenRows;
  int rowHeight = 8;   // mouse units per text row
  CellBuffer saved;
  // The corners handed to SaveBox, kept so that RestoreBox gets exactly the same rectangle.
  int saveTop = 0, saveLeft = 0, saveBottom = 0, saveRight = 0;

  // Mouse.
  int heldRow = 0, heldCol = 0;  // pointer cell of the last cycle with a button down, 0 none
  bool inBox = false;            // the last press was inside the box
  // Set by a press in the box and cleared by its release, so that idle cycles without a button are
  // not taken for releases.
  bool pressed = false;
  // The press began on the bar between the arrows; what it does is decided at release, unless it
  // drags the thumb.
  bool trackClick = false;
  bool thumbDrag = false;
  // Pointer row the drag last acted on; a drag redraws when this changes, not in every cycle.
  int dragRow = 0;
  int32_t repeatClock = 0;
  bool clickRecorded = false;
  int32_t clickClock = 0;
  int clickItem = 0;
  bool handedBack = false;       // a press outside was put back for the next reader
  int16_t handedX = 0, handedY = 0;
};

namespace {

constexpr char kSeparatorChar = static_cast<char>(196);
constexpr char kTrackChar = static_cast<char>(178);
constexpr char kThumbChar = static_cast<char>(8);
constexpr char kUpArrow = static_cast<char>(24);
constexpr char kDownArrow = static_cast<char>(25);
constexpr int kDoubleClickTicks = 10;



// Any index is allowed: outside the table it yields a static empty text, so the returned reference
// stays valid and blank lines need no special case.
const std::string& ItemText(std::span<std::string> items, int i) {
  static const std::string kEmpty;
  return (i >= 0 && i < static_cast<int>(items.size())) ? items[i] : kEmpty;
}

// Looks at the first character alone. A "-" item is recognised once OpenList has turned it into a
// line.
bool IsSeparator(std::span<std::string> items, int i) {
  const std::string& s = ItemText(items, i);
  return !s.empty() && s[0] == kSeparatorChar;
}

// Returns exactly width characters, cut or padded with blanks, so that drawing a line covers its
// whole text area. width must not be negative.
std::string Fit(const std::string& text, int width) {
  std::string s = text.substr(0, static_cast<size_t>(width));
  s.resize(static_cast<size_t>(width), ' ');
  return s;
}

// Ends any confinement of the pointer to the box or the thumb track. list.screen must already be
// set.
void FreePointer(VertMenuState& list) { list.screen->MouseRange(1, 1, list.screenRows, kScreenCols); }

// The open flag makes a second call harmless: the saved cells are given back once and then
// dropped.
void RestoreArea(VertMenuState& list) {
  if (!list.open) return;
  list.screen->RestoreBox(list.saveTop, list.saveLeft, list.saveBottom, list.saveRight, list.saved);
  list.saved = CellBuffer{};
  list.open = false;
}

// The thumb needs a track of at least two rows; shorter lists show no thumb.
bool HasThumb(VertMenuState& list) { return list.scrolling && list.visibleLines >= 4; }

// Rewrites the characters of the visible lines, keeping every attribute (and the highlight).
void RedrawLines(VertMenuState& list, std::span<std::string> items, int16_t& selected) {
  // Pulls the window just far enough to show the selection. With 10 visible lines and 3 items
  // above, items 4 to 13 show; selecting 15 gives itemsAbove 5 and items 6 to 15. The clamp then
  // keeps a full list from scrolling past its end, and repairs the value when selected is out of
  // range.
  if (selected <= list.itemsAbove) list.itemsAbove = selected - 1;
  if (selected > list.itemsAbove + list.visibleLines) list.itemsAbove = selected - list.visibleLines;
  list.itemsAbove = std::clamp(list.itemsAbove, 0, std::max(0, list.itemCount - list.visibleLines));
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(list.visibleLines));
  for (int i = list.itemsAbove + 1; i <= list.itemsAbove + list.visibleLines; ++i) lines.push_back(ItemText(items, i));
  // Printing needs the cursor at the first item, so the caller's position is kept and put back.
  const int row = list.screen->CursorRow(), col = list.screen->CursorCol();
  list.screen->Locate(list.firstLine, list.left + 2);
  list.screen->PrintList(lines, 1, list.textWidth, kCharsOnly);
  list.screen->Locate(row, col);
}

// Brings the bar, the thumb and the text cursor into line with selected. The key handlers may
// leave selected out of range on an empty list and rely on the clamp here.
void MoveBar(VertMenuState& list, std::span<std::string> items, int16_t& selected, Context& ctx) {
  // A caller may have moved the selection without asking for a refresh. An empty list keeps
  // its one blank line selected.
  selected = static_cast<int16_t>(std::clamp<int>(selected, 1, std::max(list.itemCount, 1)));
  if (selected <= list.itemsAbove || selected > list.itemsAbove + list.visibleLines) RedrawLines(list, items, selected);
  // With firstLine 5, 3 items above and item 6 selected, the bar goes to row 7, the third visible
  // line.
  const int line = list.firstLine + selected - list.itemsAbove - 1;
  // The old line is painted plain before the new one is lit; in the other order a bar that stays
  // on its row would end up unlit. Zero means that no line has been lit since opening.
  if (list.highlightedLine != 0)
    ctx.screen.PaintBox(list.highlightedLine, list.left + 1, list.highlightedLine, list.left + list.textWidth + 2,
             ctx.colors.textAttr);
  ctx.screen.PaintBox(line, list.left + 1, line, list.left + list.textWidth + 2, ctx.colors.highlightAttr);
  list.highlightedLine = line;
  if (HasThumb(list)) {
    // Spreads the items over the track between the arrows. With 10 visible lines of 30 items, item
    // 1 gives 7 / 29 = 0, the row under the up arrow, and item 30 gives 210 / 29 = 7, the row
    // above the down arrow. A thumb implies more items than visible lines, so the divisor is not
    // zero.
    const int thumb = list.firstLine + 1 +
                      static_cast<int>(static_cast<int32_t>(selected) * (list.visibleLines - 3) /
                                       static_cast<int32_t>(list.itemCount - 1));
    if (thumb != list.thumbRow) {
      if (list.thumbRow != 0) ctx.screen.PrintAtRowCol(std::string(1, kTrackChar), list.thumbRow, list.barColumn, list.scrollAttr);
      ctx.screen.PrintAtRowCol(std::string(1, kThumbChar), thumb, list.barColumn, ctx.colors.windowAttr);
      list.thumbRow = thumb;
    }
  }
  ctx.screen.Locate(line, list.left + 2);
}

void OpenList(VertMenuState& list, std::span<std::string> items, int16_t& selected, int16_t width, int16_t& bottom,
              Context& ctx) {
  // Comes first because FreePointer below works through this pointer.
  list.screen = &ctx.screen;
  int16_t mode = 0, page = 0, pageLength = 0, rows = 0, cols = 0;
  ctx.screen.VideoInfo(mode, page, pageLength, rows, cols);
  list.screenRows = rows > 0 ? rows : kScreenRows;
  FreePointer(list);
  list.rowHeight = (list.screenRows > 43 && HostVersion() >= 1000) ? 7 : 8;
  // On a 25-row screen 0 becomes 24, and larger values are cut to 24, which leaves a row for the
  // shadow. The caller's variable is changed, so Run passes a copy.
  if (bottom == 0) bottom = static_cast<int16_t>(list.screenRows - 1);
  bottom = Smaller(bottom, static_cast<int16_t>(list.screenRows - 1));
  // The default windowAttr 49 gives (49 % 8) * 16 + 49 / 16 = 19.
  list.scrollAttr = ScrollBarAttr(ctx.colors);

  // Element 0 is unused, so a table of size 0 or 1 counts as an empty list.
  const int u = static_cast<int>(items.size()) - 1;
  list.itemCount = u > 0 ? LastNonEmpty(items, u) : 0;
  list.textWidth = std::max<int>(width, 1);
  list.top = ctx.screen.CursorRow();
  list.left = ctx.screen.CursorCol();
  list.firstLine = list.top + 1;
  list.lastLine = list.firstLine + list.itemCount - 1;
  // The bottom frame needs the row after the last item. With firstLine 6 and bottom 24, 18 items
  // end on row 23 and fit; 19 would end on row 24, so the list scrolls and shows 18 lines.
  list.scrolling = list.lastLine >= bottom;
  if (list.scrolling) list.lastLine = bottom - 1;
  // Always at least one line, even for a misplaced or empty list.
  list.lastLine = std::max(list.lastLine, list.firstLine);
  list.visibleLines = list.lastLine - list.firstLine + 1;
  // Across the box come the left frame, a blank, the text, a blank and the bar. With left 10 and
  // textWidth 20 the text takes columns 12 to 31 and the bar column 33.
  list.barColumn = list.left + list.textWidth + 3;

  // Box and shadow, kept within the screen.
  list.saveTop = list.top;
  list.saveLeft = list.left;
  list.saveBottom = std::min(list.lastLine + 2, list.screenRows);
  list.saveRight = std::min(list.barColumn + 2, kScreenCols);
  // Must precede the first drawing, or closing would give back the list's own picture instead of
  // what lay under it.
  ctx.screen.SaveBox(list.saveTop, list.saveLeft, list.saveBottom, list.saveRight, list.saved);
  list.open = true;

  // Starts from the top of the list whatever an earlier opening left. A selection further down is
  // placed on the last visible line: item 14 with 10 lines gives itemsAbove 4.
  list.itemsAbove = 0;
  if (selected <= 0 || selected > list.itemCount) selected = 1;
  if (selected > list.visibleLines) list.itemsAbove = selected - list.visibleLines;

  // Writes into the caller's table, before the lines are drawn and before IsSeparator is first
  // asked.
  const std::string line(static_cast<size_t>(list.textWidth), kSeparatorChar);
  for (int i = 1; i <= list.itemCount; ++i)
    if (items[i] == "-") items[i] = line;

  ctx.screen.MouseHide();
  const std::string rule(static_cast<size_t>(list.textWidth + 2), static_cast<char>(205));
  ctx.screen.PrintAtRowCol(static_cast<char>(201) + rule + static_cast<char>(187), list.top, list.left, ctx.colors.windowAttr);
  for (int r = list.firstLine; r <= list.lastLine; ++r) {
    const int i = list.itemsAbove + r - list.firstLine + 1;
    ctx.screen.PrintAtRowCol(std::string{static_cast<char>(186), ' '}, r, list.left, ctx.colors.windowAttr);
    ctx.screen.PrintAtRowCol(Fit(ItemText(items, i), list.textWidth) + ' ', r, list.left + 2, ctx.colors.textAttr);
    if (!list.scrolling)
      ctx.screen.PrintAtRowCol(std::string(1, static_cast<char>(186)), r, list.barColumn, ctx.colors.windowAttr);
    else if (r == list.lastLine)  // a one-line list shows only the down arrow
      ctx.screen.PrintAtRowCol(std::string(1, kDownArrow), r, list.barColumn, list.scrollAttr);
    else if (r == list.firstLine)
      ctx.screen.PrintAtRowCol(std::string(1, kUpArrow), r, list.barColumn, list.scrollAttr);
    else
      ctx.screen.PrintAtRowCol(std::string(1, kTrackChar), r, list.barColumn, list.scrollAttr);
  }
  ctx.screen.PrintAtRowCol(static_cast<char>(200) + rule + static_cast<char>(188), list.lastLine + 1, list.left,
                ctx.colors.windowAttr);
  ctx.screen.PaintBox(list.firstLine, list.barColumn + 1, list.lastLine + 1, std::min(list.barColumn + 2, kScreenCols),
           kShadowAttr);
  // A bottom frame kept within bottom leaves room for this row; a single line forced onto a
  // misplaced list may not.
  if (list.lastLine + 2 <= list.screenRows)
    ctx.screen.PaintBox(list.lastLine + 2, list.left + 2, list.lastLine + 2, std::min(list.barColumn + 2, kScreenCols),
             kShadowAttr);
  ctx.screen.MouseShow();

  // Rows from an earlier opening must be forgotten before MoveBar runs, or it would repaint them
  // at their old places.
  list.highlightedLine = 0;
  list.thumbRow = 0;
  list.heldRow = list.heldCol = 0;
  list.inBox = list.pressed = list.trackClick = list.thumbDrag = false;
  list.clickRecorded = false;
  list.repeatClock = std::numeric_limits<int32_t>::min() / 2;  // the first repeat is due at once
  MoveBar(list, items, selected, ctx);
}

// The top and bottom frame rows count as inside, because holding the button there scrolls the
// list. The left frame does not count, and the right one does when it is the scroll bar.
// MouseCycle confines the pointer to this same area.
bool InsideBox(VertMenuState& list, int row, int col) {
  const int right = list.scrolling ? list.barColumn : list.barColumn - 1;
  return row >= list.top && row <= list.lastLine + 1 && col >= list.left + 1 && col <= right;
}

// Auto-repeat: the first repeat about 6 ticks after the press, then one every 2 ticks.
bool RepeatDue(VertMenuState& list, int32_t now, bool fresh) {
  // Pressed at tick 100: the clock becomes 98, so the press acts, and is then set to 104. The next
  // repeat is due at 106, then at 108 and 110 while the button is held.
  if (fresh) list.repeatClock = now - 2;  // a press always acts at once
  if (now <= list.repeatClock + 1) return false;
  list.repeatClock = fresh ? now + 4 : now;
  return true;
}

void ThumbDrag(VertMenuState& list, std::span<std::string> items, int16_t& selected, int row, Context& ctx) {
  // Rows over the arrows count as the nearest end of the track.
  const int p = std::clamp(row, list.firstLine + 1, list.lastLine - 1);
  // The inverse of the thumb formula in MoveBar, rounded so that the thumb lands on the pointer's
  // row. With 10 visible lines of 30 items, the fourth track row gives 3 * 29 / 7 + 1 = 13, and
  // MoveBar turns 13 back into 91 / 29 = 3. The divisor needs a list with a thumb, which is the
  // condition for starting a drag.
  selected = static_cast<int16_t>(
      static_cast<int32_t>(p - list.firstLine - 1) * (list.itemCount - 1) / (list.visibleLines - 3) + 1);
  // Puts the dragged-to item on the first visible line, except near the end, where the last page
  // stays full.
  list.itemsAbove = std::min(selected - 1, list.itemCount - list.visibleLines);
  RedrawLines(list, items, selected);
  MoveBar(list, items, selected, ctx);
}

// Two releases on the same item less than 10 ticks apart make Enter: one at tick 100 and one at
// 109 do, one at 110 starts a new pair. A negative interval, from a clock that went back, does not
// count. On success the record is cleared, so a third click does not finish a second pair.
void ReleaseInBox(VertMenuState& list, std::span<std::string> items, int16_t& selected, Key& key, int row, int col,
                  int32_t now) {
  if (row >= list.firstLine && row <= list.lastLine && col >= list.left + 1 && col <= list.barColumn - 1) {
    const int item = row - list.firstLine + list.itemsAbove + 1;
    const int32_t since = now - list.clickClock;
    if (list.clickRecorded && since >= 0 && since < kDoubleClickTicks && list.clickItem == item &&
        !IsSeparator(items, item)) {
      key = kEnterKey;
      selected = static_cast<int16_t>(item);
      list.clickRecorded = false;
    } else {
      list.clickRecorded = true;
      list.clickClock = now;
      list.clickItem = item;
    }
  }
  list.pressed = false;
  FreePointer(list);
}

// The branches run from the special places to the general one: a press begun on the track, the
// arrows, the frame rows, the items, and last the release. Keys set here are carried out by
// HandleKey in the same cycle; selected may be changed at once.
void InBoxMouse(VertMenuState& list, std::span<std::string> items, int16_t& selected, Key& key, int row, int col,
                int16_t buttons, bool fresh, Context& ctx) {
  const int32_t now = ctx.screen.TickCount();
  if (fresh) {
    list.pressed = true;
    // The first and last rows hold the arrows, which repeat while held, so they are left out of
    // the track.
    if (list.scrolling && col == list.barColumn && row > list.firstLine && row < list.lastLine) {
      list.trackClick = true;
      if (HasThumb(list) && row == list.thumbRow) {
        list.thumbDrag = true;
        list.dragRow = row;
        ctx.screen.MouseRange(list.firstLine + 1, list.barColumn, list.lastLine - 1, list.barColumn);
      }
    }
  }
  if (list.trackClick) {
    if ((buttons & 1) == 0) {
      // Releasing below the thumb pages down and above it pages up. After a drag the thumb is
      // under the pointer, so no key results. Without a thumb, a click on the track does nothing.
      if (list.thumbRow != 0 && row > list.thumbRow) key = Key::Extended(scan::PgDn);
      else if (list.thumbRow != 0 && row < list.thumbRow) key = Key::Extended(scan::PgUp);
      list.trackClick = list.thumbDrag = list.pressed = false;
      FreePointer(list);
    } else if (list.thumbDrag && row != list.dragRow) {
      list.dragRow = row;
      ThumbDrag(list, items, selected, row, ctx);
    }
  } else if (buttons != 0 && list.scrolling && col == list.barColumn) {
    if (RepeatDue(list, now, fresh)) {
      if (row == list.lastLine) {
        // Moves the selection to the last line but one, so that the Down that follows reaches the
        // edge of the window and later repeats scroll. With items 4 to 13 showing and 5 selected,
        // it becomes 12 and Down makes it 13. The up arrow mirrors this.
        if (selected < list.itemsAbove + list.visibleLines - 1)
          selected = static_cast<int16_t>(list.itemsAbove + list.visibleLines - 1);
        key = Key::Extended(scan::Down);
      } else if (row == list.firstLine) {
        if (selected > list.itemsAbove + 1) selected = static_cast<int16_t>(list.itemsAbove + 2);
        key = Key::Extended(scan::Up);
      }
    }
  } else if (buttons == 1 && list.scrolling && (row < list.firstLine || row > list.lastLine)) {
    if (RepeatDue(list, now, fresh)) key = Key::Extended(row < list.firstLine ? scan::Up : scan::Down);
  } else if (buttons != 0) {
    // A pointer held still must not reselect its item in each cycle, or it would undo a move made
    // from the keyboard meanwhile.
    const bool moved = row != list.heldRow || col != list.heldCol;
    if ((moved || fresh) && row >= list.firstLine && row <= list.lastLine) {
      const int item = row - list.firstLine + list.itemsAbove + 1;
      // A separator is passed over: the bar stays on the item it had.
      if (!IsSeparator(items, item)) selected = static_cast<int16_t>(item);
      MoveBar(list, items, selected, ctx);
    }
  } else if (list.pressed) {
    ReleaseInBox(list, items, selected, key, row, col, now);
  }
}

void MouseCycle(VertMenuState& list, std::span<std::string> items, int16_t& selected, Key& key,
                std::vector<uint8_t>& copy, Context& ctx) {
  // Sized once per Run and to at least one byte, so that the empty test does not allocate again in
  // the next cycle.
  if (copy.empty()) copy.resize(static_cast<size_t>(std::max<int16_t>(MouseStateSize(), 1)));
  // Copied before MousePresses takes the press, because restoring this copy is what hands a press
  // outside the box on.
  ctx.screen.MouseSaveState(copy);
  int16_t buttons = 0, count = 0, x = 0, y = 0;
  ctx.screen.MousePresses(1, buttons, count, x, y);
  // With a press, the position is the one MousePresses gave; otherwise it is the pointer's present
  // one.
  if (count == 0) ctx.screen.MouseState(x, y, buttons);
  // Mouse units start at 0 and cells at 1: y 56 with a row height of 8 is row 8, and x 80 is
  // column 11.
  const int row = y / list.rowHeight + 1;
  const int col = x / 8 + 1;
  const bool fresh = count > 0;
  // A cycle without the press means its next reader has taken it.
  if (!fresh) list.handedBack = false;
  if (fresh) {
    // Decided at the press and kept until the next one, so that the release is handled by the side
    // that got the press.
    list.inBox = InsideBox(list, row, col);
    if (list.inBox) {
      list.handedBack = false;
      ctx.screen.MouseRange(list.top, list.left + 1, list.lastLine + 1, list.scrolling ? list.barColumn : list.barColumn - 1);
    }
  }

  // The right button means Esc wherever the pointer is, and replaces a key read in the same cycle.
  if (buttons & 2) {
    key = kEscKey;
  } else if (fresh && !list.inBox) {
    // The same press at the same place means that nobody took it. Without this test a Modal loop
    // would put it back and meet it again without end.
    if (list.handedBack && x == list.handedX && y == list.handedY) {
      list.handedBack = false;  // met again unread: ours to drop
    } else {
      // The copy holds the pointer counter from before this hide, so the restore rebalances it.
      ctx.screen.MouseHide();
      ctx.screen.MouseRestoreState(copy);
      list.handedBack = true;
      list.handedX = x;
      list.handedY = y;
    }
  } else if (list.inBox) {
    InBoxMouse(list, items, selected, key, row, col, buttons, fresh, ctx);
  }

  if (buttons != 0) {
    list.heldRow = row;
    list.heldCol = col;
  } else {
    // Cells count from 1, so 0 matches no position and the next press counts as a move.
    list.heldRow = list.heldCol = 0;
  }
}

// Looks from the item after the selected one to the end, then again from the top, so repeating a
// letter walks through its matches. With matches at 2 and 5 of 8 items and 5 selected, the search
// goes on to 2. Without a match nothing changes.
void LetterSearch(VertMenuState& list, std::span<std::string> items, int16_t& selected, char ch) {
  const int up = (ch >= 'a' && ch <= 'z') ? ch - 32 : ch;
  const int low = (ch >= 'A' && ch <= 'Z') ? ch + 32 : ch;
  auto matches = [&](int i) {
    const int c = FirstCharCode(ItemText(items, i));
    return c == up || c == low;
  };
  int found = 0;
  for (int i = selected >= list.itemCount ? 1 : selected + 1; i <= list.itemCount && found == 0; ++i)
    if (matches(i)) found = i;
  // From item 1 the first pass has covered everything else, so a second one could find nothing
  // new.
  if (found == 0 && selected > 1)
    for (int i = 1; i <= list.itemCount && found == 0; ++i)
      if (matches(i)) found = i;
  if (found == 0) return;
  selected = static_cast<int16_t>(found);
  if (found > list.itemsAbove + list.visibleLines) list.itemsAbove = found - list.visibleLines;
  else if (found <= list.itemsAbove) list.itemsAbove = found - 1;
  RedrawLines(list, items, selected);
}

// Steps over separators but stops at item 1 whatever it holds. A list that fits its box wraps to
// the last item, while a scrolling one stays put. On an empty list the wrap gives 0, which MoveBar
// turns back into 1.
void MoveUp(VertMenuState& list, std::span<std::string> items, int16_t& selected) {
  if (selected > 1) {
    int s = selected - 1;
    while (s > 1 && IsSeparator(items, s)) --s;
    selected = static_cast<int16_t>(s);
  } else if (!list.scrolling) {
    selected = static_cast<int16_t>(list.itemCount);
  }
  RedrawLines(list, items, selected);
}

// The mirror of MoveUp: separators are skipped until the last item, and the wrap to item 1 is
// again for lists that do not scroll.
void MoveDown(VertMenuState& list, std::span<std::string> items, int16_t& selected) {
  if (selected < list.itemCount) {
    int s = selected + 1;
    while (s < list.itemCount && IsSeparator(items, s)) ++s;
    selected = static_cast<int16_t>(s);
  } else if (!list.scrolling) {
    selected = 1;
  }
  RedrawLines(list, items, selected);
}

// Keeps the bar on its screen line. With 10 visible lines, 14 items above and 17 selected, the
// window moves to 4 above and 7 selected; the next page stops at 0 above and 3 selected.
void PageUp(VertMenuState& list, std::span<std::string> items, int16_t& selected) {
  if (list.itemsAbove == 0) return;
  const int onLine = selected - list.itemsAbove;
  list.itemsAbove = std::max(list.itemsAbove - list.visibleLines, 0);
  selected = static_cast<int16_t>(list.itemsAbove + onLine);
  RedrawLines(list, items, selected);
}

void PageDown(VertMenuState& list, std::span<std::string> items, int16_t& selected) {
  const int onLine = selected - list.itemsAbove;
  // A whole page is taken while more items follow it; otherwise the window goes to the last full
  // page. With 30 items, 10 lines and 5 above, 25 < 30 gives 15, and the next step ends at 20. A
  // list that fits stays at 0.
  list.itemsAbove = (list.itemsAbove + 2 * list.visibleLines < list.itemCount) ? list.itemsAbove + list.visibleLines
                                                                               : list.itemCount - list.visibleLines;
  selected = static_cast<int16_t>(list.itemsAbove + onLine);
  RedrawLines(list, items, selected);
}

// Returns true when Enter or Esc ended the choice.
bool HandleKey(VertMenuState& list, std::span<std::string> items, int16_t& selected, const Key& key,
               Action& action, Context& ctx) {
  if (key.IsChar()) {
    const auto ch = static_cast<unsigned char>(key.Character());
    if (ch == 13 || ch == 27) {
      // Modal takes the list down itself and keeps its action value; the other callers get
      // Finished with the list still on the screen, to be removed with Close.
      if (action != Action::Modal) action = Action::Finished;
      else RestoreArea(list);
      ctx.screen.ShowCursor(true);
      return true;
    }
    // Space and control characters do not search.
    if (ch >= 33 && ch <= 122) {
      LetterSearch(list, items, selected, key.Character());
      MoveBar(list, items, selected, ctx);
    }
    return false;
  }
  if (key.IsExtended()) {
    switch (key.Scan()) {
      case scan::Up: MoveUp(list, items, selected); break;
      case scan::Down: MoveDown(list, items, selected); break;
      case scan::PgUp: PageUp(list, items, selected); break;
      case scan::PgDn: PageDown(list, items, selected); break;
      case scan::Home:
        selected = 1;
        list.itemsAbove = 0;
        RedrawLines(list, items, selected);
        break;
      case scan::End:
        selected = static_cast<int16_t>(list.itemCount);
        list.itemsAbove = list.itemCount - list.visibleLines;
        RedrawLines(list, items, selected);
        break;
      default: break;
    }
    // Runs after the key has moved selected and the window, and also corrects an out-of-range
    // selection left by an empty list.
    MoveBar(list, items, selected, ctx);
  }
  return false;
}

}  // namespace

// Keeps a view of the table, not a copy, and draws nothing; the box appears with the first Run
// that opens it.
VertMenu::VertMenu(std::span<std::string> items, int16_t width, int16_t bottom, int16_t selected)
    : state_(std::make_unique<VertMenuState>()), items_(items), width_(width), bottom_(bottom), selected_(selected) {}

// Defined here because the header only declares VertMenuState, and unique_ptr needs the complete
// type to delete it.
VertMenu::~VertMenu() = default;
// The moved-from menu is left without a state, so Run, Close and IsOpen must not be called on it.
VertMenu::VertMenu(VertMenu&&) noexcept = default;
VertMenu& VertMenu::operator=(VertMenu&&) noexcept = default;

bool VertMenu::IsOpen() const { return state_->open; }

Action VertMenu::Run(Action action, Context& ctx) {
  VertMenuState& list = *state_;
  if (action == Action::Finished) action = Action::Open;
  if (action == Action::Close) {
    RestoreArea(list);
    return action;
  }
  // Polling or refreshing a list that is not on the screen opens it.
  if (!list.open && (action == Action::Redraw || action == Action::StillOpen)) action = Action::Open;
  if (action == Action::Modal || action == Action::Open) {
    // OpenList adjusts its argument; the copy keeps bottom_ as the caller gave it, so that 0 is
    // worked out anew at the next opening.
    int16_t bottom = bottom_;
    OpenList(list, items_, selected_, width_, bottom, ctx);
  } else if (action == Action::Redraw) {
    selected_ = static_cast<int16_t>(std::clamp<int>(selected_, 1, std::max(list.itemCount, 1)));
    RedrawLines(list, items_, selected_);
    MoveBar(list, items_, selected_, ctx);
  }
  // Outside Modal the caller gets StillOpen unless HandleKey changes it to Finished, and can pass
  // that value straight back in.
  if (action != Action::Modal) action = Action::StillOpen;

  // Shared by the cycles of one call, so a Modal loop allocates it once.
  std::vector<uint8_t> mouseCopy;
  for (;;) {
    // The order matters: GlobalKeys sees what was typed, the mouse may then replace it, and
    // HandleKey acts on what is left. Without a key or mouse event the cycle simply passes.
    key_ = Key::FromText(ctx.screen.ReadKey());
    GlobalKeys(key_, ctx);
    MouseCycle(list, items_, selected_, key_, mouseCopy, ctx);
    const bool done = HandleKey(list, items_, selected_, key_, action, ctx);
    if (done || action != Action::Modal) return action;
  }
}

bool VertMenu::Choose(Context& ctx,
                      const std::function<void(int16_t selected, const Key& key)>& afterEachCall) {
  Action action = Action::Open;
  do {
    action = Run(action, ctx);
    // Also runs after polls that read no key and after the final one, so the callback must cope
    // with an empty key as well as Enter and Esc.
    if (afterEachCall) afterEachCall(selected_, key_);
  } while (action != Action::Finished);
  // Finished comes from Enter or Esc alone, so ruling out Esc means Enter, whether typed or made
  // by a double click.
  return key_ != kEscKey;
}

void VertMenu::Close() { RestoreArea(*state_); }

}  // namespace spw
