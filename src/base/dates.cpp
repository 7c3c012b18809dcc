#include "base/dates.hpp"

namespace spw {

int SeasonYearOfDigits(int digits) { return digits >= 90 ? 1900 + digits : 2000 + digits; }

int32_t FullDate(int32_t yymmdd, int seasonYear) {
  if (yymmdd <= 0) return yymmdd;
  int year = seasonYear - seasonYear % 100 + yymmdd / 10000;
  if (year < seasonYear - 50) year += 100;
  if (year >= seasonYear + 50) year -= 100;
  return year * 10000 + yymmdd % 10000;
}

}  // namespace spw
