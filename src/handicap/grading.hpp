// Grading of bets and picks from a game's final statistics. Pure functions of the records:
// the caller reads the files, grades, and writes back the records that changed.
//
// The game is a regular-season GameRecord as stored (visitor/home orientation). A bet or
// pick is on the game when its week is the game's week and its team or otherTeam is one of
// the game's two teams. A game that does not count as played (IsPlayed false: no points and
// no visitor rushing yards) grades nothing, so the other team's empty copy of a game never
// overwrites the grades made from the copy with the statistics.
#pragma once

#include <span>
#include <vector>

#include "store/records.hpp"

namespace spw {

// Whether the game's statistics decide its bets and picks: a week of the season (a playoff
// game carries its week once its score is entered), two teams of the season that differ,
// and the game played.
bool GameGradesBets(const SeasonShape& shape, const GameRecord& game);

// Whether the bet is on the game and of a kind that is graded (side -1, under 1, over 2;
// deleted and unknown kinds are left alone). False for every bet when the game grades none.
bool BetOnGame(const SeasonShape& shape, const GameRecord& game, const BetRecord& bet);
// Whether the pick is a play on the game (kind -1 home or 0 visitor; no-play picks of kind 1
// and unknown kinds are left alone). False for every pick when the game grades none.
bool PickOnGame(const SeasonShape& shape, const GameRecord& game, const PickRecord& pick);

// The bet with result, teamScore and otherScore set from the game; a bet not on the game
// comes back unchanged.
//  - side bet: margin = own points + lineTenths / 10 - other points, own being the home side
//    when side is not 0 and the visitor when it is 0 (scores then from the visitor's side);
//    won above 0, push at 0 (whole-point lines only), else lost;
//  - totals: x = both points - lineTenths / 10; under wins below 0, over above 0, push at 0.
// Worked in tenths of a point, which gives the same results as the single-precision sums.
BetRecord GradeBet(const SeasonShape& shape, const GameRecord& game, const BetRecord& bet);
// The pick with teamScore and otherScore set from the game (from the visitor's side for a
// play on the visitor); a pick not on the game comes back unchanged.
PickRecord GradePick(const SeasonShape& shape, const GameRecord& game, const PickRecord& pick);

// A pick's outcome is not stored: it is decided whenever it is shown. A pick counts as graded
// once teamScore + otherScore is not 0; then margin = teamScore + lineTenths / 10 -
// otherScore decides it: won above 0, push at 0, lost below.
enum class PickOutcome { kNotGraded, kWon, kLost, kPush };
PickOutcome OutcomeOfPick(const PickRecord& pick);

// The other team's copy of a game when one team's copy is saved: filled with the saved
// statistics while it has none (it counts as not played), left alone when it has them,
// and then either the same or different.
enum class OtherCopy { kFill, kSame, kDiffers };
OtherCopy CompareOtherCopy(const GameRecord& saved, const GameRecord& other);
// The other copy with the saved copy's eight figures (both in the game's visitor/home
// orientation); its week, teams and line stay its own.
GameRecord FilledCopy(const GameRecord& other, const GameRecord& saved);

// Every record graded (element i is the record of element i of the input).
std::vector<BetRecord> GradeBets(const SeasonShape& shape, const GameRecord& game, std::span<const BetRecord> bets);
std::vector<PickRecord> GradePicks(const SeasonShape& shape, const GameRecord& game,
                                   std::span<const PickRecord> picks);

}  // namespace spw
