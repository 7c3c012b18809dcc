// The reports: the week's bets and picks and the year-to-date ledger (on the screen or on
// paper), team schedules with their records against the spread, turnover standings.
#pragma once

#include <span>

#include "reports/lines.hpp"
#include "store/records.hpp"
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
// The bankroll by week of these bets through the current week, paged and printable; the
// Year-To-Date screen opens it with F2.
void ShowBankroll(std::span<const BetRecord> bets, Context& ctx);
// Every team of the conference of team (Left and Right turn to another) by division with its
// record against the spread, for season kThisSeason or kLastSeason; F2 in the Team
// Schedules list opens it.
void ShowAtsRecords(int season, int team, Context& ctx);

}  // namespace spw
