// The Picks command on the headless screen, over a scratch copy of the shipped season:
// the list, the analysis window, bet entry, the pairing of playoff teams and the files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/disk_faults.hpp"
#include "data/scratch_season.hpp"
#include "store/records.hpp"
#include "store/state.hpp"
#include "commands/handicap/commands.hpp"
#include "commands/handicap/picks.hpp"
#include "ui/help.hpp"
#include "ui/keys.hpp"
#include "headless_console.hpp"
#include "platform/headless.hpp"
#include "ui/services.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;

const std::string kEnter = "\r", kEsc = "\x1b";
const std::string kDown = Ext(scan::Down);
const std::string kZero(1, '\0');

struct Side {
  int16_t points, rush, pass, turnovers;
};

class PicksScreen : public ::testing::Test, protected HeadlessConsole {
 protected:
  PicksScreen() : HeadlessConsole() {}
  void SetUp() override {
    if (!fs::exists(fs::path(SPW_SEASON_DIR) / kScheduleFile)) GTEST_SKIP() << "season files not built";
    scratch_.emplace(SPW_SEASON_DIR);
    ctx.season.teamNames = ReadTeamNames(kTeamsFile, kBuiltInShape);
    ctx.season.weekDates = ReadWeekDates(kScheduleFile, kBuiltInShape);
    ctx.settings.currentWeek = 5;
    ctx.settings.lastYearStats = -1;
  }

  void Keys(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) term->PushKey(k);
  }
  void Type(const std::string& chars) {  // each character one key
    for (char c : chars) term->PushKey(std::string(1, c));
  }
  // Runs the command. Each time it waits with no keys left, the next step looks at the screen
  // and pushes more keys; a wait after the last step fails the test.
  void Run(std::vector<std::function<void()>> steps = {}, void (*command)(Context&) = PicksCommand) {
    size_t next = 0;
    term->onExhausted = [&] {
      if (next >= steps.size()) throw std::runtime_error("the command waits for more keys");
      steps[next++]();
    };
    try {
      command(ctx);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << Screen();
    }
    EXPECT_EQ(next, steps.size()) << "steps left over";
    term->onExhausted = nullptr;
  }
  std::string Screen() const {
    std::string out;
    for (int r = 1; r <= 25; ++r) {
      std::string row = ctx.screen.ScreenText(r, 1, 80);
      for (char& c : row)
        if (c == '\0') c = '~';
      out += (r < 10 ? " " : "") + std::to_string(r) + "|" + row + "|\n";
    }
    return out;
  }
  static Bytes FileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static GameRecord Slot(int team, int week) {
    GameRecord g;
    ReadGame(kScheduleFile, kBuiltInShape.GameRecordNumber(team, FindSlotUp(kScheduleFile, kBuiltInShape, team, week)), g);
    return g;
  }
  // Statistics of a team's own copies of weeks 1..4.
  static void Enter(int team, Side own, Side opp) {
    for (int week = 1; week <= 4; ++week) {
      const int32_t n = kBuiltInShape.GameRecordNumber(team, FindSlotUp(kScheduleFile, kBuiltInShape, team, week));
      GameRecord g;
      ASSERT_TRUE(ReadGame(kScheduleFile, n, g));
      const bool home = g.homeTeam == team;
      const Side& h = home ? own : opp;
      const Side& v = home ? opp : own;
      g.visitorPoints = v.points, g.visitorRushYards = v.rush, g.visitorPassYards = v.pass, g.visitorTurnovers = v.turnovers;
      g.homePoints = h.points, g.homeRushYards = h.rush, g.homePassYards = h.pass, g.homeTurnovers = h.turnovers;
      ASSERT_TRUE(WriteGame(kScheduleFile, n, g));
    }
  }
  // Arizona at Dallas in week 5 over four games each: Dallas 36 and 34 points, Arizona 20
  // and 21, total 45, home-field points 3 (the hand-worked game of the projection tests).
  void HandWorkedGame() {
    ctx.settings.previousGames = 4;
    Enter(8, {24, 120, 200, 1}, {17, 100, 180, 2});
    Enter(1, {20, 110, 190, 2}, {21, 130, 210, 1});
  }
  // The first game of the list, its spread, totals line and (manual) vigorish, confirmed.
  void Analyse(const std::string& spread, const std::string& line, const std::string& vig = "10") {
    Keys({kEnter});
    Type(spread + "\r" + line + "\r" + vig + "\r" + "y");
  }

  std::optional<testing::ScratchSeason> scratch_;
};

