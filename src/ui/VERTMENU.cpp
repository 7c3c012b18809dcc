#include "ui/VERTMENU.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "ui/keys.hpp"
#include "ui/services.hpp"
#include "base/text.hpp"

namespace spw {

namespace {

constexpr char kSeparatorChar = static_cast<char>(196);
constexpr char kTrackChar = static_cast<char>(178);
constexpr char kThumbChar = static_cast<char>(8);
constexpr char kUpArrow = static_cast<char>(24);
constexpr char kDownArrow = static_cast<char>(25);
constexpr int kDoubleClickTicks = 10;

// The one list the module looks after. Geometry is fixed when the list opens.
struct ListState {
  bool open = false;
  int r0 = 0, c0 = 0;  // top-left corner of the frame
  int f = 0, l = 0;    // first and last item line
  int v = 0;           // visible lines
  int k = 0;           // right frame / scroll bar column
  int w = 0;           // text width
  int n = 0;           // item count
  bool scrolling = false;
  int t = 0;           // items above the first visible line
  int lastLine = 0;    // line highlighted last, 0 none
  int lastThumb = 0;   // thumb row drawn last, 0 none
  int scrollAttr = 0;
  int screenRows = kScreenRows;
  int rowHeight = 8;   // mouse units per text row
  CellBuffer saved;
  int saveTop = 0, saveLeft = 0, saveBottom = 0, saveRight = 0;

