// Data > Import Data... on the headless terminal: the CSV files of the season directory, a
// file with a bad line refused whole and every problem shown, a good one imported, graded and
// deleted when Delete Import File is on, a file separated by semicolons named as such.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "commands/data/commands.hpp"
#include "data/season_fixture.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;

const std::string kEnter = "\r", kEsc = "\x1b";
const std::string kHeader =
    "week,visitor,home,visitor_points,visitor_rush,visitor_pass,visitor_turnovers,home_points,home_rush,"
    "home_pass,home_turnovers\n";

class ImportCommandTest : public testing::SeasonTest {
 protected:
  static void WriteText(const std::string& name, const std::string& text) { std::ofstream(name) << text; }
  std::string Row(int row) { return ctx.screen.ScreenText(row, 5, 60); }
};

TEST_F(ImportCommandTest, ABadLineRefusesTheFileAndAGoodOneGradesAndGoes) {
  WriteText("bad.csv", kHeader + "1,Atlanta,New Orleans,17,150,200,2,24,95,250,1\n1,Nobody,Dallas,1,1,1,1,1,1,1,1\n");
  WriteText("week1.csv", kHeader + "1,Atlanta,New Orleans,17,150,200,2,24,95,250,1\n");
  ASSERT_TRUE(AppendBet(kBetsFile, {1, -1, 0, 19, 0, 2, 0, -1, -35, 100, 100}));
  const std::string before = Bytes(kScheduleFile);
  Keys({kEnter});  // bad.csv, the first name
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenText(5, 5, 58), "Nothing Imported From bad.csv: Every Problem With Its Line");
    EXPECT_EQ(Row(7).substr(0, 57), "bad.csv:3: visitor 'Nobody' is not a team (a number 1..30");
    EXPECT_EQ(ctx.screen.ScreenText(21, 5, 10), "Esc: Close");
    Keys({kEsc});
  });
  ImportDataCommand(ctx);
  EXPECT_TRUE(StepsDone());
  EXPECT_EQ(Bytes(kScheduleFile), before) << "all or nothing";
  EXPECT_EQ(ReadAllBets(kBetsFile)[0].result, 0);

  ctx.settings.deleteImport = -1;
  Keys({Ext(scan::Down), kEnter});  // week1.csv
  Then([&] {
    EXPECT_EQ(ctx.screen.ScreenText(5, 5, 36), "Statistics Imported From week1.csv  ");
    EXPECT_EQ(Row(7).substr(0, 47), "1 game of week 1 imported, 1 bet and 0 picks gr");
    EXPECT_EQ(Row(8).substr(0, 44), "week1.csv deleted (Delete Import File is on)");
    Keys({kEnter});
  });
  ImportDataCommand(ctx);
  EXPECT_TRUE(StepsDone());
  EXPECT_EQ(ReadAllBets(kBetsFile)[0].result, -1);  // New Orleans giving 3.5 won 24-17
  EXPECT_EQ(Slot(19, 0).homePoints, 24);
  EXPECT_EQ(Slot(2, 0).homePoints, 24) << "both copies";
  EXPECT_FALSE(fs::exists("week1.csv"));
  EXPECT_TRUE(fs::exists("bad.csv"));
}

// The season has no names file, as a 1995 directory of before it: the names of the 1995
// sources are built in.
TEST_F(ImportCommandTest, NicknamesAndAbbreviationsNameTheTeams) {
  ASSERT_FALSE(fs::exists("NAMES95P.TXT"));
  WriteText("near.csv", kHeader + "1,Falcons,Saintz,17,150,200,2,24,95,250,1\n");
  WriteText("week1.csv", kHeader + "1,falcons, NO ,17,150,200,2,24,95,250,1\n");
  Keys({kEnter});  // near.csv, the first name
  Then([&] {
    EXPECT_EQ(Row(7).substr(0, 56), "near.csv:2: home 'Saintz' is not a team; nearest: Saints");
    Keys({kEsc});
  });
  ImportDataCommand(ctx);
  EXPECT_TRUE(StepsDone());
  Keys({Ext(scan::Down), kEnter});  // week1.csv
  Then([&] {
    EXPECT_EQ(Row(7).substr(0, 26), "1 game of week 1 imported,");
    Keys({kEnter});
  });
  ImportDataCommand(ctx);
  EXPECT_TRUE(StepsDone());
  EXPECT_EQ(Slot(19, 0).homePoints, 24);  // New Orleans
  EXPECT_EQ(Slot(2, 0).visitorPoints, 17);  // Atlanta
}

TEST_F(ImportCommandTest, SemicolonsAreNamedAndNoFileShowsTheHelp) {
  WriteText("semi.csv", "week;visitor;home;spread\n1;Atlanta;New Orleans;-3.5\n");
  Keys({kEnter});
  Then([&] {
    EXPECT_NE(ctx.screen.ScreenText(12, 1, 80).find("semi.csv is separated by semicolons: save it with commas"),
              std::string::npos);
    Keys({" "});
  });
  ImportDataCommand(ctx);
  EXPECT_TRUE(StepsDone());
  fs::remove("semi.csv");
  Keys({kEsc});  // the help of the import comes up
  ImportDataCommand(ctx);
  EXPECT_EQ(ctx.settings.helpTopic, 150);
}

}  // namespace
}  // namespace spw