TEST_F(PicksScreen, AnalysisShowsEntriesProjectionsPlayAndStoresPickAndBets) {
  HandWorkedGame();
  const Bytes before = FileBytes(kScheduleFile);
  Keys({kEnter});
  Type("-3.5\r41.5\r10\r");
  Run({[&] {  // at "Information Correct?"
         EXPECT_EQ(ctx.screen.ScreenText(5, 24, 36), "Arizona       vs. DALLAS          NL");
         EXPECT_EQ(ctx.screen.ScreenText(6, 6, 3), "\xC7\xC4\xC4");
         EXPECT_EQ(ctx.screen.ScreenText(7, 8, 50), " Gm Date:  10/01/95                    Week #:  5 ");
         EXPECT_EQ(ctx.screen.ScreenText(8, 8, 66),
                   "  Spread:  DALLAS " + kZero + "-3.5" + std::string(19, ' ') + "Vig:  10%  (Manual Vig) ");
         EXPECT_EQ(ctx.screen.ScreenText(9, 8, 51), "U/O Line:  41.5" + std::string(27, ' ') + "BTW:  $ 0");
         EXPECT_EQ(ctx.screen.ScreenText(10, 8, 11), "  Bet(s):  ");
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 30), "Information Correct?  (Y/N)   ");
         EXPECT_EQ(ctx.settings.helpTopic, 170);
         Type("y");
       },
       [&] {  // at "Place A Bet?"
         EXPECT_EQ(ctx.settings.helpTopic, 190);
         EXPECT_EQ(ctx.screen.ScreenText(13, 11, 59), "  Team           Pts/Yd     Sum/Avg       #GMS       Net TO");
         EXPECT_EQ(ctx.screen.ScreenText(15, 11, 56), "Arizona           20          21           4          -4");
         EXPECT_EQ(ctx.screen.ScreenText(16, 11, 56), "DALLAS            36          34           4           4");
         EXPECT_EQ(ctx.screen.ScreenText(18, 11, 47), "Play:  DALLAS " + kZero + "-3.5                    PSR: ???");
         EXPECT_EQ(ctx.screen.ScreenText(20, 11, 46), " U/O:  45    (Play Over)               HFA:  3");
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 19), "Place A Bet?  (Y/N)");
         EXPECT_EQ(ReadAllPicks(kPicksFile), (std::vector<PickRecord>{{5, -1, 8, 1, -35, 0, -1, 4, 0, 0}}));
         Type("y11100\r");
       },
       [&] {  // the first bet's confirmation
         EXPECT_EQ(ctx.screen.ScreenText(10, 19, 31), "$ 100   DALLAS " + kZero + "-3.5" + std::string(11, ' '));
         Type("yy350\r");
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(9, 50, 10), "BTW:  $ 10");
         EXPECT_EQ(ctx.screen.ScreenText(11, 19, 31), "$ 50   Over  41.5" + std::string(14, ' '));
         Type("y");
       },
       [&] {  // bet entry ended after two bets: the list again, with the new line
         EXPECT_EQ(ctx.screen.ScreenText(4, 33, 38), "Arizona       vs. DALLAS          -3.5");
         EXPECT_EQ(ctx.screen.ScreenText(10, 8, 11), std::string(11, ' '));  // the window is gone
         Keys({kEsc});
       }});
  EXPECT_EQ(ReadAllBets(kBetsFile), (std::vector<BetRecord>{{5, -1, 0, 8, 0, 1, 0, -1, -35, 100, 100},
                                                             {5, 2, 0, 8, 0, 1, 0, 1, 415, 50, 100}}));
  // Both copies got the line, and nothing else in the file changed.
  Bytes expected = before;
  for (int team : {1, 8}) {
    const int32_t n = kBuiltInShape.GameRecordNumber(team, 4);  // week 5 is slot 5 of both teams
    PutInt16(expected.data() + (n - 1) * 24 + 22, -35);
  }
  EXPECT_EQ(FileBytes(kScheduleFile), expected);
  EXPECT_EQ(ctx.screen.ScreenText(3, 31, 40), std::string(40, ' '));  // the list is gone too
}

