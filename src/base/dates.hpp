// Dates as the season files keep them, six digits YYMMDD, read with the century they belong
// to: a season that ends in the next year (its playoffs in January) or runs into 2000 still
// has its dates in order.
#pragma once

#include <cstdint>

namespace spw {

// The year of a season named by two digits: 90-99 the 1990s, 00-89 the years 2000-2089.
int SeasonYearOfDigits(int digits);
// YYMMDD as YYYYMMDD, the two-digit year taken from the fifty years before the season's to
// the forty-nine after it: for the 1995 season 96 is 1996, 26 is 2026 and 45 is 1945; for
// 1999, 00 is 2000. 0 (no date) stays 0.
int32_t FullDate(int32_t yymmdd, int seasonYear);
// Days since 1 January 1970 of a YYYYMMDD date (month and day taken as given, so that an
// out-of-range day counts on into the next month).
int32_t DayNumber(int32_t yyyymmdd);

}  // namespace spw
