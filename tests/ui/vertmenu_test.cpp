#include "ui/VERTMENU.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "commands/extras/colors.hpp"
#include "headless_console.hpp"
#include "platform/headless.hpp"
#include "ui/context.hpp"

namespace spw {
namespace {

const std::vector<std::string> kTeams = {
    "",           "Arizona",     "Atlanta",     "Buffalo",      "Carolina",    "Chicago",
    "Cincinnati", "Cleveland",   "Dallas",      "Denver",       "Detroit",     "Green Bay",
    "Houston",    "Indianapolis", "Jacksonville", "Kansas City", "Miami",       "Minnesota",
    "New England", "New Orleans", "NY Giants",  "NY Jets",      "Oakland",     "Philadelphia",
    "Pittsburgh", "St. Louis",   "San Diego",   "San Francisco", "Seattle",    "Tampa Bay",
    "Washington"};

std::vector<std::string> Schemes() {
  std::vector<std::string> items(1);
  for (auto name : kSchemeNames) items.emplace_back(name);
  return items;
}

class VertMenuTest : public ::testing::Test, protected HeadlessConsole {
 protected:
  VertMenuTest() : HeadlessConsole(true, true) {
    int16_t present = 0;
    ctx.screen.MouseReset(present);
    ctx.screen.MouseShow();
    ApplyScheme(ctx.colors, 3);
    ctx.colors.mousePresent = present;
    // A busy background, so that a restore that misses a cell shows.
    background = PaintBusyScreen(ctx.screen);
  }

  uint8_t Ch(int row, int col) const { return ctx.screen.ScreenCell(row, col).ch; }
  int Attr(int row, int col) const { return ctx.screen.ScreenCell(row, col).attr; }

  // One list as a caller keeps it.
  struct Pick {
    Pick(std::vector<std::string> texts, int16_t width, int16_t bottom, int16_t selected,
         Action start = Action::Open)
        : items(std::move(texts)), list(items, width, bottom, selected), action(start) {}
    std::vector<std::string> items;
    VertMenu list;
    Action action;
  };
  void Call(Pick& p) { p.action = p.list.Run(p.action, ctx); }
  Pick Open(std::vector<std::string> items, int row, int col, int16_t width, int16_t bottom,
            int16_t selected = 1) {
    Pick p(std::move(items), width, bottom, selected);
    ctx.screen.Locate(row, col);
    Call(p);
    return p;
  }
  Pick Teams(int16_t selected = 1) { return Open(kTeams, 3, 34, 13, 21, selected); }
  void Press(Pick& p, const std::string& key) {
    term->PushKey(key);
    Call(p);
  }
  void Mouse(Pick& p, int row, int col, uint8_t buttons) {
    term->PushMouse(row, col, buttons);
    Call(p);
  }
  void Click(Pick& p, int row, int col) {
    Mouse(p, row, col, 1);
    Mouse(p, row, col, 0);
  }
  int HighlightedRow(int top, int bottom, int col) {
    int found = 0;
    for (int row = top; row <= bottom; ++row)
      if (Attr(row, col) == ctx.colors.highlightAttr) {
        EXPECT_EQ(found, 0) << "two highlighted lines";
        found = row;
      }
    return found;
  }

