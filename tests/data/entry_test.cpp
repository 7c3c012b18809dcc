// Data entry on the headless terminal, in a scratch copy of the shipped season (every game
// without statistics). Team 2 visits team 19 in week 1; team 1 is at home to team 4 in
// week 1 and has its bye in week 9.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/data/commands.hpp"
#include "data/season_fixture.hpp"

namespace spw {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

const std::string kEnter = "\r", kEsc = "\x1b";
const std::string kUp = Ext(scan::Up), kDown = Ext(scan::Down), kF1 = Ext(scan::F1);

class EntryTest : public testing::SeasonTest {
 protected:
  // Data > Data Entry... as the menu runs it, for the team already in selectedTeam.
  void RunDataEntry() {
    ctx.screen.Locate(3, 34);
    ctx.screen.ShowCursor(false);
    ChooseTeam(ctx.season.teamNames, ctx);
    if (ctx.settings.selectedTeam != 0) EnterGameData(ctx);
    EXPECT_TRUE(StepsDone());
  }
  // Each value typed into its row and ended with Enter ("" leaves the field empty).
  void Rows(const std::vector<std::string>& values) {
    for (const std::string& v : values) term->PushKeys(v + kEnter);
  }
  std::string Row(int row) { return ctx.screen.ScreenText(row, 1, 80); }
};

TEST_F(EntryTest, VisitorsGameWithOneCorrectionKeepsTheRecordsOrientation) {
  const std::string before = Bytes(kScheduleFile);
  const GameRecord homeCopy = Slot(19, 0);
  ctx.settings.selectedTeam = 2;
  term->SetMillisOfDay(12LL * 3600 * 1000 + 3000);
  Keys({kEnter, kEnter});  // Atlanta, week 1 (the first without statistics)
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenText(8, 10, 54), "Week # 1  Data For:  Atlanta        vs.  New Orleans  ");
    EXPECT_EQ(ctx.screen.ScreenText(10, 10, 28), "Yards Rushing Offense [0] ? ");
    EXPECT_EQ(ctx.screen.ScreenText(24, 70, 11).substr(8), " pm");
    EXPECT_EQ(ctx.screen.ScreenCell(24, 70).attr, 0x0B);  // the bar's cyan made bright, on black
    EXPECT_EQ(ctx.settings.helpTopic, 160);
    Rows({"150", "200", "90", "250", "17", "24", "2", "1"});
    Keys({"x", " ", "n", kDown, kDown, kEnter});
    term->PushKeys("95\r");
    Keys({"y"});  // typed ahead of the question: not its answer
  });
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenText(18, 31, 19), "Data Correct? (Y/N)");
    EXPECT_EQ(ctx.screen.ScreenText(12, 10, 28), "Yards Rushing Defense [0] ? ");
    EXPECT_EQ(ctx.screen.ScreenText(12, 40, 5), "\x10 95\x11");
    EXPECT_EQ(ctx.screen.ScreenCell(12, 40).attr, 0x33);  // the marker drawn away
    EXPECT_EQ(ctx.screen.ScreenCell(12, 44).attr, 0x33);
    EXPECT_EQ(Bytes(kScheduleFile), before) << "written before the answer";
    Keys({"y"});
  });
  const Grid screen = ctx.screen.ScreenGrid();
  RunDataEntry();

  GameRecord expected = Slot(2, 0);
  expected.week = 1;
  expected.visitorTeam = 2;
  expected.visitorRushYards = 150;
  expected.visitorPassYards = 200;
  expected.homeRushYards = 95;
  expected.homePassYards = 250;
  expected.visitorPoints = 17;
  expected.homePoints = 24;
  expected.visitorTurnovers = 2;
  expected.homeTurnovers = 1;
  expected.homeTeam = 19;
  EXPECT_EQ(Slot(2, 0), expected);
  EXPECT_EQ(Slot(2, 0).lineTenths, homeCopy.lineTenths);
  GameRecord filled = expected;  // the home copy had no statistics: it takes the same figures
  filled.lineTenths = homeCopy.lineTenths;
  EXPECT_EQ(Slot(19, 0), filled);
  EXPECT_EQ(ctx.screen.ScreenText(24, 70, 11), std::string(11, ' '));
  EXPECT_EQ(ctx.screen.ScreenCell(24, 80).attr, 0x0B);
  for (int i = 0; i < CellIndex(24, 70); ++i) ASSERT_EQ(ctx.screen.ScreenGrid()[i], screen[i]) << "cell " << i;
}

