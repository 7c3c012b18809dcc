// The month calendar of the Misc menu: today's date and the Gregorian month layout as pure
// functions beside the window that shows them.
#pragma once

#include <string>

namespace spw {

struct CivilDate {
  int year = 0;   // full year
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  bool operator==(const CivilDate&) const = default;
};

namespace calendar {
// The years a user can page through; paging stops at either end.
inline constexpr int kFirstYear = 1, kLastYear = 9999;
}  // namespace calendar

// Gregorian in every year (leap years: every fourth, but not the hundredths unless divisible
// by 400). The weekday of the first of the month: 0 Sunday .. 6 Saturday.
int FirstWeekday(int year, int month);
int MonthLength(int year, int month);

// The date-override text YYMMDD, accepted as the program's start-up accepts it (six digits,
// month 1..12, day 1..31); the two-digit year read as POSIX reads %y: 69-99 in the 1900s,
// 00-68 in the 2000s.
bool ParseTodayOverride(const std::string& text, CivilDate& date);
// Today: from SPREADWISE_TODAY when it is set and accepted, else from the system clock.
CivilDate TodayDate();

// The month shown after a key: Up next month, Down the month before, Right next year, Left the
// year before, Enter today's month; any other key keeps it. Never leaves years 1..9999.
CivilDate PageCalendar(CivilDate shown, const std::string& key, const CivilDate& today);

// Row 5 from column 19: a blank, the month's name in 10 cells, a blank, the year, blanks to 20.
std::string MonthLine(int month, int year);

}  // namespace spw