TEST_F(PicksScreen, EscInAnyEntryEndsPicksWhileNoOrEscAtTheQuestionRepeats) {
  const Bytes before = FileBytes(kScheduleFile);
  for (const std::string& typed : {std::string(""), std::string("3\r"), std::string("3\r41\r")}) {
    Keys({kEnter});
    Type(typed);
    Keys({kEsc});
    Run();  // nothing more is asked
    EXPECT_EQ(ctx.screen.ScreenText(5, 24, 20), std::string(20, ' ')) << typed;
    EXPECT_EQ(FileBytes(kScheduleFile), before) << typed;
  }
  for (const std::string& answer : {std::string("n"), kEsc}) {
    Keys({kEnter});
    Type("3\r41\r10\r");
    Keys({answer});
    Run({[&] {
      EXPECT_EQ(ctx.screen.ScreenText(23, 8, 30), "Enter The Spread For DALLAS:  ");
      EXPECT_EQ(ctx.screen.ScreenText(8, 8, 20), "  Spread:           ");  // the rows start over
      EXPECT_EQ(ctx.screen.ScreenText(9, 8, 20), "U/O Line:           ");
      Keys({kEsc});
    }});
  }
  EXPECT_EQ(FileBytes(kScheduleFile), before);
  EXPECT_FALSE(fs::exists(kPicksFile));
}

// A digit typed right after an Esc is a digit where a digit means something. At "Information
// Correct?" Esc goes back to the spread, and the 3 . that follow are the spread 3.5; at the
// bet type, F1 and an Esc that closes the help, then 2, is a bet on the Under.
TEST_F(PicksScreen, DigitsRightAfterAnEscAreTheSpreadAndTheBetType) {
  ctx.keyHook = [](std::string& key, Context& hookCtx) {
    if (key == Ext(scan::F1)) {
      ShowHelp(hookCtx.settings.helpTopic, hookCtx);
      key.clear();
    }
  };
  Keys({kEnter});
  Type("-7\r41\r10\r");
  auto typed = [&](const std::string& bytes) {  // each byte on its own, a key at a time
    for (char c : bytes) term->PushBytes(std::string(1, c));
  };
  term->PushBytes("\x1b");  // Esc on its own at the question
  term->PushPause(5);       // a quarter of a second
  typed("3.\r41\r10\r");
  Run({[&] {
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 27), "Information Correct?  (Y/N)");
         EXPECT_NE(ctx.screen.ScreenText(8, 19, 12).find("3.5"), std::string::npos) << ctx.screen.ScreenText(8, 19, 12);
         Type("yy");
         term->PushBytes("\x1bOP");  // F1 at the bet type
         term->PushBytes("\x1b");    // Esc closes the help
         term->PushPause(5);
         typed("220\ry");
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(10, 19, 12), "$ 20   Under");
         Type("n");
       },
       [&] { Keys({kEsc}); }});
  EXPECT_EQ(Slot(8, 5).lineTenths, 35);
  EXPECT_EQ(Slot(1, 5).lineTenths, 35);
  const auto bets = ReadAllBets(kBetsFile);
  ASSERT_EQ(bets.size(), 1u);
  EXPECT_EQ(bets[0].kind, 1);  // the Under
  EXPECT_EQ(bets[0].amount, 20);
}

TEST_F(PicksScreen, SpreadsOfAHundredAndTotalsAboveNineNinetyNineAreRefused) {
  Keys({kEnter});
  Type("100\r");
  Run({[&] {
         EXPECT_EQ(term->tones, (std::vector<int>{659, 523, 659, 523}));
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 35), "Enter The Spread For DALLAS:       ");  // the field cleared
         Type("-100\r");
       },
       [&] {
         EXPECT_EQ(term->tones.size(), 8u);
         Type("-99.5\r1000\r");
       },
       [&] {
         EXPECT_EQ(term->tones.size(), 12u);
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 42), "Enter The Under/Over (Totals) Line:       ");
         Type("999\r\ry");
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(8, 19, 13), "DALLAS " + kZero + "-99.5");
         EXPECT_EQ(ctx.screen.ScreenText(9, 18, 4), " 999");
         Type("n");
       },
       [&] { Keys({kEsc}); }});
  EXPECT_EQ(Slot(1, 5).lineTenths, -995);
  EXPECT_EQ(Slot(8, 5).lineTenths, -995);
}

