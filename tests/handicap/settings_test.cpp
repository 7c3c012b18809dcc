#include "handicap/settings.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "store/records.hpp"
#include "store/state.hpp"
#include "commands/extras/colors.hpp"
#include "commands/handicap/commands.hpp"
#include "data/scratch_season.hpp"
#include "headless_console.hpp"
#include "platform/headless.hpp"
#include "ui/services.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;

const std::string kEnter = "\r";
const std::string kEsc = "\x1b";
const std::string kDown = Ext(scan::Down);
const std::string kUp = Ext(scan::Up);
const std::string kHome = Ext(scan::Home);
const std::string kEnd = Ext(scan::End);

TEST(WeekList, DatesAsMonthDayYearThenTheRounds) {
  WeekDateTable dates(22);
  dates[1] = 950903;
  dates[17] = 951224;
  dates[18] = 951231;  // a playoff week's date is not shown in the list
  const auto items = WeekListItems(dates, kBuiltInShape);
  EXPECT_EQ(items[1], "09/03/95");
  EXPECT_EQ(items[17], "12/24/95");
  EXPECT_EQ(items[18], "Wild Cd.");
  EXPECT_EQ(items[19], "Div. Ch.");
  EXPECT_EQ(items[20], "Con. Ch.");
  EXPECT_EQ(items[21], "Super B.");
  EXPECT_FALSE(items[2].empty());  // a week without a date still holds its line
}

// The week to start on: the date rule while today is within a week of the season's first and
// last Sundays; outside, the week after the last regular week whose games all have
// statistics (a bye counts as played).
TEST(StartWeek, TheDateRuleInsideTheSeasonTheGamesEnteredOutside) {
  WeekDateTable dates(22);
  const std::array<int32_t, 21> weeks1995 = {950903, 950910, 950917, 950924, 951001, 951008, 951015,
                                             951022, 951029, 951105, 951112, 951119, 951126, 951203,
                                             951210, 951217, 951224, 951231, 960107, 960114, 960128};
  for (size_t w = 1; w <= 21; ++w) dates[w] = weeks1995[w - 1];
  using Played = PlayedWeeks;
  const auto through = [](std::initializer_list<int> weeks) {
    Played p(31);
    for (int w : weeks)
      for (auto& team : p) team[static_cast<size_t>(w)] = true;
    return p;
  };
  Played weekFourShort = through({1, 2, 3, 4, 5});
  weekFourShort[12][4] = false;  // one game of week 4 without statistics
  struct Case {
    int32_t today;
    Played played;
    int16_t week;
    bool outside;
  };
  for (const Case& c : {Case{950827, through({1, 2}), 1, false},          // a week before week 1
                        Case{950826, Played(31), 1, true},                  // eight days before
                        Case{951004, through({1, 2, 3, 4}), 6, false},     // the date rule, whatever is entered
                        Case{960204, Played(31), 21, false},                // a week after the final
                        Case{960205, through({1, 2, 3, 4, 5, 6}), 7, true},
                        Case{261225, through({1, 2, 3, 4, 5, 6}), 7, true},
                        Case{261225, weekFourShort, 6, true},              // the last whole week counts
                        Case{261225, through({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}), 18, true},
                        Case{940101, Played(31), 1, true}}) {
    dates[0] = c.today;
    const StartWeek now = StartWeekFor(dates, kBuiltInShape, c.played);
    EXPECT_EQ(now.week, c.week) << c.today;
    EXPECT_EQ(now.outside, c.outside) << c.today;
  }
  // 1999: the final on 01/30/00; five days later is still inside.
  const std::array<int32_t, 21> weeks1999 = {990912, 990919, 990926, 991003, 991010, 991017, 991024,
                                             991031, 991107, 991114, 991121, 991128, 991205, 991212,
                                             991219, 991226, 102,    109,    116,    123,    130};
  for (size_t w = 1; w <= 21; ++w) dates[w] = weeks1999[w - 1];
  SeasonShape shape1999;
  shape1999.year = 1999;
  dates[0] = 204;
  EXPECT_FALSE(StartWeekFor(dates, shape1999, Played(31)).outside);
  EXPECT_EQ(StartWeekFor(dates, shape1999, Played(31)).week, 21);
  dates[0] = 261225;
  EXPECT_TRUE(StartWeekFor(dates, shape1999, through({1, 2})).outside);
  EXPECT_EQ(StartWeekFor(dates, shape1999, through({1, 2})).week, 3);
}