TEST_F(EntryTest, EmptyFieldsKeepTheStoredValues) {
  GameRecord game = Slot(1, 0);  // team 1 at home
  game.homeRushYards = 112;
  game.homePassYards = 205;
  game.visitorRushYards = -7;
  game.visitorPassYards = 180;
  game.homePoints = 21;
  game.visitorPoints = 14;
  game.homeTurnovers = 1;
  game.visitorTurnovers = 3;
  PutSlot(1, 0, game);
  PutSlot(4, 0, game);  // the visitor's copy holds the same figures: nothing to write there
  const std::string before = Bytes(kScheduleFile);
  ctx.settings.selectedTeam = 1;
  Keys({kEnter});
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenText(5, 58, 5), "2   \0"s) << "opens on the first week without statistics";
    EXPECT_EQ(ctx.screen.ScreenCell(5, 58).attr, ctx.colors.highlightAttr);
    EXPECT_EQ(ctx.screen.ScreenText(4, 58, 5), "1   \xFB");
    Keys({kUp, kEnter});
    Rows({"", "", "", "", "", "", "", ""});
  });
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenText(10, 10, 34), "Yards Rushing Offense [112] ?  112");
    EXPECT_EQ(ctx.screen.ScreenCell(10, 43).attr, ctx.colors.windowAttr);
    EXPECT_EQ(ctx.screen.ScreenText(12, 10, 29), "Yards Rushing Defense [-7] ? ");
    EXPECT_EQ(ctx.screen.ScreenText(12, 40, 4), "  -7");
    EXPECT_EQ(ctx.screen.ScreenText(14, 40, 4), "  21");
    EXPECT_EQ(ctx.screen.ScreenText(17, 10, 28), "Turnovers - Takeaways [3] ? ");
    EXPECT_EQ(ctx.screen.ScreenText(17, 40, 4), "   3");
    Keys({"N", kUp, kEnter, kEsc});  // a correction of row 17 left with Esc keeps 3
  });
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenText(17, 40, 5), "\x10  3\x11");
    Keys({"Y"});
  });
  RunDataEntry();
  EXPECT_EQ(Bytes(kScheduleFile), before);
}

TEST_F(EntryTest, WeekListMarksByeAndStart) {
  for (int s = 0; s < 2; ++s) {
    GameRecord g = Slot(1, s);
    g.homePoints = 10;
    PutSlot(1, s, g);
  }
  GameRecord third = Slot(1, 2);
  third.homeRushYards = 140;  // figures, but no points and no visitor rushing yards
  PutSlot(1, 2, third);
  const std::string before = Bytes(kScheduleFile);
  ctx.settings.selectedTeam = 1;
  Keys({kEnter});
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenText(4, 58, 5), "1   \xFB");
    EXPECT_EQ(ctx.screen.ScreenText(5, 58, 5), "2   \xFB");
    EXPECT_EQ(ctx.screen.ScreenText(6, 58, 5), "3   \0"s);
    EXPECT_EQ(ctx.screen.ScreenText(12, 58, 5), "9   -");
    EXPECT_EQ(ctx.screen.ScreenText(20, 58, 5), "17  \0"s);
    EXPECT_EQ(ctx.screen.ScreenCell(6, 58).attr, ctx.colors.highlightAttr);
    EXPECT_EQ(ctx.settings.helpTopic, 37);
    Keys({"9", kEnter});  // the bye
  });
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenCell(12, 58).attr, ctx.colors.highlightAttr) << "the list goes on";
    EXPECT_EQ(ctx.screen.ScreenText(8, 10, 6), "      ");
    Keys({kEsc});
  });
  const Grid screen = ctx.screen.ScreenGrid();
  RunDataEntry();
  EXPECT_EQ(Bytes(kScheduleFile), before);
  EXPECT_EQ(ctx.screen.ScreenGrid(), screen);

  for (int s = 0; s < 16; ++s) {
    GameRecord g = Slot(2, s);
    g.visitorRushYards = 1;
    PutSlot(2, s, g);
  }
  ctx.settings.selectedTeam = 2;
  Keys({kEnter});
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenCell(4, 58).attr, ctx.colors.highlightAttr) << "all entered: the first week";
    EXPECT_EQ(ctx.screen.ScreenText(14, 58, 5), "11  -");
    Keys({kEsc});
  });
  RunDataEntry();
}

TEST_F(EntryTest, EscInTheFirstPassWritesNothing) {
  const std::string before = Bytes(kScheduleFile);
  ctx.settings.selectedTeam = 1;
  Keys({kEnter, kEnter});
  Rows({"150", "200"});
  term->PushKeys("9");
  Keys({kEsc});
  const Grid screen = ctx.screen.ScreenGrid();
  RunDataEntry();
  EXPECT_EQ(Bytes(kScheduleFile), before);
  for (int i = 0; i < CellIndex(24, 70); ++i) ASSERT_EQ(ctx.screen.ScreenGrid()[i], screen[i]) << "cell " << i;
  EXPECT_EQ(ctx.screen.ScreenText(24, 70, 11), std::string(11, ' '));
}

