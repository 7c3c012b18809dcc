// spw-season backtest: a hand-worked game, and every game of a made-up finished season
// against what the analysis window says for it in its week.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "handicap/grading.hpp"
#include "data/season_fixture.hpp"
#include "commands/handicap/picks.hpp"
#include "handicap/settings.hpp"
#include "season/commands.hpp"
#include "season/fields.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;
using season::BacktestGame;
using season::LastYear;

// Games go into the season files through the program's own record functions and come back through
// the season tool's LoadSeason, so both work from the same files. Load reads them at the time of
// the call: a game entered later needs another Load.
class BacktestTest : public testing::SeasonTest {
 protected:
  // Figures of a team's own copies of weeks 1..4 (own block, then the opponent's).
  static void Enter(int team, std::array<int16_t, 4> own, std::array<int16_t, 4> opp) {
    for (int week = 1; week <= 4; ++week) {
      const int slot = FindSlotUp(kScheduleFile, kBuiltInShape, team, week);
      GameRecord g = Slot(team, slot);
      // Each array holds points, rushing, passing and turnovers. Whether the team's own block
      // lands on the home or the visitor side depends on the game: Dallas's 24 points become
      // homePoints where it is the home team and visitorPoints where it travels.
      const auto& h = g.homeTeam == team ? own : opp;
      const auto& v = g.homeTeam == team ? opp : own;
      g.visitorPoints = v[0], g.visitorRushYards = v[1], g.visitorPassYards = v[2], g.visitorTurnovers = v[3];
      g.homePoints = h[0], g.homeRushYards = h[1], g.homePassYards = h[2], g.homeTurnovers = h[3];
      PutSlot(team, slot, g);
    }
  }
  // Week 5, Arizona (1) at Dallas (8), in both copies.
  static void Week5Game(int16_t lineTenths, int16_t arizona, int16_t dallas) {
    // Each team keeps its own copy of the game, so line and result go into both and the copies
    // agree. Only the line and the points vary between callers; yards and turnovers are fixed.
    for (int team : {1, 8}) {
      const int slot = FindSlotUp(kScheduleFile, kBuiltInShape, team, 5);
      GameRecord g = Slot(team, slot);
      g.lineTenths = lineTenths;
      g.visitorPoints = arizona, g.visitorRushYards = 90, g.visitorPassYards = 200, g.visitorTurnovers = 1;
      g.homePoints = dallas, g.homeRushYards = 120, g.homePassYards = 230, g.homeTurnovers = 2;
      PutSlot(team, slot, g);
    }
  }
  static season::SeasonDir Load() {
    season::SeasonDir s;
    season::Errors errors;
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(season::LoadSeason(".", season::SeasonNeeds{true, true, true}, s, errors));
    return s;
  }
};

// Dallas 36 and 34 points, Arizona 20 and 21, total 45 over four games each (the projection's
// hand-worked game): the two methods' margins are 16 and 13, against the spread.
// spw-season board prints the board the program shows, for the hand-worked game with the
// program's start-up settings and CONFIG.DAT's four previous games.
TEST_F(BacktestTest, TheBoardOfTheHandWorkedGame) {
  Enter(8, {24, 120, 200, 1}, {17, 100, 180, 2});
  Enter(1, {20, 110, 190, 2}, {21, 130, 210, 1});
  Week5Game(-35, 0, 0);
  StoredSettings stored;
  // BoardText is given no settings, only the season and the week, so the four previous games have
  // to be in the settings file before it is called.
  stored.previousGames = 4;
  ASSERT_TRUE(WriteSettings(kConfigFile, stored));
  const std::string board = season::BoardText(Load(), 5);
  EXPECT_TRUE(board.starts_with("Week 5 Board: 10/01/95\n" + BoardHeadings()[0] + "\n" + BoardHeadings()[1] + "\n"))
      << board;
  // The visitor's two projected scores come first, by yards and by ratio, then the home team's: 36
  // - 20 is 16 and 34 - 21 is 13, both above 3.5, so the play is Dallas. The total of 45 is a
  // projection of its own, not the sum of a pair of scores. The line breaks at both ends make the
  // match a whole row.
  EXPECT_NE(board.find("\nArizona       DALLAS         -3.5  20  21  36  34   45  DALLAS  -3.5\n"), std::string::npos)
      << board;
}