TEST(SettingsLists, StartingItemsForAnyStoredValue) {
  struct Case { int16_t stored, week, rate, points; };
  // stored -> the item the week, rate and points lists open on
  for (Case c : {Case{1, 1, 7, 2}, Case{5, 5, 7, 6}, Case{9, 9, 7, 10}, Case{21, 21, 7, 1},
                 Case{0, 1, 7, 1}, Case{-5, 1, 7, 1}, Case{22, 1, 7, 1}, Case{40, 1, 7, 1},
                 Case{50, 1, 6, 1}, Case{90, 1, 2, 1}, Case{95, 1, 2, 1}, Case{100, 1, 1, 1},
                 Case{109, 1, 1, 1}, Case{110, 1, 7, 1}, Case{30, 1, 7, 1}, Case{5000, 1, 7, 1},
                 Case{-32768, 1, 7, 1}, Case{32767, 1, 7, 1}}) {
    EXPECT_EQ(WeekListStart(c.stored, kBuiltInShape), c.week) << c.stored;
    EXPECT_EQ(VigRateStart(c.stored), c.rate) << c.stored;
    EXPECT_EQ(HomeFieldStart(c.stored), c.points) << c.stored;
  }
}

TEST(SettingsLists, CheckMarkOnTheModeInForce) {
  struct Case { int16_t autoVig; char autoMark, manualMark; };
  for (Case c : {Case{-1, '\xFB', '\0'}, Case{0, '\0', '\xFB'}, Case{5, '\xFB', '\0'}}) {
    const auto items = VigModeItems(c.autoVig);
    EXPECT_EQ(items[1], std::string("Auto Vig   ") + c.autoMark) << c.autoVig;
    EXPECT_EQ(items[2], std::string("Manual Vig ") + c.manualMark) << c.autoVig;
  }
}

// A headless screen with a busy background, so that a rectangle not given back shows.
class SettingsScreenTest : public ::testing::Test, protected HeadlessConsole {
 protected:
  SettingsScreenTest() : HeadlessConsole() {
    ApplyScheme(ctx.colors, 3);
    background = PaintBusyScreen(ctx.screen);
  }
  void Push(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) term->PushKey(k);
  }
  bool ScreenAsBefore() { return ctx.screen.ScreenGrid() == background; }
  uint8_t Ch(int row, int col) const { return ctx.screen.ScreenCell(row, col).ch; }
  int Attr(int row, int col) const { return ctx.screen.ScreenCell(row, col).attr; }

  Grid background{};
};

TEST_F(SettingsScreenTest, WeekChangesOnEnterOnly) {
  for (int w = 1; w <= 21; ++w) ctx.season.weekDates[static_cast<size_t>(w)] = 950903 + w;
  ctx.season.weekDates[5] = 951001;
  struct Case { std::vector<std::string> keys; int16_t week; };
  for (const Case& c : {Case{{kDown, kEnter}, 6}, Case{{kEnd, kEnter}, 21}, Case{{"w", kEnter}, 18},
                        Case{{"C", kEnter}, 20}, Case{{kHome, kEnter}, 1}, Case{{kDown, kDown, kEsc}, 5},
                        Case{{kEnter}, 5}}) {
    ctx.settings.currentWeek = 5;
    Push(c.keys);
    WeekCommand(ctx);
    EXPECT_EQ(ctx.settings.currentWeek, c.week) << c.keys.size();
    EXPECT_TRUE(ScreenAsBefore());
  }
}

TEST_F(SettingsScreenTest, WeekListOpensOnTheCurrentWeek) {
  ctx.season.weekDates[5] = 951001;
  struct Case { int16_t week; int row; std::string text; };
  for (const Case& c : {Case{5, 18, "10/01/95"}, Case{21, 21, "Super B."}, Case{0, 14, ""}}) {
    ctx.settings.currentWeek = c.week;
    term->onExhausted = [&] {
      EXPECT_EQ(Ch(13, 45), 201);  // the list's corner at row 13, column 45
      EXPECT_EQ(Attr(c.row, 47), ctx.colors.highlightAttr) << c.week;
      if (!c.text.empty()) {
        EXPECT_EQ(ctx.screen.ScreenText(c.row, 47, 8), c.text);
      }
      EXPECT_EQ(Ch(22, 45), 200);  // bottom frame on row 22
      term->PushKey(kEsc);
    };
    WeekCommand(ctx);
    EXPECT_EQ(ctx.settings.currentWeek, c.week);  // Esc keeps even a week outside the list
  }
}

