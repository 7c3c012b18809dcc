// The lists behind the handicapping settings and the item each opens on.
#include "handicap/settings.hpp"

#include "base/dates.hpp"
#include "base/text.hpp"

namespace spw {

namespace {

constexpr char kCheckMark = '\xFB';
constexpr char kBlankMark = '\0';

}  // namespace

bool LastYearStatsOnAtStartUp(int week) { return week < 6; }
bool LastYearStatsForcedOn(int week) { return week < 4; }

std::array<std::string, kWeekCount + 1> WeekListItems(const std::array<int32_t, 22>& dates) {
  std::array<std::string, kWeekCount + 1> items;
  for (size_t w = 1; w <= 17; ++w) items[w] = DateText(dates[w], true);
  items[18] = "Wild Cd.";
  items[19] = "Div. Ch.";
  items[20] = "Con. Ch.";
  items[21] = "Super B.";
  return items;
}

int16_t WeekListStart(int16_t week) { return week >= 1 && week <= kWeekCount ? week : 1; }

std::array<std::string, 3> VigModeItems(int16_t autoVig) {
  const bool automatic = autoVig != 0;
  return {"", std::string("Auto Vig   ") + (automatic ? kCheckMark : kBlankMark),
          std::string("Manual Vig ") + (automatic ? kBlankMark : kCheckMark)};
}

std::array<std::string, 8> VigRateItems() { return {"", "10%", " 9%", " 8%", " 7%", " 6%", " 5%", " 0%"}; }

int16_t VigRateStart(int16_t vigRate) {
  const int32_t percent = DivTrunc(vigRate, 10);
  return percent >= 5 && percent <= 10 ? static_cast<int16_t>(11 - percent) : int16_t{7};
}

int16_t VigRateOfItem(int16_t item) {
  return item >= 1 && item <= 6 ? static_cast<int16_t>(110 - 10 * item) : int16_t{0};
}

std::array<std::string, 11> HomeFieldItems() { return {"", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}; }

int16_t HomeFieldStart(int16_t points) {
  return points >= 0 && points <= 9 ? static_cast<int16_t>(points + 1) : int16_t{1};
}

int16_t CurrentWeekFor(const std::array<int32_t, 22>& dates, int seasonYear) {
  const int32_t today = FullDate(dates[0], seasonYear);
  for (int16_t w = 1; w <= 20; ++w) {
    if (FullDate(dates[static_cast<size_t>(w)], seasonYear) >= today) return w;
  }
  return 21;
}

StartWeek StartWeekFor(const std::array<int32_t, 22>& dates, int seasonYear,
                       const std::array<std::array<bool, 18>, 31>& played) {
  const int32_t first = FullDate(dates[1], seasonYear);
  const int32_t final = FullDate(dates[21], seasonYear);
  const int32_t today = DayNumber(FullDate(dates[0], seasonYear));
  // Without the dates that bound it the season has no span to be outside of.
  if (first == 0 || final == 0 || (today >= DayNumber(first) - 7 && today <= DayNumber(final) + 7))
    return StartWeek{CurrentWeekFor(dates, seasonYear), false};
  int16_t lastDone = 0;
  for (int16_t w = 1; w <= 17; ++w) {
    bool all = true;
    for (size_t t = 1; t < played.size(); ++t) all = all && played[t][static_cast<size_t>(w)];
    if (all) lastDone = w;
  }
  return StartWeek{static_cast<int16_t>(lastDone + 1), true};
}

}  // namespace spw
