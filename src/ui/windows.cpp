/*
 * Draws framed windows with a shadow over the screen and later puts back the cells they covered.
 * Opening saves the area first and then draws on it, and closing writes the saved cells back. The
 * pop-up and the double-line box each have one saved area in ctx.windows, so one must be closed
 * before another of its kind opens, while the message window opens, waits and closes within a
 * single call.
 */
#include "ui/windows.hpp"

#include <string>

#include "ui/keys.hpp"
#include "ui/services.hpp"

namespace spw {

namespace {

// A negative count gives an empty string; cast directly to size_t it would become a huge length.
std::string Repeat(int count, char ch) { return std::string(static_cast<size_t>(count > 0 ? count : 0), ch); }

}  // namespace

void PopupWindow(int top, int left, int bottom, int right, Context& ctx, int open) {
  if (open == 0) {
    ctx.screen.RestoreBox(top, left, bottom + 1, right + 2, ctx.windows.popup);
    ctx.windows.popup.clear();
    return;
  }
  // The saved area reaches one row below and two columns right of the frame, because the shadow
  // falls there.
  ctx.screen.SaveBox(top, left, bottom + 1, right + 2, ctx.windows.popup);
  ctx.screen.MouseHide();
  ctx.screen.ClearBox(top, left, bottom, right, ctx.colors.windowAttr);
  ctx.screen.DrawFrame(top, left, bottom, right, 2, ctx.colors.windowAttr);
  ctx.screen.MouseShow();
  ctx.screen.PaintBox(top + 1, right + 1, bottom, right + 2, kShadowAttr);
  ctx.screen.PaintBox(bottom + 1, left + 2, bottom + 1, right + 2, kShadowAttr);
}

void DoubleBox(int lines, int width, Context& ctx, int attr) {
  if (attr < 0) attr = ctx.colors.windowAttr;
  if (lines <= 0) {
    if (!ctx.windows.boxOpen) return;
    ctx.screen.RestoreBox(ctx.windows.boxTop, 1, ctx.windows.boxBottom + 1, kScreenCols, ctx.windows.box);
    ctx.windows.box.clear();
    ctx.windows.boxOpen = false;
    return;
  }
  int top = ctx.screen.CursorRow();
  int bottom = top + lines + 1;
  // The frame ends at row 22 at the lowest: top 18 with 6 lines would give 25, is cut to 22 and
  // keeps text rows 19 to 21.
  if (bottom > 22) bottom = 22;
  ctx.windows.boxTop = top;
  ctx.windows.boxBottom = bottom;
  // Whole rows are saved, so closing needs only the two row numbers and not the width.
  ctx.screen.SaveBox(top, 1, bottom + 1, kScreenCols, ctx.windows.box);
  // Width 20 gives a frame in columns 28 to 51 with the text in 30 to 49, a border and a blank on
  // either side.
  int left = 40 - (width + 4) / 2;
  std::string edge = Repeat(width + 2, '\xCD');
  ctx.screen.PrintAtRowCol("\xC9" + edge + "\xBB", top, left, attr);
  for (int r = top + 1; r <= bottom - 1; ++r) {
    ctx.screen.PrintAtRowCol("\xBA" + Repeat(width + 2, ' ') + "\xBA", r, left, attr);
  }
  ctx.screen.PrintAtRowCol("\xC8" + edge + "\xBC", bottom, left, attr);
  ctx.screen.PaintBox(top + 1, left + width + 4, bottom, left + width + 5, kShadowAttr);
  ctx.screen.PaintBox(bottom + 1, left + 2, bottom + 1, left + width + 5, kShadowAttr);
  ctx.windows.boxOpen = true;
  ctx.screen.Locate(top + 1, left + 2);
}

void ShowMessageWindow(const std::string& message, Context& ctx) {
  // With 72 characters the window is 76 wide, columns 3 to 78, and its shadow just fits in 79 and
  // 80.
  const std::string text = message.substr(0, 72);
  const int width = static_cast<int>(text.size()) + 4;
  const int left = (kScreenCols - width) / 2 + 1, right = left + width - 1;
  const int row = ctx.screen.CursorRow(), col = ctx.screen.CursorCol();
  // Its own copy of the screen, so that it can open over a pop-up window, which holds the
  // pop-up's one saved area.
  CellBuffer saved;
  ctx.screen.SaveBox(11, left, 14, right + 2, saved);
  ctx.screen.MouseHide();
  ctx.screen.ClearBox(11, left, 13, right, ctx.colors.windowAttr);
  ctx.screen.DrawFrame(11, left, 13, right, 2, ctx.colors.windowAttr);
  ctx.screen.MouseShow();
  ctx.screen.PaintBox(12, right + 1, 13, right + 2, kShadowAttr);
  ctx.screen.PaintBox(14, left + 2, 14, right + 2, kShadowAttr);
  ctx.screen.PrintAtRowCol(text, 12, left + 2, ctx.colors.textAttr);
  WaitKey(ctx);
  ctx.screen.RestoreBox(11, left, 14, right + 2, saved);
  ctx.screen.Locate(row, col);
}

}  // namespace spw
