/*
 * Checks how two-digit years get their century, for full dates and for season years.
 */
#include "base/dates.hpp"

#include <gtest/gtest.h>

namespace spw {
namespace {

TEST(Dates, TwoDigitYearsTakeTheSeasonsCentury) {
  struct Case {
    int32_t yymmdd;
    int season;
    int32_t full;
  };
  // The expected years run from 50 before the season to 49 after it: in 1995, 45 is 1945 and 44 is
  // 2044. A zero date stays zero.
  for (const Case& c : {Case{950903, 1995, 19950903}, Case{960128, 1995, 19960128}, Case{261225, 1995, 20261225},
                        Case{441231, 1995, 20441231}, Case{450101, 1995, 19450101}, Case{991226, 1999, 19991226},
                        Case{102, 1999, 20000102}, Case{250209, 2024, 20250209}, Case{990101, 2024, 19990101},
                        Case{730101, 2024, 20730101}, Case{740101, 2024, 19740101}, Case{0, 1999, 0}}) {
    EXPECT_EQ(FullDate(c.yymmdd, c.season), c.full) << c.yymmdd << " in " << c.season;
  }
  for (const auto& [digits, year] : {std::pair{90, 1990}, {95, 1995}, {99, 1999}, {0, 2000}, {24, 2024}, {89, 2089}})
    EXPECT_EQ(SeasonYearOfDigits(digits), year) << digits;
}

}  // namespace
}  // namespace spw
