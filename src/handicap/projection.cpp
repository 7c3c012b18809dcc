#include "handicap/projection.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "store/files.hpp"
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
bool IsExpansionTeam(int team) { return team == kExpansionTeamA || team == kExpansionTeamB; }

// Reads last season's slots 16 - count .. 15 of a team into seasons.lastSeason in one read.
void ReadLastSeasonTail(int16_t handle, int team, int count, TeamSeasons& seasons) {
  if (count <= 0 || handle < 0) return;
  const int first = kSlotCount - count;
  const int32_t record = LastSeasonRecordNumber(team, first);
  if (record <= 0) return;
  Bytes bytes(static_cast<size_t>(count * kGameRecordLength), 0);
  FileSeek(handle, (record - 1) * kGameRecordLength);
  FileReadBlock(handle, bytes.data(), static_cast<int32_t>(bytes.size()));  // a short file leaves zeros
  for (int k = 0; k < count; ++k)
    seasons.lastSeason[static_cast<size_t>(first + k)] =
        GameFromBytes(bytes.data() + static_cast<size_t>(k * kGameRecordLength));
}

}  // namespace

// Step 4: one record for team T. T's block is the home block when T is the home team.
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

// Step 2: slots 16th to 1st; a slot before the current week is taken; stop once N are in.
bool TakeThisSeason(TeamTotals& totals, int team, const std::array<GameRecord, 16>& slots, int week,
                    int previousGames) {
  for (int s = kSlotCount - 1; s >= 0; --s) {
    const GameRecord& g = slots[static_cast<size_t>(s)];
    if (g.week < week) AddGame(totals, g, team);
    if (totals.games == previousGames) return true;
  }
  return false;
}

// Step 3: exactly N - games records, never for the new teams, never past the first slot.
int LastSeasonTopUp(int team, const TeamTotals& totals, bool full, const ProjectionSettings& settings) {
  if (!settings.lastYearStats || full || IsExpansionTeam(team)) return 0;
  return std::clamp(settings.previousGames - totals.games, 0, kSlotCount);
}

// Step 5, item by item.
MatchupProjection ProjectTotals(const TeamTotals& H, const TeamTotals& V, int previousGames,
                                int16_t homeFieldPoints) {
  MatchupProjection p;
  p.homeFieldPoints = homeFieldPoints;
  p.homeGames = To16(H.games);      // 5.11
  p.visitorGames = To16(V.games);
  // 5.1 net turnovers: sums, not averages.
  p.homeNetTurnovers = To16(static_cast<int64_t>(H.takeaways) - H.giveaways);
  p.visitorNetTurnovers = To16(static_cast<int64_t>(V.takeaways) - V.giveaways);
  if (H.games <= 0 || V.games <= 0 || previousGames <= 0) {
    p.insufficientData = true;
    return p;
  }
  const int32_t n = H.games + V.games;
  const int32_t hfp = homeFieldPoints;
  // 5.2 per-game turnover averages, each rounded.
  const int32_t hT = Round(Div(H.takeaways, H.games));
  const int32_t hG = Round(Div(H.giveaways, H.games));
  const int32_t vT = Round(Div(V.takeaways, V.games));
  const int32_t vG = Round(Div(V.giveaways, V.games));
  // 5.3 edge: four points a turnover per game of margin; positive favours the home team.
  const int64_t E = (static_cast<int64_t>(hT - hG) - (vT - vG)) * 4;
  // 5.4 weight, from the setting N (integer division).
  const int64_t W = static_cast<int64_t>(DivTrunc(hT + hG + vT + vG, 9) + 1) * previousGames;
  // 5.5 yards.
  const int64_t hYardsFor = static_cast<int64_t>(H.rushFor) + H.passFor;
  const int64_t hYardsAgainst = static_cast<int64_t>(H.rushAgainst) + H.passAgainst;
  const int64_t vYardsFor = static_cast<int64_t>(V.rushFor) + V.passFor;
  const int64_t vYardsAgainst = static_cast<int64_t>(V.rushAgainst) + V.passAgainst;
  // 5.6 visitor, points per yard: half a point added before rounding; no yards: a product.
  const int32_t Yv = Round(Div(hYardsAgainst + vYardsFor, n));
  const int64_t visitorYards = vYardsFor != 0
                                   ? Round(Div(static_cast<int64_t>(Yv) * V.pointsFor, vYardsFor) + 0.5f)
                                   : static_cast<int64_t>(V.pointsFor) * Yv;
  // 5.7 home, points per yard, plus home-field points and the edge.
  const int32_t Yh = Round(Div(vYardsAgainst + hYardsFor, n));
  const int64_t homeBase = hYardsFor != 0 ? Round(Div(static_cast<int64_t>(Yh) * H.pointsFor, hYardsFor) + 0.5f)
                                          : static_cast<int64_t>(H.pointsFor) * Yh;
  // 5.8 visitor, ratio method.
  {
    const float r1 = Ratio(V.rushFor, H.rushAgainst);
    const float r2 = Ratio(V.passFor, H.passAgainst);
    const float r3 = Ratio(V.pointsFor, H.pointsAgainst);
    const float F = (r1 + r2 + r3) / 3.0f;
    p.visitorRatioScore = To16(Round(Div(static_cast<int64_t>(H.pointsAgainst) + V.pointsFor, n) * F));
  }
  // 5.9 home, ratio method: home-field points before rounding, the edge after.
  {
    const float r1 = Ratio(H.rushFor, V.rushAgainst);
    const float r2 = Ratio(H.passFor, V.passAgainst);
    const float r3 = Ratio(H.pointsFor, V.pointsAgainst);
    const float F = (r1 + r2 + r3) / 3.0f;
    p.homeRatioScore =
        To16(static_cast<int64_t>(Round(Div(static_cast<int64_t>(V.pointsAgainst) + H.pointsFor, n) * F + static_cast<float>(hfp))) + E);
  }
  p.visitorYardsScore = To16(visitorYards);
  p.homeYardsScore = To16(homeBase + hfp + E);
  // 5.10 total: the average combined score, raised by home field and the size of the edge.
  p.projectedTotal = To16(Round(
      Div(std::abs(E) * W + hfp + H.pointsFor + H.pointsAgainst + static_cast<int64_t>(V.pointsFor) + V.pointsAgainst, n)));
  return p;
}

