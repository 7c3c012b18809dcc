// The lists behind the handicapping settings (week of games, vigorish, home-field points) and
// the item each opens on for any stored value, so that a value the commands never set still
// opens a list on one of its own items.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace spw {

inline constexpr int kWeekCount = 21;

// Items 1..17 the weeks' dates as MM/DD/YY, 18..21 the playoff rounds; element 0 unused.
std::array<std::string, kWeekCount + 1> WeekListItems(const std::array<int32_t, 22>& dates);
// The week itself, or week 1 for a week outside 1..21.
int16_t WeekListStart(int16_t week);

// "Auto Vig   " and "Manual Vig " with the check mark (251) on the mode in force and a
// blank cell (0) on the other; any non-zero autoVig counts as automatic.
std::array<std::string, 3> VigModeItems(int16_t autoVig);
// "10%", " 9%" ... " 5%", " 0%".
std::array<std::string, 8> VigRateItems();
// The rate in force with its tenths dropped (95 opens on " 9%"); a rate the list does not
// hold opens on " 0%".
int16_t VigRateStart(int16_t vigRate);
// The rate in tenths that item 1..7 stands for: 100, 90 ... 50, then 0.
int16_t VigRateOfItem(int16_t item);

// The "Last Year's Stats" switch of a week: start-up turns it on before week 6 and off from
// then on; in weeks 1 to 3 it is always on and cannot be turned off.
bool LastYearStatsOnAtStartUp(int week);
bool LastYearStatsForcedOn(int week);

// The first week 1..20 whose date is today or later, else 21 (dates[0] is today), the dates
// read with the century of the season of seasonYear.
int16_t CurrentWeekFor(const std::array<int32_t, 22>& dates, int seasonYear);

// The week the program starts on. While today is inside the season (from a week before week
// 1 to a week after the final, dates[0] being today and the dates read with the century of
// seasonYear), the first week whose date is today or later, else 21. Outside it, the week
// after the last regular week whose games all have statistics, week 1 when none has
// (played: per team, whether its game of each regular week has statistics; a bye counts as
// played). outside tells which rule gave the week.
struct StartWeek {
  int16_t week = 1;
  bool outside = false;
};
StartWeek StartWeekFor(const std::array<int32_t, 22>& dates, int seasonYear,
                       const std::array<std::array<bool, 18>, 31>& played);

// "0" .. "9" as items 1..10.
std::array<std::string, 11> HomeFieldItems();
// The item of a stored value 0..9; any other stored value opens on "0".
int16_t HomeFieldStart(int16_t points);

}  // namespace spw