TEST_F(EntryTest, DamagedSlotsStayInsideTheTables) {
  GameRecord lost = Slot(1, 0);
  lost.week = 40;  // its week outside the season: week 1 reads as a bye
  PutSlot(1, 0, lost);
  GameRecord stranger = Slot(1, 1);
  stranger.visitorTeam = 99;
  PutSlot(1, 1, stranger);
  ctx.settings.selectedTeam = 1;
  Keys({kEnter});
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenText(4, 58, 5), "1   -");
    EXPECT_EQ(ctx.screen.ScreenCell(5, 58).attr, ctx.colors.highlightAttr);
    Keys({kEnter});
  });
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenText(8, 10, 54), "Week # 2  Data For:  Arizona        vs.               ");
    Keys({kEsc});
  });
  RunDataEntry();
}

std::vector<HelpTopic> g_topics;

TEST_F(EntryTest, HelpTopicsFollowTheSteps) {
  g_topics.clear();
  ctx.keyHook = [](std::string& key, Context& hookCtx) {
    if (key == Ext(scan::F1)) {
      g_topics.push_back(hookCtx.settings.helpTopic);
      key.clear();
    }
  };
  ctx.settings.selectedTeam = 1;
  Keys({kF1, kEnter, kF1, kEnter, kF1});
  Rows({"", "", "", "", "", "", "", ""});
  Keys({kF1, "n", kF1, kEsc});
  Then([&] { Keys({kF1, kEsc, "y"}); });  // Esc does not answer the question
  RunDataEntry();
  EXPECT_EQ(g_topics, (std::vector<HelpTopic>{33, 37, 160, 200, 200, 200}));
}

TEST_F(EntryTest, CorrectionMarkerWrapsAndTakesOneEdit) {
  ctx.settings.selectedTeam = 1;
  Keys({kEnter, kEnter});
  Rows({"1", "2", "3", "4", "5", "6", "7", "8"});
  Keys({"n", kUp});  // from row 10 to row 17
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenText(18, 31, 19), "Make Corrections...");
    EXPECT_EQ(ctx.screen.ScreenCell(10, 40).attr, 0x33);
    EXPECT_EQ(ctx.screen.ScreenText(17, 40, 1), "\x10");
    EXPECT_EQ(ctx.screen.ScreenCell(17, 40).attr, ctx.colors.textAttr);
    Keys({kDown, kDown, kEnter});  // wraps to row 10, then row 11
    term->PushKeys("-9\r");
  });
  Then([&] {
    Keys({"n", kEnter});
    term->PushKeys("88\r");
  });
  Then([&] { Keys({"Y"}); });
  RunDataEntry();
  const GameRecord g = Slot(1, 0);
  EXPECT_EQ(g.homeRushYards, 88);
  EXPECT_EQ(g.homePassYards, -9);
  EXPECT_EQ(g.visitorTurnovers, 8);
}

// Week 1, New Orleans (19) at home to Atlanta (2).
void WriteWeekOneBets() {
  const std::vector<BetRecord> bets = {
      {1, -1, 0, 19, 0, 2, 0, -1, -35, 100, 100},  // New Orleans -3.5
      {1, 1, 0, 19, 0, 2, 0, 1, 445, 50, 100},     // under 44.5
      {1, 0, 0, 19, 0, 2, 0, -1, -35, 100, 100},   // deleted
      {2, -1, 0, 19, 0, 29, 0, 0, 30, 100, 100},   // another week
  };
  for (const BetRecord& b : bets) ASSERT_TRUE(AppendBet(kBetsFile, b));
  ASSERT_TRUE(AppendPick(kPicksFile, {1, 0, 2, 19, 35, 0, -1, 11, 0, 0}));
}