// A real season other than 1995: week 5 of 1996 with four previous games and last season off,
// worked from the facts' results by the projection's rules outside the program. Baltimore,
// new in 1996, is not rated before week 6.
TEST(BacktestOfARealSeason, Week5Of1996GameByGame) {
  const fs::path dir = fs::path(SPW_PLAYED_DIR) / "1996";
  if (!fs::exists(dir)) GTEST_SKIP() << "the played real seasons are not built";
  season::SeasonDir s;
  season::Errors errors;
  ASSERT_TRUE(season::LoadSeason(dir, season::SeasonNeeds{true, true, true}, s, errors));
  season::BacktestSettings settings;
  settings.previousGames = 4;
  settings.lastYear = LastYear::kOff;
  settings.fromWeek = 5;
  const std::vector<BacktestGame> games = season::BacktestSeason(s, settings);
  // Returns a pointer into games, which therefore must stay unchanged while the result is in use.
  // The week is tested because fromWeek only sets where the backtest starts, and later weeks are
  // in the vector too.
  const auto find = [&](const std::string& visitor, const std::string& home) -> const BacktestGame* {
    for (const BacktestGame& g : games)
      if (g.place.week == 5 && s.names[static_cast<size_t>(g.place.visitor)] == visitor &&
          s.names[static_cast<size_t>(g.place.home)] == home)
        return &g;
    return nullptr;
  };
  struct Case {
    const char* visitor;
    const char* home;
    // The first letter is v for visitor or h for home, the second y for yards or r for ratio. St.
    // Louis has 3 games although four are asked for: with last season off, a team is rated on the
    // games it has.
    int16_t vy, vr, hy, hr, total, homeGames, visitorGames;
    SidePlay side;
    int16_t sideResult;
  };
  // St. Louis at Arizona, -1: 16-16 by yards does not cover, 9-23 by ratio does: no play.
  // Oakland at Chicago, -2: 17-21 and 19-23 both cover: Chicago, a push at 17-19.
  for (const Case& c : {Case{"St. Louis", "Arizona", 16, 9, 16, 23, 37, 4, 3, SidePlay::kNone, 0},
                        Case{"Oakland", "Chicago", 17, 19, 21, 23, 37, 4, 4, SidePlay::kHome, 2}}) {
    SCOPED_TRACE(std::string(c.visitor) + " at " + c.home);
    const BacktestGame* g = find(c.visitor, c.home);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->outcome, BacktestGame::kRated);
    EXPECT_EQ(g->projection.visitorYardsScore, c.vy);
    EXPECT_EQ(g->projection.visitorRatioScore, c.vr);
    EXPECT_EQ(g->projection.homeYardsScore, c.hy);
    EXPECT_EQ(g->projection.homeRatioScore, c.hr);
    EXPECT_EQ(g->projection.projectedTotal, c.total);
    EXPECT_EQ(g->projection.homeGames, c.homeGames);
    EXPECT_EQ(g->projection.visitorGames, c.visitorGames);
    EXPECT_EQ(g->rating.side, c.side);
    EXPECT_EQ(g->sideBet.result, c.sideResult);
  }
  const BacktestGame* baltimore = find("New Orleans", "Baltimore");
  ASSERT_NE(baltimore, nullptr);
  // A game that cannot be rated is still returned, marked by its outcome, so callers have to look
  // at the outcome before they use the projection or the rating.
  EXPECT_EQ(baltimore->outcome, BacktestGame::kExpansionTeam);
}

