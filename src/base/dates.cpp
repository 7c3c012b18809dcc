/*
 * Puts two-digit years in the century nearest a season and turns full dates into day counts that
 * can be subtracted.
 */
#include "base/dates.hpp"

namespace spw {

int SeasonYearOfDigits(int digits) { return digits >= 90 ? 1900 + digits : 2000 + digits; }

int32_t FullDate(int32_t yymmdd, int seasonYear) {
  if (yymmdd <= 0) return yymmdd;
  int year = seasonYear - seasonYear % 100 + yymmdd / 10000;
  if (year < seasonYear - 50) year += 100;
  // Season 2003 with year 98 gives 2098 first, then 1998.
  if (year >= seasonYear + 50) year -= 100;
  return year * 10000 + yymmdd % 10000;
}

int32_t DayNumber(int32_t yyyymmdd) {
  // The civil-from-days inverse in whole days (Howard Hinnant's days_from_civil).
  int y = yyyymmdd / 10000;
  const int m = yyyymmdd / 100 % 100;
  const int d = yyyymmdd % 100;
  // January and February count as months 10 and 11 of the previous year, which puts leap day last.
  y -= m <= 2 ? 1 : 0;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace spw