TEST_F(EntryTest, SavingGradesTheGameAndAnEmptyCopyGradesNothing) {
  WriteWeekOneBets();
  const std::vector<BetRecord> before = ReadAllBets(kBetsFile);
  ctx.settings.selectedTeam = 19;
  Keys({kEnter, kEnter});
  Rows({"120", "210", "100", "180", "24", "17", "1", "2"});
  Keys({"y"});
  RunDataEntry();
  std::vector<BetRecord> bets = ReadAllBets(kBetsFile);
  ASSERT_EQ(bets.size(), 4u);
  EXPECT_EQ(bets[0].result, -1);
  EXPECT_EQ(bets[0].teamScore, 24);
  EXPECT_EQ(bets[0].otherScore, 17);
  EXPECT_EQ(bets[1].result, -1);
  EXPECT_EQ(bets[2], before[2]);
  EXPECT_EQ(bets[3], before[3]);
  const PickRecord pick = ReadAllPicks(kPicksFile)[0];
  EXPECT_EQ(pick.teamScore, 17);
  EXPECT_EQ(pick.otherScore, 24);

  // Atlanta's copy took the same figures; confirmed as it is, it grades the same.
  GameRecord figures = Slot(19, 0);
  figures.lineTenths = Slot(2, 0).lineTenths;
  EXPECT_EQ(Slot(2, 0), figures);
  const std::string graded = Bytes(kBetsFile), gradedPicks = Bytes(kPicksFile);
  ctx.settings.selectedTeam = 2;
  Keys({kEnter, kUp, kEnter});  // the list opens on week 2, the first without statistics
  Rows({"", "", "", "", "", "", "", ""});
  Keys({"y"});
  RunDataEntry();
  EXPECT_EQ(Bytes(kBetsFile), graded);
  EXPECT_EQ(Bytes(kPicksFile), gradedPicks);
}

// Each game is typed once: the other copy takes the figures while it has none, keeping its
// own line; once it has figures of its own it is left alone, and a difference is said.
TEST_F(EntryTest, TheOtherCopyTakesTheFiguresOnceAndADifferenceIsSaid) {
  GameRecord atlanta = Slot(2, 0);
  atlanta.lineTenths = -30;  // a line stored in Atlanta's copy only
  PutSlot(2, 0, atlanta);
  ctx.settings.selectedTeam = 19;
  Keys({kEnter, kEnter});
  Rows({"120", "210", "100", "180", "24", "17", "1", "2"});
  Keys({"y"});
  RunDataEntry();
  GameRecord expected = Slot(19, 0);
  EXPECT_EQ(expected.homePoints, 24);
  expected.lineTenths = -30;
  EXPECT_EQ(Slot(2, 0), expected);

  // New Orleans corrected: Atlanta's copy now has figures and keeps them.
  const GameRecord atlantaBefore = Slot(2, 0);
  ctx.settings.selectedTeam = 19;
  Keys({kEnter, kUp, kEnter});
  Rows({"", "", "", "", "27", "", "", ""});
  Keys({"y"});
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenText(12, 9, 64),
              "Atlanta's copy differs: enter it again from Atlanta to change it");
    Keys({" "});
  });
  RunDataEntry();
  EXPECT_EQ(Slot(19, 0).homePoints, 27);
  EXPECT_EQ(Slot(2, 0), atlantaBefore);
}

TEST(EntryMessages, ACopyThatDiffersNamesItsTeamInTheWindowsRoom) {
  struct Case { const char* stored; const char* message; };
  for (const Case& c : {Case{"NY Giants    ", "NY Giants' copy differs: enter it again from NY Giants to change it"},
                        Case{"San Francisco", "San Francisco's copy differs: enter it from San Francisco to change it"}}) {
    EXPECT_EQ(CopyDiffersMessage(c.stored), c.message);
  }
}

// A team's paired playoff games follow its regular weeks in the list (a round it sits out
// as a bye); the final score entered there is kept in the playoff record with its week and
// grades the round's bets: Arizona giving 3.5 at home in the Super Bowl wins 24-17.
TEST_F(EntryTest, APlayoffScoreIsEnteredAndGradesItsBets) {
  const int32_t final = kBuiltInShape.PlayoffGameRecordNumber(21, 1);
  GameRecord game;
  ASSERT_TRUE(ReadGame(kScheduleFile, final, game));
  game.visitorTeam = 2;
  game.homeTeam = 1;
  game.lineTenths = -35;
  ASSERT_TRUE(WriteGame(kScheduleFile, final, game));
  ASSERT_TRUE(AppendBet(kBetsFile, {21, -1, 0, 1, 0, 2, 0, -1, -35, 100, 100}));
  ASSERT_TRUE(AppendBet(kBetsFile, {20, -1, 0, 1, 0, 2, 0, -1, -35, 100, 100}));  // another round
  ctx.settings.selectedTeam = 1;
  Keys({kEnter});
  Then([&] {
    EXPECT_EQ(ctx.settings.helpTopic, 37);
    Keys({Ext(scan::End)});
  });
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenText(20, 58, 5), "21  " + std::string(1, '\0'));
    EXPECT_EQ(ctx.screen.ScreenText(19, 58, 5), "20  -");  // the rounds before, sat out
    EXPECT_EQ(ctx.screen.ScreenText(18, 58, 5), "19  -");
    Keys({kEnter});
  });
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenText(8, 10, 55), "Week # 21  Data For:  Arizona        vs.  Atlanta      ");
    Rows({"150", "200", "100", "180", "24", "17", "1", "2"});
    Keys({"y"});
  });
  RunDataEntry();
  GameRecord saved;
  ASSERT_TRUE(ReadGame(kScheduleFile, final, saved));
  EXPECT_EQ(saved, (GameRecord{21, 2, 17, 100, 180, 2, 1, 24, 150, 200, 1, -35}));
  const std::vector<BetRecord> bets = ReadAllBets(kBetsFile);
  EXPECT_EQ(bets[0], (BetRecord{21, -1, -1, 1, 24, 2, 17, -1, -35, 100, 100}));
  EXPECT_EQ(bets[1].result, 0);
}