  // Mouse.
  int lastRow = 0, lastCol = 0;  // pointer cell of the last cycle with a button down, 0 none
  bool inBox = false;            // the last press was inside the box
  bool pressed = false;
  bool trackClick = false;
  bool thumbDrag = false;
  int dragRow = 0;
  int32_t repeatClock = 0;
  bool clickRecorded = false;
  int32_t clickClock = 0;
  int clickItem = 0;
  bool handedBack = false;       // a press outside was put back for the next reader
  int16_t handedX = 0, handedY = 0;
};

ListState g;

const std::string& ItemText(std::span<std::string> items, int i) {
  static const std::string kEmpty;
  return (i >= 0 && i < static_cast<int>(items.size())) ? items[i] : kEmpty;
}

bool IsSeparator(std::span<std::string> items, int i) {
  const std::string& s = ItemText(items, i);
  return !s.empty() && s[0] == kSeparatorChar;
}

std::string Fit(const std::string& text, int width) {
  std::string s = text.substr(0, static_cast<size_t>(width));
  s.resize(static_cast<size_t>(width), ' ');
  return s;
}

void FreePointer() { MouseRange(1, 1, g.screenRows, kScreenCols); }

void RestoreArea() {
  if (!g.open) return;
  RestoreBox(g.saveTop, g.saveLeft, g.saveBottom, g.saveRight, g.saved);
  g.saved = CellBuffer{};
  g.open = false;
}

// The thumb needs a track of at least two rows; shorter lists show no thumb.
bool HasThumb() { return g.scrolling && g.v >= 4; }

// Rewrites the characters of the visible lines, keeping every attribute (and the highlight).
void RedrawLines(std::span<std::string> items, int16_t& selected) {
  if (selected <= g.t) g.t = selected - 1;
  if (selected > g.t + g.v) g.t = selected - g.v;
  g.t = std::clamp(g.t, 0, std::max(0, g.n - g.v));
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(g.v));
  for (int i = g.t + 1; i <= g.t + g.v; ++i) lines.push_back(ItemText(items, i));
  const int row = CursorRow(), col = CursorCol();
  Locate(g.f, g.c0 + 2);
  PrintList(lines, 1, g.w, kCharsOnly);
  Locate(row, col);
}

void MoveBar(std::span<std::string> items, int16_t& selected, const ColorSet& colors) {
  // A caller may have moved the selection without asking for a refresh. An empty list keeps
  // its one blank line selected.
  selected = static_cast<int16_t>(std::clamp<int>(selected, 1, std::max(g.n, 1)));
  if (selected <= g.t || selected > g.t + g.v) RedrawLines(items, selected);
  const int line = g.f + selected - g.t - 1;
  if (g.lastLine != 0) PaintBox(g.lastLine, g.c0 + 1, g.lastLine, g.c0 + g.w + 2, colors.textAttr);
  PaintBox(line, g.c0 + 1, line, g.c0 + g.w + 2, colors.highlightAttr);
  g.lastLine = line;
  if (HasThumb()) {
    const int thumb = g.f + 1 +
        static_cast<int>(static_cast<int32_t>(selected) * (g.v - 3) / static_cast<int32_t>(g.n - 1));
    if (thumb != g.lastThumb) {
      if (g.lastThumb != 0) PrintAtRowCol(std::string(1, kTrackChar), g.lastThumb, g.k, g.scrollAttr);
      PrintAtRowCol(std::string(1, kThumbChar), thumb, g.k, colors.windowAttr);
      g.lastThumb = thumb;
    }
  }
  Locate(line, g.c0 + 2);
}

void OpenList(std::span<std::string> items, int16_t& selected, int16_t width, int16_t& bottom,
              const ColorSet& colors) {
  int16_t mode = 0, page = 0, pageLength = 0, rows = 0, cols = 0;
  VideoInfo(mode, page, pageLength, rows, cols);
  g.screenRows = rows > 0 ? rows : kScreenRows;
  FreePointer();
  g.rowHeight = (g.screenRows > 43 && HostVersion() >= 1000) ? 7 : 8;
  if (bottom == 0) bottom = static_cast<int16_t>(g.screenRows - 1);
  bottom = Smaller(bottom, static_cast<int16_t>(g.screenRows - 1));
  g.scrollAttr = ScrollBarAttr(colors);

  const int u = static_cast<int>(items.size()) - 1;
  g.n = u > 0 ? LastNonEmpty(items, u) : 0;
  g.w = std::max<int>(width, 1);
  g.r0 = CursorRow();
  g.c0 = CursorCol();
  g.f = g.r0 + 1;
  g.l = g.f + g.n - 1;
  g.scrolling = g.l >= bottom;
  if (g.scrolling) g.l = bottom - 1;
  g.l = std::max(g.l, g.f);  // always at least one line, even for a misplaced or empty list
  g.v = g.l - g.f + 1;
  g.k = g.c0 + g.w + 3;

  // Box and shadow, kept within the screen.
  g.saveTop = g.r0;
  g.saveLeft = g.c0;
  g.saveBottom = std::min(g.l + 2, g.screenRows);
  g.saveRight = std::min(g.k + 2, kScreenCols);
  SaveBox(g.saveTop, g.saveLeft, g.saveBottom, g.saveRight, g.saved);
  g.open = true;

  g.t = 0;
  if (selected <= 0 || selected > g.n) selected = 1;
  if (selected > g.v) g.t = selected - g.v;

  const std::string line(static_cast<size_t>(g.w), kSeparatorChar);
  for (int i = 1; i <= g.n; ++i)
    if (items[i] == "-") items[i] = line;

  MouseHide();
  const std::string rule(static_cast<size_t>(g.w + 2), static_cast<char>(205));
  PrintAtRowCol(static_cast<char>(201) + rule + static_cast<char>(187), g.r0, g.c0, colors.windowAttr);
  for (int r = g.f; r <= g.l; ++r) {
    const int i = g.t + r - g.f + 1;
    PrintAtRowCol(std::string{static_cast<char>(186), ' '}, r, g.c0, colors.windowAttr);
    PrintAtRowCol(Fit(ItemText(items, i), g.w) + ' ', r, g.c0 + 2, colors.textAttr);
    if (!g.scrolling)
      PrintAtRowCol(std::string(1, static_cast<char>(186)), r, g.k, colors.windowAttr);
    else if (r == g.l)  // a one-line list shows only the down arrow
      PrintAtRowCol(std::string(1, kDownArrow), r, g.k, g.scrollAttr);
    else if (r == g.f)
      PrintAtRowCol(std::string(1, kUpArrow), r, g.k, g.scrollAttr);
    else
      PrintAtRowCol(std::string(1, kTrackChar), r, g.k, g.scrollAttr);
  }
  PrintAtRowCol(static_cast<char>(200) + rule + static_cast<char>(188), g.l + 1, g.c0, colors.windowAttr);
  PaintBox(g.f, g.k + 1, g.l + 1, std::min(g.k + 2, kScreenCols), kShadowAttr);
  if (g.l + 2 <= g.screenRows) PaintBox(g.l + 2, g.c0 + 2, g.l + 2, std::min(g.k + 2, kScreenCols), kShadowAttr);
  MouseShow();

  g.lastLine = 0;
  g.lastThumb = 0;
  g.lastRow = g.lastCol = 0;
  g.inBox = g.pressed = g.trackClick = g.thumbDrag = false;
  g.clickRecorded = false;
  g.repeatClock = std::numeric_limits<int32_t>::min() / 2;  // the first repeat is due at once
  MoveBar(items, selected, colors);
}

bool InsideBox(int row, int col) {
  const int right = g.scrolling ? g.k : g.k - 1;
  return row >= g.r0 && row <= g.l + 1 && col >= g.c0 + 1 && col <= right;
}

// Auto-repeat: the first repeat about 6 ticks after the press, then one every 2 ticks.
bool RepeatDue(int32_t now, bool fresh) {
  if (fresh) g.repeatClock = now - 2;  // a press always acts at once
  if (now <= g.repeatClock + 1) return false;
  g.repeatClock = fresh ? now + 4 : now;
  return true;
}

void ThumbDrag(std::span<std::string> items, int16_t& selected, int row, const ColorSet& colors) {
  const int p = std::clamp(row, g.f + 1, g.l - 1);
  selected = static_cast<int16_t>(static_cast<int32_t>(p - g.f - 1) * (g.n - 1) / (g.v - 3) + 1);
  g.t = std::min(selected - 1, g.n - g.v);
  RedrawLines(items, selected);
  MoveBar(items, selected, colors);
}

void ReleaseInBox(std::span<std::string> items, int16_t& selected, std::string& key, int row, int col,
                  int32_t now) {
  if (row >= g.f && row <= g.l && col >= g.c0 + 1 && col <= g.k - 1) {
    const int item = row - g.f + g.t + 1;
    const int32_t since = now - g.clickClock;
    if (g.clickRecorded && since >= 0 && since < kDoubleClickTicks && g.clickItem == item &&
        !IsSeparator(items, item)) {
      key = "\r";
      selected = static_cast<int16_t>(item);
      g.clickRecorded = false;
    } else {
      g.clickRecorded = true;
      g.clickClock = now;
      g.clickItem = item;
    }
  }
  g.pressed = false;
  FreePointer();
}

void InBoxMouse(std::span<std::string> items, int16_t& selected, std::string& key, int row, int col,
                int16_t buttons, bool fresh, const ColorSet& colors) {
  const int32_t now = TickCount();
  if (fresh) {
    g.pressed = true;
    if (g.scrolling && col == g.k && row > g.f && row < g.l) {
      g.trackClick = true;
      if (HasThumb() && row == g.lastThumb) {
        g.thumbDrag = true;
        g.dragRow = row;
        MouseRange(g.f + 1, g.k, g.l - 1, g.k);
      }
    }
  }
  if (g.trackClick) {
    if ((buttons & 1) == 0) {
      if (g.lastThumb != 0 && row > g.lastThumb) key = Ext(scan::PgDn);
      else if (g.lastThumb != 0 && row < g.lastThumb) key = Ext(scan::PgUp);
      g.trackClick = g.thumbDrag = g.pressed = false;
      FreePointer();
    } else if (g.thumbDrag && row != g.dragRow) {
      g.dragRow = row;
      ThumbDrag(items, selected, row, colors);
    }
  } else if (buttons != 0 && g.scrolling && col == g.k) {
    if (RepeatDue(now, fresh)) {
      if (row == g.l) {
        if (selected < g.t + g.v - 1) selected = static_cast<int16_t>(g.t + g.v - 1);
        key = Ext(scan::Down);
      } else if (row == g.f) {
        if (selected > g.t + 1) selected = static_cast<int16_t>(g.t + 2);
        key = Ext(scan::Up);
      }
    }
  } else if (buttons == 1 && g.scrolling && (row < g.f || row > g.l)) {
    if (RepeatDue(now, fresh)) key = Ext(row < g.f ? scan::Up : scan::Down);
  } else if (buttons != 0) {
    const bool moved = row != g.lastRow || col != g.lastCol;
    if ((moved || fresh) && row >= g.f && row <= g.l) {
      const int item = row - g.f + g.t + 1;
      if (!IsSeparator(items, item)) selected = static_cast<int16_t>(item);
      MoveBar(items, selected, colors);
    }
  } else if (g.pressed) {
    ReleaseInBox(items, selected, key, row, col, now);
  }
}

void MouseCycle(std::span<std::string> items, int16_t& selected, std::string& key,
                std::vector<uint8_t>& copy, const ColorSet& colors) {
  if (copy.empty()) copy.resize(static_cast<size_t>(std::max<int16_t>(MouseStateSize(), 1)));
  MouseSaveState(copy);
  int16_t buttons = 0, count = 0, x = 0, y = 0;
  MousePresses(1, buttons, count, x, y);
  if (count == 0) MouseState(x, y, buttons);
  const int row = y / g.rowHeight + 1;
  const int col = x / 8 + 1;
  const bool fresh = count > 0;
  // A cycle without the press means its next reader has taken it.
  if (!fresh) g.handedBack = false;
  if (fresh) {
    g.inBox = InsideBox(row, col);
    if (g.inBox) {
      g.handedBack = false;
      MouseRange(g.r0, g.c0 + 1, g.l + 1, g.scrolling ? g.k : g.k - 1);
    }
  }

  if (buttons & 2) {
    key = "\x1b";
  } else if (fresh && !g.inBox) {
    if (g.handedBack && x == g.handedX && y == g.handedY) {
      g.handedBack = false;  // met again unread: ours to drop
    } else {
      // The copy holds the pointer counter from before this hide, so the restore rebalances it.
      MouseHide();
      MouseRestoreState(copy);
      g.handedBack = true;
      g.handedX = x;
      g.handedY = y;
    }
  } else if (g.inBox) {
    InBoxMouse(items, selected, key, row, col, buttons, fresh, colors);
  }

  if (buttons != 0) {
    g.lastRow = row;
    g.lastCol = col;
  } else {
    g.lastRow = g.lastCol = 0;
  }
}

void LetterSearch(std::span<std::string> items, int16_t& selected, char ch) {
  const int up = (ch >= 'a' && ch <= 'z') ? ch - 32 : ch;
  const int low = (ch >= 'A' && ch <= 'Z') ? ch + 32 : ch;
  auto matches = [&](int i) {
    const int c = FirstCharCode(ItemText(items, i));
    return c == up || c == low;
  };
  int found = 0;
  for (int i = selected >= g.n ? 1 : selected + 1; i <= g.n && found == 0; ++i)
    if (matches(i)) found = i;
  if (found == 0 && selected > 1)
    for (int i = 1; i <= g.n && found == 0; ++i)
      if (matches(i)) found = i;
  if (found == 0) return;
  selected = static_cast<int16_t>(found);
  if (found > g.t + g.v) g.t = found - g.v;
  else if (found <= g.t) g.t = found - 1;
  RedrawLines(items, selected);
}

void MoveUp(std::span<std::string> items, int16_t& selected) {
  if (selected > 1) {
    int s = selected - 1;
    while (s > 1 && IsSeparator(items, s)) --s;
    selected = static_cast<int16_t>(s);
  } else if (!g.scrolling) {
    selected = static_cast<int16_t>(g.n);
  }
  RedrawLines(items, selected);
}

void MoveDown(std::span<std::string> items, int16_t& selected) {
  if (selected < g.n) {
    int s = selected + 1;
    while (s < g.n && IsSeparator(items, s)) ++s;
    selected = static_cast<int16_t>(s);
  } else if (!g.scrolling) {
    selected = 1;
  }
  RedrawLines(items, selected);
}

void PageUp(std::span<std::string> items, int16_t& selected) {
  if (g.t == 0) return;
  const int onLine = selected - g.t;
  g.t = std::max(g.t - g.v, 0);
  selected = static_cast<int16_t>(g.t + onLine);
  RedrawLines(items, selected);
}

void PageDown(std::span<std::string> items, int16_t& selected) {
  const int onLine = selected - g.t;
  g.t = (g.t + 2 * g.v < g.n) ? g.t + g.v : g.n - g.v;
  selected = static_cast<int16_t>(g.t + onLine);
  RedrawLines(items, selected);
}

// Returns true when Enter or Esc ended the choice.
bool HandleKey(std::span<std::string> items, int16_t& selected, const std::string& key,
               int16_t& action, const ColorSet& colors) {
  if (key.size() == 1) {
    const auto ch = static_cast<unsigned char>(key[0]);
    if (ch == 13 || ch == 27) {
      if (action != act::kModal) action = act::kFinished;
      else RestoreArea();
      ShowCursor(true);
      return true;
    }
    if (ch >= 33 && ch <= 122) {
      LetterSearch(items, selected, key[0]);
      MoveBar(items, selected, colors);
    }
    return false;
  }
  if (key.size() == 2) {
    switch (static_cast<unsigned char>(key[1])) {
      case scan::Up: MoveUp(items, selected); break;
      case scan::Down: MoveDown(items, selected); break;
      case scan::PgUp: PageUp(items, selected); break;
      case scan::PgDn: PageDown(items, selected); break;
      case scan::Home:
        selected = 1;
        g.t = 0;
        RedrawLines(items, selected);
        break;
      case scan::End:
        selected = static_cast<int16_t>(g.n);
        g.t = g.n - g.v;
        RedrawLines(items, selected);
        break;
      default: break;
    }
    MoveBar(items, selected, colors);
  }
  return false;
}

}  // namespace

