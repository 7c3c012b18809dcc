/*
 * Checks the settings commands at three levels: the texts and list positions computed from plain
 * values, the menu items that flip a switch, and the windows drawn on a headless terminal. The
 * window tests queue keys beforehand or supply them from onExhausted, which runs when the command
 * wants a key and none is queued. That callback also inspects the open window, and it must push a
 * key so that the command can return. The grid painted at construction is what the screen must
 * match again once a window has closed.
 */
#include "shell/settings.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "commands/extras/colors.hpp"
#include "shell/commands.hpp"
#include "shell/mainloop.hpp"
#include "shell/menu.hpp"
#include "headless_console.hpp"
#include "platform/headless.hpp"
#include "ui/services.hpp"

namespace spw {
namespace {

const std::string kEnter = "\r";
const std::string kEsc = "\x1b";
const std::string kDown = Ext(scan::Down);
const std::string kUp = Ext(scan::Up);

TEST(CurrentSettingsLines, DateOrRoundVigorishWeekAndGames) {
  struct Case { int16_t week; int32_t date; int16_t autoVig, vigRate, games; std::array<std::string, 4> lines; };
  // The rate counts tenths of a percent and is cut toward zero: 95 shows 9%, -5 shows 0% and -15
  // shows -1%. An autoVig of 5 reads as Auto just as -1 does. With a date of 0, weeks 18 to 21
  // show the name of their round, but week 18 with 951231 shows 12/31/95. A minus sign takes the
  // place of the blank before the games count.
  for (const Case& c : {
           Case{18, 0, -1, 100, 11, {"Date Of Games...Wild Card", "Week Number... 18", "Vigorish...Auto  (10%)",
                                     "Previous Games Used... 11"}},
           Case{5, 951001, 0, 100, 4, {"Date Of Games...10/01/95", "Week Number... 5", "Vigorish...Manual",
                                       "Previous Games Used... 4"}},
           Case{18, 951231, -1, 95, 8, {"Date Of Games...12/31/95", "Week Number... 18", "Vigorish...Auto  (9%)",
                                        "Previous Games Used... 8"}},
           Case{19, 0, -1, 0, 200, {"Date Of Games...Div. Ch.", "Week Number... 19", "Vigorish...Auto  (0%)",
                                    "Previous Games Used... 200"}},
           Case{20, 0, 5, -5, 0, {"Date Of Games...Conf. Ch.", "Week Number... 20", "Vigorish...Auto  (0%)",
                                  "Previous Games Used... 0"}},
           Case{21, 0, -1, -15, -3, {"Date Of Games...Super Bowl", "Week Number... 21", "Vigorish...Auto  (-1%)",
                                     "Previous Games Used...-3"}},
           Case{3, 0, -1, 5000, -32768, {"Date Of Games.../ 0/0", "Week Number... 3", "Vigorish...Auto  (500%)",
                                         "Previous Games Used...-327"}},  // cut at the window's edge
       }) {
    EXPECT_EQ(CurrentSettingsLines(kBuiltInShape, c.week, c.date, c.autoVig, c.vigRate, c.games), c.lines) << c.week;
  }
}

TEST(PreviousGamesList, StartsOnTheCountOrTheNearestEnd) {
  struct Case { int16_t games, item; };
  // Items 1 to 8 stand for counts 4 to 11, so the item is the count less 3: 7 gives item 4. A
  // count of 3 or less lands on item 1, and 12 or more on item 8.
  for (Case c : {Case{4, 1}, Case{7, 4}, Case{11, 8}, Case{3, 1}, Case{0, 1}, Case{-32768, 1}, Case{12, 8},
                 Case{200, 8}}) {
    EXPECT_EQ(PreviousGamesStart(c.games), c.item) << c.games;
  }
}

class ShellSettingsTest : public ::testing::Test, protected HeadlessConsole {
 protected:
  ShellSettingsTest() : HeadlessConsole() {
    ApplyScheme(ctx.colors, 3);
    SetSwitchMark(menu, MenuSwitch::LastYearStats, true);
    // Taken before a command runs, so a window that leaves a cell or colour behind shows up as a
    // difference.
    background = PaintBusyScreen(ctx.screen);
  }
  // Chooses the Settings item at row as the menu bar does: its command, then its check mark.
  void ChooseSetting(int row) {
    MenuPosition position;
    MenuContext m{ProgramCommands(), position, ctx, menu};
    menu.At(4, row)->run(m);
  }
  MenuTable menu = ProgramMenu();
  Grid background{};
};

TEST_F(ShellSettingsTest, LastYearsStatsFlipsFromWeekFourOn) {
  struct Case { int16_t week; bool flips; };
  for (Case c : {Case{1, false}, Case{2, false}, Case{3, false}, Case{4, true}, Case{9, true}, Case{21, true}}) {
    ctx.settings.currentWeek = c.week;
    // Only the setting is reset here, not the mark. Week 9 therefore begins with the mark still
    // off from week 4, and its first choice must leave it off: the mark has to follow the
    // setting's value, not merely toggle.
    ctx.settings.lastYearStats = -1;
    for (int16_t expected : {int16_t(c.flips ? 0 : -1), int16_t(-1), int16_t(c.flips ? 0 : -1)}) {
      ChooseSetting(5);
      EXPECT_EQ(ctx.settings.lastYearStats, expected) << c.week;
      // Adding the char '\0' appends a real NUL, so the text has the same length with the mark on
      // or off.
      EXPECT_EQ(menu.At(4, 5)->text, std::string("Last Year's Stats   ") + (expected != 0 ? '\xFB' : '\0')) << c.week;
    }
  }
}

TEST_F(ShellSettingsTest, DeleteImportFlipsInEveryWeek) {
  for (int16_t week : {int16_t{1}, int16_t{3}, int16_t{4}, int16_t{21}}) {
    ctx.settings.currentWeek = week;
    ctx.settings.deleteImport = 7;  // a stored value other than -1 counts as on: the first choice turns it off
    for (int16_t expected : {int16_t{0}, int16_t{-1}, int16_t{0}}) {
      ChooseSetting(6);
      EXPECT_EQ(ctx.settings.deleteImport, expected) << week;
      EXPECT_EQ(menu.At(4, 6)->text, std::string("Delete Import File  ") + (expected != 0 ? '\xFB' : '\0')) << week;
    }
  }
}

TEST_F(ShellSettingsTest, PreviousGamesChangesOnEnterOnly) {
  struct Case { int16_t stored; std::vector<std::string> keys; int16_t after; };
  // Down from 11, the last item, wraps round to 4. Enter stores the highlighted item even if no
  // arrow was pressed, so 200 becomes 11 and 0 becomes 4, while Esc leaves such out-of-range
  // counts as they were.
  for (const Case& c : {Case{11, {kDown, kEnter}, 4}, Case{11, {kEsc}, 11}, Case{11, {kUp, kUp, kEsc}, 11},
                        Case{7, {kEnter}, 7}, Case{200, {kEnter}, 11}, Case{200, {kDown, kEsc}, 200},
                        Case{0, {kEnter}, 4}, Case{0, {kUp, kEsc}, 0}, Case{4, {"1", "1", kEnter}, 11}}) {
    ctx.settings.previousGames = c.stored;
    for (const std::string& k : c.keys) term->PushKey(k);
    PreviousGamesUsed(ctx);
    EXPECT_EQ(ctx.settings.previousGames, c.after) << c.stored << " " << c.keys.size();
    EXPECT_TRUE(ctx.screen.ScreenGrid() == background);
  }
}

TEST_F(ShellSettingsTest, PreviousGamesListOpensOnTheCountInForce) {
  ctx.settings.previousGames = 11;
  term->onExhausted = [&] {
    EXPECT_EQ(ctx.screen.ScreenCell(6, 67).ch, 201);  // corner at row 6, column 67
    EXPECT_EQ(ctx.screen.ScreenText(14, 69, 2), "11");
    // The top border is on row 6, so item 8, the count 11, falls on row 14 and the bottom border
    // on row 15.
    EXPECT_EQ(ctx.screen.ScreenCell(14, 69).attr, ctx.colors.highlightAttr);
    EXPECT_EQ(ctx.screen.ScreenCell(15, 67).ch, 200);
    term->PushKey(kEsc);
  };
  PreviousGamesUsed(ctx);
}

TEST_F(ShellSettingsTest, CurrentSettingsWindowUntilAKey) {
  ctx.settings.currentWeek = 21;
  ctx.season.weekDates[21] = 0;
  ctx.settings.autoVig = -1;
  ctx.settings.vigRate = 100;
  // Without this flag the test would pass unnoticed if the window never waited for a key, since
  // the checks inside the callback would not run.
  bool shown = false;
  term->onExhausted = [&] {
    shown = true;
    EXPECT_EQ(ctx.screen.ScreenCell(14, 40).ch, 201);
    EXPECT_EQ(ctx.screen.ScreenCell(19, 68).ch, 188);
    EXPECT_EQ(ctx.screen.ScreenText(15, 42, 26), "Date Of Games...Super Bowl");  // ends at column 67
    EXPECT_EQ(ctx.screen.ScreenCell(15, 68).ch, 186);
    EXPECT_EQ(ctx.screen.ScreenCell(15, 41).ch, ' ');
    EXPECT_EQ(ctx.screen.ScreenText(16, 42, 17), "Week Number... 21");
    EXPECT_EQ(ctx.screen.ScreenText(17, 42, 22), "Vigorish...Auto  (10%)");
    EXPECT_EQ(ctx.screen.ScreenText(18, 42, 25), "Previous Games Used... 11");
    EXPECT_EQ(ctx.screen.ScreenCell(18, 42).attr, ctx.colors.textAttr);
    term->PushKey("x");
  };
  CurrentSettings(ctx);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(ctx.screen.ScreenGrid() == background);
}

}  // namespace
}  // namespace spw