TEST_F(PicksScreen, AnEmptyTotalsLineAllowsOneSideBetAndATypedZeroTwo) {
  ctx.settings.autoVig = -1;
  ctx.settings.vigRate = 90;
  Analyse("7", "", "");  // automatic vigorish: no vigorish entry
  Run({[&] {
         EXPECT_EQ(ctx.screen.ScreenText(8, 55, 16), " 9%  (Auto Vig) ");
         EXPECT_EQ(ctx.screen.ScreenText(9, 18, 8), " No Line");
         EXPECT_NE(ctx.screen.ScreenText(20, 11, 39).find("    (No Play)"), std::string::npos);
         Type("y");
       },
       [&] {  // no kind question
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 53), "Select Your Team:  1=DALLAS  2=Arizona  (Enter=1)    ");
         Type("2\r");  // an empty amount is a bet of 0
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(10, 19, 31), "$ 0   Arizona " + kZero + "-7" + std::string(14, ' '));
         Type("y");
       },
       [&] {  // one bet and bet entry is over
         EXPECT_EQ(ctx.screen.ScreenText(4, 33, 38), "Arizona       vs. DALLAS          +7.0");
         Keys({kEsc});
       }});
  EXPECT_EQ(ReadAllBets(kBetsFile), (std::vector<BetRecord>{{5, -1, 0, 1, 0, 8, 0, 0, -70, 0, 90}}));

  Analyse("7", "0", "");
  Run({[&] {
         EXPECT_EQ(ctx.screen.ScreenText(9, 18, 3), " 0 ");
         Type("y");
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 40), "Enter Bet Type:  1=Team  2=Under  3=Over");
         Type("220\ry");
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(10, 19, 12), "$ 20   Under");
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 19), "Another Bet?  (Y/N)");
         Type("n");
       },
       [&] { Keys({kEsc}); }});
  EXPECT_EQ(ReadAllBets(kBetsFile).back(), (BetRecord{5, 1, 0, 8, 0, 1, 0, 1, 0, 20, 90}));
}

TEST_F(PicksScreen, AmountsAboveTheLimitAndDeclinedBetsAndTheWeeksTotal) {
  ASSERT_TRUE(AppendBet(kBetsFile, {5, -1, 0, 20, 0, 30, 0, 0, 30, 200, 100}));
  ASSERT_TRUE(AppendBet(kBetsFile, {5, 0, 0, 20, 0, 30, 0, 0, 30, 999, 100}));  // deleted
  ASSERT_TRUE(AppendBet(kBetsFile, {4, 2, 0, 20, 0, 23, 0, 1, 400, 50, 100}));
  Analyse("-3", "40");
  Type("y11");
  Type("32751\r");
  Run({[&] {
         EXPECT_EQ(ctx.screen.ScreenText(9, 50, 11), "BTW:  $ 200");
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 48), "Enter Amount Bet On DALLAS " + kZero + "-3:  $" + std::string(14, ' '));
         Type("32750\r");
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(10, 19, 20), "$ 32750   DALLAS " + kZero + "-3");
         Type("n");
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(10, 8, 45), "  Bet(s):  " + std::string(34, ' '));
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 19), "Place A Bet?  (Y/N)");
         Type("y12");
         Keys({kEsc});  // the amount dropped: back to the question
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 19), "Place A Bet?  (Y/N)");
         Type("y1210\ry");
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(9, 50, 11), "BTW:  $ 210");
         Type("y");
         Keys({kEsc});  // Esc at the kind: back to the question, still the second bet
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 19), "Another Bet?  (Y/N)");
         Type("n");
       },
       [&] { Keys({kEsc}); }});
  const auto bets = ReadAllBets(kBetsFile);
  ASSERT_EQ(bets.size(), 4u);
  EXPECT_EQ(bets[3], (BetRecord{5, -1, 0, 1, 0, 8, 0, 0, 30, 10, 100}));
}

TEST_F(PicksScreen, ExpansionGameShowsItsMessageWritesNoPickAndTakesBets) {
  Keys({kDown});  // Carolina vs. ATLANTA
  Analyse("-6", "44");
  Run({[&] {
         EXPECT_EQ(ctx.screen.ScreenText(5, 24, 24), "Carolina      vs. ATLANT");
         EXPECT_EQ(ctx.screen.ScreenText(16, 11, 48), std::string(11, ' ') + "Expansion Team Has Insufficient Data!");
         EXPECT_EQ(ctx.screen.ScreenText(13, 11, 40), std::string(40, ' '));
         EXPECT_EQ(ctx.screen.ScreenText(18, 11, 40), std::string(40, ' '));
         Type("y35\ry");
       },
       [&] { Type("n"); },
       [&] { Keys({kEsc}); }});
  EXPECT_FALSE(fs::exists(kPicksFile));
  EXPECT_EQ(ReadAllBets(kBetsFile), (std::vector<BetRecord>{{5, 2, 0, 2, 0, 4, 0, 1, 440, 5, 100}}));
  EXPECT_EQ(Slot(4, 5).lineTenths, -60);
}

