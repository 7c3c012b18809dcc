// The pull-down menu bar engine. It owns screen row 1 and the drop-down under the current
// title while the bar is open, and gives back exactly the cells it covered when it closes.
#include "ui/PULLDOWN.hpp"

#include <algorithm>
#include <memory>
#include <string_view>

#include "ui/services.hpp"

namespace spw {

// The bar's screen and input state while it is open, and what it remembers between opens.
struct PullDownState {
  bool isOpen = false;  // the two save buffers exist
  int lastCol = 0;      // the table's last column
  int boxRows = 0;      // the most rows the drop-down and its shadow can take
  CellBuffer box;       // under the drop-down and its shadow
  CellBuffer bar;       // screen row 1 as it was before the bar
  // Drop-down geometry; width 0 means no drop-down on screen.
  int left = 1;
  int innerRight = 0;  // the last column inside the frame
  int width = 0;
  int count = 0;
  bool anySelectable = false;
  // The highlighted title, kept apart from left because the box may be moved left.
  bool titleShown = false;
  int titleLeft = 0;
  int titleRight = 0;
  int titleAttr = 0;
  int prevRow = 0;  // what is highlighted on screen
  int prevCol = 0;
  int mouseRow = 0;
  int mouseCol = 0;
  bool pendingPress = false;
  int rowHeight = 8;
  bool altSeen = false;
  bool altPick = false;
};

namespace {

// Alt+key scan codes 1..50 (Alt+1..Alt+0 folded onto 1..10) to the key's letter or digit.
constexpr std::string_view kAltLetterTable = "1234567890     QWERTYUIOP    ASDFGHJKL     ZXCVBNM";
constexpr int kLastAltTitle = 5;                // titles searched by Alt+letter: columns 1..5
constexpr int kMaxItemWidth = kScreenCols - 4;  // frame and inner blanks must still fit
const std::string kNoText;

// The arguments of one call, shared by its steps.
struct Call {
  const MenuView& menu;
  int16_t& column;
  int16_t& row;
  Key& key;
  Action& action;
  Context& ctx;
  PullDownState& pd;
};

int16_t I16(int v) { return static_cast<int16_t>(v); }

bool InTable(const Call& c, int r, int col) {
  return r >= 0 && r <= c.menu.lastRow && col >= 0 && col <= c.menu.lastCol;
}

const std::string& Text(const Call& c, int r, int col) {
  return InTable(c, r, col) ? c.menu.text(r, col) : kNoText;
}

bool Disabled(const Call& c, int r, int col) { return InTable(c, r, col) && c.menu.disabled(r, col); }

const std::string& Item(const Call& c, int r) { return Text(c, r, c.column); }

bool Selectable(const Call& c, int r) {
  const std::string& text = Item(c, r);
  return !text.empty() && text != "-" && !Disabled(c, r, c.column);
}

int TitleLength(const Call& c, int col) { return static_cast<int>(Text(c, 0, col).size()); }

std::string Line(char first, char fill, int fillCount, char last) {
  return std::string(1, first) + std::string(static_cast<size_t>(fillCount), fill) + std::string(1, last);
}

void DrawMenuBar(const Call& c) {
  std::string line(kScreenCols, ' ');
  int start = 2;
  for (int col = 0; col <= c.pd.lastCol; ++col) {
    const std::string& title = Text(c, 0, col);
    for (size_t i = 0; i < title.size() && start + static_cast<int>(i) <= kScreenCols; ++i) {
      line[static_cast<size_t>(start - 1) + i] = title[i];
    }
    start += static_cast<int>(title.size()) + 2;
  }
  int cursorRow = c.ctx.screen.CursorRow();
  int cursorCol = c.ctx.screen.CursorCol();
  c.ctx.screen.Locate(1, 1);
  c.ctx.screen.PrintAtCursor(line, c.ctx.colors.barAttr);
  c.ctx.screen.Locate(cursorRow, cursorCol);
}

int BoxRight(const PullDownState& pd) { return std::min(pd.innerRight + 3, kScreenCols); }

void RestoreDropDown(Screen& screen, const PullDownState& pd) { screen.RestoreBox(2, pd.left, pd.count + 4, BoxRight(pd), pd.box); }

void DrawDropDown(const Call& c) {
  const int w = c.pd.width;
  const int attr = c.ctx.colors.windowAttr;
  c.ctx.screen.MouseHide();
  c.ctx.screen.PrintAtRowCol(Line('\xD5', '\xCD', w + 2, '\xB8'), 2, c.pd.left, attr);
  for (int r = 1; r <= c.pd.count; ++r) {
    const std::string& text = Item(c, r);
    if (text == "-") {
      c.ctx.screen.PrintAtRowCol(Line('\xC3', '\xC4', w + 2, '\xB4'), r + 2, c.pd.left, attr);
      continue;
    }
    c.ctx.screen.PrintAtRowCol("\xB3 ", r + 2, c.pd.left, attr);
    c.ctx.screen.PrintAtRowCol(" \xB3", r + 2, c.pd.innerRight, attr);
    std::string padded = text.substr(0, static_cast<size_t>(w));
    padded.resize(static_cast<size_t>(w), ' ');
    c.ctx.screen.PrintAtRowCol(padded, r + 2, c.pd.left + 2, Disabled(c, r, c.column) ? c.ctx.colors.disabledAttr : c.ctx.colors.textAttr);
  }
  c.ctx.screen.PrintAtRowCol(Line('\xC0', '\xC4', w + 2, '\xD9'), c.pd.count + 3, c.pd.left, attr);
  c.ctx.screen.MouseShow();
  if (c.pd.innerRight + 2 < kScreenCols) c.ctx.screen.PaintBox(3, c.pd.innerRight + 2, c.pd.count + 4, c.pd.innerRight + 3, kShadowAttr);
  c.ctx.screen.PaintBox(c.pd.count + 4, c.pd.left + 2, c.pd.count + 4, c.pd.innerRight + 1, kShadowAttr);
}

// Highlights the current title and shows its drop-down. The screen under the box is saved
// only when the box is new here: a reopen, or a column that did not change, draws over the
// rectangle already saved.
void OpenDropDown(const Call& c) {
  const bool fresh = c.column != c.pd.prevCol || c.action < Action::Redraw;
  if (fresh) {
    if (c.pd.width != 0) RestoreDropDown(c.ctx.screen, c.pd);
    if (c.pd.titleShown) c.ctx.screen.PaintBox(1, c.pd.titleLeft, 1, c.pd.titleRight, c.ctx.colors.barAttr);
  }
  c.pd.prevCol = c.column;
  int left = 1;
  for (int col = 0; col < c.column; ++col) left += TitleLength(c, col) + 2;
  c.pd.titleLeft = left;
  c.pd.titleRight = std::min(left + TitleLength(c, c.column) + 1, kScreenCols);
  c.ctx.screen.PaintBox(1, c.pd.titleLeft, 1, c.pd.titleRight, c.pd.titleAttr);
  c.pd.titleShown = true;

  c.pd.width = 0;
  c.pd.anySelectable = false;
  // A row that is no item of a menu with items (a caller's stale row) counts as none.
  const bool pastItems = Item(c, c.row).empty() && !Item(c, 1).empty();
  if (c.row < 0 || c.row > c.menu.lastRow ||
      (c.row != 0 && (Item(c, c.row) == "-" || Disabled(c, c.row, c.column) || pastItems))) {
    c.row = 0;
  }
  int n = 0;
  for (int r = 1; r <= c.menu.lastRow; ++r) {
    const std::string& text = Item(c, r);
    if (text.empty()) break;
    n = r;
    c.pd.width = std::max(c.pd.width, static_cast<int>(text.size()));
    if (Selectable(c, r)) {
      c.pd.anySelectable = true;
      if (c.row == 0) {
        c.row = I16(r);
        c.pd.prevRow = r;
      }
    }
  }
  c.pd.width = std::min(c.pd.width, kMaxItemWidth);
  c.pd.count = n;
  c.pd.left = left;
  if (c.pd.left + c.pd.width + 3 >= kScreenCols) c.pd.left = kScreenCols - 3 - c.pd.width;
  c.pd.innerRight = c.pd.left + c.pd.width + 2;
  if (c.pd.width == 0) return;
  if (fresh) c.ctx.screen.SaveBox(2, c.pd.left, c.pd.count + 4, BoxRight(c.pd), c.pd.box);
  DrawDropDown(c);
}

void PaintItemLine(Screen& screen, const PullDownState& pd, int r, int attr) {
  if (r >= 1 && r <= pd.count) screen.PaintBox(r + 2, pd.left + 1, r + 2, pd.innerRight, attr);
}

void MoveHighlight(const Call& c) {
  if (c.pd.width != 0 && c.pd.anySelectable) {
    if (c.pd.prevRow > 0) PaintItemLine(c.ctx.screen, c.pd, c.pd.prevRow, c.ctx.colors.textAttr);
    if (c.row > 0) PaintItemLine(c.ctx.screen, c.pd, c.row, c.ctx.colors.highlightAttr);
  }
  c.ctx.screen.Locate(c.row + 2, c.pd.left + 1);
}

void OpenBar(const Call& c) {
  c.pd.lastCol = c.menu.lastCol;
  c.pd.boxRows = c.menu.lastRow + 3;
  c.pd.box = CellBuffer();
  c.pd.box.reserve(static_cast<size_t>(c.pd.boxRows * kScreenCols + 1));
  c.pd.bar = CellBuffer();
  c.pd.bar.reserve(kScreenCols + 1);
  c.ctx.screen.SaveBox(1, 1, 1, kScreenCols, c.pd.bar);
  c.pd.isOpen = true;
  c.pd.titleShown = false;
  DrawMenuBar(c);
  int16_t mode = 0, page = 0, pageLength = 0, rows = 0, cols = 0;
  c.ctx.screen.VideoInfo(mode, page, pageLength, rows, cols);
  c.ctx.screen.MouseRange(1, 1, rows, kScreenCols);
  c.pd.rowHeight = rows > 43 && HostVersion() >= 1000 ? 7 : 8;
  c.pd.width = 0;
  c.pd.pendingPress = false;
  c.pd.altSeen = false;
  c.pd.altPick = false;
}

void CloseBar(Screen& screen, PullDownState& pd) {
  screen.RestoreBox(1, 1, 1, kScreenCols, pd.bar);
  if (pd.width != 0) RestoreDropDown(screen, pd);
  pd.box = CellBuffer();
  pd.bar = CellBuffer();
  pd.isOpen = false;
  pd.width = 0;
  pd.titleShown = false;
}

// One step up or down with wrap-around, then on past separators and disabled items.
// Only called when the menu has a selectable item, so the walk ends.
int StepRow(const Call& c, int r, int dir) {
  do {
    r += dir;
    if (r < 1) r = c.pd.count;
    if (r > c.pd.count) r = 1;
  } while (!Selectable(c, r));
  return r;
}

void ExtendedKey(const Call& c) {
  const bool canMove = c.pd.width != 0 && c.pd.anySelectable;
  switch (c.key.Scan()) {
    case scan::Up:
      if (canMove) c.row = I16(StepRow(c, c.row, -1));
      break;
    case scan::Down:
      if (canMove) c.row = I16(StepRow(c, c.row, 1));
      break;
    case scan::Home:
      if (canMove) c.row = I16(Selectable(c, 1) ? 1 : StepRow(c, 1, 1));
      break;
    case scan::End:
      if (canMove) c.row = I16(Selectable(c, c.pd.count) ? c.pd.count : StepRow(c, c.pd.count, -1));
      break;
    case scan::Left:
    case scan::Right: {
      int col = c.column + (c.key.Scan() == scan::Left ? -1 : 1);
      if (col < 0) col = c.pd.lastCol;
      if (col > c.pd.lastCol) col = 0;
      c.column = I16(col);
      c.row = 0;
      c.pd.prevRow = 0;
      OpenDropDown(c);
      break;
    }
    default:
      break;  // F1, F10 and the rest stay in key for the caller
  }
  MoveHighlight(c);
}

// The next item, from the one after the highlight and then once more from the top, that
// begins with the typed character; none found leaves the highlight where it was.
void LetterSearch(const Call& c, bool altDown) {
  char ch = c.key.Character();
  if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  const int n = c.pd.count;
  auto matches = [&](int r) {
    const std::string& text = Item(c, r);
    return !Disabled(c, r, c.column) && !text.empty() && text[0] == ch;
  };
  auto walk = [&](int r) {
    while (!matches(r) && r < n) ++r;
    return r;
  };
  int r = walk(c.row >= n ? 1 : c.row + 1);
  if (!matches(r)) r = walk(1);
  if (matches(r)) {
    c.row = I16(r);
    if (altDown) c.pd.altPick = true;
  }
  MoveHighlight(c);
}

// Alt+key: a title's first letter opens that menu; any other letter or digit is typed on.
void AltKey(const Call& c) {
  int code = c.key.Scan();
  if (code >= 120) code -= 119;
  c.key = code >= 1 && code <= static_cast<int>(kAltLetterTable.size())
              ? Key::Char(kAltLetterTable[static_cast<size_t>(code - 1)])
              : Key();
  const char letter = c.key.Character();
  if (letter < 'A' || letter > 'Z') return;
  for (int col = 1; col <= std::min(kLastAltTitle, c.pd.lastCol); ++col) {
    const std::string& title = Text(c, 0, col);
    if (title.empty() || title[0] != letter) continue;
    if (col != c.column) {
      c.column = I16(col);
      c.row = 0;
      c.pd.prevRow = 0;
      OpenDropDown(c);
      MoveHighlight(c);
    }
    c.key = Key();
    return;
  }
}

bool OnItemLine(const PullDownState& pd, int pointerRow, int pointerCol) {
  const int r = pointerRow - 2;
  return pd.width != 0 && r >= 1 && r <= pd.count && pointerCol > pd.left && pointerCol < pd.innerRight;
}

// The title under the pointer's column (with the blank on either side), or -1.
int TitleAt(const Call& c, int pointerCol) {
  int p = 1;
  for (int col = 0; col <= c.pd.lastCol; ++col) {
    const int length = TitleLength(c, col);
    if (p <= pointerCol && pointerCol <= p + length + 1) return col;
    p += length + 2;
  }
  return -1;
}

void MouseStep(const Call& c) {
  int16_t buttons = 0, presses = 0, x = 0, y = 0;
  c.ctx.screen.MousePresses(1, buttons, presses, x, y);
  if (presses == 0) c.ctx.screen.MouseState(x, y, buttons);
  const int pointerCol = x / 8 + 1;
  const int pointerRow = y / c.pd.rowHeight + 1;

  if (buttons == 1 && (presses > 0 || pointerRow != c.pd.mouseRow || pointerCol != c.pd.mouseCol)) {
    if (OnItemLine(c.pd, pointerRow, pointerCol)) {
      const int r = pointerRow - 2;
      if (Selectable(c, r)) {
        c.row = I16(r);
        c.pd.pendingPress = true;
      } else {
        c.row = I16(c.pd.prevRow);
      }
    } else if (pointerRow == 1) {
      const int hit = TitleAt(c, pointerCol);
      if (hit >= 0) c.column = I16(hit);
      c.row = 0;
      if (c.column != c.pd.prevCol) {
        OpenDropDown(c);
        c.row = 0;
        c.pd.prevRow = 0;
      }
      c.pd.pendingPress = true;
    } else {
      c.row = 0;
      c.pd.pendingPress = true;
    }
    MoveHighlight(c);
  } else if ((buttons & 2) != 0) {
    c.key = kEscKey;
    int16_t nowX = 0, nowY = 0, nowButtons = 0;
    do {
      c.ctx.screen.PollMouse();
      c.ctx.screen.MouseState(nowX, nowY, nowButtons);
    } while ((nowButtons & 2) != 0);
  }

  if (buttons == 0 && c.pd.pendingPress) {
    c.pd.pendingPress = false;
    if (OnItemLine(c.pd, pointerRow, pointerCol)) {
      if (c.row != 0) c.key = kEnterKey;
    } else if (pointerRow == 1) {
      if (c.pd.width == 0 || !c.pd.anySelectable) {
        c.key = kEnterKey;  // a title without items is chosen by clicking it
      } else {
        c.row = I16(Selectable(c, 1) ? 1 : StepRow(c, 1, 1));
        MoveHighlight(c);
      }
    } else {
      c.key = kEscKey;
    }
  }
  c.pd.mouseRow = pointerRow;
  c.pd.mouseCol = pointerCol;
}

// Reads at most one key and one mouse state. True when Enter or Esc ended the choice.
bool EventCycle(const Call& c) {
  const bool altBefore = c.ctx.screen.AltKeyDown() != 0;
  bool keyWithAlt = false;
  c.key = Key::FromText(c.ctx.screen.ReadKey(keyWithAlt));
  // A terminal shows Alt only together with its key (which may arrive while ReadKey waits):
  // Alt was down for this key only if it came with it, never for a plain key behind it.
  const bool altDown = c.key.IsNone() ? altBefore : keyWithAlt;
  if (altBefore || keyWithAlt) c.pd.altSeen = true;
  const bool altNow = c.ctx.screen.AltKeyDown() != 0;
  // An item found by a letter typed with Alt held is chosen when Alt is let go; a key typed
  // after it waits for the command that is chosen.
  if (!altNow && c.pd.altSeen && c.pd.altPick) {
    if (!c.key.IsNone()) c.ctx.screen.UnreadKey(c.key.Text(), keyWithAlt);
    c.key = kEnterKey;
    c.pd.altSeen = false;
    c.pd.altPick = false;
  }
  if (c.ctx.colors.mousePresent != 0) MouseStep(c);
  if (c.key.IsExtended() && altDown) AltKey(c);

  if (c.key.IsChar()) {
    const char ch = c.key.Character();
    if (ch == '\r' || ch == '\x1b') {
      if (c.action == Action::Modal) {
        CloseBar(c.ctx.screen, c.pd);
      } else {
        c.action = Action::Finished;
      }
      return true;
    }
    if (ch != '-' && c.pd.width != 0 && c.pd.anySelectable) LetterSearch(c, altDown);
  } else if (c.key.IsExtended()) {
    ExtendedKey(c);
  }
  return false;
}

}  // namespace

PullDown::PullDown(int16_t column, int16_t row)
    : state_(std::make_unique<PullDownState>()), column_(column), row_(row) {}

PullDown::~PullDown() = default;
PullDown::PullDown(PullDown&&) noexcept = default;
PullDown& PullDown::operator=(PullDown&&) noexcept = default;

bool PullDown::IsOpen() const { return state_->isOpen; }

Action PullDown::Run(const MenuView& menu, Action action, Context& ctx) {
  using enum Action;
  PullDownState& pd = *state_;
  int16_t& column = column_;
  int16_t& row = row_;
  Call c{menu, column, row, key_, action, ctx, pd};
  ctx.screen.ShowCursor(false);
  if (action == Finished) action = Open;
  if (action == Close && !pd.isOpen) return action;
  if (action != Modal && action != Open && action != Close && !pd.isOpen) action = Open;
  if (column < 0 || column > menu.lastCol) column = I16(std::clamp(static_cast<int>(column), 0, menu.lastCol));

  if (action == Modal || action == Open) {
    // Opening again over an open bar first gives back the screen the bar took.
    if (pd.isOpen) CloseBar(ctx.screen, pd);
    OpenBar(c);
  }
  if (action == Modal || action == Open || action == Redraw) {
    pd.titleAttr = TitleHighlightAttr(ctx.colors);
    OpenDropDown(c);
    if (action != Modal) action = StillOpen;
    pd.prevRow = row;
    pd.prevCol = column;
    MoveHighlight(c);
  }
  // The caller may move the highlight or the menu between polls.
  if (row != pd.prevRow) MoveHighlight(c);
  if (column != pd.prevCol) {
    OpenDropDown(c);
    pd.prevRow = 0;
    MoveHighlight(c);
  }
  if (action == Close) {
    CloseBar(ctx.screen, pd);
    return action;
  }
  do {
    if (EventCycle(c)) return action;
    pd.prevRow = row;
    pd.prevCol = column;
  } while (action == Modal);
  return action;
}

}  // namespace spw
