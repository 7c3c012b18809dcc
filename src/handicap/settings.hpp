// The lists behind the handicapping settings (week of games, vigorish, home-field points) and
// the item each opens on for any stored value, so that a value the commands never set still
// opens a list on one of its own items.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/records.hpp"

namespace spw {

// Items of the regular weeks the weeks' dates as MM/DD/YY, then the playoff rounds, the last
// of them "Super B."; element 0 unused.
std::vector<std::string> WeekListItems(const WeekDateTable& dates, const SeasonShape& shape);
// The week itself, or week 1 for a week outside the season.
int16_t WeekListStart(int16_t week, const SeasonShape& shape);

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

// The first week before the final whose date is today or later, else the final (dates[0] is
// today), the dates read with the century of the season.
int16_t CurrentWeekFor(const WeekDateTable& dates, const SeasonShape& shape);

// The week the program starts on. While today is inside the season (from a week before week
// 1 to a week after the final, dates[0] being today and the dates read with the century of
// the season), the first week whose date is today or later, else the final. Outside it, the week
// after the last regular week whose games all have statistics, week 1 when none has
// (played: per team, whether its game of each regular week has statistics; a bye counts as
// played). outside tells which rule gave the week.
struct StartWeek {
  int16_t week = 1;
  bool outside = false;
};
using PlayedWeeks = std::vector<std::array<bool, kMostRegularWeeks + 1>>;  // [team][week]
StartWeek StartWeekFor(const WeekDateTable& dates, const SeasonShape& shape, const PlayedWeeks& played);

// "0" .. "9" as items 1..10.
std::array<std::string, 11> HomeFieldItems();
// The item of a stored value 0..9; any other stored value opens on "0".
int16_t HomeFieldStart(int16_t points);

}  // namespace spw
