// Team statistics over the previous games and the projected scores of a coming game.
// ProjectMatchup is a pure function of the two teams' slots; ProjectMatchupFromFiles reads
// the slots it needs from the season files through the store, then hands them to it.
#pragma once

#include <array>
#include <cstdint>

#include "store/records.hpp"
#include "store/seasonfiles.hpp"

namespace spw {

inline constexpr int kExpansionTeamA = 4;   // the league's two new teams: no last season
inline constexpr int kExpansionTeamB = 14;
inline constexpr int kNeutralSiteWeek = 21;  // the final: no home-field points

struct ProjectionSettings {
  int week = 1;             // the current week, 1..21
  int previousGames = 11;   // N, taken as stored (no range check)
  bool lastYearStats = false;
};

// One team's sums over the records taken. Held in 32 bits so that figures out of range on
// disk add up instead of wrapping.
struct TeamTotals {
  int32_t games = 0;
  int32_t pointsFor = 0, rushFor = 0, passFor = 0, giveaways = 0;
  int32_t pointsAgainst = 0, rushAgainst = 0, passAgainst = 0, takeaways = 0;
};

// The records a team's figures are drawn from: its 16 slots of this season and of last season.
struct TeamSeasons {
  std::array<GameRecord, 16> thisSeason{};
  std::array<GameRecord, 16> lastSeason{};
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
bool TakeThisSeason(TeamTotals& totals, int team, const std::array<GameRecord, 16>& slots, int week,
                    int previousGames);
// How many of last season's slots, from the 16th backwards, a team that is not full tops up
// with: N - games, at most the 16 slots; 0 for the new teams or with the switch off.
int LastSeasonTopUp(int team, const TeamTotals& totals, bool full, const ProjectionSettings& settings);
// The projection from the two teams' sums.
MatchupProjection ProjectTotals(const TeamTotals& home, const TeamTotals& visitor, int previousGames,
                                int16_t homeFieldPoints);

// The whole calculation. homeFieldPoints is the home team's table entry; it is not used in
// week 21.
MatchupProjection ProjectMatchup(int homeTeam, int visitorTeam, const ProjectionSettings& settings,
                                 const TeamSeasons& home, const TeamSeasons& visitor,
                                 int16_t homeFieldPoints);

// Reads the two teams' slots of SCHED95P.DAT, the home team's home-field points (not in
// week 21) and, only when a team tops up, just the last-season slots it takes, all through
// the store's record reads. A read that fails is kept in failure, and the projection made of
// what could be read must then not be used.
MatchupProjection ProjectMatchupFromFiles(const SeasonFiles& files, int homeTeam, int visitorTeam,
                                          const ProjectionSettings& settings, ReadFailure* failure = nullptr);

}  // namespace spw