TEST_F(EntryTest, GameThatCannotBeWrittenIsReportedAndNothingChanges) {
  if (!SetWritable(kScheduleFile, false) || !SetWritable(kScheduleFile, true)) GTEST_SKIP() << "cannot refuse writes here";
  WriteWeekOneBets();
  const std::string schedule = Bytes(kScheduleFile), bets = Bytes(kBetsFile), picks = Bytes(kPicksFile);
  ctx.settings.selectedTeam = 19;
  Keys({kEnter, kEnter});
  Rows({"120", "210", "100", "180", "24", "17", "1", "2"});
  Then([&] {
    ASSERT_TRUE(SetWritable(kScheduleFile, false));
    Keys({"y"});
  });
  Then([&] {
    EXPECT_NE(Row(12).find("Could not save the game: "), std::string::npos) << Row(12);
    EXPECT_EQ(ctx.screen.ScreenText(10, 10, 5), "     ") << "the form is closed";
    Keys({" "});
  });
  RunDataEntry();
  SetWritable(kScheduleFile, true);
  EXPECT_EQ(Bytes(kScheduleFile), schedule);
  EXPECT_EQ(Bytes(kBetsFile), bets);
  EXPECT_EQ(Bytes(kPicksFile), picks);
}

// The game and its grades are one change: when a grade cannot be written, the game is not
// saved either and nothing is graded, so that entering the game again does it all.
TEST_F(EntryTest, BetsThatCannotBeWrittenAreReportedAndNothingChanges) {
  WriteWeekOneBets();
  const std::string schedule = Bytes(kScheduleFile), bets = Bytes(kBetsFile), picks = Bytes(kPicksFile);
  if (!SetWritable(kBetsFile, false)) GTEST_SKIP() << "cannot refuse writes here";
  ctx.settings.selectedTeam = 19;
  Keys({kEnter, kEnter});
  Rows({"120", "210", "100", "180", "24", "17", "1", "2"});
  Keys({"y"});
  Then([&] {
    EXPECT_NE(Row(12).find("Could not save the game: BETS95P.DAT: "), std::string::npos) << Row(12);
    Keys({kEnter});
  });
  RunDataEntry();
  SetWritable(kBetsFile, true);
  EXPECT_EQ(Bytes(kBetsFile), bets);
  EXPECT_EQ(Bytes(kScheduleFile), schedule);
  EXPECT_EQ(Bytes(kPicksFile), picks);
}

// A named pipe where the picks belong: the picks on the game cannot be graded, so the game is
// not saved without them; the message names the file, and the bets stay ungraded too.
TEST_F(EntryTest, APipeInThePicksFilesPlaceKeepsTheGameFromBeingSavedUngraded) {
  WriteWeekOneBets();
  const std::string schedule = Bytes(kScheduleFile), bets = Bytes(kBetsFile);
  ASSERT_TRUE(fs::remove(kPicksFile));
  ASSERT_EQ(mkfifo(kPicksFile, 0644), 0);
  ctx.settings.selectedTeam = 19;
  Keys({kEnter, kEnter});
  Rows({"120", "210", "100", "180", "24", "17", "1", "2"});
  Keys({"y"});
  Then([&] {
    EXPECT_NE(Row(12).find("Could not save the game: PICKS95P.DAT: a named pipe, not a regular file"), std::string::npos)
        << Row(12);
    Keys({kEnter});
  });
  RunDataEntry();
  EXPECT_EQ(Bytes(kScheduleFile), schedule);
  EXPECT_EQ(Bytes(kBetsFile), bets);
  EXPECT_EQ(fs::status(kPicksFile).type(), fs::file_type::fifo);
}

}  // namespace
}  // namespace spw
