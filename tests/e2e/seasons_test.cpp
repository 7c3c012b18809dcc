// The real program on real seasons of each shape of the league: 28 teams in 18 weeks with
// two byes (1993), 31 teams (1999), 32 in eight divisions (2002), and 17 games in 18 weeks
// with six wild-card games (2024): started, a game analysed with a bet, the game entered once
// and graded, the reports, the first playoff round listed and a game of it paired.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/program_fixture.hpp"

namespace spw::e2e {
namespace {

namespace fs = std::filesystem;

struct Shape {
  int year;
  int teams, games, regularWeeks, wildCards, playoffGames;
  const char* lastDivision;  // the turnover list's last division and its window's title
  const char* lastTitle;
};

int Get16(const std::string& bytes, size_t offset) {
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[offset]) | static_cast<uint8_t>(bytes[offset + 1]) << 8);
}

class SeasonsTest : public ProgramTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    const fs::path built = fs::path(SPW_SEASONS_DIR) / std::to_string(GetParam().year);
    if (!fs::exists(built)) GTEST_SKIP() << "the real seasons are not built";
    ASSERT_TRUE(dir_.Ok());
    ASSERT_TRUE(dir_.CopyFrom(built.string()));
  }
  std::string YY() const {
    const int yy = GetParam().year % 100;
    return (yy < 10 ? "0" : "") + std::to_string(yy);
  }
  // The six digits of a week's date: after the home-field table, from the first whole
  // six-byte record past it.
  std::string WeekDate(const std::string& schedule, int week) const {
    const size_t first = static_cast<size_t>((2 * GetParam().teams + 5) / 6);
    return schedule.substr(6 * (first + static_cast<size_t>(week) - 1), 6);
  }
  // The record of a team's slot: 13 header records, then each team's games.
  size_t SlotOffset(int team, int slot) const {
    return static_cast<size_t>(13 + GetParam().games * (team - 1) + slot) * 24;
  }
};