TEST_F(PicksScreen, NoGameToDrawOnShowsTheMessageWritesNoPickAndTakesBets) {
  struct Setting {
    int16_t week, lastYear, games;
  };
  for (const Setting s : {Setting{1, 0, 11}, Setting{5, -1, 0}, Setting{5, 0, -2}}) {
    ctx.settings.currentWeek = s.week;
    ctx.settings.lastYearStats = s.lastYear;
    ctx.settings.previousGames = s.games;
    const int downs = s.week == 5 ? 2 : 0;  // no game of a new team
    for (int k = 0; k < downs; ++k) Keys({kDown});
    Analyse("2.5", "");
    Run({[&] {
           EXPECT_EQ(ctx.screen.ScreenText(16, 22, 35), "Insufficient Data For A Projection!") << s.week << " " << s.games;
           EXPECT_EQ(ctx.screen.ScreenText(18, 11, 20), std::string(20, ' '));
           Type("y11\ry");
         },
         [&] {
           EXPECT_EQ(ctx.screen.ScreenText(3, 31, 2), "\xC9\xCD");
           EXPECT_EQ(ctx.screen.ScreenText(4 + downs, 67, 4), "+2.5");
           Keys({kEsc});
         }});
  }
  EXPECT_FALSE(fs::exists(kPicksFile));
  EXPECT_EQ(ReadAllBets(kBetsFile).size(), 3u);
}

TEST_F(PicksScreen, AnalysingAGameAgainKeepsOnePickRecord) {
  HandWorkedGame();  // margins: 16 points per yard, 13 by ratio
  ASSERT_TRUE(AppendPick(kPicksFile, {5, 0, 20, 30, 35, 0, -1, 4, 0, 0}));   // another game
  ASSERT_TRUE(AppendPick(kPicksFile, {4, -1, 8, 23, -70, 0, -1, 4, 24, 10}));  // last week's
  struct Step {
    const char* spread;
    PickRecord pick;
    const char* play;
  };
  const std::vector<Step> steps = {
      {"-3.5", {5, -1, 8, 1, -35, 0, -1, 4, 0, 0}, "Play:  DALLAS "},
      {"-14.5", {5, 1, 8, 1, 0, 0, -1, 4, 0, 0}, "Play:  None   "},  // the methods disagree
      {"-16", {5, 0, 1, 8, 160, 0, -1, 4, 0, 0}, "Play:  Arizona"},       // a push on one: no cover
  };
  for (const Step& step : steps) {
    Analyse(step.spread, "");
    Run({[&] {
           EXPECT_EQ(ctx.screen.ScreenText(18, 11, 14), step.play) << step.spread;
           Type("n");
         },
         [&] { Keys({kEsc}); }});
    const auto picks = ReadAllPicks(kPicksFile);
    ASSERT_EQ(picks.size(), 3u) << step.spread;
    EXPECT_EQ(picks[2], step.pick) << step.spread;
    EXPECT_EQ(picks[0].team, 20);
  }
}

// A game whose spread is stored opens its spread field showing it, and Enter alone keeps
// it in both copies; a typed value replaces it, 0 for pick 'em. A game without a stored
// line takes Enter alone as pick 'em.
TEST_F(PicksScreen, TheStoredSpreadStandsInItsFieldAndEnterKeepsIt) {
  HandWorkedGame();
  const auto bothCopies = [] { return std::pair{Slot(8, 5).lineTenths, Slot(1, 5).lineTenths}; };
  ASSERT_EQ(bothCopies(), (std::pair<int16_t, int16_t>{NO_LINE, NO_LINE}));
  struct Step {
    const char* typed;
    const char* fieldBefore;  // the field at the spread prompt before a key
    int16_t stored;
  };
  for (const Step& step : {Step{"", "     ", 0}, Step{"-3.5", "    0", -35}, Step{"", " -3.5", -35},
                           Step{"7", " -3.5", 70}, Step{"0", "    7", 0}}) {
    std::string field;
    Keys({kEnter});
    Run({[&] {
           field = ctx.screen.ScreenText(23, 37, 5);  // the field ends the prompt
           Type(std::string(step.typed) + "\r" + "\r" + "10\r" + "y");
         },
         [&] { Type("n"); },
         [&] { Keys({kEsc}); }});
    EXPECT_EQ(field, step.fieldBefore) << step.typed;
    EXPECT_EQ(bothCopies(), (std::pair<int16_t, int16_t>{step.stored, step.stored})) << step.typed;
  }
}

