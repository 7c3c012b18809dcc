// The reports: the week's bets and picks and the year-to-date ledger (on the screen or on
// paper), team schedules with their records against the spread, turnover standings.
#pragma once

#include "reports/lines.hpp"
#include "ui/colorset.hpp"

namespace spw {

inline constexpr int kToScreen = 0;
inline constexpr int kToPrinter = 1;

// kind 1 bets, 2 picks, 3 year-to-date bets; destination kToScreen or kToPrinter.
void ShowWeeklyReport(int destination, int kind, const ColorSet& colors);
// The year-to-date ledger, reached through ShowWeeklyReport's kind 3.
void ShowYearToDate(int destination, const ColorSet& colors);
// season kThisSeason or kLastSeason, for team State().selectedTeam.
void ShowTeamSchedule(int season, const ColorSet& colors);
void ShowTurnoverStandings(const ColorSet& colors);

}  // namespace spw