TEST_F(SettingsScreenTest, VigorishModeAndRate) {
  struct Case { int16_t autoVig, vigRate; std::vector<std::string> keys; int16_t autoAfter, rateAfter; };
  for (const Case& c : {
           Case{0, 100, {kEnter, kDown, kEnter}, -1, 90},       // Auto, then " 9%"
           Case{0, 100, {kEnter, kEsc, kEsc}, 0, 100},          // Esc in the rates, then in the modes
           Case{0, 100, {kEnter, kEsc, kDown, kEnter}, 0, 100}, // back in the modes: Manual
           Case{-1, 90, {kDown, kEnter}, 0, 90},                // Manual keeps the rate
           Case{0, 90, {kEnter, kEnter}, -1, 90},               // the rate list starts on it
           Case{0, 100, {kEnter, kEnd, kEnter}, -1, 0},
           Case{0, 40, {kEnter, kEnter}, -1, 0},
           Case{0, 5000, {kEnter, kEnter}, -1, 0},
           Case{-1, -5, {kEnter, kUp, kEnter}, -1, 50},
           Case{0, 95, {kEnter, kEnter}, -1, 90},
           Case{0, 5000, {kEnter, kEsc, kEsc}, 0, 5000},
       }) {
    ctx.remembered.vigorishMode = 0;  // each case opens the modes as a run's first use does
    ctx.settings.autoVig = c.autoVig;
    ctx.settings.vigRate = c.vigRate;
    Push(c.keys);
    VigorishCommand(ctx);
    EXPECT_EQ(ctx.settings.autoVig, c.autoAfter) << c.vigRate << " " << c.keys.size();
    EXPECT_EQ(ctx.settings.vigRate, c.rateAfter) << c.vigRate << " " << c.keys.size();
    EXPECT_TRUE(ScreenAsBefore());
  }
}

TEST_F(SettingsScreenTest, VigorishShowsTheModeInForceAndRemembersTheChoice) {
  int step = 0;
  term->onExhausted = [&] {
    switch (step++) {
      case 0:  // manual: the mark on "Manual Vig ", the highlight on the first item
        EXPECT_EQ(ctx.screen.ScreenText(14, 47, 11), "Auto Vig   ");
        EXPECT_EQ(Ch(14, 58), 0);
        EXPECT_EQ(Ch(15, 58), 251);
        EXPECT_EQ(Attr(14, 47), ctx.colors.highlightAttr);
        term->PushKey(kEnter);
        break;
      case 1:  // the rate list beside it, on "10%"
        EXPECT_EQ(Ch(13, 64), 201);
        EXPECT_EQ(ctx.screen.ScreenText(14, 66, 3), "10%");
        EXPECT_EQ(Attr(14, 66), ctx.colors.highlightAttr);
        EXPECT_EQ(ctx.screen.ScreenText(14, 47, 8), "Auto Vig");
        term->PushKey(kEsc);
        break;
      case 2:  // back in the mode list, the rate list gone
        EXPECT_EQ(Ch(13, 64), background[CellIndex(13, 64)].ch);
        EXPECT_EQ(Attr(14, 47), ctx.colors.highlightAttr);
        term->PushKey(kDown);
        term->PushKey(kEnter);
        break;
      default:
        ADD_FAILURE() << "unexpected wait";
        term->PushKey(kEsc);
    }
  };
  VigorishCommand(ctx);
  EXPECT_EQ(ctx.settings.autoVig, 0);
  // The next run opens on "Manual Vig ", the item chosen last.
  step = 0;
  term->onExhausted = [&] {
    EXPECT_EQ(Attr(15, 47), ctx.colors.highlightAttr);
    term->PushKey(kEsc);
  };
  VigorishCommand(ctx);
  EXPECT_TRUE(ScreenAsBefore());
}