TEST_F(PicksScreen, Week17LineReachesBothCopiesAndNothingElse) {
  ctx.settings.currentWeek = 17;
  SeasonSlots slots(31, TeamSlots(16));
  for (int t = 1; t <= 30; ++t) slots[static_cast<size_t>(t)] = ReadTeamSlots(kScheduleFile, kBuiltInShape, t, false);
  const auto games = RegularWeekGames(slots, 17, 17, ctx.season.teamNames);
  size_t index = 0;
  while (index < games.size() && games[index].visitorTeam != 30 && games[index].homeTeam != 30) ++index;
  ASSERT_LT(index, games.size()) << "team 30 plays in week 17";
  const WeekGame& game = games[index];
  const Bytes before = FileBytes(kScheduleFile);
  for (size_t k = 0; k < index; ++k) Keys({kDown});
  Analyse("-1.5", "");
  Run({[&] { Type("n"); }, [&] { Keys({kEsc}); }});
  Bytes expected = before;
  for (int team : {game.visitorTeam, game.homeTeam}) {
    const int32_t n = kBuiltInShape.GameRecordNumber(team, 15);  // the last slot: the bye was earlier
    ASSERT_EQ(GetInt16(expected.data() + (n - 1) * 24), 17);
    PutInt16(expected.data() + (n - 1) * 24 + 22, -15);
  }
  EXPECT_EQ(FileBytes(kScheduleFile), expected);  // no next team's slot, no playoff caption
}

TEST_F(PicksScreen, PlayoffPairingRefusesTeamsTakenAndOpensTheAnalysis) {
  ctx.settings.currentWeek = 18;
  const Bytes before = FileBytes(kScheduleFile);
  auto team = [&](int number) {  // the team list opens on team 1
    for (int k = 1; k < number; ++k) Keys({kDown});
    Keys({kEnter});
  };
  Keys({kEnter});
  team(3);
  team(3);
  Run({[&] {
         // cut where the window's frame begins
         EXPECT_EQ(ctx.screen.ScreenText(7, 15, 54), "Please Enter The Teams For The AFC Wild Card Game 1..\xBA");
         EXPECT_EQ(ctx.screen.ScreenText(9, 15, 52), "Team Entry Error!   < Press Any Key To Try Again >  ");
         EXPECT_EQ(term->tones, (std::vector<int>{750, 480}));
         EXPECT_EQ(ctx.settings.helpTopic, 227);
         EXPECT_EQ(ctx.screen.ScreenText(12, 31, 1), "\xC9");  // the team list stays open
         Keys({" "});
         team(3);
         team(16);
       },
       [&] {
         EXPECT_EQ(ctx.settings.helpTopic, 225);
         EXPECT_EQ(ctx.screen.ScreenText(9, 15, 51), "Buffalo        at.  Miami            Correct? (Y/N)");
         Keys({"y"});
       },
       [&] {  // the analysis opens at once
         EXPECT_EQ(ctx.screen.ScreenText(5, 24, 31), "Buffalo       vs. MIAMI        ");
         EXPECT_EQ(ctx.screen.ScreenText(7, 8, 50), " Gm Date:  AFC Wild Card Game 1        Week #:  18");
         EXPECT_EQ(ctx.screen.ScreenText(12, 31, 1), " ");  // list and pairing window gone
         Keys({kEsc});
       }});
  Bytes expected = before;
  const int32_t game1 = kBuiltInShape.PlayoffGameRecordNumber(18, 1);
  PutInt16(expected.data() + (game1 - 1) * 24 + 2, 3);
  PutInt16(expected.data() + (game1 - 1) * 24 + 12, 16);
  PutInt16(expected.data() + (game1 - 1) * 24 + 22, NO_LINE);
  EXPECT_EQ(FileBytes(kScheduleFile), expected);

  // Game 1 is paired from the file now; a team of it cannot play in game 2.
  Keys({kDown, kEnter});
  team(16);
  team(9);
  Run({[&] {
         EXPECT_EQ(ctx.screen.ScreenText(9, 15, 17), "Team Entry Error!");
         Keys({"x"});
         team(9);
         team(22);
         Keys({"n"});  // not correct: the teams again
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(9, 15, 52), std::string(52, ' '));
         Keys({kEsc});  // Esc in the team list ends Picks
       }});
  EXPECT_EQ(FileBytes(kScheduleFile), expected);

  Keys({kDown, kEnter});
  team(9);
  team(22);
  Keys({"y"});
  Type("-3\r\r10\ry");
  Run({[&] { Type("n"); },
       [&] {  // paired in this run: the line follows the 31 characters without a blank
         EXPECT_EQ(ctx.screen.ScreenText(4, 33, 36), PairText(ctx.season.teamNames, 3, 16) + "   NL");
         EXPECT_EQ(ctx.screen.ScreenText(5, 33, 37), PairText(ctx.season.teamNames, 9, 22) + "  -3.0");
         Keys({kEsc});
       }});
  GameRecord g;
  ReadGame(kScheduleFile, kBuiltInShape.PlayoffGameRecordNumber(18, 2), g);
  EXPECT_EQ(g.visitorTeam, 9);
  EXPECT_EQ(g.homeTeam, 22);
  EXPECT_EQ(g.lineTenths, -30);
}

