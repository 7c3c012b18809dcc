// The figures the pictures draw: built from the same records and functions as the tables, so
// a picture and its table never disagree.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "reports/lines.hpp"
#include "store/records.hpp"

namespace spw {

// The ledger of each week that has a graded bet counted in the ledger, in week order, for
// weeks up to lastWeek: the week's own figures (as YearToDateFigures of that week's bets)
// and the running total of the season's net to and including that week.
struct LedgerWeek {
  int week = 0;
  LedgerFigures figures;   // side, under, over, total of this week alone
  float running = 0;       // sum of figures.net[kLedgerTotal] of this and earlier weeks
};
std::vector<LedgerWeek> LedgerByWeek(std::span<const BetRecord> bets, int lastWeek);

// A team's record over its slots of one season: straight up (wins, losses, ties) and
// against the spread (wins, losses, pushes), counted exactly as a team's schedule counts
// them (ScheduleLines uses this function too, so the two never disagree).
struct TeamRecord {
  int32_t wins = 0, losses = 0, ties = 0, atsWins = 0, atsLosses = 0, pushes = 0;
};
TeamRecord SeasonRecord(std::span<const GameRecord> slots, int team);

// A bar's length in steps: |value| / |widest| of roomCells cells of stepsPerCell steps
// each, rounded to the nearest step (halves away from zero); 0 when widest is 0; never more
// than roomCells * stepsPerCell. Screen bars use 2 steps a cell (█ and ▌/▐), the tool's
// terminal bars 8 (▏ to █). A week of +250 in a season whose widest week is 1000 over 20
// cells is 5 cells: 10 half-steps, 40 eighths.
int BarSteps(double value, double widest, int roomCells, int stepsPerCell);

}  // namespace spw