TEST_F(BacktestTest, HandWorkedGame) {
  Enter(8, {24, 120, 200, 1}, {17, 100, 180, 2});
  Enter(1, {20, 110, 190, 2}, {21, 130, 210, 1});
  struct Case {
    const char* what;
    int16_t line, arizona, dallas;
    int32_t total;  // tenths, 0: none given
    SidePlay side;
    // The line as the side played sees it: Dallas -16 is stored as -160 and becomes 160 for a play
    // on Arizona. Results are coded -1 for won, 1 for lost, 2 for a push and 0 where there is no
    // play.
    int16_t playLine, sideResult;
    TotalsPlay totals;
    int16_t totalsResult;
  };
  // The projected margins are 16 and 13 throughout; only the line moves. Dallas is played when
  // both margins beat the line, Arizona when neither does, and a margin equal to the line does not
  // beat it. So -130 gives no play (16 beats 13, 13 does not), while -160 gives Arizona. For
  // totals the projected 45 is set against the line: over 41.5, under 50.5, nothing at 45.
  const std::vector<Case> cases = {
      {"Dallas -3.5 wins by 7; over 41.5 loses at 41", -35, 17, 24, 415, SidePlay::kHome, -35, -1, TotalsPlay::kOver, 1},
      {"Dallas -7 by exactly 7: a push; over 41 at 41 too", -70, 17, 24, 410, SidePlay::kHome, -70, 2, TotalsPlay::kOver, 2},
      {"-14: 16 covers, 13 does not: no side play; 45 is no totals play", -140, 17, 24, 450, SidePlay::kNone, 0, 0,
       TotalsPlay::kNone, 0},
      {"-13: a projected push does not cover: no play", -130, 17, 24, 0, SidePlay::kNone, 0, 0, TotalsPlay::kNone, 0},
      {"-16: neither covers: Arizona +16, won; under 50.5 won", -160, 17, 24, 505, SidePlay::kVisitor, 160, -1,
       TotalsPlay::kUnder, -1},
      {"Arizona +16 loses by 17 at 10-27", -160, 10, 27, 0, SidePlay::kVisitor, 160, 1, TotalsPlay::kNone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Week5Game(c.line, c.arizona, c.dallas);
    const season::SeasonDir s = Load();
    season::BacktestSettings settings;
    settings.previousGames = 4;
    // The key is week, visitor, home. Without an entry the game has no totals line and gets no
    // totals play.
    if (c.total != 0) settings.totals[{5, 1, 8}] = c.total;
    const std::vector<BacktestGame> games = season::BacktestSeason(s, settings);
    ASSERT_EQ(games.size(), 1u) << "the only game with a line";
    const BacktestGame& g = games[0];
    EXPECT_TRUE(g.lastYearStats) << "on before week 6";
    EXPECT_EQ(g.projection.homeYardsScore, 36);
    EXPECT_EQ(g.projection.visitorRatioScore, 21);
    EXPECT_EQ(g.projection.projectedTotal, 45);
    EXPECT_EQ(g.rating.side, c.side);
    // Without a play only the side itself is checked; the zeros in those rows are not compared
    // with anything.
    if (c.side != SidePlay::kNone) {
      EXPECT_EQ(g.rating.lineTenths, c.playLine);
      EXPECT_EQ(g.sideBet.result, c.sideResult);
    }
    EXPECT_EQ(g.rating.totals, c.totals);
    if (c.totals != TotalsPlay::kNone) {
      EXPECT_EQ(g.totalsBet.result, c.totalsResult);
    }
  }

  // The table of the first case, by week and for the season, at 10 % for a lost play.
  Week5Game(-35, 17, 24);
  std::ofstream("totals.csv") << "week,visitor,home,total\n5,Arizona,Dallas,41.5\n";
  season::BacktestSettings settings;
  settings.previousGames = 4;
  const season::SeasonDir s = Load();
  season::Errors errors;
  ASSERT_TRUE(season::ReadTotals("week,visitor,home,total\n5,Arizona,Dallas,41.5\n", "totals.csv", s, settings.totals,
                                 errors));
  // A won play adds 1.00 and a lost one costs the unit plus 10 % of it, hence -1.10. A single game
  // makes the week's row and the season's row the same.
  EXPECT_EQ(season::BacktestTable(season::BacktestSeason(s, settings), settings, true),
            "previous games 4, Last Year's Stats as start-up sets it (on before week 6), from week 2, one unit a "
            "play at 10% vigorish\n\n"
            "week  games    sides     W-L-P    pct      net   totals     W-L-P    pct      net\n"
            "----  -----    -----     -----    ---      ---   ------     -----    ---      ---\n"
            "   5      1        1     1-0-0    100    +1.00        1     0-1-0      0    -1.10\n"
            "----  -----    -----     -----    ---      ---   ------     -----    ---      ---\n"
            "season    1        1     1-0-0    100    +1.00        1     0-1-0      0    -1.10\n");
  // From week 6 on the game is left out.
  settings.fromWeek = 6;
  EXPECT_TRUE(season::BacktestSeason(s, settings).empty());
}

// A made-up finished season: figures for every game, a line on every one (halves, whole
// points, pick 'em) and a totals line on two games of three.
class BacktestAgreement : public BacktestTest {
 protected:
  void SetUp() override {
    BacktestTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be asked for here
    // before any files are touched.
    if (IsSkipped()) return;
    uint32_t seed = 19950903;
    auto next = [&](int lo, int hi) {
      // A linear congruential generator with a fixed seed; the unsigned product wraps modulo 2^32.
      // The upper half is used because the low bits of such a generator repeat after short cycles.
      // Both lo and hi can come up.
      seed = seed * 1103515245u + 12345u;
      return lo + static_cast<int>((seed >> 16) % static_cast<uint32_t>(hi - lo + 1));
    };
    season::SeasonDir s = Load();
    std::string stats = "week,visitor,home,visitor_points,visitor_rush,visitor_pass,visitor_turnovers,home_points,"
                        "home_rush,home_pass,home_turnovers\n";
    std::string lines = "week,visitor,home,spread\n", totals = "week,visitor,home,total\n";
    int k = 0;
    for (const season::GamePlace& p : season::RegularGames(s.shape, s.slots)) {
      const std::string game = std::to_string(p.week) + "," + std::to_string(p.visitor) + "," + std::to_string(p.home);
      stats += game;
      for (int side = 0; side < 2; ++side)
        stats += "," + std::to_string(next(0, 41)) + "," + std::to_string(next(30, 220)) + "," +
                 std::to_string(next(90, 340)) + "," + std::to_string(next(0, 5));
      stats += "\n";
      // Multiples of 5 tenths give half-point steps: spreads from -12 to 12, with 0 as pick 'em,
      // and totals from 30 to 55. Every third game goes without a totals line.
      lines += game + "," + season::PointsText(5 * next(-24, 24)) + "\n";
      if (++k % 3 != 0) totals += game + "," + season::PointsText(5 * next(60, 110)) + "\n";
    }
    std::ofstream("stats.csv") << stats;
    std::ofstream("lines.csv") << lines;
    // Totals are not imported into the season like the other two tables; CheckEveryGame parses
    // this text for each run.
    totals_ = totals;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(season::Import("stats.csv", ".", false), 0);
    ASSERT_EQ(season::Import("lines.csv", ".", true), 0);
    ::testing::internal::GetCapturedStdout();
  }

  // Analysis > Picks for the game in its week: the spread and totals line typed as the
  // backtest takes them, the play read back from the screen and the pick file.
  void ExpectTheAnalysisSays(const BacktestGame& g, int previousGames) {
    ProgramState& state = ctx.settings;
    state.currentWeek = static_cast<int16_t>(g.place.week);
    state.previousGames = static_cast<int16_t>(previousGames);
    state.lastYearStats = g.lastYearStats ? -1 : 0;
    state.autoVig = -1;
    season::SeasonDir s = Load();
    WeekGame chosen;
    for (const WeekGame& w : RegularWeekGames(s.slots, s.shape.regularWeeks, g.place.week, ctx.season.teamNames))
      if (w.visitorTeam == g.place.visitor && w.homeTeam == g.place.home) chosen = w;
    ASSERT_EQ(chosen.homeTeam, g.place.home);
    // For a line of -35 and a total of 415 the keys are -3.5, Enter, 41.5, Enter and y; without a
    // totals line the second Enter follows at once.
    for (char ch : season::PointsText(g.game.lineTenths) + "\r" +
                       (g.hasTotalsLine ? season::PointsText(g.totalsTenths) : "") + "\ry")
      term->PushKey(std::string(1, ch));
    std::string message, play, totals;
    // The texts are copied while the question is on the screen and compared after AnalyseGame has
    // returned. StepsDone then proves that the question was reached at all.
    Then([&] {  // "Place A Bet?"
      message = ctx.screen.ScreenText(16, 22, 37);
      play = ctx.screen.ScreenText(18, 11, 39);
      totals = ctx.screen.ScreenText(20, 11, 29);
      Keys({"n"});
    });
    AnalyseGame(chosen, ctx);
    ASSERT_TRUE(StepsDone());
    const std::vector<PickRecord> picks = ReadAllPicks(kPicksFile);
    const PickRecord* pick = nullptr;
    // The file gathers the picks of all games checked so far in the run. Week and team are enough
    // to find this game's pick, as a team plays once a week.
    for (const PickRecord& p : picks)
      if (p.week == g.place.week && (p.team == g.place.home || p.team == g.place.visitor)) pick = &p;
    if (g.outcome == BacktestGame::kExpansionTeam) {
      EXPECT_EQ(message, kExpansionMessage);
      EXPECT_EQ(pick, nullptr);
      return;
    }
    ASSERT_EQ(g.outcome, BacktestGame::kRated);
    if (g.rating.side == SidePlay::kNone) {
      EXPECT_EQ(play, "Play:  None                            ");
      EXPECT_EQ(pick, nullptr);
    } else {
      ASSERT_NE(pick, nullptr) << play;
      EXPECT_EQ(pick->kind, g.rating.side == SidePlay::kHome ? -1 : 0);
      EXPECT_EQ(pick->team, g.rating.side == SidePlay::kHome ? g.place.home : g.place.visitor);
      EXPECT_EQ(pick->lineTenths, g.rating.lineTenths);
      // The pick graded by the data entry's code and decided as the Picks report decides it.
      const PickOutcome outcome = OutcomeOfPick(GradePick(kBuiltInShape, g.game, *pick));
      const int16_t expected = outcome == PickOutcome::kWon ? -1 : outcome == PickOutcome::kLost ? 1 : 2;
      EXPECT_EQ(g.sideBet.result, expected);
    }
    const std::string said = g.rating.totals == TotalsPlay::kUnder  ? "(Play Under)"
                             : g.rating.totals == TotalsPlay::kOver ? "(Play Over)"
                                                                    : "(No Play)";
    // Only the direction of the totals play is compared here, not how it was decided.
    EXPECT_NE(totals.find(said), std::string::npos) << totals;
  }

  void CheckEveryGame(int previousGames, LastYear lastYear) {
    const season::SeasonDir s = Load();
    season::BacktestSettings settings;
    settings.previousGames = previousGames;
    settings.lastYear = lastYear;
    season::Errors errors;
    ASSERT_TRUE(season::ReadTotals(totals_, "totals.csv", s, settings.totals, errors));
    const std::vector<BacktestGame> games = season::BacktestSeason(s, settings);
    // 30 teams with 16 games each make 240 games. The backtest starts at week 2, and week 1 can
    // hold 15 games at most, so at least 225 remain.
    ASSERT_GT(games.size(), 200u);
    int plays = 0, expansion = 0;
    for (const BacktestGame& g : games) {
      SCOPED_TRACE("week " + std::to_string(g.place.week) + " " + std::to_string(g.place.visitor) + " at " +
                   std::to_string(g.place.home));
      // Off does not mean off in every week: LastYearStatsForcedOn names the weeks in which last
      // season is used all the same.
      EXPECT_EQ(g.lastYearStats, lastYear == LastYear::kAsStartUp ? LastYearStatsOnAtStartUp(g.place.week)
                                 : lastYear == LastYear::kOn      ? true
                                                                  : LastYearStatsForcedOn(g.place.week));
      ExpectTheAnalysisSays(g, previousGames);
      plays += g.rating.side != SidePlay::kNone;
      expansion += g.outcome == BacktestGame::kExpansionTeam;
      // A failed ASSERT in ExpectTheAnalysisSays returns only from that function; without this
      // test the loop would go on through the remaining games.
      if (HasFatalFailure()) return;
    }
    // These lower bounds keep the test from passing on a season in which hardly anything was
    // played or no expansion game came up.
    EXPECT_GT(plays, 100);
    EXPECT_GT(expansion, 0) << "Carolina's and Jacksonville's games before week 6";
    // The next run in the same test must start without picks, or the checks that a game has none
    // would find those of this run.
    fs::remove(kPicksFile);
  }

  std::string totals_;
};

TEST_F(BacktestAgreement, EveryGameAsTheAnalysisRatesItWithTheSwitchAsStartUpSetsIt) {
  CheckEveryGame(5, LastYear::kAsStartUp);
}

TEST_F(BacktestAgreement, EveryGameWithLastSeasonForcedOnAndOff) {
  CheckEveryGame(11, LastYear::kOn);
  CheckEveryGame(8, LastYear::kOff);
}

}  // namespace
}  // namespace spw
