// Team statistics over the previous games and the projected scores of a coming game.
// ProjectMatchup is a pure function of the two teams' slots; ProjectMatchupFromFiles reads
// the slots it needs from the season files through the store, then hands them to it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "store/records.hpp"
#include "store/seasonfiles.hpp"

namespace spw {

struct ProjectionSettings {
  int week = 1;             // the current week
  int previousGames = 11;   // N, taken as stored (no range check)
  bool lastYearStats = false;
  bool neutralSite = false; // no home-field points (the Super Bowl, games abroad)
};

// One team's sums over the records taken. Held in 32 bits so that figures out of range on
// disk add up instead of wrapping.
struct TeamTotals {
  int32_t games = 0;
  int32_t pointsFor = 0, rushFor = 0, passFor = 0, giveaways = 0;
  int32_t pointsAgainst = 0, rushAgainst = 0, passAgainst = 0, takeaways = 0;
};

// The records a team's figures are drawn from: its slots of this season and of last season.
// A new franchise has no last season to draw on.
struct TeamSeasons {
  TeamSlots thisSeason;
  TeamSlots lastSeason;
  bool newTeam = false;
};

struct MatchupProjection {
  // A team with no game taken, or a previous-games setting of 0 or less: nothing to divide
  // by. Only the game counts, the net turnovers and the home-field points are filled.
  bool insufficientData = false;
  int16_t homeYardsScore = 0;
  int16_t visitorYardsScore = 0;
  int16_t homeRatioScore = 0;
  int16_t visitorRatioScore = 0;
  int16_t projectedTotal = 0;
  int16_t homeGames = 0;
  int16_t visitorGames = 0;
  int16_t homeNetTurnovers = 0;
  int16_t visitorNetTurnovers = 0;
  int16_t homeFieldPoints = 0;
  bool operator==(const MatchupProjection&) const = default;
};

// Adds one game to a team's sums: its own block to the "for" figures, the other to "against".
void AddGame(TeamTotals& totals, const GameRecord& game, int team);
// This season's games before the current week, latest first, until N are taken. True when
// N were taken (the team is full).
bool TakeThisSeason(TeamTotals& totals, int team, std::span<const GameRecord> slots, int week, int previousGames);
// How many of last season's games, from its last backwards, a team that is not full tops up
// with: N - games, at most the games it has; 0 for a new team or with the switch off.
int LastSeasonTopUp(bool newTeam, int lastSeasonGames, const TeamTotals& totals, bool full,
                    const ProjectionSettings& settings);
// Last season's slots that hold a game (a slot of week 0 is empty: an opponent of a
// franchise that did not go on leaves it), latest first.
std::vector<GameRecord> LastSeasonGamesLatestFirst(std::span<const GameRecord> slots);
// The projection from the two teams' sums.
MatchupProjection ProjectTotals(const TeamTotals& home, const TeamTotals& visitor, int previousGames,
                                int16_t homeFieldPoints);

// The whole calculation. homeFieldPoints is the home team's table entry; it is not used at
// a neutral site.
MatchupProjection ProjectMatchup(int homeTeam, int visitorTeam, const ProjectionSettings& settings,
                                 const TeamSeasons& home, const TeamSeasons& visitor,
                                 int16_t homeFieldPoints);

// Reads the two teams' slots of SCHED95P.DAT, the home team's home-field points (not at a
// neutral site) and, only when a team tops up, its last-season slots, all through the
// store's record reads. A read that fails is kept in failure, and the projection made of
// what could be read must then not be used.
MatchupProjection ProjectMatchupFromFiles(const SeasonFiles& files, const SeasonShape& shape, int homeTeam,
                                          int visitorTeam, const ProjectionSettings& settings,
                                          ReadFailure* failure = nullptr);

}  // namespace spw
