#include "reports/charts.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace spw {
namespace {

BetRecord Bet(int16_t week, int16_t kind, int16_t result, int16_t amount, int16_t vigTenths = 100) {
  return {.week = week, .kind = kind, .result = result, .team = 19, .otherTeam = 2, .side = kind == -1 ? int16_t{-1} : int16_t{1},
          .lineTenths = -35, .amount = amount, .vigTenths = vigTenths};
}

TEST(LedgerByWeek, WeeksWithGradedBetsTheirNetAndTheRunningTotal) {
  const std::vector<BetRecord> bets = {
      Bet(3, -1, -1, 500),          // week 3: side won 500
      Bet(1, -1, 1, 200),           // week 1: side lost 200 + 10% = -220
      Bet(1, 2, -1, 100),           // week 1: over won 100
      Bet(2, -1, 0, 300),           // week 2: nothing graded: no row
      Bet(4, 0, -1, 900),           // week 4: a deleted bet counts nowhere: no row
      Bet(5, 1, 2, 400),            // week 5: a push is graded: a row with nothing won or lost
      Bet(6, 1, 1, 100, 50),        // week 6: under lost 100 + 5% = -105
      Bet(8, -1, -1, 999),          // after the last week asked: no row
  };
  const std::vector<LedgerWeek> weeks = LedgerByWeek(bets, 7);
  ASSERT_EQ(weeks.size(), 4u);
  struct Row { int week; float net, side, over, under, running; };
  const Row rows[] = {
      {1, -120.0f, -220.0f, 100.0f, 0.0f, -120.0f},
      {3, 500.0f, 500.0f, 0.0f, 0.0f, 380.0f},
      {5, 0.0f, 0.0f, 0.0f, 0.0f, 380.0f},
      {6, -105.0f, 0.0f, 0.0f, -105.0f, 275.0f},
  };
  for (size_t i = 0; i < 4; ++i) {
    const LedgerWeek& w = weeks[i];
    const Row& r = rows[i];
    EXPECT_EQ(w.week, r.week);
    EXPECT_FLOAT_EQ(w.figures.net[kLedgerTotal], r.net) << r.week;
    EXPECT_FLOAT_EQ(w.figures.net[kLedgerSide], r.side) << r.week;
    EXPECT_FLOAT_EQ(w.figures.net[kLedgerOver], r.over) << r.week;
    EXPECT_FLOAT_EQ(w.figures.net[kLedgerUnder], r.under) << r.week;
    EXPECT_FLOAT_EQ(w.running, r.running) << r.week;
  }
  EXPECT_FLOAT_EQ(weeks[0].figures.vig[kLedgerTotal], 20.0f);
  // The last running total is the year-to-date ledger's total of the same weeks.
  EXPECT_FLOAT_EQ(weeks.back().running, YearToDateFigures(bets, 7).net[kLedgerTotal]);
  EXPECT_TRUE(LedgerByWeek({}, 17).empty());
  EXPECT_TRUE(LedgerByWeek(bets, 0).empty());
}

GameRecord Game(int16_t visitor, int16_t vPoints, int16_t home, int16_t hPoints, int16_t line) {
  return {.week = 1, .visitorTeam = visitor, .visitorPoints = vPoints, .homeTeam = home, .homePoints = hPoints,
          .lineTenths = line};
}

TEST(SeasonRecord, StraightUpAndAgainstTheSpreadFromEitherSide) {
  // New Orleans (19) at home to Atlanta (2), line for the home team.
  const std::vector<GameRecord> slots = {
      Game(2, 20, 19, 24, -35),      // won by 4 giving 3.5: won, covered
      Game(2, 20, 19, 23, -35),      // won by 3 giving 3.5: won, did not cover
      Game(2, 20, 19, 24, -40),      // won by 4 giving 4: won, push
      Game(2, 24, 19, 20, 70),       // lost by 4 getting 7: lost, covered
      Game(2, 17, 19, 17, 0),        // a tie at pick 'em: tie, push
      Game(2, 10, 19, 31, NO_LINE),  // no line: counts straight up only
      Game(2, 0, 19, 0, -35),        // not played yet: counts nowhere
  };
  const TeamRecord home = SeasonRecord(slots, 19);
  EXPECT_EQ(home.wins, 4);
  EXPECT_EQ(home.losses, 1);
  EXPECT_EQ(home.ties, 1);
  EXPECT_EQ(home.atsWins, 2);
  EXPECT_EQ(home.atsLosses, 1);
  EXPECT_EQ(home.pushes, 2);
  // The visitor's side of the same games is the mirror image.
  const TeamRecord away = SeasonRecord(slots, 2);
  EXPECT_EQ(away.wins, 1);
  EXPECT_EQ(away.losses, 4);
  EXPECT_EQ(away.ties, 1);
  EXPECT_EQ(away.atsWins, 1);
  EXPECT_EQ(away.atsLosses, 2);
  EXPECT_EQ(away.pushes, 2);
  const TeamRecord none = SeasonRecord({}, 19);
  EXPECT_EQ(none.wins + none.losses + none.ties + none.atsWins + none.atsLosses + none.pushes, 0);
}

TEST(BarSteps, ShareOfTheRoomToTheNearestStep) {
  struct Case { double value, widest; int cells, steps, expected; };
  const Case cases[] = {
      // +$250 of a widest $1,000 over 20 cells: a quarter, 5 cells.
      {250, 1000, 20, 2, 10},
      {250, 1000, 20, 8, 40},
      {-250, 1000, 20, 2, 10},    // the sign gives the side, not the length
      {250, -1000, 20, 2, 10},
      {1000, 1000, 20, 2, 40},    // the widest fills the room
      {-1000, 1000, 20, 2, 40},
      // 0.3 of 10 half-cells is 3 steps; 0.25 of 10 is 2.5: halves away from zero.
      {30, 100, 5, 2, 3},
      {25, 100, 5, 2, 3},
      {24, 100, 5, 2, 2},
      {-25, 100, 5, 2, 3},
      {1, 1000, 20, 2, 0},        // under a quarter step: no bar
      {0, 1000, 20, 2, 0},
      {500, 0, 20, 2, 0},         // nothing won or lost all season
      {2000, 1000, 20, 2, 40},    // never past the room
      {1e300, 1e-300, 20, 8, 160},
      {250, 1000, 0, 2, 0},
      {250, 1000, 20, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BarSteps(c.value, c.widest, c.cells, c.steps), c.expected) << c.value << " / " << c.widest;
  }
}

}  // namespace
}  // namespace spw