MatchupProjection ProjectMatchup(int homeTeam, int visitorTeam, const ProjectionSettings& settings,
                                 const TeamSeasons& home, const TeamSeasons& visitor, int16_t homeFieldPoints) {
  // Step 1: the final is played on neutral ground.
  const int16_t hfp = settings.week < kNeutralSiteWeek ? homeFieldPoints : int16_t{0};
  const int N = settings.previousGames;
  TeamTotals H, V;
  if (N <= 0) return ProjectTotals(H, V, N, hfp);
  // Step 2, home team first.
  const bool homeFull = TakeThisSeason(H, homeTeam, home.thisSeason, settings.week, N);
  const bool visitorFull = TakeThisSeason(V, visitorTeam, visitor.thisSeason, settings.week, N);
  // Step 3, home team first; from the 16th slot backwards.
  const int homeTopUp = LastSeasonTopUp(homeTeam, H, homeFull, settings);
  for (int k = 0; k < homeTopUp; ++k) AddGame(H, home.lastSeason[static_cast<size_t>(kSlotCount - 1 - k)], homeTeam);
  const int visitorTopUp = LastSeasonTopUp(visitorTeam, V, visitorFull, settings);
  for (int k = 0; k < visitorTopUp; ++k)
    AddGame(V, visitor.lastSeason[static_cast<size_t>(kSlotCount - 1 - k)], visitorTeam);
  return ProjectTotals(H, V, N, hfp);
}

MatchupProjection ProjectMatchupFromFiles(int homeTeam, int visitorTeam, const ProjectionSettings& settings) {
  TeamSeasons home, visitor;
  home.thisSeason = ReadTeamSlots(kScheduleFile, homeTeam, false);
  visitor.thisSeason = ReadTeamSlots(kScheduleFile, visitorTeam, false);
  const int16_t hfp = settings.week < kNeutralSiteWeek ? ReadHomeField(kScheduleFile, homeTeam) : int16_t{0};
  // Which last-season slots the calculation will take, so that only those are read.
  if (settings.lastYearStats && settings.previousGames > 0) {
    TeamTotals H, V;
    const bool homeFull = TakeThisSeason(H, homeTeam, home.thisSeason, settings.week, settings.previousGames);
    const bool visitorFull =
        TakeThisSeason(V, visitorTeam, visitor.thisSeason, settings.week, settings.previousGames);
    const int homeTopUp = LastSeasonTopUp(homeTeam, H, homeFull, settings);
    const int visitorTopUp = LastSeasonTopUp(visitorTeam, V, visitorFull, settings);
    if (homeTopUp > 0 || visitorTopUp > 0) {
      int16_t handle = -1;
      FileOpen(kLastSeasonFile, handle);
      ReadLastSeasonTail(handle, homeTeam, homeTopUp, home);
      ReadLastSeasonTail(handle, visitorTeam, visitorTopUp, visitor);
      if (handle >= 0) FileClose(handle);
    }
  }
  return ProjectMatchup(homeTeam, visitorTeam, settings, home, visitor, hfp);
}

}  // namespace spw
