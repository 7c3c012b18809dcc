/*
 * Settles bets and picks against a played game and reconciles the two teams' copies of that game.
 * GradeBet and GradePick first ask BetOnGame or PickOnGame, which both rest on GameGradesBets, and
 * return the record untouched on a no. A bet stores its result, while a pick stores only scores,
 * from which OutcomeOfPick works out the result later. CompareOtherCopy uses FilledCopy to tell
 * whether two copies agree.
 */
#include "handicap/grading.hpp"

#include <utility>

namespace spw {

namespace {

constexpr int16_t kSideBet = -1, kUnder = 1, kOver = 2;
constexpr int16_t kWon = -1, kLost = 1, kPush = 2;
constexpr int16_t kPickHome = -1, kPickVisitor = 0;

// One matching team is enough; the callers compare the week, which is what ties the record to this
// game.
bool NamesGameTeam(const GameRecord& game, int16_t team, int16_t otherTeam) {
  return team == game.visitorTeam || team == game.homeTeam || otherTeam == game.visitorTeam ||
         otherTeam == game.homeTeam;
}

// winsAbove is true for side bets and overs, false for unders: -5 tenths loses an over and wins an
// under.
int16_t ResultOf(int32_t tenths, bool winsAbove) {
  if (tenths == 0) return kPush;
  return (tenths > 0) == winsAbove ? kWon : kLost;
}

}  // namespace

bool GameGradesBets(const SeasonShape& shape, const GameRecord& game) {
  return (shape.IsRegularWeek(game.week) || shape.IsPlayoffWeek(game.week)) && shape.ValidTeam(game.visitorTeam) &&
         shape.ValidTeam(game.homeTeam) &&
         game.visitorTeam != game.homeTeam && IsPlayed(game);
}

bool BetOnGame(const SeasonShape& shape, const GameRecord& game, const BetRecord& bet) {
  if (bet.kind != kSideBet && bet.kind != kUnder && bet.kind != kOver) return false;
  return GameGradesBets(shape, game) && bet.week == game.week && NamesGameTeam(game, bet.team, bet.otherTeam);
}

bool PickOnGame(const SeasonShape& shape, const GameRecord& game, const PickRecord& pick) {
  if (pick.kind != kPickHome && pick.kind != kPickVisitor) return false;
  return GameGradesBets(shape, game) && pick.week == game.week && NamesGameTeam(game, pick.team, pick.otherTeam);
}

BetRecord GradeBet(const SeasonShape& shape, const GameRecord& game, const BetRecord& bet) {
  if (!BetOnGame(shape, game, bet)) return bet;
  BetRecord graded = bet;
  // Set from the home side first; a visitor bet swaps them below, so teamScore belongs to the team
  // backed.
  graded.teamScore = game.homePoints;
  graded.otherScore = game.visitorPoints;
  const int32_t home = game.homePoints, visitor = game.visitorPoints;
  if (bet.kind == kSideBet) {
    int32_t margin = 0;
    if (bet.side != 0) {
      margin = 10 * (home - visitor) + bet.lineTenths;
    } else {
      // The line is seen from the team backed: a visitor losing 20-24 with +3.5 gets -40 + 35 = -5
      // and loses.
      margin = 10 * (visitor - home) + bet.lineTenths;
      std::swap(graded.teamScore, graded.otherScore);
    }
    graded.result = ResultOf(margin, true);
  } else {
    // With 24-17 and a line of 41.5 this is 410 - 415 = -5, so the under wins.
    const int32_t x = 10 * (home + visitor) - bet.lineTenths;
    graded.result = ResultOf(x, bet.kind == kOver);
  }
  return graded;
}

PickRecord GradePick(const SeasonShape& shape, const GameRecord& game, const PickRecord& pick) {
  if (!PickOnGame(shape, game, pick)) return pick;
  PickRecord graded = pick;
  graded.teamScore = game.homePoints;
  graded.otherScore = game.visitorPoints;
  // OutcomeOfPick takes teamScore as the picked team's own score, so a visitor play needs the
  // swap.
  if (pick.kind == kPickVisitor) std::swap(graded.teamScore, graded.otherScore);
  return graded;
}

OtherCopy CompareOtherCopy(const GameRecord& saved, const GameRecord& other) {
  if (!IsPlayed(other)) return OtherCopy::kFill;
  // Filling the other copy changes nothing exactly when its figures already match, so differences
  // in week, teams or line are not reported.
  return FilledCopy(other, saved) == other ? OtherCopy::kSame : OtherCopy::kDiffers;
}

GameRecord FilledCopy(const GameRecord& other, const GameRecord& saved) {
  // Starts from the saved copy and puts back what belongs to the other, so a field added to
  // GameRecord would come from saved unless restored here.
  GameRecord copy = saved;
  copy.week = other.week;
  copy.visitorTeam = other.visitorTeam;
  copy.homeTeam = other.homeTeam;
  copy.lineTenths = other.lineTenths;
  return copy;
}

PickOutcome OutcomeOfPick(const PickRecord& pick) {
  // A game that ended 0-0 also counts as not graded here.
  if (static_cast<int32_t>(pick.teamScore) + pick.otherScore == 0) return PickOutcome::kNotGraded;
  // In tenths, as GradeBet works: the same results as the single-precision margin.
  const int32_t margin = 10 * (static_cast<int32_t>(pick.teamScore) - pick.otherScore) + pick.lineTenths;
  if (margin == 0) return PickOutcome::kPush;
  return margin > 0 ? PickOutcome::kWon : PickOutcome::kLost;
}

// Records that are not on the game are kept in place unchanged, so the caller can compare input
// and output index by index to find what to write back.
std::vector<BetRecord> GradeBets(const SeasonShape& shape, const GameRecord& game, std::span<const BetRecord> bets) {
  std::vector<BetRecord> graded;
  graded.reserve(bets.size());
  for (const BetRecord& bet : bets) graded.push_back(GradeBet(shape, game, bet));
  return graded;
}

std::vector<PickRecord> GradePicks(const SeasonShape& shape, const GameRecord& game,
                                   std::span<const PickRecord> picks) {
  std::vector<PickRecord> graded;
  graded.reserve(picks.size());
  for (const PickRecord& pick : picks) graded.push_back(GradePick(shape, game, pick));
  return graded;
}

}  // namespace spw
