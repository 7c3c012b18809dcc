/*
 * Checks the two views that list season data, the games still without figures and one team's
 * database, and the text columns the database rows are made of. The column tests call the
 * formatting functions directly on made-up records. The screen tests write their games with
 * PutSlot, queue with Then the checks and keys meant for the moment the view is up, and call the
 * view last, so the queue is in place when it asks for input. They also compare the whole screen
 * before and after, as a view must put back what it covered.
 */
#include "shell/views.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/season_fixture.hpp"
#include "shell/commands.hpp"
#include "shell/menu.hpp"
#include "base/text.hpp"

namespace spw {
namespace {

const std::string kEnter = "\r", kEsc = "\x1b";

// Week 3: Chicago (5) at Denver (9).
GameRecord Game(int16_t week, int16_t line) {
  // The visitor's block comes first, then the home team's, each as team, points, rushing, passing
  // and turnovers. The line is in tenths of a point as the home team sees it, so -35 makes Denver
  // a 3.5-point favourite.
  return {week, 5, 17, 95, 180, 2, 9, 24, 120, 210, 1, line};
}

TEST(DatabaseLine, ColumnsFromEitherSide) {
  TeamNameTable names(31);
  names[5] = "Chicago      ";
  names[9] = "Denver       ";
  WeekDateTable dates(22);
  // Entry 0 has a date, yet the week 0 case expects "/ 0", so a lookup that took the week as a
  // plain index would fail there.
  dates[0] = 951001;  // today
  dates[3] = 950917;
  dates[4] = 0;
  struct Case {
    const char* name;
    GameRecord slot;
    int team;
    DatabaseColumns expected;
  };
  // From the home side the score reads 32767--32768, twelve characters for a column of ten: a %
  // and the last nine remain, %67--32768. The spread -3276.8 just fills its seven.
  GameRecord extreme = Game(3, -32768);
  extreme.homePoints = 32767;
  extreme.visitorPoints = -32768;
  extreme.homeRushYards = -32768;
  extreme.homePassYards = -32768;
  extreme.homeTurnovers = -32768;
  GameRecord strangeHome = Game(3, 35);
  strangeHome.homeTeam = 45;
  const std::vector<Case> cases = {
      {"home team", Game(3, -35), 9,
       {"09/17  ", "Chicago      ", "   -3.5", "    24- 17", "   120- 210- 1", "    95- 180- 2"}},
      {"visitor: the home team in capitals, the line turned", Game(3, -35), 5,
       {"09/17  ", "DENVER       ", "    3.5", "    17- 24", "    95- 180- 2", "   120- 210- 1"}},
      {"3.5 for the home team", Game(3, 35), 9, {"09/17  ", "Chicago      ", "    3.5", "    24- 17", "   120- 210- 1", "    95- 180- 2"}},
      {"a half point", Game(3, 5), 9, {"09/17  ", "Chicago      ", "     .5", "    24- 17", "   120- 210- 1", "    95- 180- 2"}},
      {"no line", Game(3, NO_LINE), 5, {"09/17  ", "DENVER       ", "     NL", "    17- 24", "    95- 180- 2", "   120- 210- 1"}},
      {"pick 'em", Game(3, 0), 9, {"09/17  ", "Chicago      ", "   Pick", "    24- 17", "   120- 210- 1", "    95- 180- 2"}},
      {"a week without a date", Game(4, 0), 9, {"/ 0    ", "Chicago      ", "   Pick", "    24- 17", "   120- 210- 1", "    95- 180- 2"}},
      {"week 0 is not today", Game(0, 0), 9, {"/ 0    ", "Chicago      ", "   Pick", "    24- 17", "   120- 210- 1", "    95- 180- 2"}},
      {"a week past the season", Game(99, 0), 9, {"/ 0    ", "Chicago      ", "   Pick", "    24- 17", "   120- 210- 1", "    95- 180- 2"}},
      {"figures too wide are cut with a % first", extreme, 9,
       {"09/17  ", "Chicago      ", "-3276.8", "%67--32768", "%-32768--32768", "    95- 180- 2"}},
      {"a team number outside the table", strangeHome, 5,
       {"09/17  ", "             ", "   -3.5", "    17- 24", "    95- 180- 2", "   120- 210- 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DatabaseColumns got = DatabaseLineColumns(c.slot, c.team, names, dates);
    EXPECT_EQ(got.date, c.expected.date);
    EXPECT_EQ(got.opponent, c.expected.opponent);
    EXPECT_EQ(got.spread, c.expected.spread);
    EXPECT_EQ(got.score, c.expected.score);
    EXPECT_EQ(got.offense, c.expected.offense);
    EXPECT_EQ(got.defense, c.expected.defense);
    // 65 is the sum of the column widths, 7 + 13 + 7 + 10 + 14 + 14, with nothing between them; a
    // column of the wrong width would shift those after it.
    EXPECT_EQ(DatabaseLine(got).size(), 65u);
  }
}

TEST(DatabaseLine, FitColumnMarksACut) {
  EXPECT_EQ(FitColumn(" 24- 17", 10), "    24- 17");
  EXPECT_EQ(FitColumn("1234567890", 10), "1234567890");
  EXPECT_EQ(FitColumn("12345678901", 10), "%345678901");
}

using ViewsTest = testing::SeasonTest;

TEST_F(ViewsTest, WeekOneHasNothingMissing) {
  ctx.settings.currentWeek = 1;
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenText(17, 25, 29), "All Data Entered For Week # 0");
    EXPECT_EQ(ctx.screen.ScreenCell(17, 25).attr, ctx.colors.textAttr);
    Keys({" "});
  });
  const Grid screen = ctx.screen.ScreenGrid();
  EXPECT_TRUE(MissingData(ctx));
  EXPECT_EQ(ctx.screen.ScreenGrid(), screen);
}

TEST_F(ViewsTest, MissingListEntersTheChosenTeamsGame) {
  ctx.settings.currentWeek = 5;  // week 4: Buffalo (3) at the NY Jets (21), Atlanta (2) at Washington (30)
  GameRecord buffalo = Slot(3, FindSlotUp(kScheduleFile, kBuiltInShape, 3, 4));
  // Points are entered in Buffalo's own copy only, so Buffalo leaves the list while the Jets,
  // whose copy is untouched, stay on it.
  buffalo.visitorPoints = 10;
  PutSlot(3, FindSlotUp(kScheduleFile, kBuiltInShape, 3, 4), buffalo);
  const int atlantaSlot = FindSlotUp(kScheduleFile, kBuiltInShape, 2, 4);
  GameRecord atlanta = Slot(2, atlantaSlot);
  atlanta.homeRushYards = 100;  // figures, but not a played game
  PutSlot(2, atlantaSlot, atlanta);

  // selectedTeam counts entries of the list, not team numbers: with Buffalo (3) gone the third
  // entry is team 4, on row 6 because the list starts at row 4.
  ctx.settings.selectedTeam = 3;  // the third entry: Carolina
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenText(4, 36, 13), ctx.season.teamNames[1]);
    EXPECT_EQ(ctx.screen.ScreenText(5, 36, 13), ctx.season.teamNames[2]);
    EXPECT_EQ(ctx.screen.ScreenText(6, 36, 13), ctx.season.teamNames[4]) << "Buffalo has its data; its opponent's copy has not";
    EXPECT_EQ(ctx.screen.ScreenCell(6, 36).attr, ctx.colors.highlightAttr);
    EXPECT_EQ(ctx.screen.ScreenText(21, 34, 1), "\xC8") << "25 teams: a scrolling list of 17 lines";
    EXPECT_EQ(ctx.settings.helpTopic, 33);
    Keys({kEnter, kEnter});
  });
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenText(8, 10, 30), "Week # 1  Data For:  Carolina ");
    Keys({kEsc});
  });
  EXPECT_FALSE(MissingData(ctx));
  EXPECT_EQ(ctx.settings.selectedTeam, 1);

  // The full list: every team of week 4 but Buffalo, none of the four with the bye.
  ctx.settings.selectedTeam = 25;
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenText(20, 36, 13), ctx.season.teamNames[30]) << "Washington, the last of 25";
    Keys({kEsc});
  });
  Keys({Ext(scan::End)});
  const Grid screen = ctx.screen.ScreenGrid();
  MissingData(ctx);
  EXPECT_EQ(ctx.screen.ScreenGrid(), screen);
  EXPECT_EQ(ctx.settings.selectedTeam, 0);
}