TEST_P(SeasonsTest, StartAnalyseBetEnterGradeAndPair) {
  const Shape& shape = GetParam();
  const std::string year = std::to_string(shape.year);
  const std::string schedule = File("SCHED" + YY() + "P.DAT");
  ASSERT_EQ(schedule.size(), static_cast<size_t>(13 + shape.games * shape.teams + 2 * shape.playoffGames) * 24);
  // The first game of week 1's list: the lowest visitor among the teams whose first slot is week 1.
  int visitor = 0, home = 0;
  for (int t = 1; t <= shape.teams && visitor == 0; ++t) {
    const size_t at = SlotOffset(t, 0);
    if (Get16(schedule, at) == 1 && Get16(schedule, at + 2) == t) visitor = t, home = Get16(schedule, at + 12);
  }
  ASSERT_NE(visitor, 0);

  auto s = AtMenu({}, WeekDate(schedule, 1));
  EXPECT_TRUE(s->WaitText(25, 2, "Spreadwise   " + year + " Season"));
  s->Send(keys::Alt('a'));
  ASSERT_TRUE(s->WaitText(3, 18, "Picks..."));
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(3, 31, "\u2554"));
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitAnywhere("Enter The Spread For"));
  s->Send("-3");
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(23, 8, "Enter The Under/Over (Totals) Line:"));
  s->Send("40");
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(23, 8, "Enter Vigorish:"));
  s->Send("10");
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(23, 8, "Information Correct?  (Y/N)"));
  s->Send("y");
  ASSERT_TRUE(s->WaitText(23, 8, "Place A Bet?  (Y/N)"));
  s->Send("y");
  ASSERT_TRUE(s->WaitText(23, 8, "Enter Bet Type:  1=Team  2=Under  3=Over"));
  s->Send("1");
  ASSERT_TRUE(s->WaitAnywhere("Select Your Team:  1="));
  s->Send("1");  // the home team, giving 3
  ASSERT_TRUE(s->WaitAnywhere("Enter Amount Bet On"));
  s->Send("100");
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(23, 8, "Information Correct?"));
  s->Send("y");
  ASSERT_TRUE(s->WaitText(23, 8, "Another Bet?  (Y/N)"));
  s->Send("n");
  ASSERT_TRUE(s->WaitGone("Another Bet?"));
  s->WaitSettled();
  s->Send(keys::Esc);
  s->WaitSettled();
  const std::string bets = File("BETS" + YY() + "P.DAT");
  ASSERT_EQ(bets.size(), 22u);
  EXPECT_EQ(Get16(bets, 0), 1);       // week 1
  EXPECT_EQ(Get16(bets, 6), home);    // on the home team
  EXPECT_EQ(Get16(bets, 16), -30);    // giving 3

  // The game entered from the visitor: 17-24, the home team covers the 3.
  s->Send(keys::Alt('d'));
  ASSERT_TRUE(s->WaitText(3, 12, "Data Entry..."));
  s->Send(keys::Enter);
  std::string first = File("TEAMS" + YY() + "P.DAT").substr(78, 13);  // team 1's name
  first.erase(first.find_last_not_of(' ') + 1);
  ASSERT_TRUE(s->WaitText(4, 36, first));
  s->WaitSettled();
  for (int k = 1; k < visitor; ++k) s->Send(keys::Down);
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(4, 58, "1   "));
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(8, 10, "Week # 1  Data For:"));
  s->Send("150\r200\r95\r250\r17\r24\r2\r1\r");
  ASSERT_TRUE(s->WaitText(18, 31, "Data Correct? (Y/N)"));
  s->Send("Y");
  ASSERT_TRUE(s->WaitGone("Data For:"));
  s->WaitSettled();
  const std::string graded = File("BETS" + YY() + "P.DAT");
  EXPECT_EQ(Get16(graded, 4), -1) << "won";
  const std::string entered = File("SCHED" + YY() + "P.DAT");
  EXPECT_EQ(Get16(entered, SlotOffset(visitor, 0) + 4), 17);
  EXPECT_EQ(Get16(entered, SlotOffset(home, 0) + 14), 24) << "the home team's copy filled too";

  // The reports: the week's bets with the bet won, the ledger, a schedule of the season's
  // games, the turnover standings of its last division.
  s->Send(keys::Alt('r'));
  ASSERT_TRUE(s->WaitText(3, 28, "View..."));
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(4, 45, "Bets"));
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitAnywhere("Bets For Weekend Of " + WeekDate(schedule, 1).substr(2, 2) + "/")) << s->Dump();
  s->WaitSettled();
  EXPECT_NE(s->Text(15, 6, 66).find("$100"), std::string::npos) << s->Dump();
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitGone("Bets For Weekend Of"));
  s->WaitSettled();
  s->Send(keys::Alt('d'));
  ASSERT_TRUE(s->WaitText(3, 12, "Data Entry..."));
  s->Send("t");
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitAnywhere(year + " Schedules"));
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(4, 36, first));
  s->WaitSettled();
  for (int k = 1; k < visitor; ++k) s->Send(keys::Down);
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitAnywhere(year + " Schedule For "));
  s->WaitSettled();
  EXPECT_EQ(s->Text(4, 31, 22), "Record:  0- 1- 0  (0%)") << "17-24 from the visitor's side";
  // The last game of the team's season, on the window's last row inside the frame.
  EXPECT_NE(s->Text(23, 29, 5), "     ");
  s->Send(" ");
  ASSERT_TRUE(s->WaitGone(year + " Schedule For "));
  s->WaitSettled();
  s->Send(keys::Esc);  // the team list, then the list of the two seasons
  s->WaitSettled();
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitGone(year + " Schedules"));
  s->WaitSettled();
  s->Send(keys::Alt('d'));
  ASSERT_TRUE(s->WaitText(3, 12, "Data Entry..."));
  s->Send(keys::Home);  // the menu opens on the item chosen last
  s->Send("t");
  s->Send("t");
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitAnywhere(shape.lastDivision)) << s->Dump();
  s->WaitSettled();
  s->Send(keys::End);
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitAnywhere(shape.lastTitle));
  s->WaitSettled();
  EXPECT_EQ(s->Text(11, 15, 51), "Team            GA  TA   +/-  Gms   Avg GA   Avg TA");
  s->Send(" ");
  ASSERT_TRUE(s->WaitGone(shape.lastTitle));
  s->WaitSettled();

  // The first playoff round: its games' captions, as many as the round has.
  s->Send(keys::F(10));
  ASSERT_TRUE(s->WaitAnywhere("Exit Program? (Y/N)"));
  s->Send("y");
  EXPECT_EQ(s->WaitExit(), 0);
  auto p = AtMenu({}, WeekDate(schedule, shape.regularWeeks + 1));
  p->Send(keys::Alt('a'));
  ASSERT_TRUE(p->WaitText(3, 18, "Picks..."));
  p->Send(keys::Enter);
  ASSERT_TRUE(p->WaitText(3, 31, "\u2554"));
  p->WaitSettled();
  EXPECT_NE(p->Text(4, 33, 30).find("Wild Card"), std::string::npos) << p->Text(4, 33, 30);
  EXPECT_NE(p->Text(3 + shape.wildCards, 33, 30).find("Wild Card"), std::string::npos);
  EXPECT_EQ(p->Text(4 + shape.wildCards, 31, 1), "\u255a") << "the list ends after the round's games";
  // The first wild-card game paired: teams 1 at 2, stored in its playoff record.
  p->Send(keys::Enter);
  ASSERT_TRUE(p->WaitText(7, 15, "Please Enter The Teams For The "));
  ASSERT_TRUE(p->WaitText(13, 33, first));
  p->WaitSettled();
  p->Send(keys::Enter);
  ASSERT_TRUE(p->WaitText(9, 15, first));
  p->Send(keys::Down);
  p->Send(keys::Enter);
  ASSERT_TRUE(p->WaitAnywhere("Correct? (Y/N)"));
  p->Send("y");
  ASSERT_TRUE(p->WaitAnywhere("Enter The Spread For"));
  p->Send(keys::Esc);
  ASSERT_TRUE(p->WaitGone("Enter The Spread For"));
  p->WaitSettled();
  const size_t game = static_cast<size_t>(13 + shape.games * shape.teams + shape.playoffGames) * 24;
  const std::string paired = File("SCHED" + YY() + "P.DAT");
  EXPECT_EQ(Get16(paired, game + 2), 1);
  EXPECT_EQ(Get16(paired, game + 12), 2);
  p->Send(keys::Esc);
  p->WaitSettled();
  p->Send(keys::F(10));
  ASSERT_TRUE(p->WaitAnywhere("Exit Program? (Y/N)"));
  p->Send("y");
  EXPECT_EQ(p->WaitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SeasonsTest,
                         ::testing::Values(Shape{1993, 28, 16, 18, 4, 11, "National West", "National West Conference"},
                                           Shape{1999, 31, 16, 17, 4, 11, "National West", "National West Conference"},
                                           Shape{2002, 32, 16, 17, 4, 11, "NFC West", "NFC West Division"},
                                           Shape{2024, 32, 17, 18, 6, 13, "NFC West", "NFC West Division"}),
                         [](const auto& shape) { return std::to_string(shape.param.year); });

}  // namespace
}  // namespace spw::e2e
