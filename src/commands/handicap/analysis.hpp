// Game analysis: the window where one game of the week gets its spread and totals line, is
// rated with the two projections, has its pick stored and takes bets.
#pragma once

#include "handicap/analysis.hpp"
#include "ui/context.hpp"

namespace spw {

struct AnalysisOutcome {
  bool endCommand = false;  // Esc in one of the three entries
  bool stored = false;      // the spread reached the schedule file
  float spread = 0.0f;
};

// The analysis window for a paired game of the current week.
AnalysisOutcome AnalyseGame(const WeekGame& game, Context& ctx);

}  // namespace spw
