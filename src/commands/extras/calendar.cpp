/*
 * Shows a month grid in a popup and pages it by key. Calendar reads today's date once, then loops:
 * a key goes through PageCalendar, which returns the new month without touching the screen, and
 * DrawMonth repaints the grid from it. The grid's layout rests on a day count from 1970, which
 * gives the weekday of the first, and on the month's length.
 */
#include "commands/extras/calendar.hpp"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "commands/extras/calculator.hpp"
#include "commands/extras/commands.hpp"
#include "ui/keys.hpp"
#include "ui/services.hpp"
#include "ui/windows.hpp"

namespace spw {

namespace {

constexpr std::array<const char*, 13> kMonthNames = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days from 1 January 1970 to the given Gregorian date (negative before it).
int64_t DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last, where it shifts no other month.
  const int64_t y = year - (month <= 2 ? 1 : 0);
  // Division truncates toward zero; taking 399 off a negative year first makes it round down,
  // which keeps yearOfEra in 0..399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yearOfEra = y - era * 400;
  // March counts as month 0 and February as 11. 1 January 1970 has month 10, so (1530 + 2) / 5 =
  // 306 days since 1 March 1969.
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 400 Gregorian years hold 146097 days, and 719468 puts day 0 at 1 January 1970: 4 * 146097 +
  // 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

int ClampYear(int year) {
  return year < calendar::kFirstYear ? calendar::kFirstYear : year > calendar::kLastYear ? calendar::kLastYear : year;
}

void DrawMonth(const CivilDate& shown, const CivilDate& today, Context& ctx) {
  ctx.screen.PrintAtRowCol(MonthLine(shown.month, shown.year), 5, 19, ctx.colors.textAttr);
  ctx.screen.PrintAtRowCol(" Su Mo Tu We Th Fr Sa", 7, 17, ctx.colors.textAttr);
  int weekday = FirstWeekday(shown.year, shown.month);
  // The cells before the first are blanked here because Calendar clears only from row 12 down, so
  // row 9 could still hold the numbers of the month before.
  if (weekday != 0) ctx.screen.PrintAtRowCol(std::string(static_cast<size_t>(3 * weekday), ' '), 9, 17, ctx.colors.windowAttr);
  int row = 9;
  int col = 17 + 3 * weekday;
  const int length = MonthLength(shown.year, shown.month);
  for (int d = 1; d <= length; ++d) {
    const bool isToday = d == today.day && shown.month == today.month && shown.year == today.year;
    std::string number = (d < 10 ? " " : "") + std::to_string(d);
    ctx.screen.PrintAtRowCol(" ", row, col, ctx.colors.textAttr);
    ctx.screen.PrintAtRowCol(number, row, col + 1, isToday ? ctx.colors.highlightAttr : ctx.colors.textAttr);
    col += 3;
    // After Saturday the next row starts. A 31-day month that begins on a Saturday needs six rows,
    // 9 to 14, the last one inside the frame.
    if (++weekday == 7) {
      weekday = 0;
      ++row;
      col = 17;
    }
  }
}

}  // namespace

int FirstWeekday(int year, int month) {
  // 1 January 1970 was a Thursday.
  const int64_t days = DaysFromCivil(year, month, 1);
  // Day 0 gives 4, Thursday. The remainder of a negative count is negative, so 7 is added and the
  // remainder taken again: -1 + 4 = 3, but -5 + 4 = -1 becomes 6.
  return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

int MonthLength(int year, int month) {
  static constexpr std::array<int, 13> kDays = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A length of 0 makes DrawMonth's day loop draw nothing.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<size_t>(month)];
}

bool ParseTodayOverride(const std::string& text, CivilDate& date) {
  if (text.size() != 6) return false;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
  }
  auto pair = [&](size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
  const int yy = pair(0);
  const int month = pair(2);
  const int day = pair(4);
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  // Written only after every check has passed, so a refused text leaves the caller's date as it
  // was.
  date = CivilDate{yy >= 69 ? 1900 + yy : 2000 + yy, month, day};
  return true;
}

CivilDate TodayDate() {
  CivilDate date;
  if (const char* env = std::getenv("SPREADWISE_TODAY"); env != nullptr && *env != '\0') {
    if (ParseTodayOverride(env, date)) return date;
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return CivilDate{ClampYear(local.tm_year + 1900), local.tm_mon + 1, local.tm_mday};
}

CivilDate PageCalendar(CivilDate shown, const std::string& key, const CivilDate& today) {
  if (key == "\r") return CivilDate{today.year, today.month, shown.day};
  // The cursor keys arrive as two characters, a NUL and a scan code; other keys leave the month
  // alone.
  if (key.size() != 2 || key[0] != '\0') return shown;
  switch (static_cast<uint8_t>(key[1])) {
    case scan::Up:
      if (shown.month < 12) {
        ++shown.month;
      } else if (shown.year < calendar::kLastYear) {
        shown.month = 1;
        ++shown.year;
      }
      break;
    case scan::Down:
      if (shown.month > 1) {
        --shown.month;
      } else if (shown.year > calendar::kFirstYear) {
        shown.month = 12;
        --shown.year;
      }
      break;
    case scan::Right: shown.year = ClampYear(shown.year + 1); break;
    case scan::Left: shown.year = ClampYear(shown.year - 1); break;
    default: break;
  }
  return shown;
}

std::string MonthLine(int month, int year) {
  std::string name = month >= 1 && month <= 12 ? kMonthNames[static_cast<size_t>(month)] : "";
  name.resize(10, ' ');
  std::string line = " " + name + " " + std::to_string(year);
  // The fixed 20 cells let a short name such as May overwrite all of a longer one drawn before it.
  line.resize(20, ' ');
  return line;
}

void Calendar(Context& ctx) {
  const CivilDate today = TodayDate();
  CivilDate shown{today.year, today.month, 0};
  const int savedRow = ctx.screen.CursorRow();
  const int savedCol = ctx.screen.CursorCol();
  const bool savedVisible = ctx.screen.CursorVisible();
  ctx.screen.ShowCursor(false);
  PopupWindow(4, 16, 15, 39, ctx, 1);
  const std::string divider = "\xC7" + std::string(22, '\xC4') + "\xB6";
  ctx.screen.PrintAtRowCol(divider, 6, 16, ctx.colors.windowAttr);
  ctx.screen.PrintAtRowCol(divider, 8, 16, ctx.colors.windowAttr);
  DrawMonth(shown, today, ctx);
  for (;;) {
    std::string key = ctx.screen.ReadKey();
    int16_t x = 0, y = 0, buttons = 0;
    ctx.screen.MouseState(x, y, buttons);
    // Tested before the empty-key check, so the right button closes the window even when no key
    // was read.
    if (buttons == 2) break;
    GlobalKeys(key, ctx);
    if (key.empty()) continue;
    if (key == "\x1b") break;
    shown = PageCalendar(shown, key, today);
    // A shorter month must leave no numbers of the one before in its unused rows.
    ctx.screen.ClearBox(12, 17, 14, 38, ctx.colors.textAttr);
    DrawMonth(shown, today, ctx);
  }
  ctx.screen.Locate(savedRow, savedCol);
  ctx.screen.ShowCursor(savedVisible);
  PopupWindow(4, 16, 15, 39, ctx, 0);
  WaitRightButtonUp(ctx);
}

}  // namespace spw
