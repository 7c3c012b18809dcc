#include "ui/windows.hpp"

#include <string>

#include "ui/keys.hpp"
#include "ui/services.hpp"

namespace spw {

namespace {

struct PopupState {
  CellBuffer saved;
};

struct BoxState {
  CellBuffer saved;
  int top = 0;
  int bottom = 0;
  bool open = false;
};

PopupState g_popup;
BoxState g_box;

std::string Repeat(int count, char ch) { return std::string(static_cast<size_t>(count > 0 ? count : 0), ch); }

}  // namespace

void PopupWindow(int top, int left, int bottom, int right, const ColorSet& colors, int open) {
  if (open == 0) {
    RestoreBox(top, left, bottom + 1, right + 2, g_popup.saved);
    g_popup.saved.clear();
    return;
  }
  SaveBox(top, left, bottom + 1, right + 2, g_popup.saved);
  MouseHide();
  ClearBox(top, left, bottom, right, colors.windowAttr);
  DrawFrame(top, left, bottom, right, 2, colors.windowAttr);
  MouseShow();
  PaintBox(top + 1, right + 1, bottom, right + 2, kShadowAttr);
  PaintBox(bottom + 1, left + 2, bottom + 1, right + 2, kShadowAttr);
}

void DoubleBox(int lines, int width, const ColorSet& colors) {
  if (lines <= 0) {
    if (!g_box.open) return;
    RestoreBox(g_box.top, 1, g_box.bottom + 1, kScreenCols, g_box.saved);
    g_box.saved.clear();
    g_box.open = false;
    return;
  }
  int top = CursorRow();
  int bottom = top + lines + 1;
  if (bottom > 22) bottom = 22;
  g_box.top = top;
  g_box.bottom = bottom;
  SaveBox(top, 1, bottom + 1, kScreenCols, g_box.saved);
  int left = 40 - (width + 4) / 2;
  std::string edge = Repeat(width + 2, '\xCD');
  PrintAtRowCol("\xC9" + edge + "\xBB", top, left, colors.windowAttr);
  for (int r = top + 1; r <= bottom - 1; ++r) {
    PrintAtRowCol("\xBA" + Repeat(width + 2, ' ') + "\xBA", r, left, colors.windowAttr);
  }
  PrintAtRowCol("\xC8" + edge + "\xBC", bottom, left, colors.windowAttr);
  PaintBox(top + 1, left + width + 4, bottom, left + width + 5, kShadowAttr);
  PaintBox(bottom + 1, left + 2, bottom + 1, left + width + 5, kShadowAttr);
  g_box.open = true;
  Locate(top + 1, left + 2);
}

void ShowMessageWindow(const std::string& message, const ColorSet& colors) {
  const std::string text = message.substr(0, 72);
  const int width = static_cast<int>(text.size()) + 4;
  const int left = (kScreenCols - width) / 2 + 1, right = left + width - 1;
  const int row = CursorRow(), col = CursorCol();
  // Its own copy of the screen, so that it can open over a pop-up window, which holds the
  // pop-up's one saved area.
  CellBuffer saved;
  SaveBox(11, left, 14, right + 2, saved);
  MouseHide();
  ClearBox(11, left, 13, right, colors.windowAttr);
  DrawFrame(11, left, 13, right, 2, colors.windowAttr);
  MouseShow();
  PaintBox(12, right + 1, 13, right + 2, kShadowAttr);
  PaintBox(14, left + 2, 14, right + 2, kShadowAttr);
  PrintAtRowCol(text, 12, left + 2, colors.textAttr);
  WaitKey(colors);
  RestoreBox(11, left, 14, right + 2, saved);
  Locate(row, col);
}

}  // namespace spw