  Grid background{};
};

TEST_F(VertMenuTest, ShortListDrawsFrameShadowAndWrapsAround) {
  Pick p = Open(Schemes(), 13, 45, 18, 24);
  EXPECT_EQ(p.action, Action::StillOpen);
  EXPECT_EQ(Ch(13, 45), 201);
  EXPECT_EQ(Ch(13, 46), 205);
  EXPECT_EQ(Ch(13, 66), 187);
  for (int row = 14; row <= 20; ++row) {
    EXPECT_EQ(Ch(row, 45), 186) << row;
    EXPECT_EQ(Ch(row, 66), 186) << row;  // no scroll bar
    EXPECT_EQ(Attr(row, 66), ctx.colors.windowAttr) << row;
    EXPECT_EQ(ctx.screen.ScreenText(row, 47, 18), p.items[row - 13] + std::string(18 - p.items[row - 13].size(), ' '));
    for (int col = 67; col <= 68; ++col) EXPECT_EQ(Attr(row, col), kShadowAttr);
  }
  EXPECT_EQ(Ch(21, 45), 200);
  EXPECT_EQ(Ch(21, 66), 188);
  for (int col = 47; col <= 68; ++col) EXPECT_EQ(Attr(22, col), kShadowAttr) << col;
  EXPECT_EQ(Attr(22, 46), background[CellIndex(22, 46)].attr);
  EXPECT_EQ(Ch(22, 50), background[CellIndex(22, 50)].ch);  // shadow keeps the characters
  // The bar covers the blank before the text and the one after it, not the frame.
  EXPECT_EQ(Attr(14, 46), ctx.colors.highlightAttr);
  EXPECT_EQ(Attr(14, 65), ctx.colors.highlightAttr);
  EXPECT_EQ(Attr(14, 45), ctx.colors.windowAttr);
  EXPECT_EQ(ctx.screen.CursorRow(), 14);
  EXPECT_EQ(ctx.screen.CursorCol(), 47);

  Press(p, Ext(scan::Up));
  EXPECT_EQ(p.list.Selected(), 7);
  EXPECT_EQ(HighlightedRow(14, 20, 50), 20);
  Press(p, Ext(scan::Down));
  EXPECT_EQ(p.list.Selected(), 1);
  EXPECT_EQ(HighlightedRow(14, 20, 50), 14);
  EXPECT_EQ(Attr(20, 50), ctx.colors.textAttr);
}

TEST_F(VertMenuTest, LongListScrollBarThumbAndEnds) {
  Pick p = Teams();
  const int bar = 19;  // cyan on blue: the window's blue on cyan (49), the two exchanged
  EXPECT_EQ(Ch(21, 34), 200);  // 17 lines, rows 4..20
  EXPECT_EQ(Ch(21, 50), 188);
  EXPECT_EQ(Ch(4, 50), 24);
  EXPECT_EQ(Ch(20, 50), 25);
  EXPECT_EQ(Attr(4, 50), bar);
  EXPECT_EQ(Attr(20, 50), bar);
  EXPECT_EQ(Ch(5, 50), 8);  // thumb for team 1
  EXPECT_EQ(Attr(5, 50), ctx.colors.windowAttr);
  for (int row = 6; row <= 19; ++row) {
    EXPECT_EQ(Ch(row, 50), 178) << row;
    EXPECT_EQ(Attr(row, 50), bar) << row;
  }
  EXPECT_EQ(ctx.screen.ScreenText(20, 36, 13), "Minnesota    ");

  Press(p, Ext(scan::Up));  // no wrap in a scrolling list
  EXPECT_EQ(p.list.Selected(), 1);
  EXPECT_EQ(ctx.screen.ScreenText(4, 36, 7), "Arizona");

  Press(p, Ext(scan::End));
  EXPECT_EQ(p.list.Selected(), 30);
  EXPECT_EQ(HighlightedRow(4, 20, 40), 20);
  EXPECT_EQ(ctx.screen.ScreenText(20, 36, 10), "Washington");
  EXPECT_EQ(ctx.screen.ScreenText(4, 36, 12), "Jacksonville");  // team 14 on top: T = 13
  EXPECT_EQ(Ch(19, 50), 8);
  EXPECT_EQ(Ch(5, 50), 178);  // the old thumb is track again
  EXPECT_EQ(Ch(21, 34), 200);  // the frame is not redrawn by scrolling
  Press(p, Ext(scan::Down));
  EXPECT_EQ(p.list.Selected(), 30);

  Press(p, Ext(scan::Home));
  EXPECT_EQ(p.list.Selected(), 1);
  EXPECT_EQ(ctx.screen.ScreenText(4, 36, 7), "Arizona");
  EXPECT_EQ(Ch(5, 50), 8);
}

TEST_F(VertMenuTest, PagesKeepTheScreenRow) {
  Pick p = Teams();
  Press(p, Ext(scan::PgDn));  // T + 2V >= n: straight to the last page
  EXPECT_EQ(p.list.Selected(), 14);
  EXPECT_EQ(HighlightedRow(4, 20, 40), 4);
  EXPECT_EQ(ctx.screen.ScreenText(4, 36, 12), "Jacksonville");
  Press(p, Ext(scan::Down));
  Press(p, Ext(scan::PgUp));
  EXPECT_EQ(p.list.Selected(), 2);
  EXPECT_EQ(HighlightedRow(4, 20, 40), 5);
  Press(p, Ext(scan::PgUp));  // already at the top
  EXPECT_EQ(p.list.Selected(), 2);
}

TEST_F(VertMenuTest, OpeningSelectionShowsOnTheLastLineOrFallsBackToOne) {
  struct Case { int16_t selected; int16_t expect; const char* top; int bar; };
  for (const Case c : {Case{25, 25, "Denver", 20}, Case{0, 1, "Arizona", 4},
                       Case{31, 1, "Arizona", 4}, Case{17, 17, "Arizona", 20}}) {
    Pick p = Teams(c.selected);
    EXPECT_EQ(p.list.Selected(), c.expect) << c.selected;
    EXPECT_EQ(ctx.screen.ScreenText(4, 36, 13).substr(0, std::string(c.top).size()), c.top) << c.selected;
    EXPECT_EQ(HighlightedRow(4, 20, 40), c.bar) << c.selected;
    p.action = Action::Close;
    Call(p);
  }
}

TEST_F(VertMenuTest, LetterSearchEitherCaseWrapsOnce) {
  const std::vector<std::string> fruit = {"", "apple", "Banana", "avocado", "cherry", "Apricot"};
  struct Case { int16_t from; const char* key; int16_t expect; };
  for (const Case c : {Case{1, "a", 3}, Case{3, "A", 5}, Case{5, "a", 1}, Case{2, "b", 2},
                       Case{4, "z", 4}, Case{1, " ", 1}, Case{5, "C", 4}}) {
    Pick p = Open(fruit, 2, 2, 10, 0, c.from);
    Press(p, c.key);
    EXPECT_EQ(p.list.Selected(), c.expect) << c.from << " " << c.key;
    EXPECT_EQ(p.action, Action::StillOpen);
    EXPECT_EQ(HighlightedRow(3, 7, 5), 2 + c.expect) << c.from << " " << c.key;
    p.action = Action::Close;
    Call(p);
  }
  // In a scrolling list the found item comes into view at the near edge.
  Pick p = Teams();
  Press(p, "w");
  EXPECT_EQ(p.list.Selected(), 30);
  EXPECT_EQ(ctx.screen.ScreenText(20, 36, 10), "Washington");
  Press(p, "b");
  EXPECT_EQ(p.list.Selected(), 3);
  EXPECT_EQ(ctx.screen.ScreenText(4, 36, 7), "Buffalo");
  EXPECT_EQ(HighlightedRow(4, 20, 40), 4);
}

TEST_F(VertMenuTest, ClicksSelectAndQuickSecondClickOnSameItemChooses) {
  struct Case { int gap; int secondRow; bool chooses; };
  for (const Case c : {Case{0, 8, true}, Case{9, 8, true}, Case{10, 8, false}, Case{2, 9, false}}) {
    Pick p = Teams();
    Click(p, 8, 40);  // team 5
    EXPECT_EQ(p.list.Selected(), 5);
    EXPECT_EQ(p.action, Action::StillOpen);
    EXPECT_EQ(HighlightedRow(4, 20, 40), 8);
    term->AdvanceTicks(c.gap);
    Click(p, c.secondRow, 40);
    EXPECT_EQ(p.action, c.chooses ? Action::Finished : Action::StillOpen) << c.gap << " " << c.secondRow;
    EXPECT_EQ(p.list.LastKey(), c.chooses ? kEnterKey : Key()) << c.gap;
    EXPECT_EQ(p.list.Selected(), c.secondRow - 3);
    p.action = Action::Close;
    Call(p);
  }
}

TEST_F(VertMenuTest, PressOutsideIsLeftForTheNextReader) {
  Pick p = Teams(5);
  const Grid drawn = ctx.screen.ScreenGrid();
  Mouse(p, 2, 10, 1);
  EXPECT_EQ(p.list.Selected(), 5);
  EXPECT_EQ(p.list.LastKey(), Key());
  EXPECT_EQ(p.action, Action::StillOpen);
  EXPECT_TRUE(ctx.screen.ScreenGrid() == drawn);
  EXPECT_TRUE(ctx.screen.MousePointerShown());
  int16_t buttons = 0, count = 0, x = 0, y = 0;
  ctx.screen.MousePresses(1, buttons, count, x, y);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(x, 9 * 8);
  EXPECT_EQ(y, 1 * 8);

  // Taken by its reader; a later press outside is handed back again.
  Mouse(p, 2, 10, 0);
  Mouse(p, 2, 10, 1);
  ctx.screen.MousePresses(1, buttons, count, x, y);
  EXPECT_EQ(count, 1);

  // Left unread, the list meets it again and drops it without acting on it.
  Mouse(p, 2, 10, 0);
  Mouse(p, 23, 10, 1);
  Call(p);
  ctx.screen.MousePresses(1, buttons, count, x, y);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(p.list.Selected(), 5);
  EXPECT_TRUE(ctx.screen.ScreenGrid() == drawn);
}

TEST_F(VertMenuTest, HoldingTheDownArrowRepeatsOnTheTickCount) {
  Pick p = Teams();
  Mouse(p, 20, 50, 1);
  EXPECT_EQ(p.list.Selected(), 17);  // first to the last visible line
  EXPECT_EQ(ctx.screen.ScreenText(4, 36, 7), "Arizona");
  const int32_t pressed = ctx.screen.TickCount();
  int32_t now = pressed;
  while (now < pressed + 14) {
    Call(p);  // button still held; each idle poll lets a little time pass
    now = ctx.screen.TickCount();
    const int expect = now < pressed + 6 ? 17 : 18 + (now - pressed - 6) / 2;
    ASSERT_EQ(p.list.Selected(), expect) << "tick " << now - pressed;
  }
  EXPECT_EQ(HighlightedRow(4, 20, 40), 20);
  Mouse(p, 20, 50, 0);
  const int16_t stopped = p.list.Selected();
  term->AdvanceTicks(10);
  Call(p);
  EXPECT_EQ(p.list.Selected(), stopped);
}

TEST_F(VertMenuTest, DraggingPastTheBottomFrameScrolls) {
  Pick p = Teams();
  Mouse(p, 12, 40, 1);
  Mouse(p, 20, 40, 1);
  EXPECT_EQ(p.list.Selected(), 17);  // dragged over the items
  Mouse(p, 21, 40, 1);
  EXPECT_EQ(p.list.Selected(), 18);
  EXPECT_EQ(ctx.screen.ScreenText(20, 36, 11), "New England");
}

TEST_F(VertMenuTest, TrackClickPagesAndThumbDragScrolls) {
  Pick p = Teams();
  Mouse(p, 15, 50, 1);
  EXPECT_EQ(p.list.Selected(), 1);  // acts on release
  Mouse(p, 15, 50, 0);
  EXPECT_EQ(p.list.Selected(), 14);
  EXPECT_EQ(HighlightedRow(4, 20, 40), 4);
  Click(p, 6, 50);  // above the thumb
  EXPECT_EQ(p.list.Selected(), 1);

  Mouse(p, 5, 50, 1);  // on the thumb
  EXPECT_EQ(p.list.Selected(), 1);
  Mouse(p, 12, 50, 1);
  EXPECT_EQ(p.list.Selected(), 15);  // (12 - 5) * 29 \ 14 + 1
  EXPECT_EQ(ctx.screen.ScreenText(4, 36, 9), "Jacksonvi");
  EXPECT_EQ(Ch(12, 50), 8);
  Mouse(p, 25, 50, 1);  // held past the track: kept at its end
  EXPECT_EQ(p.list.Selected(), 30);
  EXPECT_EQ(ctx.screen.ScreenText(20, 36, 10), "Washington");
  Mouse(p, 19, 50, 0);
  EXPECT_EQ(p.list.Selected(), 30);  // released on the thumb: no page
  Mouse(p, 10, 40, 1);  // the pointer is free again and the list takes presses on items
  EXPECT_EQ(p.list.Selected(), 20);
}

TEST_F(VertMenuTest, RightButtonIsEsc) {
  Pick p = Teams(7);
  Mouse(p, 24, 70, 2);
  EXPECT_EQ(p.list.LastKey(), kEscKey);
  EXPECT_EQ(p.action, Action::Finished);
  EXPECT_EQ(p.list.Selected(), 7);
  EXPECT_TRUE(ctx.screen.CursorVisible());
}

TEST_F(VertMenuTest, SeparatorIsALineThatNothingSelects) {
  Pick p = Open({"", "One", "-", "Three"}, 5, 5, 8, 0);
  EXPECT_EQ(p.items[2], std::string(8, static_cast<char>(196)));
  EXPECT_EQ(ctx.screen.ScreenText(7, 7, 8), std::string(8, static_cast<char>(196)));
  Press(p, Ext(scan::Down));
  EXPECT_EQ(p.list.Selected(), 3);
  Press(p, Ext(scan::Up));
  EXPECT_EQ(p.list.Selected(), 1);
  Mouse(p, 7, 8, 1);  // press on the separator
  EXPECT_EQ(p.list.Selected(), 1);
  Mouse(p, 8, 8, 1);
  Mouse(p, 7, 8, 1);  // dragged back over it
  EXPECT_EQ(p.list.Selected(), 3);
  Mouse(p, 7, 8, 0);
  Click(p, 7, 8);  // a double click on it
  EXPECT_EQ(p.action, Action::StillOpen);
  EXPECT_EQ(p.list.LastKey(), Key());
  EXPECT_EQ(p.list.Selected(), 3);
}

TEST_F(VertMenuTest, ModalRunAndCloseRestoreTheScreenExactly) {
  for (const char* end : {"\r", "\x1b"}) {
    Pick p(kTeams, 13, 21, 3, Action::Modal);
    ctx.screen.Locate(3, 34);
    ctx.screen.ShowCursor(false);
    term->PushKey(Ext(scan::Down));
    term->PushKey(end);
    Call(p);
    EXPECT_EQ(p.action, Action::Modal);
    EXPECT_EQ(p.list.LastKey(), Key::FromText(end));
    EXPECT_EQ(p.list.Selected(), 4);  // Esc keeps the highlighted item
    EXPECT_TRUE(ctx.screen.ScreenGrid() == background);
    EXPECT_TRUE(ctx.screen.CursorVisible());
  }

  Pick p = Open(Schemes(), 13, 45, 18, 24);
  Press(p, "\r");
  EXPECT_EQ(p.action, Action::Finished);
  EXPECT_EQ(Ch(13, 45), 201);  // stays on the screen until closed
  p.action = Action::Close;
  Call(p);
  EXPECT_EQ(p.action, Action::Close);
  EXPECT_EQ(p.list.LastKey(), kEnterKey);
  EXPECT_TRUE(ctx.screen.ScreenGrid() == background);
  Call(p);  // a second close has nothing left to restore
  EXPECT_TRUE(ctx.screen.ScreenGrid() == background);
}

// Two lists open at once, as the vigorish and home-field commands keep them: each moves its
// highlight in its own box, and closing them in turn gives back the screen each one covered.
TEST_F(VertMenuTest, TwoOpenListsKeepTheirOwnBoxes) {
  Pick teams = Teams();
  Pick schemes = Open(Schemes(), 5, 2, 18, 24);  // left of the team list, rows 5..13
  Press(teams, Ext(scan::Down));
  EXPECT_EQ(teams.list.Selected(), 2);
  EXPECT_EQ(HighlightedRow(4, 20, 40), 5);
  EXPECT_EQ(HighlightedRow(6, 12, 10), 6) << "the scheme list keeps its first item";
  Press(schemes, Ext(scan::End));
  EXPECT_EQ(schemes.list.Selected(), 7);
  EXPECT_EQ(HighlightedRow(6, 12, 10), 12);
  EXPECT_EQ(HighlightedRow(4, 20, 40), 5);

  teams.list.Close();  // the one opened first
  for (int row = 3; row <= kScreenRows; ++row)
    for (int col = 34; col <= kScreenCols; ++col)
      ASSERT_EQ(ctx.screen.ScreenCell(row, col), background[CellIndex(row, col)]) << row << "," << col;
  EXPECT_EQ(Ch(5, 2), 201) << "the scheme list is still up";
  schemes.list.Close();
  EXPECT_TRUE(ctx.screen.ScreenGrid() == background);
}

TEST_F(VertMenuTest, ScrollingListTooShortForAThumb) {
  std::vector<std::string> items(1);
  for (int i = 1; i <= 10; ++i) items.push_back("Item " + std::to_string(i));
  Pick p = Open(items, 1, 1, 8, 5);  // lines 2..4: a track of one row
  EXPECT_EQ(Ch(2, 12), 24);
  EXPECT_EQ(Ch(3, 12), 178);
  EXPECT_EQ(Ch(4, 12), 25);
  Press(p, Ext(scan::End));
  EXPECT_EQ(p.list.Selected(), 10);
  EXPECT_EQ(Ch(3, 12), 178);  // no thumb anywhere
  Click(p, 3, 12);  // the track does nothing without a thumb
  EXPECT_EQ(p.list.Selected(), 10);
  Mouse(p, 2, 12, 1);
  EXPECT_EQ(p.list.Selected(), 8);
  EXPECT_EQ(ctx.screen.ScreenText(2, 3, 6), "Item 8");
}

// A week without games gives an empty list: one blank line, selected, that Enter, keys and a
// redraw leave alone (a damaged schedule can give one).
TEST_F(VertMenuTest, AnEmptyListShowsOneBlankLineAndTakesKeys) {
  for (std::vector<std::string> items : {std::vector<std::string>(1), std::vector<std::string>{}}) {
    Pick p = Open(items, 3, 31, 10, 20, 0);
    EXPECT_EQ(p.list.Selected(), 1);
    EXPECT_EQ(ctx.screen.ScreenText(4, 33, 10), std::string(10, ' '));
    EXPECT_EQ(Attr(4, 33), ctx.colors.highlightAttr);
    for (const std::string& key : {Ext(scan::Down), Ext(scan::End), Ext(scan::PgUp), std::string("a")}) Press(p, key);
    p.action = Action::Redraw;
    Call(p);
    EXPECT_EQ(p.list.Selected(), 1);
    Press(p, "\r");
    EXPECT_EQ(p.action, Action::Finished);
    p.action = Action::Close;
    Call(p);
    EXPECT_EQ(ctx.screen.ScreenGrid(), background);
  }
}

// Sixty items in 17 lines: PgDn pages a whole window at a time while another whole window
// remains below it (T = 17, then 34), then lands on the last page (T = n - V = 43); PgUp
// pages back a window at a time and stops at the top. The bar keeps its screen row (the
// third line) throughout, and the thumb follows the selection: row 5 + selected x 14 \ 59.
TEST_F(VertMenuTest, PgDnAndPgUpPageAWholeWindowAtATimeThroughALongList) {
  std::vector<std::string> items(1);
  for (int i = 1; i <= 60; ++i) items.push_back("Item " + std::to_string(i));
  Pick p = Open(items, 3, 34, 13, 21);
  Press(p, Ext(scan::Down));
  Press(p, Ext(scan::Down));
  ASSERT_EQ(p.list.Selected(), 3);
  struct Step { int key; int16_t selected; const char* top; int thumb; };
  for (const Step s : {Step{scan::PgDn, 20, "Item 18", 9}, Step{scan::PgDn, 37, "Item 35", 13},
                       Step{scan::PgDn, 46, "Item 44", 15}, Step{scan::PgDn, 46, "Item 44", 15},
                       Step{scan::PgUp, 29, "Item 27", 11}, Step{scan::PgUp, 12, "Item 10", 7},
                       Step{scan::PgUp, 3, "Item 1 ", 5}, Step{scan::PgUp, 3, "Item 1 ", 5}}) {
    Press(p, Ext(s.key));
    SCOPED_TRACE(std::string(s.key == scan::PgDn ? "PgDn to " : "PgUp to ") + std::to_string(s.selected));
    EXPECT_EQ(p.list.Selected(), s.selected);
    EXPECT_EQ(ctx.screen.ScreenText(4, 36, 7), s.top);
    EXPECT_EQ(HighlightedRow(4, 20, 40), 6);
    EXPECT_EQ(ctx.screen.ScreenText(6, 36, 7), (p.items[static_cast<size_t>(s.selected)] + " ").substr(0, 7));
    EXPECT_EQ(Ch(s.thumb, 50), 8);
  }
  Press(p, Ext(scan::End));
  EXPECT_EQ(ctx.screen.ScreenText(20, 36, 7), "Item 60");
}

// The scroll bar in the white-on-black windows of "Reverse Monochrome": black on light grey.
TEST_F(VertMenuTest, ReverseMonochromeScrollBarIsBlackOnLightGrey) {
  ApplyScheme(ctx.colors, 2);
  Pick p = Teams();
  for (int row : {4, 6, 19, 20}) EXPECT_EQ(Attr(row, 50), 112) << row;
  EXPECT_EQ(Attr(5, 50), 15);  // the thumb in the window's colours
}

}  // namespace
}  // namespace spw