// A scratch directory holding a small schedule file: the 60-byte home-field table.
class HomeFieldTest : public SettingsScreenTest {
 protected:
  void SetUp() override {
    for (int t = 1; t <= 30; ++t) {
      std::string n = "Team " + std::to_string(t);
      n.resize(13, ' ');
      ctx.season.teamNames[static_cast<size_t>(t)] = n;
    }
  }
  void WriteTable(int team, int16_t value) {
    std::string bytes;
    for (int t = 1; t <= 30; ++t) {
      int16_t v = t == team ? value : static_cast<int16_t>(t % 10);
      bytes += static_cast<char>(v & 0xFF);
      bytes += static_cast<char>((v >> 8) & 0xFF);
    }
    std::ofstream(kScheduleFile, std::ios::binary) << bytes;
  }
  std::string Table() {
    std::ifstream in(kScheduleFile, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // True when the schedule file can no longer be opened for writing.
  bool MakeUnwritable() {
    fs::permissions(kScheduleFile, fs::perms::owner_read);
    if (geteuid() == 0) (void)std::system(("chattr +i '" + (dir_ / kScheduleFile).string() + "' 2>/dev/null").c_str());
    int fd = open(kScheduleFile, O_RDWR);
    if (fd >= 0) close(fd);
    return fd < 0;
  }
  testing::ScratchSeason scratch_{testing::kNoSeason};
  const fs::path dir_ = scratch_.Path();
};

TEST_F(HomeFieldTest, ValueWrittenOnlyWhenChosenAndChanged) {
  struct Case { int16_t stored; std::vector<std::string> keys; int16_t after; };
  for (const Case& c : {Case{3, {kEnter, kDown, kDown, kEnter}, 5},
                        Case{3, {kEnter, kEnter}, 3},
                        Case{3, {kEnter, kDown, kDown, kEsc}, 3},  // Esc in the points list discards
                        Case{3, {kEsc}, 3},
                        Case{3, {kEnter, "9", kEnter}, 9},
                        Case{200, {kEnter, kEnter}, 0},         // a stored value off the list opens on "0"
                        Case{-1, {kEnter, kEsc}, -1}}) {
    WriteTable(5, c.stored);
    std::string before = Table();
    ctx.settings.selectedTeam = 5;
    Push(c.keys);
    HomeFieldCommand(ctx);
    EXPECT_EQ(ReadHomeField(kScheduleFile, kBuiltInShape, 5), c.after) << c.stored << " " << c.keys.size();
    std::string after = Table();
    ASSERT_EQ(after.size(), 60u);
    after.replace(8, 2, before.substr(8, 2));
    EXPECT_EQ(after, before) << "another team's entry changed";
    EXPECT_EQ(ctx.settings.selectedTeam, 5);
    EXPECT_TRUE(ScreenAsBefore());
  }
}

TEST_F(HomeFieldTest, ListsOpenOnTheSelectedTeamAndItsValue) {
  WriteTable(25, 3);
  ctx.settings.selectedTeam = 25;
  int step = 0;
  term->onExhausted = [&] {
    if (step++ == 0) {  // the team list at row 3, column 4, team 25 on its last line
      EXPECT_EQ(Ch(3, 4), 201);
      EXPECT_EQ(ctx.screen.ScreenText(20, 6, 13), ctx.season.teamNames[25]);
      EXPECT_EQ(Attr(20, 6), ctx.colors.highlightAttr);
      term->PushKey(kEnter);
    } else {  // the points list at row 7, column 26 on "3", the team list still there
      EXPECT_EQ(Ch(7, 26), 201);
      EXPECT_EQ(ctx.screen.ScreenText(11, 28, 1), "3");
      EXPECT_EQ(Attr(11, 28), ctx.colors.highlightAttr);
      EXPECT_EQ(Ch(18, 26), 200);
      EXPECT_EQ(ctx.screen.ScreenText(20, 6, 13), ctx.season.teamNames[25]);
      term->PushKey(kEsc);
    }
  };
  HomeFieldCommand(ctx);
  EXPECT_EQ(step, 2);
  EXPECT_TRUE(ScreenAsBefore());
}

TEST_F(HomeFieldTest, EscInTheTeamListKeepsTheSelection) {
  WriteTable(5, 3);
  ctx.settings.selectedTeam = 0;
  Push({kDown, kDown, kEsc});
  HomeFieldCommand(ctx);
  EXPECT_EQ(ctx.settings.selectedTeam, 0);
  EXPECT_TRUE(ScreenAsBefore());
}

TEST_F(HomeFieldTest, FailedWriteIsShownAndChangesNothing) {
  WriteTable(5, 3);
  const std::string before = Table();
  if (!MakeUnwritable()) GTEST_SKIP() << "cannot make a file unwritable here";
  ctx.settings.selectedTeam = 5;
  // The same value again: nothing is written, so nothing can fail.
  Push({kEnter, kEnter});
  HomeFieldCommand(ctx);
  EXPECT_TRUE(ScreenAsBefore());

  Push({kEnter, kDown, kEnter});
  bool shown = false;
  term->onExhausted = [&] {
    shown = ctx.screen.ScreenText(12, 1, 80).find("Cannot write SCHED95P.DAT: ") != std::string::npos;
    EXPECT_TRUE(shown) << ctx.screen.ScreenText(12, 1, 80);
    term->PushKey(" ");
  };
  HomeFieldCommand(ctx);
  EXPECT_TRUE(shown);
  EXPECT_EQ(Table(), before);
  EXPECT_TRUE(ScreenAsBefore());
}

}  // namespace
}  // namespace spw
