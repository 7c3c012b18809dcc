// Game analysis: the window where one game of the week gets its spread and totals line, is
// rated with the two projections, has its pick stored and takes bets.
#pragma once

#include <span>
#include <vector>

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

// The projection settings of a game of the week: the settings in force, and no home field at
// a neutral site.
ProjectionSettings SettingsForGame(const WeekGame& game, int week, Context& ctx);
// A game's projection as its analysis makes it, the new teams' rule first: status kRated,
// kNewTeam or kNoData. unread tells of a record that could not be read: then nothing counts.
struct WeekProjection {
  BoardStatus status = BoardStatus::kNoData;
  MatchupProjection projection;
};
// newTeamSlots: the slots of the season's new teams (ReadNewTeamSlots), read once for a
// whole week's games.
WeekProjection ProjectWeekGame(const WeekGame& game, const ProjectionSettings& settings,
                               std::span<const TeamSlots> newTeamSlots, Context& ctx, ReadFailure& unread);
std::vector<TeamSlots> ReadNewTeamSlots(Context& ctx, ReadFailure& unread);

}  // namespace spw
