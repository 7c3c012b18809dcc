// The fewest keys the week's benchmark counts for moving a pick list's highlight: worked by
// hand on the team list and on the list of Settings > Date Of Games.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "week_script.hpp"

namespace spw::bench::week {
namespace {

// The empty string at index 0 makes positions count from 1, so Arizona is 1 and Washington 30. St.
// Louis stands before San Diego here, so it is the first item a typed s reaches from the top.
const std::vector<std::string> kTeams = {
    "", "Arizona", "Atlanta", "Buffalo", "Carolina", "Chicago", "Cincinnati", "Cleveland", "Dallas", "Denver",
    "Detroit", "Green Bay", "Houston", "Indianapolis", "Jacksonville", "Kansas City", "Miami", "Minnesota",
    "New England", "New Orleans", "NY Giants", "NY Jets", "Oakland", "Philadelphia", "Pittsburgh", "St. Louis",
    "San Diego", "San Francisco", "Seattle", "Tampa Bay", "Washington"};
// Positions count from 1 again: weeks 1 to 17 by date, then the four playoff rounds as 18 to 21.
// The first item beginning with 1 is 10/01/95 at 5, so week 7 from 21 takes 5, 6, 7: three keys.
const std::vector<std::string> kWeeks = {
    "", "09/03/95", "09/10/95", "09/17/95", "09/24/95", "10/01/95", "10/08/95", "10/15/95", "10/22/95",
    "10/29/95", "11/05/95", "11/12/95", "11/19/95", "11/26/95", "12/03/95", "12/10/95", "12/17/95",
    "12/24/95", "Wild Cd.", "Div. Ch.", "Con. Ch.", "Super B."};

TEST(WeekScript, ListKeysTakeTheFewestKeys) {
  struct Case {
    const char* what;
    const std::vector<std::string>* items;
    int from, to;
    size_t keys;
  };
  const Case cases[] = {
      {"already there", &kTeams, 9, 9, 0},
      {"St. Louis by its letter from the top", &kTeams, 1, 25, 1},
      {"Arizona just above Atlanta", &kTeams, 2, 1, 1},
      {"NY Giants, third of the n's (or Oakland and up twice)", &kTeams, 1, 20, 3},
      {"week 7 from the Super Bowl: 1 wraps to 10/01, then twice more", &kWeeks, 21, 7, 3},
      {"Washington at the bottom", &kTeams, 3, 30, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ListKeys(*c.items, c.from, c.to, true).size(), c.keys) << c.what;
  // A count alone would also pass with a wrong key, so this case pins the key itself.
  EXPECT_EQ(ListKeys(kTeams, 1, 25, true), std::vector<std::string>{"s"});
}

}  // namespace
}  // namespace spw::bench::week
