/*
 * Checks that pop-up windows and double-line boxes draw at the expected cells and hand back what
 * they covered. The fixture fills the screen with a varied pattern and keeps a copy; the tests
 * open windows through the shared context, compare cells with that copy, then close and expect the
 * whole copy back. Closing goes through the opening functions: PopupWindow with a last argument of
 * 0, DoubleBox with zero lines and width.
 */
#include "ui/windows.hpp"

#include <gtest/gtest.h>

#include "commands/extras/colors.hpp"
#include "headless_console.hpp"
#include "platform/headless.hpp"
#include "ui/context.hpp"

namespace spw {
namespace {

class WindowsTest : public ::testing::Test, protected HeadlessConsole {
 protected:
  WindowsTest() {
    ctx.colors = StartupColors(true);
    // Touching cells differ in letter or attribute, so a cell restored from the wrong place shows.
    // Row 1, column 1 gets 'C' with attribute 4; the mask keeps attributes within 0 to 127.
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) ctx.screen.PrintAtRowCol(std::string(1, static_cast<char>('A' + (r + c) % 26)), r, c, (r * 3 + c) & 0x7F);
    }
    before_ = ctx.screen.ScreenGrid();
  }
  // Cells that differ from the screen before the window opened.
  void ExpectChangedOnlyWithin(int top, int left, int bottom, int right) {
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        bool inside = r >= top && r <= bottom && c >= left && c <= right;
        if (inside) continue;
        ASSERT_EQ(ctx.screen.ScreenCell(r, c), before_[static_cast<size_t>(CellIndex(r, c))]) << r << "," << c;
      }
    }
  }
  // With bottom and right at -1 no cell counts as inside, so the whole screen is compared.
  void ExpectAsBefore() { ExpectChangedOnlyWithin(0, 0, -1, -1); }
  Grid before_{};
};

TEST_F(WindowsTest, PopupCoversWindowAndShadowAndGivesThemBack) {
  PopupWindow(5, 6, 24, 74, ctx, -1);
  ExpectChangedOnlyWithin(5, 6, 25, 76);
  EXPECT_EQ(ctx.screen.ScreenCell(5, 6).ch, 0xC9);
  EXPECT_EQ(ctx.screen.ScreenCell(24, 74).ch, 0xBC);
  EXPECT_EQ(ctx.screen.ScreenCell(10, 20).ch, ' ');
  EXPECT_EQ(ctx.screen.ScreenCell(10, 20).attr, ctx.colors.windowAttr);
  // shadow: two columns right from the second row, one row below from the third column
  EXPECT_EQ(ctx.screen.ScreenCell(5, 75).attr, before_[CellIndex(5, 75)].attr);
  EXPECT_EQ(ctx.screen.ScreenCell(6, 75).attr, kShadowAttr);
  EXPECT_EQ(ctx.screen.ScreenCell(6, 76), (Cell{before_[CellIndex(6, 76)].ch, kShadowAttr}));
  EXPECT_EQ(ctx.screen.ScreenCell(25, 7).attr, before_[CellIndex(25, 7)].attr);
  EXPECT_EQ(ctx.screen.ScreenCell(25, 8).attr, kShadowAttr);
  PopupWindow(5, 6, 24, 74, ctx, 0);
  ExpectAsBefore();
}

TEST_F(WindowsTest, DoubleBoxGeometry) {
  struct Case { int row, lines, width, top, bottom, left, right; };
  // The right edge is left + width + 3, a frame and a blank on each side of the text: width 19
  // from column 29 ends at 51. The bottom is top + lines + 1, except in the last case, where 24 is
  // cut to 22.
  for (Case c : {Case{15, 1, 19, 15, 17, 29, 51}, Case{16, 1, 52, 16, 18, 12, 67}, Case{2, 1, 28, 2, 4, 24, 55},
                 Case{8, 12, 68, 8, 21, 4, 75}, Case{20, 3, 10, 20, 22, 33, 46}}) {
    ctx.screen.Locate(c.row, 1);
    DoubleBox(c.lines, c.width, ctx);
    EXPECT_EQ(ctx.screen.ScreenCell(c.top, c.left).ch, 0xC9) << c.row;
    EXPECT_EQ(ctx.screen.ScreenCell(c.top, c.right).ch, 0xBB);
    EXPECT_EQ(ctx.screen.ScreenCell(c.bottom, c.left).ch, 0xC8);
    EXPECT_EQ(ctx.screen.ScreenCell(c.bottom, c.right).ch, 0xBC);
    EXPECT_EQ(ctx.screen.ScreenCell(c.bottom + 1, c.right + 2).attr, kShadowAttr);
    EXPECT_EQ(ctx.screen.ScreenCell(c.top + 1, c.right + 2).attr, kShadowAttr);
    EXPECT_EQ(ctx.screen.CursorRow(), c.top + 1);
    EXPECT_EQ(ctx.screen.CursorCol(), c.left + 2);
    ExpectChangedOnlyWithin(c.top, c.left, c.bottom + 1, c.right + 2);
    DoubleBox(0, 0, ctx);
    ExpectAsBefore();
  }
}

TEST_F(WindowsTest, DoubleBoxCutAtRow22ShowsOneTextRow) {
  ctx.screen.Locate(20, 1);
  DoubleBox(3, 10, ctx);
  EXPECT_EQ(ctx.screen.ScreenCell(21, 33).ch, 0xBA);
  EXPECT_EQ(ctx.screen.ScreenCell(22, 33).ch, 0xC8);
  EXPECT_EQ(ctx.screen.ScreenCell(23, 35).attr, kShadowAttr);
  DoubleBox(0, 0, ctx);
  ExpectAsBefore();
  DoubleBox(0, 0, ctx);  // closing a closed box does nothing
  ExpectAsBefore();
}

// A box opened over a pop-up window, each closed in turn, gives back every cell; a box is
// closed only by the run that opened it.
TEST_F(WindowsTest, BoxOverPopupAndBoxesOfOtherRuns) {
  PopupWindow(5, 6, 24, 74, ctx, -1);
  const Grid withPopup = ctx.screen.ScreenGrid();
  ctx.screen.Locate(8, 1);
  DoubleBox(3, 30, ctx);
  Context other(std::make_unique<HeadlessTerminal>());
  const Grid otherBefore = other.screen.ScreenGrid();
  // This context has its own terminal and opened nothing, so box state shared between contexts
  // would show as a change here or in ctx.
  DoubleBox(0, 0, other);
  EXPECT_EQ(other.screen.ScreenGrid(), otherBefore);
  EXPECT_EQ(ctx.screen.ScreenCell(8, 23).ch, 0xC9);  // still open here
  // The box goes first because the cells it saved include the pop-up beneath it.
  DoubleBox(0, 0, ctx);
  EXPECT_EQ(ctx.screen.ScreenGrid(), withPopup);
  PopupWindow(5, 6, 24, 74, ctx, 0);
  ExpectAsBefore();
}

}  // namespace
}  // namespace spw
