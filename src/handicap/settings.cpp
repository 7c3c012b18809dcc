// The lists behind the handicapping settings and the item each opens on.
#include "handicap/settings.hpp"

#include <algorithm>

#include "base/dates.hpp"
#include "base/text.hpp"

namespace spw {

namespace {

constexpr char kCheckMark = '\xFB';
constexpr char kBlankMark = '\0';

}  // namespace

// Weeks 4 and 5 start with the switch on but let the user turn it off; weeks 1 to 3, forced on by
// the next function, always fall inside this range too.
bool LastYearStatsOnAtStartUp(int week) { return week < 6; }
bool LastYearStatsForcedOn(int week) { return week < 4; }

// Sized LastWeek() + 1 so that an item's index is its week number. A regular week beyond the end
// of dates is formatted from 0 instead of being read out of range.
std::vector<std::string> WeekListItems(const WeekDateTable& dates, const SeasonShape& shape) {
  std::vector<std::string> items(static_cast<size_t>(shape.LastWeek()) + 1);
  for (int w = 1; w <= shape.regularWeeks; ++w)
    items[static_cast<size_t>(w)] = DateText(static_cast<size_t>(w) < dates.size() ? dates[static_cast<size_t>(w)] : 0, true);
  // The rounds are named from the final back; a league of more rounds has more wild cards.
  constexpr std::array<const char*, 4> kFromFinal = {"Super B.", "Con. Ch.", "Div. Ch.", "Wild Cd."};
  // With 18 regular weeks and a last week of 22, week 19 is 3 from the final and takes "Wild Cd.",
  // week 22 is 0 from it and takes "Super B."; min keeps longer distances inside the table.
  for (int w = shape.regularWeeks + 1; w <= shape.LastWeek(); ++w)
    items[static_cast<size_t>(w)] = kFromFinal[static_cast<size_t>(std::min(shape.LastWeek() - w, 3))];
  return items;
}

int16_t WeekListStart(int16_t week, const SeasonShape& shape) {
  return week >= 1 && week <= shape.LastWeek() ? week : 1;
}

// The mark is appended as a char, so even the zero byte counts: both items are 12 characters long,
// which a copy through c_str() would not preserve.
std::array<std::string, 3> VigModeItems(int16_t autoVig) {
  const bool automatic = autoVig != 0;
  return {"", std::string("Auto Vig   ") + (automatic ? kCheckMark : kBlankMark),
          std::string("Manual Vig ") + (automatic ? kBlankMark : kCheckMark)};
}

std::array<std::string, 8> VigRateItems() { return {"", "10%", " 9%", " 8%", " 7%", " 6%", " 5%", " 0%"}; }

// 100 gives 10 and item 1, 50 gives 5 and item 6; 49 and 110 fall outside 5 to 10 and give item 7.
int16_t VigRateStart(int16_t vigRate) {
  const int32_t percent = DivTrunc(vigRate, 10);
  return percent >= 5 && percent <= 10 ? static_cast<int16_t>(11 - percent) : int16_t{7};
}

// Inverse of VigRateStart for whole rates: item 2 gives 110 - 20 = 90. An item outside 1 to 6
// gives 0.
int16_t VigRateOfItem(int16_t item) {
  return item >= 1 && item <= 6 ? static_cast<int16_t>(110 - 10 * item) : int16_t{0};
}

std::array<std::string, 11> HomeFieldItems() { return {"", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}; }

int16_t HomeFieldStart(int16_t points) {
  return points >= 0 && points <= 9 ? static_cast<int16_t>(points + 1) : int16_t{1};
}

namespace {
int32_t DateOf(const WeekDateTable& dates, int week) {
  return week >= 0 && static_cast<size_t>(week) < dates.size() ? dates[static_cast<size_t>(week)] : 0;
}
}  // namespace

// With week 1 dated September 7 and week 2 September 14, today the 10th or the 14th gives week 2.
// The final's own date is not compared, as it is the answer once the earlier weeks are ruled out.
int16_t CurrentWeekFor(const WeekDateTable& dates, const SeasonShape& shape) {
  const int32_t today = FullDate(DateOf(dates, 0), shape.year);
  const int final = shape.LastWeek();
  for (int16_t w = 1; w < final; ++w) {
    if (FullDate(DateOf(dates, w), shape.year) >= today) return w;
  }
  return static_cast<int16_t>(final);
}

StartWeek StartWeekFor(const WeekDateTable& dates, const SeasonShape& shape, const PlayedWeeks& played) {
  const int32_t first = FullDate(DateOf(dates, 1), shape.year);
  const int32_t final = FullDate(DateOf(dates, shape.LastWeek()), shape.year);
  // Day numbers let the margin of 7 days run across month and year ends; first and final stay full
  // dates until they have been tested for 0.
  const int32_t today = DayNumber(FullDate(DateOf(dates, 0), shape.year));
  // Without the dates that bound it the season has no span to be outside of.
  if (first == 0 || final == 0 || (today >= DayNumber(first) - 7 && today <= DayNumber(final) + 7))
    return StartWeek{CurrentWeekFor(dates, shape), false};
  int16_t lastDone = 0;
  // There is no stop at a gap: with weeks 1, 2 and 4 complete and 3 not, lastDone is 4 and the
  // start is week 5. regularWeeks must not exceed kMostRegularWeeks, the last index of a team's
  // row.
  for (int16_t w = 1; w <= shape.regularWeeks; ++w) {
    bool all = true;
    for (size_t t = 1; t < played.size(); ++t) all = all && played[t][static_cast<size_t>(w)];
    if (all) lastDone = w;
  }
  // When the last regular week is complete this is the first week after the regular season.
  return StartWeek{static_cast<int16_t>(lastDone + 1), true};
}

}  // namespace spw