void VertMenu(std::span<std::string> items, int16_t& selected, int16_t width, int16_t& bottom,
              std::string& key, int16_t& action, const ColorSet& colors) {
  if (action == act::kFinished) action = act::kOpen;
  if (action == act::kClose) {
    RestoreArea();
    return;
  }
  // Polling or refreshing a list that is not on the screen opens it.
  if (!g.open && (action == act::kRedraw || action == act::kStillOpen)) action = act::kOpen;
  if (action == act::kModal || action == act::kOpen) {
    OpenList(items, selected, width, bottom, colors);
  } else if (action == act::kRedraw) {
    selected = static_cast<int16_t>(std::clamp<int>(selected, 1, std::max(g.n, 1)));
    RedrawLines(items, selected);
    MoveBar(items, selected, colors);
  }
  if (action != act::kModal) action = act::kStillOpen;

  std::vector<uint8_t> mouseCopy;
  for (;;) {
    key = ReadKey();
    GlobalKeys(key, colors);
    MouseCycle(items, selected, key, mouseCopy, colors);
    const bool done = HandleKey(items, selected, key, action, colors);
    if (done || action != act::kModal) return;
  }
}

bool RunPickList(std::span<std::string> items, int16_t& selected, int16_t width, int16_t bottomRow,
                 const ColorSet& colors,
                 const std::function<void(int16_t selected, const std::string& key)>& afterEachCall) {
  std::string key;
  int16_t action = act::kOpen;
  do {
    int16_t bottom = bottomRow;
    VertMenu(items, selected, width, bottom, key, action, colors);
    if (afterEachCall) afterEachCall(selected, key);
  } while (action != act::kFinished);
  return key != std::string(1, '\x1b');
}

void ClosePickList(std::span<std::string> items, int16_t& selected, int16_t width, const ColorSet& colors) {
  std::string key;
  int16_t action = act::kClose;
  int16_t bottom = 0;
  VertMenu(items, selected, width, bottom, key, action, colors);
}

}  // namespace spw
