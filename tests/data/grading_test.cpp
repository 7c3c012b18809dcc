/*
 * Checks how bets and picks take their outcome from a game's record. Game builds a week 3 score,
 * small helpers build bets on it, and the tables run them through BetOnGame, which tells whether a
 * bet belongs to a played game, and GradeBet, which returns the graded copy. A result of -1 is a
 * win, 1 a loss, 2 a push and 0 not graded yet. A record that does not belong to the game must
 * come back unchanged, which is what lets a whole list be graded against one game.
 */
#include "handicap/grading.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spw {
namespace {

// Week 3: team 5 visits team 9.
GameRecord Game(int16_t visitorPoints, int16_t homePoints, int16_t visitorRush = 100) {
  GameRecord g;
  g.week = 3;
  g.visitorTeam = 5;
  g.visitorPoints = visitorPoints;
  // At 0-0 the visitor's rushing yards decide whether the game counts as played, so the default of
  // 100 makes a game gradable whatever its score, and 0 with no points makes it an unplayed one.
  g.visitorRushYards = visitorRush;
  g.visitorPassYards = 180;
  g.visitorTurnovers = 2;
  g.homeTeam = 9;
  g.homePoints = homePoints;
  g.homeRushYards = 120;
  g.homePassYards = 210;
  g.homeTurnovers = 1;
  // Bets are graded against their own line, not this one: HomeSide(-40) on a 24-20 game is a push,
  // while -35 would make it a win.
  g.lineTenths = -35;
  return g;
}

// A line is in tenths of a point, seen from the side bet on. Ten times the margin plus the line
// decides: winning by 4 at -35 gives 40 - 35 = 5, a win; at -40 it gives 0, a push.
BetRecord HomeSide(int16_t line) { return {3, -1, 0, 9, 0, 5, 0, -1, line, 100, 100}; }
BetRecord VisitorSide(int16_t line) { return {3, -1, 0, 5, 0, 9, 0, 0, line, 100, 100}; }
// Kind 1 is the under and kind 2 the over. 44 points are 440 tenths, so against 445 the under wins
// and the over loses.
BetRecord Totals(int16_t kind, int16_t line) { return {3, kind, 0, 9, 0, 5, 0, 1, line, 50, 100}; }

TEST(Grading, BetsOnThePlayedGame) {
  struct Case {
    const char* name;
    GameRecord game;
    BetRecord bet;
    int16_t result, teamScore, otherScore;
  };
  const std::vector<Case> cases = {
      {"home -3.5, wins by 4", Game(20, 24), HomeSide(-35), -1, 24, 20},
      {"home -4, wins by 4: push", Game(20, 24), HomeSide(-40), 2, 24, 20},
      {"home -4, wins by 3", Game(20, 23), HomeSide(-40), 1, 23, 20},
      {"home +3, loses by 3: push", Game(23, 20), HomeSide(30), 2, 20, 23},
      {"visitor +3.5, loses by 4: scores from its side", Game(20, 24), VisitorSide(35), 1, 20, 24},
      {"visitor +4, loses by 4: push", Game(20, 24), VisitorSide(40), 2, 20, 24},
      {"visitor +7, loses by 4", Game(20, 24), VisitorSide(70), -1, 20, 24},
      {"visitor -2.5, wins by 3", Game(27, 24), VisitorSide(-25), -1, 27, 24},
      {"under 44.5, 44 scored", Game(20, 24), Totals(1, 445), -1, 24, 20},
      {"over 44.5, 44 scored", Game(20, 24), Totals(2, 445), 1, 24, 20},
      {"under 44, 44 scored: push", Game(20, 24), Totals(1, 440), 2, 24, 20},
      {"over 44, 44 scored: push", Game(20, 24), Totals(2, 440), 2, 24, 20},
      {"over 43.5, 44 scored", Game(20, 24), Totals(2, 435), -1, 24, 20},
      {"under 43.5, 44 scored", Game(20, 24), Totals(1, 435), 1, 24, 20},
      {"0-0 with visitor rushing yards is a result: pick 'em push", Game(0, 0, 85), HomeSide(0), 2, 0, 0},
      {"0-0 with visitor rushing yards: under .5 wins", Game(0, 0, 85), Totals(1, 5), -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only these three fields may differ from the bet passed in, so comparing whole records also
    // proves that the rest is left alone.
    BetRecord expected = c.bet;
    expected.result = c.result;
    expected.teamScore = c.teamScore;
    expected.otherScore = c.otherScore;
    EXPECT_TRUE(BetOnGame(kBuiltInShape, c.game, c.bet));
    EXPECT_EQ(GradeBet(kBuiltInShape, c.game, c.bet), expected);
  }
}

TEST(Grading, BetsLeftExactlyAsTheyWere) {
  // The grade holds 31-10, a score no game here has, so any regrading would show.
  BetRecord graded = HomeSide(-35);
  graded.result = -1;
  graded.teamScore = 31;
  graded.otherScore = 10;
  BetRecord otherWeek = HomeSide(-35);
  otherWeek.week = 4;
  BetRecord otherGame = {3, -1, 0, 1, 0, 2, 0, -1, -35, 100, 100};
  BetRecord deleted = HomeSide(-35);
  deleted.kind = 0;
  BetRecord unknownKind = Totals(3, 440);
  BetRecord teamZero = {3, -1, 0, 0, 0, 0, 0, -1, -35, 100, 100};
  // Game and bet both carry week 22, so they match each other and the refusal can only come from
  // the week itself; the last playoff week is 21.
  GameRecord pastTheFinal = Game(20, 24);
  pastTheFinal.week = 22;
  BetRecord pastTheFinalBet = HomeSide(-35);
  pastTheFinalBet.week = 22;
  GameRecord damagedWeek = Game(20, 24);
  damagedWeek.week = 0;
  BetRecord weekZero = HomeSide(-35);
  weekZero.week = 0;
  // Team 0 on both sides would pass a plain comparison of teams, so grading has to refuse it by
  // its number.
  GameRecord noTeams = Game(20, 24);
  noTeams.visitorTeam = 0;
  noTeams.homeTeam = 0;

  struct Case {
    const char* name;
    GameRecord game;
    BetRecord bet;
  };
  const std::vector<Case> cases = {
      {"unplayed game (all zero): an ungraded bet stays ungraded", Game(0, 0, 0), HomeSide(-35)},
      {"unplayed game: a graded bet keeps its grade", Game(0, 0, 0), graded},
      {"no points and no visitor rushing yards, other figures entered", Game(0, 0, 0), Totals(2, 440)},
      {"another week", Game(20, 24), otherWeek},
      {"another game of the week", Game(20, 24), otherGame},
      {"deleted", Game(20, 24), deleted},
      {"unknown kind", Game(20, 24), unknownKind},
      {"a bet naming team 0", Game(20, 24), teamZero},
      {"a week past the final", pastTheFinal, pastTheFinalBet},
      {"a slot with week 0", damagedWeek, weekZero},
      {"a game without its teams", noTeams, teamZero},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(BetOnGame(kBuiltInShape, c.game, c.bet));
    EXPECT_EQ(GradeBet(kBuiltInShape, c.game, c.bet), c.bet);
  }
}

// A playoff game's final score, entered with its week, grades its bets as a regular game's:
// the home team giving 3.5 wins 24-20.
TEST(Grading, APlayoffGameWithItsScoreGradesItsBets) {
  GameRecord final = Game(20, 24);
  final.week = 21;
  BetRecord bet = HomeSide(-35);
  bet.week = 21;
  EXPECT_TRUE(BetOnGame(kBuiltInShape, final, bet));
  const BetRecord graded = GradeBet(kBuiltInShape, final, bet);
  EXPECT_EQ(graded.result, -1);
  EXPECT_EQ(graded.teamScore, 24);
  EXPECT_EQ(graded.otherScore, 20);
}

TEST(Grading, SavingAgainRegradesFromTheNewFigures) {
  BetRecord bet = GradeBet(kBuiltInShape, Game(20, 24), HomeSide(-35));
  EXPECT_EQ(bet.result, -1);
  // The bet passed in is already a win. Grading works from the game again, and 30 - 35 = -5 turns
  // it into a loss.
  bet = GradeBet(kBuiltInShape, Game(20, 23), bet);  // corrected: home won by 3
  EXPECT_EQ(bet.result, 1);
  EXPECT_EQ(bet.teamScore, 23);
  bet = GradeBet(kBuiltInShape, Game(0, 0, 0), bet);  // the other team's empty copy saved
  EXPECT_EQ(bet.result, 1);
  EXPECT_EQ(bet.teamScore, 23);
}

TEST(Grading, Picks) {
  // The second value is the play: -1 on the home team, 0 on the visitor, 1 for no play.
  PickRecord home = {3, -1, 9, 5, -35, 0, -1, 11, 0, 0};
  PickRecord visitor = {3, 0, 5, 9, 35, 0, -1, 11, 0, 0};
  PickRecord noPlay = {3, 1, 9, 5, -35, 0, -1, 11, 0, 0};
  PickRecord otherWeek = home;
  otherWeek.week = 2;
  PickRecord otherGame = {3, -1, 1, 2, -35, 0, -1, 11, 0, 0};

  // A pick takes only the two scores, its own team's first; no win or loss is written into it.
  PickRecord homeGraded = home;
  homeGraded.teamScore = 24;
  homeGraded.otherScore = 20;
  PickRecord visitorGraded = visitor;
  visitorGraded.teamScore = 20;
  visitorGraded.otherScore = 24;

  struct Case {
    const char* name;
    GameRecord game;
    PickRecord pick, expected;
  };
  const std::vector<Case> cases = {
      {"play on the home team", Game(20, 24), home, homeGraded},
      {"play on the visitor: scores from its side", Game(20, 24), visitor, visitorGraded},
      {"no play", Game(20, 24), noPlay, noPlay},
      {"another week", Game(20, 24), otherWeek, otherWeek},
      {"another game", Game(20, 24), otherGame, otherGame},
      {"unplayed game", Game(0, 0, 0), home, home},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GradePick(kBuiltInShape, c.game, c.pick), c.expected);
  }
}

TEST(Grading, ListsKeepTheirOrderAndTheRecordsNotOnTheGame) {
  // The deleted bet stands first, so dropping it would shift the others: graded[1] must still be
  // the home bet and graded[2] the under.
  BetRecord deleted = HomeSide(-35);
  deleted.kind = 0;
  const std::vector<BetRecord> bets = {deleted, HomeSide(-35), Totals(1, 445)};
  const std::vector<BetRecord> graded = GradeBets(kBuiltInShape, Game(20, 24), bets);
  ASSERT_EQ(graded.size(), 3u);
  EXPECT_EQ(graded[0], deleted);
  EXPECT_EQ(graded[1].result, -1);
  EXPECT_EQ(graded[2].result, -1);
  EXPECT_TRUE(GradeBets(kBuiltInShape, Game(20, 24), {}).empty());
  const std::vector<PickRecord> picks = {{3, 0, 5, 9, 35, 0, -1, 11, 0, 0}};
  EXPECT_EQ(GradePicks(kBuiltInShape, Game(20, 24), picks)[0].teamScore, 20);
}

}  // namespace
}  // namespace spw
