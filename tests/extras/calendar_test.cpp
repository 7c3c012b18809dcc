/*
 * Checks the calendar from its date arithmetic up to its window. Plain functions give a month's
 * first weekday and length, today's date, the month reached by a key and the heading line; the
 * screen tests then page through months and compare whole rows of cells. The date of today comes
 * from the environment variable SPREADWISE_TODAY when it holds a usable date and from the system
 * clock otherwise, so tests that set it have to put the earlier value back.
 */
#include "commands/extras/calendar.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "commands/extras/commands.hpp"
#include "headless_console.hpp"
#include "platform/headless.hpp"
#include "ui/services.hpp"

namespace spw {
namespace {

// Weekdays count from 0 for Sunday to 6 for Saturday. Century years are leap years only when 400
// divides them, which is why 1900 and 2100 have 28 days in February and 2000 has 29.
TEST(MonthLayoutTest, FirstWeekdayAndLengthGregorianInEveryYear) {
  struct Case {
    int year, month, firstWeekday, length;
  };
  const std::vector<Case> cases = {
      {1995, 12, 5, 31},  // a Friday
      {1995, 2, 3, 28},
      {1996, 2, 4, 29},
      {1900, 2, 4, 28},   // not a leap year
      {2000, 2, 2, 29},   // a leap year
      {2100, 2, 1, 28},
      {2026, 1, 4, 31},
      {1995, 7, 6, 31},   // a 31-day month beginning on a Saturday: six rows
      {1, 1, 1, 31},      // the first month a user can page to
      {1752, 9, 5, 30},   // no days left out: Gregorian throughout
      {9999, 12, 3, 31},  // the last
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstWeekday(c.year, c.month), c.firstWeekday) << c.year << "-" << c.month;
    EXPECT_EQ(MonthLength(c.year, c.month), c.length) << c.year << "-" << c.month;
  }
}

// The old rule: every fourth year a leap year, in single precision, right only from March
// 1900 to February 2100.
float OldMonthStart(int month, int year) {
  // January and February count as months of the year before, so a leap day falls at the end of the
  // counted year.
  int m = month <= 2 ? month + 13 : month + 1;
  int y = month <= 2 ? year - 1 : year;
  return std::floor(365.25f * static_cast<float>(y)) - 693975.0f + std::floor(30.6f * static_cast<float>(m));
}

TEST(MonthLayoutTest, AgreesWithTheOldRuleFromMarch1900ToFebruary2100) {
  for (int year = 1900; year <= 2100; ++year) {
    for (int month = 1; month <= 12; ++month) {
      // 1900 and 2100 are not leap years, but the old rule takes them for such, so months beyond
      // those two Februaries would disagree.
      if ((year == 1900 && month < 3) || (year == 2100 && month > 2)) continue;
      float start = OldMonthStart(month, year);
      float next = month == 12 ? OldMonthStart(1, year + 1) : OldMonthStart(month + 1, year);
      // The remainder by 7, plus one, runs from 1 to 7, and w % 7 turns the 7 into Sunday's 0.
      // December 1995 starts at 35095, which leaves 4, so w is 5: a Friday.
      int w = static_cast<int>(start - std::floor(start / 7.0f) * 7.0f) + 1;
      ASSERT_EQ(FirstWeekday(year, month), w % 7) << year << "-" << month;
      // The old rule gives this February 29 days, so only its first weekday can be compared.
      if (!(year == 2100 && month == 2)) {
        ASSERT_EQ(MonthLength(year, month), static_cast<int>(next - start)) << year << "-" << month;
      }
    }
  }
}

// Six digits: year, month, day. Years 69 to 99 belong to the 1900s and 00 to 68 to the 2000s. The
// day is held to 1 to 31 whatever the month.
TEST(TodayTest, OverrideReadAsTheStartUpReadsItWithPosixYears) {
  struct Case {
    const char* text;
    bool ok;
    CivilDate date;
  };
  const std::vector<Case> cases = {
      {"951001", true, {1995, 10, 1}},
      {"260115", true, {2026, 1, 15}},
      {"690101", true, {1969, 1, 1}},
      {"681231", true, {2068, 12, 31}},
      {"000229", true, {2000, 2, 29}},
      {"950231", true, {1995, 2, 31}},  // taken as the start-up takes it; no day is marked
      {"951301", false, {}},
      {"951000", false, {}},
      {"951032", false, {}},
      {"95100", false, {}},
      {"9510011", false, {}},
      {"95 001", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    CivilDate date;
    EXPECT_EQ(ParseTodayOverride(c.text, date), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(date, c.date) << c.text;
    }
  }
}

TEST(TodayTest, FromTheOverrideOrTheSystemClock) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const CivilDate clock{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  const char* old = getenv("SPREADWISE_TODAY");
  // Copied at once, because the pointer from getenv may no longer be good after setenv changes the
  // variable.
  std::string saved = old != nullptr ? old : "";
  setenv("SPREADWISE_TODAY", "260115", 1);
  EXPECT_EQ(TodayDate(), (CivilDate{2026, 1, 15}));
  setenv("SPREADWISE_TODAY", "991399", 1);  // refused: the clock, as at start-up
  EXPECT_EQ(TodayDate().year, clock.year);
  unsetenv("SPREADWISE_TODAY");
  // The day is not compared with the clock, so midnight passing during the test matters only at
  // the end of a month.
  EXPECT_EQ(TodayDate().month, clock.month);
  EXPECT_EQ(TodayDate().year, clock.year);
  if (old != nullptr) setenv("SPREADWISE_TODAY", saved.c_str(), 1);
}

// Up and Right go forward by a month and a year, Down and Left go back, and Enter returns to
// today's month. A step that would leave the years 1 to 9999 changes nothing: from March 9999,
// Right stays in March and doesn't go on to December. The day is 0 throughout, even after Enter.
TEST(PageCalendarTest, MonthsAndYearsStopAtTheEnds) {
  const std::string up = Ext(scan::Up), down = Ext(scan::Down), right = Ext(scan::Right), left = Ext(scan::Left);
  const CivilDate today{1995, 12, 1};
  struct Case {
    CivilDate shown;
    std::string key;
    CivilDate after;
  };
  const std::vector<Case> cases = {
      {{1995, 12, 0}, up, {1996, 1, 0}},
      {{1995, 6, 0}, up, {1995, 7, 0}},
      {{1996, 1, 0}, down, {1995, 12, 0}},
      {{1996, 1, 0}, right, {1997, 1, 0}},
      {{1996, 1, 0}, left, {1995, 1, 0}},
      {{2003, 5, 0}, "\r", {1995, 12, 0}},
      {{2003, 5, 0}, "x", {2003, 5, 0}},
      {{2003, 5, 0}, Ext(scan::PgUp), {2003, 5, 0}},
      {{9999, 12, 0}, up, {9999, 12, 0}},
      {{9999, 3, 0}, right, {9999, 3, 0}},
      {{1, 1, 0}, down, {1, 1, 0}},
      {{1, 3, 0}, left, {1, 3, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PageCalendar(c.shown, c.key, today), c.after) << c.shown.year << "-" << c.shown.month;
  }
}

// The year always starts in the 13th cell, and blanks fill the line up to 20, so a new heading
// covers a longer one.
TEST(MonthLineTest, NameInTenCellsAndTheYear) {
  EXPECT_EQ(MonthLine(12, 1995), " December   1995    ");
  EXPECT_EQ(MonthLine(9, 2026), " September  2026    ");
  EXPECT_EQ(MonthLine(5, 7), " May        7       ");  // always 20 cells
}

// ---- on the screen ----

class CalendarScreenTest : public ::testing::Test, protected HeadlessConsole {
 protected:
  CalendarScreenTest() : HeadlessConsole(true, true) {
    int16_t present = 0;
    ctx.screen.MouseReset(present);
    ctx.colors.windowAttr = 0x31;
    ctx.colors.textAttr = 0x30;
    ctx.colors.highlightAttr = 0x1F;
    for (int r = 1; r <= 25; ++r) ctx.screen.PrintAtRowCol(std::string(80, static_cast<char>('a' + r % 26)), r, 1, r % 16);
    ctx.screen.Locate(20, 60);
    before = ctx.screen.ScreenGrid();
    const char* old = getenv("SPREADWISE_TODAY");
    // Kept apart from the text, so that the destructor knows whether to set the variable again or
    // remove it.
    hadToday = old != nullptr;
    if (hadToday) savedToday = old;
  }
  // Runs after a failed test too, so the date set for one test doesn't reach the next.
  ~CalendarScreenTest() override {
    if (hadToday) {
      setenv("SPREADWISE_TODAY", savedToday.c_str(), 1);
    } else {
      unsetenv("SPREADWISE_TODAY");
    }
  }
  // Each check runs when the calendar waits with nothing to read; Escape after the last,
  // unless the last closes it.
  void Run(const char* today, std::vector<std::function<void()>> checks, bool lastCloses = false) {
    setenv("SPREADWISE_TODAY", today, 1);
    size_t next = 0;
    int escapes = 0;
    term->exhaustAfterMs = 1000;
    // When the checks are used up, Escape is pushed and counted. With lastCloses the count has to
    // stay 0, which proves that the last check's own input closed the window.
    term->onExhausted = [&] {
      if (next < checks.size()) {
        checks[next++]();
      } else {
        ++escapes;
        term->PushKey("\x1b");
      }
    };
    Calendar(ctx);
    EXPECT_EQ(next, checks.size());
    EXPECT_EQ(escapes, lastCloses ? 0 : 1);
    EXPECT_TRUE(ctx.screen.ScreenGrid() == before) << "the screen under the window did not come back";
    EXPECT_EQ(ctx.screen.CursorRow(), 20);
    EXPECT_EQ(ctx.screen.CursorCol(), 60);
  }
  std::string Text(int row, int col, int len) { return ctx.screen.ScreenText(row, col, len); }
  int Attr(int row, int col) { return ctx.screen.ScreenCell(row, col).attr; }
  // The 22 cells inside the frame of a day row.
  std::string DayRow(int row) { return Text(row, 17, 22); }

  Grid before{};
  bool hadToday = false;
  std::string savedToday;
};

// Each day takes three cells from column 17, a blank and two digits, so Friday the 1st covers 32
// to 34 and only 33 and 34 carry today's highlight. December needs a sixth row for the 31st and
// January doesn't, so row 14 has to be blanked when paging.
TEST_F(CalendarScreenTest, December1995WithTodayMarkedThenJanuaryAndBack) {
  Run("951201",
      {[&] {
         const std::string rule = "\xC7" + std::string(22, '\xC4') + "\xB6";
         EXPECT_EQ(Text(6, 16, 24), rule);
         EXPECT_EQ(Text(8, 16, 24), rule);
         EXPECT_EQ(Text(5, 19, 20), " December   1995    ");
         EXPECT_EQ(Attr(5, 19), 0x30);
         EXPECT_EQ(Text(7, 17, 21), " Su Mo Tu We Th Fr Sa");
         EXPECT_EQ(DayRow(9), std::string(15, ' ') + "  1  2 ");
         EXPECT_EQ(Attr(9, 31), 0x31);  // the blanks before the first
         EXPECT_EQ(Attr(9, 32), 0x30);
         EXPECT_EQ(Attr(9, 33), 0x1F);  // today
         EXPECT_EQ(Attr(9, 34), 0x1F);
         EXPECT_EQ(Attr(9, 36), 0x30);
         EXPECT_EQ(DayRow(10), "  3  4  5  6  7  8  9 ");
         EXPECT_EQ(DayRow(13), " 24 25 26 27 28 29 30 ");
         EXPECT_EQ(DayRow(14), " 31" + std::string(19, ' '));  // the 31st alone
         EXPECT_EQ(Text(15, 16, 1), "\xC8");
         term->PushKey(Ext(scan::Up));
       },
       [&] {
         EXPECT_EQ(Text(5, 19, 20), " January    1996    ");
         EXPECT_EQ(DayRow(9), "     1  2  3  4  5  6 ");
         EXPECT_EQ(DayRow(13), " 28 29 30 31          ");
         EXPECT_EQ(DayRow(14), std::string(22, ' '));  // nothing left of December
         for (int col = 17; col <= 37; ++col) EXPECT_NE(Attr(9, col), 0x1F) << col;
         term->PushKey("\r");
       },
       [&] {
         EXPECT_EQ(Text(5, 19, 20), " December   1995    ");
         EXPECT_EQ(Attr(9, 33), 0x1F);
         EXPECT_EQ(DayRow(14), " 31" + std::string(19, ' '));
       }});
}

// July 1995 begins on a Saturday, and 6 blanks plus 31 days make 37 cells, more than five weeks
// hold. August follows with five rows.
TEST_F(CalendarScreenTest, SixRowMonthThenAShorterOneAndTheRightButtonCloses) {
  Run("950715",
      {[&] {
         EXPECT_EQ(DayRow(9), std::string(18, ' ') + "  1 ");
         EXPECT_EQ(DayRow(14), " 30 31                ");
         EXPECT_EQ(Attr(11, 36), 0x1F);  // the 15th, a Saturday
         term->PushKey(Ext(scan::Up));
       },
       [&] {
         EXPECT_EQ(Text(5, 19, 20), " August     1995    ");
         EXPECT_EQ(DayRow(13), " 27 28 29 30 31       ");
         EXPECT_EQ(DayRow(14), std::string(22, ' '));
         term->PushKey(Ext(scan::Left));
       },
       [&] {
         EXPECT_EQ(Text(5, 19, 20), " August     1994    ");
         term->PushMouse(3, 3, 2);
         term->PushMouse(3, 3, 0);
       }},
      true);
  // Closing has to use up the release as well as the press.
  int16_t x = 0, y = 0, buttons = 0;
  ctx.screen.MouseState(x, y, buttons);
  EXPECT_EQ(buttons, 0);  // let go before the menu reads the mouse
}

// The year 26 is read as 2026, and the 15th falls in the third row under Thursday, columns 30 and
// 31.
TEST_F(CalendarScreenTest, OpensOnTheRealYearOfToday) {
  Run("260115", {[&] {
        EXPECT_EQ(Text(5, 19, 20), " January    2026    ");
        EXPECT_EQ(DayRow(9), std::string(14, ' ') + "1  2  3 ");
        EXPECT_EQ(Attr(11, 30), 0x1F);  // Thursday the 15th
        EXPECT_EQ(Attr(11, 31), 0x1F);
      }});
}

}  // namespace
}  // namespace spw