TEST_F(PicksScreen, TheFinalHasNoHomeFieldPoints) {
  ctx.settings.currentWeek = 21;
  Keys({kEnter, kEnter});  // team 1 ...
  for (int k = 1; k < 8; ++k) Keys({kDown});
  Keys({kEnter, "y"});  // ... at team 8, whose table entry is 3
  Type("-3\r\r10\ry");
  Run({[&] {
         EXPECT_EQ(ctx.screen.ScreenText(7, 8, 50), " Gm Date:  Super Bowl XXX              Week #:  21");
         EXPECT_EQ(ctx.screen.ScreenText(20, 50, 7), "HFA:  0");
         Type("n");
       },
       [&] { Keys({kEsc}); }});
  EXPECT_EQ(ReadHomeField(kScheduleFile, kBuiltInShape, 8), 3);
}

TEST_F(PicksScreen, RecordsThatCannotBeWrittenAreReportedAndNotCounted) {
  fs::create_directory(kBetsFile);
  fs::create_directory(kPicksFile);
  HandWorkedGame();
  Analyse("-3.5", "");
  Run({[&] {  // the pick could not be written
         EXPECT_NE(ctx.screen.ScreenText(12, 1, 80).find("Cannot write PICKS95P.DAT: a directory, not a regular file"), std::string::npos);
         Keys({" "});
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(13, 11, 20), "  Team           Pts");  // the analysis is back
         Type("y1125\ry");
       },
       [&] {
         EXPECT_NE(ctx.screen.ScreenText(12, 1, 80).find("Cannot write BETS95P.DAT: a directory, not a regular file"), std::string::npos);
         Keys({" "});
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(9, 50, 10), "BTW:  $ 0 ");
         EXPECT_EQ(ctx.screen.ScreenText(10, 8, 45), "  Bet(s):  " + std::string(34, ' '));
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 19), "Place A Bet?  (Y/N)");
         Type("n");
       },
       [&] { Keys({kEsc}); }});

  // A game whose two copies disagree: the line is not stored and the list keeps its line.
  GameRecord g = Slot(8, 5);
  g.visitorTeam = 2;
  ASSERT_TRUE(WriteGame(kScheduleFile, kBuiltInShape.GameRecordNumber(8, 4), g));
  const Bytes before = FileBytes(kScheduleFile);
  Analyse("7", "");
  Run({[&] {
         EXPECT_NE(ctx.screen.ScreenText(12, 1, 80).find("Cannot write SCHED95P.DAT: the record was not written"),
                   std::string::npos);
         Keys({" "});
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(4, 33, 38), "Arizona       vs. DALLAS          -3.5");  // as stored
         Keys({kEsc});
       }});
  EXPECT_EQ(FileBytes(kScheduleFile), before);
}

