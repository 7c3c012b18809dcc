#include "handicap/projection.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "base/text.hpp"

namespace spw {

namespace {

// Single-precision arithmetic throughout, as the model has it.
float Div(int64_t numerator, int64_t divisor) {
  return static_cast<float>(numerator) / static_cast<float>(divisor);
}
// A ratio whose divisor is 0 falls back to its numerator.
float Ratio(int64_t numerator, int64_t divisor) {
  return divisor != 0 ? Div(numerator, divisor) : static_cast<float>(numerator);
}
int32_t Round(float x) { return RoundHalfEven(x); }
int16_t To16(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}
}  // namespace

// The team's own figures are the home block when it was the home team.
void AddGame(TeamTotals& t, const GameRecord& g, int team) {
  const bool home = g.homeTeam == team;
  t.games += 1;
  t.pointsFor += home ? g.homePoints : g.visitorPoints;
  t.rushFor += home ? g.homeRushYards : g.visitorRushYards;
  t.passFor += home ? g.homePassYards : g.visitorPassYards;
  t.giveaways += home ? g.homeTurnovers : g.visitorTurnovers;
  t.pointsAgainst += home ? g.visitorPoints : g.homePoints;
  t.rushAgainst += home ? g.visitorRushYards : g.homeRushYards;
  t.passAgainst += home ? g.visitorPassYards : g.homePassYards;
  t.takeaways += home ? g.visitorTurnovers : g.homeTurnovers;
}

// The latest slot first; a slot is taken when its week is before the current one.
bool TakeThisSeason(TeamTotals& totals, int team, std::span<const GameRecord> slots, int week, int previousGames) {
  for (size_t s = slots.size(); s-- > 0;) {
    const GameRecord& g = slots[s];
    if (g.week < week) AddGame(totals, g, team);
    if (totals.games == previousGames) return true;
  }
  return false;
}

// Exactly the games still missing, none for a new team, never more than it played.
int LastSeasonTopUp(bool newTeam, int lastSeasonGames, const TeamTotals& totals, bool full,
                    const ProjectionSettings& settings) {
  if (!settings.lastYearStats || full || newTeam) return 0;
  return std::clamp(settings.previousGames - totals.games, 0, lastSeasonGames);
}

std::vector<GameRecord> LastSeasonGamesLatestFirst(std::span<const GameRecord> slots) {
  std::vector<GameRecord> games;
  for (size_t s = slots.size(); s-- > 0;)
    if (slots[s].week != 0) games.push_back(slots[s]);
  return games;
}

MatchupProjection ProjectTotals(const TeamTotals& home, const TeamTotals& visitor, int previousGames,
                                int16_t homeFieldPoints) {
  MatchupProjection p;
  p.homeFieldPoints = homeFieldPoints;
  p.homeGames = To16(home.games);
  p.visitorGames = To16(visitor.games);
  // Net turnovers are sums over the games taken, not averages.
  p.homeNetTurnovers = To16(static_cast<int64_t>(home.takeaways) - home.giveaways);
  p.visitorNetTurnovers = To16(static_cast<int64_t>(visitor.takeaways) - visitor.giveaways);
  if (home.games <= 0 || visitor.games <= 0 || previousGames <= 0) {
    p.insufficientData = true;
    return p;
  }
  const int32_t gamesTaken = home.games + visitor.games;
  const int32_t homeField = homeFieldPoints;
  // Turnovers per game, each rounded on its own.
  const int32_t homeTakeaways = Round(Div(home.takeaways, home.games));
  const int32_t homeGiveaways = Round(Div(home.giveaways, home.games));
  const int32_t visitorTakeaways = Round(Div(visitor.takeaways, visitor.games));
  const int32_t visitorGiveaways = Round(Div(visitor.giveaways, visitor.games));
  // Four points for each turnover per game of margin; positive favours the home team.
  const int64_t edge = (static_cast<int64_t>(homeTakeaways - homeGiveaways) - (visitorTakeaways - visitorGiveaways)) * 4;
  // How much the edge counts in the total: one more for every nine turnovers a game, both
  // teams' takeaways and giveaways together (integer division), times the previous-games setting.
  const int64_t edgeWeight =
      static_cast<int64_t>(DivTrunc(homeTakeaways + homeGiveaways + visitorTakeaways + visitorGiveaways, 9) + 1) *
      previousGames;
  const int64_t homeYardsFor = static_cast<int64_t>(home.rushFor) + home.passFor;
  const int64_t homeYardsAgainst = static_cast<int64_t>(home.rushAgainst) + home.passAgainst;
  const int64_t visitorYardsFor = static_cast<int64_t>(visitor.rushFor) + visitor.passFor;
  const int64_t visitorYardsAgainst = static_cast<int64_t>(visitor.rushAgainst) + visitor.passAgainst;
  // Points per yard, visitor: the yards it can expect a game (its own gains and the home
  // team's yards allowed, over all the games taken) at its own points per yard, half a point
  // added before rounding; with no yards gained, the plain product.
  const int32_t visitorExpectedYards = Round(Div(homeYardsAgainst + visitorYardsFor, gamesTaken));
  const int64_t visitorYards =
      visitorYardsFor != 0
          ? Round(Div(static_cast<int64_t>(visitorExpectedYards) * visitor.pointsFor, visitorYardsFor) + 0.5f)
          : static_cast<int64_t>(visitor.pointsFor) * visitorExpectedYards;
  // Points per yard, home: the same, then the home-field points and the edge on top.
  const int32_t homeExpectedYards = Round(Div(visitorYardsAgainst + homeYardsFor, gamesTaken));
  const int64_t homeBase =
      homeYardsFor != 0 ? Round(Div(static_cast<int64_t>(homeExpectedYards) * home.pointsFor, homeYardsFor) + 0.5f)
                        : static_cast<int64_t>(home.pointsFor) * homeExpectedYards;
  // Ratio method, visitor: the points a game, scored and allowed, scaled by how its rushing, passing and scoring
  // compare with what the home team gives up.
  {
    const float rushRatio = Ratio(visitor.rushFor, home.rushAgainst);
    const float passRatio = Ratio(visitor.passFor, home.passAgainst);
    const float pointsRatio = Ratio(visitor.pointsFor, home.pointsAgainst);
    const float strength = (rushRatio + passRatio + pointsRatio) / 3.0f;
    const float pointsPerGame = Div(static_cast<int64_t>(home.pointsAgainst) + visitor.pointsFor, gamesTaken);
    p.visitorRatioScore = To16(Round(pointsPerGame * strength));
  }
  // Ratio method, home: the home-field points added before rounding, the edge after.
  {
    const float rushRatio = Ratio(home.rushFor, visitor.rushAgainst);
    const float passRatio = Ratio(home.passFor, visitor.passAgainst);
    const float pointsRatio = Ratio(home.pointsFor, visitor.pointsAgainst);
    const float strength = (rushRatio + passRatio + pointsRatio) / 3.0f;
    const float pointsPerGame = Div(static_cast<int64_t>(visitor.pointsAgainst) + home.pointsFor, gamesTaken);
    p.homeRatioScore = To16(static_cast<int64_t>(Round(pointsPerGame * strength + static_cast<float>(homeField))) + edge);
  }
  p.visitorYardsScore = To16(visitorYards);
  p.homeYardsScore = To16(homeBase + homeField + edge);
  // The average combined score, raised by home field and the size of the edge.
  p.projectedTotal = To16(Round(Div(std::abs(edge) * edgeWeight + homeField + home.pointsFor + home.pointsAgainst +
                                        static_cast<int64_t>(visitor.pointsFor) + visitor.pointsAgainst,
                                    gamesTaken)));
  return p;
}

MatchupProjection ProjectMatchup(int homeTeam, int visitorTeam, const ProjectionSettings& settings,
                                 const TeamSeasons& home, const TeamSeasons& visitor, int16_t homeFieldPoints) {
  const int16_t homeField = settings.neutralSite ? int16_t{0} : homeFieldPoints;
  const int previousGames = settings.previousGames;
  TeamTotals homeTotals, visitorTotals;
  if (previousGames <= 0) return ProjectTotals(homeTotals, visitorTotals, previousGames, homeField);
  const bool homeFull = TakeThisSeason(homeTotals, homeTeam, home.thisSeason, settings.week, previousGames);
  const bool visitorFull = TakeThisSeason(visitorTotals, visitorTeam, visitor.thisSeason, settings.week, previousGames);
  // A team short of games tops up from last season's last game backwards.
  const auto topUp = [&settings](TeamTotals& totals, bool full, const TeamSeasons& seasons, int team) {
    const std::vector<GameRecord> games = LastSeasonGamesLatestFirst(seasons.lastSeason);
    const int count = LastSeasonTopUp(seasons.newTeam, static_cast<int>(games.size()), totals, full, settings);
    for (int k = 0; k < count; ++k) AddGame(totals, games[static_cast<size_t>(k)], team);
  };
  topUp(homeTotals, homeFull, home, homeTeam);
  topUp(visitorTotals, visitorFull, visitor, visitorTeam);
  return ProjectTotals(homeTotals, visitorTotals, previousGames, homeField);
}

MatchupProjection ProjectMatchupFromFiles(const SeasonFiles& files, const SeasonShape& shape, int homeTeam,
                                          int visitorTeam, const ProjectionSettings& settings, ReadFailure* failure) {
  TeamSeasons home, visitor;
  home.thisSeason = ReadTeamSlots(files.schedule, shape, homeTeam, false, failure);
  visitor.thisSeason = ReadTeamSlots(files.schedule, shape, visitorTeam, false, failure);
  home.newTeam = shape.IsNewTeam(homeTeam);
  visitor.newTeam = shape.IsNewTeam(visitorTeam);
  const int16_t homeField =
      settings.neutralSite ? int16_t{0} : ReadHomeField(files.schedule, shape, homeTeam, failure);
  // Last season is read only for a team that will top up from it.
  if (settings.lastYearStats && settings.previousGames > 0) {
    const auto readIfShort = [&](TeamSeasons& seasons, int team) {
      TeamTotals totals;
      const bool full = TakeThisSeason(totals, team, seasons.thisSeason, settings.week, settings.previousGames);
      if (LastSeasonTopUp(seasons.newTeam, shape.lastGamesPerTeam, totals, full, settings) > 0)
        seasons.lastSeason = ReadTeamSlots(files.lastSeason, shape, team, true, failure);
    };
    readIfShort(home, homeTeam);
    readIfShort(visitor, visitorTeam);
  }
  return ProjectMatchup(homeTeam, visitorTeam, settings, home, visitor, homeField);
}

}  // namespace spw