TEST_F(ViewsTest, DatabaseShowsEverySlotAndComesBackToTheList) {
  GameRecord first = Slot(2, 0);  // week 1: Atlanta at New Orleans
  first.visitorPoints = 17;
  first.homePoints = 24;
  first.visitorRushYards = 150;
  first.lineTenths = -35;
  PutSlot(2, 0, first);
  ctx.settings.selectedTeam = 2;
  Keys({kEnter});
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenText(5, 25, 30), "\xB5 Database For Atlanta       \xC6");
    EXPECT_EQ(ctx.screen.ScreenCell(5, 25).attr, ctx.colors.windowAttr);
    EXPECT_EQ(ctx.screen.ScreenText(6, 9, 62), "Date    Opponent     Spread    PF-PA     Offense       Defense");
    // The row is compared with the formatter's output and then with literal text, so an error in
    // the formatter itself still shows. Atlanta is the visitor, so the stored -35 turns to 3.5.
    // Sixteen slots fill rows 8 to 23, which puts slot 15 on row 23.
    EXPECT_EQ(ctx.screen.ScreenText(8, 8, 65), DatabaseLine(DatabaseLineColumns(first, 2, ctx.season.teamNames, ctx.season.weekDates)));
    EXPECT_EQ(ctx.screen.ScreenText(8, 8, 27), "09/03  NEW ORLEANS      3.5");
    EXPECT_EQ(ctx.screen.ScreenText(23, 8, 65), DatabaseLine(DatabaseLineColumns(Slot(2, 15), 2, ctx.season.teamNames, ctx.season.weekDates)));
    Keys({" "});
  });
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenCell(5, 36).attr, ctx.colors.highlightAttr) << "the list again, on the last team";
    Keys({kEsc});
  });
  const Grid screen = ctx.screen.ScreenGrid();
  ViewDatabase(ctx);
  EXPECT_EQ(ctx.screen.ScreenGrid(), screen);
}

}  // namespace
}  // namespace spw
