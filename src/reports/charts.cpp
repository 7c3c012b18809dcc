/*
 * Reduces bet and game records to the numbers that pictures and tables show. LedgerByWeek splits
 * the bets by week and has YearToDateFigures add up each share, SeasonRecord tallies games as
 * ViewOfTeam presents them, and BarSteps scales a value to a bar length. Nothing is kept between
 * calls.
 */
#include "reports/charts.hpp"

#include <cmath>
#include <map>

namespace spw {

namespace {

// As the ledger counts a bet: graded, of a known kind.
bool CountsInLedger(const BetRecord& bet) {
  return bet.result != 0 && (bet.kind == -1 || bet.kind == 1 || bet.kind == 2);
}

}  // namespace

std::vector<LedgerWeek> LedgerByWeek(std::span<const BetRecord> bets, int lastWeek) {
  // The map hands the weeks back in ascending order, which the running total needs.
  std::map<int, std::vector<BetRecord>> byWeek;
  for (const BetRecord& bet : bets) {
    if (bet.week >= 1 && bet.week <= lastWeek) byWeek[bet.week].push_back(bet);
  }
  std::vector<LedgerWeek> weeks;
  float running = 0;
  for (const auto& [week, ofWeek] : byWeek) {
    bool counted = false;
    for (const BetRecord& b : ofWeek) counted = counted || CountsInLedger(b);
    // A week of pushes alone still gets a row, with zero figures; one with only ungraded bets gets
    // none.
    if (!counted) continue;
    LedgerWeek row;
    row.week = week;
    row.figures = YearToDateFigures(ofWeek, week);
    running += row.figures.net[kLedgerTotal];
    row.running = running;
    weeks.push_back(row);
  }
  return weeks;
}

TeamRecord SeasonRecord(std::span<const GameRecord> slots, int team) {
  TeamRecord r;
  for (const GameRecord& game : slots) {
    const TeamView view = ViewOfTeam(game, team);
    const int32_t own = view.ownPoints;
    const int32_t other = view.otherPoints;
    // A game counts once it has a score; against the spread only when it also has a line.
    if (own + other == 0) continue;
    r.wins += own > other ? 1 : 0;
    r.losses += own < other ? 1 : 0;
    r.ties += own == other ? 1 : 0;
    if (view.noLine) continue;
    // 20 to 17 with a spread of -3 gives 20 - 3 - 17 = 0, a push.
    const float margin = static_cast<float>(own) + view.spread - static_cast<float>(other);
    if (margin > 0) {
      ++r.atsWins;
    } else if (margin < 0) {
      ++r.atsLosses;
    } else {
      ++r.pushes;
    }
  }
  return r;
}

int BarSteps(double value, double widest, int roomCells, int stepsPerCell) {
  if (roomCells <= 0 || stepsPerCell <= 0 || widest == 0 || std::isnan(value) || std::isnan(widest)) return 0;
  const int most = roomCells * stepsPerCell;
  const double share = std::fabs(value) / std::fabs(widest);
  if (std::isnan(share)) return 0;  // both infinite
  const double steps = std::round(share * most);
  // Testing against most first keeps an infinite or huge step count out of the cast to int.
  return steps >= most ? most : static_cast<int>(steps);
}

}  // namespace spw