// A disk that fails from the second copy of the line on also refuses putting the first copy
// back: the two copies may disagree, and the second window says so.
TEST_F(PicksScreen, ASpreadWhoseFirstCopyCannotBePutBackIsSaidToBeHalfChanged) {
  HandWorkedGame();
  const Bytes before = FileBytes(kScheduleFile);
  Analyse("-3.5", "");
  {
    testing::FaultyDisk disk(testing::Fault::NoSpace, 2, true);
    Run({[&] {
           EXPECT_NE(ctx.screen.ScreenText(12, 1, 80).find("Cannot write SCHED95P.DAT: No space left on device"), std::string::npos)
               << ctx.screen.ScreenText(12, 1, 80);
           Keys({" "});
         },
         [&] {
           EXPECT_NE(ctx.screen.ScreenText(12, 1, 80).find("SCHED95P.DAT may be half changed"), std::string::npos)
               << ctx.screen.ScreenText(12, 1, 80);
           Keys({" "});
         },
         [&] { Keys({kEsc}); }});
  }
  EXPECT_NE(FileBytes(kScheduleFile), before);  // the first copy kept the new line
}

}  // namespace
// The board shows each game of the week with the figures its analysis shows (the hand-worked
// game: Arizona 20 and 21, Dallas 36 and 34, total 45), and prints through the report printing.
TEST_F(PicksScreen, TheBoardListsTheWeeksGamesWithTheirFiguresAndPrints) {
  HandWorkedGame();
  ASSERT_TRUE(WriteGameLine(kScheduleFile, kBuiltInShape, 5, 1, 8, -35));
  ctx.printer.UseTest(-1);
  const std::string arizona = "Arizona       DALLAS         -3.5  20  21  36  34   45  DALLAS " + kZero + "-3.5";
  Run({[&] {
         EXPECT_EQ(ctx.screen.ScreenText(4, 4, 22), "Week 5 Board: 10/01/95");
         EXPECT_EQ(ctx.screen.ScreenText(6, 4, 60), "Visitor       Home           Line P/Y S/A P/Y S/A  U/O  Play");
         EXPECT_EQ(ctx.screen.ScreenText(7, 4, static_cast<int>(arizona.size())), arizona);
         EXPECT_EQ(ctx.screen.ScreenText(8, 33, 4), "  NL");  // the next game has no line
         EXPECT_EQ(ctx.screen.ScreenText(23, 4, 21), "P: Print   Esc: Close");
         EXPECT_EQ(ctx.screen.ScreenCell(3, 2).ch, 0xC9);
         EXPECT_EQ(ctx.settings.helpTopic, 229);
         Keys({"p"});
       },
       [&] {
         const std::string printed = ctx.printer.TestBytes();
         EXPECT_EQ(printed.find("Week 5 Board: 10/01/95\r\n\r\n\r\n" + BoardHeadings()[0]), 0u)
             << printed.substr(0, 80);
         EXPECT_NE(printed.find(arizona + "\r\n"), std::string::npos);
         EXPECT_EQ(ctx.screen.ScreenText(14, 18, 18), "Report Printed ...");
         Keys({" "});
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(7, 4, static_cast<int>(arizona.size())), arizona);  // drawn again
         Keys({kEsc});
       }},
      BoardCommand);
  EXPECT_EQ(ctx.screen.ScreenText(7, 4, 20), std::string(20, ' '));  // the window is gone
}

// The plays bet with Enter: each question names its default, the play not bet yet, its kind,
// the side play's team and the amount confirmed last; Information Correct? stays Y or N.
TEST_F(PicksScreen, ThePlaysAreBetWithEnter) {
  HandWorkedGame();
  Keys({kEnter});
  Type("-3.5\r41.5\r10\ry");
  const std::string enter = "\r";
  Run({[&] {  // Dallas covers and the total goes over: two plays
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 30), "Place A Bet?  (Y/N)  (Enter=Y)");
         Keys({enter});
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 51), "Enter Bet Type:  1=Team  2=Under  3=Over  (Enter=1)");
         Keys({enter});
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 49), "Select Your Team:  1=DALLAS  2=Arizona  (Enter=1)");
         Keys({enter});
       },
       [&] {  // no amount confirmed yet in this run: Enter would be 0
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 36), "Enter Amount Bet On DALLAS " + kZero + "-3.5:  $");
         Type("100\ry");
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 30), "Another Bet?  (Y/N)  (Enter=Y)");
         Keys({enter});
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 51), "Enter Bet Type:  1=Team  2=Under  3=Over  (Enter=3)");
         Keys({enter});
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 47), "Enter Amount Bet On Over  41.5 (Enter=$100):  $");
         Keys({enter});
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(11, 19, 17), "$ 100   Over  41.");
         Keys({enter});  // not an answer to Information Correct?
       },
       [&] {
         EXPECT_EQ(ctx.screen.ScreenText(23, 8, 20), "Information Correct?");
         Type("y");
       },
       [&] { Keys({kEsc}); }});
  EXPECT_EQ(ReadAllBets(kBetsFile), (std::vector<BetRecord>{{5, -1, 0, 8, 0, 1, 0, -1, -35, 100, 100},
                                                             {5, 2, 0, 8, 0, 1, 0, 1, 415, 100, 100}}));
  EXPECT_EQ(ctx.remembered.betAmount, 100);
}

}  // namespace spw
