// The reports: the week's bets and picks and the year-to-date ledger (on the screen or on
// paper), team schedules with their records against the spread, turnover standings.
#pragma once

#include "reports/lines.hpp"
#include "ui/context.hpp"

namespace spw {

inline constexpr int kToScreen = 0;
inline constexpr int kToPrinter = 1;

// kind 1 bets, 2 picks, 3 year-to-date bets; destination kToScreen or kToPrinter.
void ShowWeeklyReport(int destination, int kind, Context& ctx);
// The year-to-date ledger, reached through ShowWeeklyReport's kind 3.
void ShowYearToDate(int destination, Context& ctx);
// season kThisSeason or kLastSeason, for team ctx.settings.selectedTeam.
void ShowTeamSchedule(int season, Context& ctx);
void ShowTurnoverStandings(Context& ctx);

}  // namespace spw
