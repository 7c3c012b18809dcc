// Analysis > "Picks..." in the real program: a game analysed with its bets, checked on the
// screen and in the files byte for byte; a playoff game paired, with the pairing error.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/program_fixture.hpp"

namespace spw::e2e {
namespace {

namespace fs = std::filesystem;

// Little-endian 16-bit fields, as every number in the season files is stored.
void Put16(std::string& bytes, size_t offset, int v) {
  bytes[offset] = static_cast<char>(v & 0xFF);
  bytes[offset + 1] = static_cast<char>((v >> 8) & 0xFF);
}
int Get16(const std::string& bytes, size_t offset) {
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[offset]) | static_cast<uint8_t>(bytes[offset + 1]) << 8);
}
std::string Fields(const std::vector<int>& values) {
  std::string bytes(values.size() * 2, '\0');
  for (size_t i = 0; i < values.size(); ++i) Put16(bytes, 2 * i, values[i]);
  return bytes;
}
// Byte offset of a team's slot (0..15) in SCHED95P.DAT: 24-byte record 16 x team + slot - 2.
size_t SlotOffset(int team, int slot) { return static_cast<size_t>(16 * team + slot - 3) * 24; }

class PicksProgram : public ProgramTest {
 protected:
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(fs::path(dir_.Path()) / name, std::ios::binary) << bytes;
  }
  // One team's own copies of its games of weeks 1..4 (slots 0..3): the same figures each week.
  static void Enter(std::string& schedule, int team, std::vector<int> own, std::vector<int> opp) {
    for (int slot = 0; slot < 4; ++slot) {
      const size_t at = SlotOffset(team, slot);
      const bool home = Get16(schedule, at + 12) == team;
      for (size_t k = 0; k < 4; ++k) {
        Put16(schedule, at + 4 + 2 * k, home ? opp[k] : own[k]);
        Put16(schedule, at + 14 + 2 * k, home ? own[k] : opp[k]);
      }
    }
  }
  std::unique_ptr<PtyScreen> OpenPicks(const std::string& today = "951001") {
    auto s = AtMenu({}, today);
    s->Send(keys::Alt('a'));
    EXPECT_TRUE(s->WaitText(3, 18, "Picks..."));
    s->Send(keys::Enter);
    EXPECT_TRUE(s->WaitText(3, 31, "\u2554"));
    s->WaitSettled();
    return s;
  }
};

TEST_F(PicksProgram, AnalyseAGamePlaceTwoBetsAndFindThemInTheFiles) {
  // Arizona at Dallas in week 5, four previous games each (CONFIG.DAT: previous games 4,
  // manual vigorish): Dallas 24-17 with 120/200 yards and 1 turnover a game against 100/180
  // and 2, Arizona 20-21 with 110/190 and 2 against 130/210 and 1.
  std::string schedule = File("SCHED95P.DAT");
  ASSERT_EQ(schedule.size(), 12360u);
  ASSERT_EQ(Get16(schedule, SlotOffset(1, 4)), 5);
  ASSERT_EQ(Get16(schedule, SlotOffset(8, 4) + 2), 1);  // Dallas's week 5: Arizona visiting
  Enter(schedule, 8, {24, 120, 200, 1}, {17, 100, 180, 2});
  Enter(schedule, 1, {20, 110, 190, 2}, {21, 130, 210, 1});
  Write("SCHED95P.DAT", schedule);
  Write("CONFIG.DAT", Fields({3, 100, 0, 4, 0}));

  auto s = OpenPicks();
  EXPECT_EQ(s->Text(4, 33, 38), "Arizona       vs. DALLAS          NL  ");
  EXPECT_EQ(s->Text(16, 33, 36), "Seattle       vs. BUFFALO         NL");  // 13 games by the visitor
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(23, 8, "Enter The Spread For DALLAS:"));
  s->WaitSettled();
  EXPECT_EQ(s->Text(7, 8, 50), " Gm Date:  10/01/95                    Week #:  5 ");
  s->Send("-3.5");
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(23, 8, "Enter The Under/Over (Totals) Line:"));
  s->Send("41.5");
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(23, 8, "Enter Vigorish:"));
  s->Send("10");
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(23, 8, "Information Correct?  (Y/N)"));
  s->WaitSettled();
  EXPECT_EQ(s->Text(8, 8, 66), "  Spread:  DALLAS  -3.5                   Vig:  10%  (Manual Vig) ");
  EXPECT_EQ(s->Text(9, 8, 51), "U/O Line:  41.5                           BTW:  $ 0");
  s->Send("y");
  ASSERT_TRUE(s->WaitText(23, 8, "Place A Bet?  (Y/N)"));
  s->WaitSettled();
  // Dallas: 330 yards expected at 96 points per 1280 yards, + .5 -> 25, + 3 home field + an
  // edge of 8 = 36; by ratio 22.5 x 1.006 + 3 -> 26, + 8 = 34. Arizona: 20 and 21. Both
  // methods have Dallas covering 3.5; the total, (32 + 3 + 328)/8 = 45, is over 41.5.
  EXPECT_EQ(s->Text(13, 11, 59), "  Team           Pts/Yd     Sum/Avg       #GMS       Net TO");
  EXPECT_EQ(s->Text(14, 11, 59), "  ----           ------     -------       ----       ------");
  EXPECT_EQ(s->Text(15, 11, 56), "Arizona           20          21           4          -4");
  EXPECT_EQ(s->Text(16, 11, 56), "DALLAS            36          34           4           4");
  EXPECT_EQ(s->Text(18, 11, 47), "Play:  DALLAS  -3.5                    PSR: ???");
  EXPECT_EQ(s->Text(20, 11, 46), " U/O:  45    (Play Over)               HFA:  3");
  EXPECT_EQ(s->Attr(18, 11), s->Attr(7, 9));  // the window's text colours

  s->Send("y");
  ASSERT_TRUE(s->WaitText(23, 8, "Enter Bet Type:  1=Team  2=Under  3=Over"));
  s->Send("1");
  ASSERT_TRUE(s->WaitText(23, 8, "Select Your Team:  1=DALLAS  2=Arizona"));
  s->Send("1");
  ASSERT_TRUE(s->WaitText(23, 8, "Enter Amount Bet On DALLAS  -3.5:  $"));
  s->Send("100");
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(23, 8, "Information Correct?"));
  EXPECT_TRUE(s->WaitText(10, 19, "$ 100   DALLAS  -3.5"));
  s->Send("y");
  ASSERT_TRUE(s->WaitText(23, 8, "Another Bet?  (Y/N)"));
  EXPECT_TRUE(s->WaitText(9, 50, "BTW:  $ 100"));
  s->Send("y");
  ASSERT_TRUE(s->WaitText(23, 8, "Enter Bet Type:"));
  s->Send("3");
  ASSERT_TRUE(s->WaitText(23, 8, "Enter Amount Bet On Over  41.5 (Enter=$100):  $"));
  s->Send("50");
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(11, 19, "$ 50   Over  41.5"));
  s->Send("y");
  // Two bets: the window closes and the list shows the spread.
  ASSERT_TRUE(s->WaitText(4, 33, "Arizona       vs. DALLAS          -3.5"));
  s->WaitSettled();
  EXPECT_FALSE(s->Contains("BTW:"));
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitGone("vs. DALLAS"));

  EXPECT_EQ(File("PICKS95P.DAT"), Fields({5, -1, 8, 1, -35, 0, -1, 4, 0, 0}));
  EXPECT_EQ(File("BETS95P.DAT"), Fields({5, -1, 0, 8, 0, 1, 0, -1, -35, 100, 100}) +
                                     Fields({5, 2, 0, 8, 0, 1, 0, 1, 415, 50, 100}));
  std::string expected = schedule;
  Put16(expected, SlotOffset(1, 4) + 22, -35);  // Arizona's copy
  Put16(expected, SlotOffset(8, 4) + 22, -35);  // Dallas's copy
  EXPECT_EQ(File("SCHED95P.DAT"), expected);
}

// Esc at "Information Correct?" goes back to the spread; the 3 and the point typed at once
// after it are the spread 3.5 (no stand-in for F3), stored in both copies of the game.
TEST_F(PicksProgram, DigitsTypedRightAfterAnEscAtTheQuestionAreTheSpread) {
  const std::string before = File("SCHED95P.DAT");
  auto s = OpenPicks();
  s->Send(keys::Enter);  // Arizona at Dallas
  auto entries = [&](const std::string& spread) {
    ASSERT_TRUE(s->WaitText(23, 8, "Enter The Spread For DALLAS:"));
    s->Send(spread);
    s->Send(keys::Enter);
    ASSERT_TRUE(s->WaitText(23, 8, "Enter The Under/Over (Totals) Line:"));
    s->Send("41");
    s->Send(keys::Enter);
    ASSERT_TRUE(s->WaitText(23, 8, "Enter Vigorish:"));
    s->Send("10");
    s->Send(keys::Enter);
    ASSERT_TRUE(s->WaitText(23, 8, "Information Correct?  (Y/N)"));
  };
  entries("-7");
  s->Send(keys::Esc);  // on its own: it acts once the escape delay has passed
  entries("3.");
  s->Send("y");
  ASSERT_TRUE(s->WaitText(23, 8, "Place A Bet?  (Y/N)"));
  s->Send("n");
  ASSERT_TRUE(s->WaitText(4, 33, "Arizona       vs. DALLAS          +3.5"));
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitGone("vs. DALLAS"));
  std::string expected = before;
  Put16(expected, SlotOffset(1, 4) + 22, 35);
  Put16(expected, SlotOffset(8, 4) + 22, 35);
  EXPECT_EQ(File("SCHED95P.DAT"), expected);
}

TEST_F(PicksProgram, PairAPlayoffGameAfterTheTeamEntryError) {
  const std::string before = File("SCHED95P.DAT");
  auto s = OpenPicks("951231");  // the Wild Card week
  EXPECT_EQ(s->Text(4, 33, 20), "AFC Wild Card Game 1");
  EXPECT_EQ(s->Text(7, 33, 20), "NFC Wild Card Game 2");
  auto team = [&](int number) {  // the team list opens on team 1 each time
    for (int k = 1; k < number; ++k) s->Send(keys::Down);
    s->Send(keys::Enter);
  };
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(7, 15, "Please Enter The Teams For The AFC Wild Card Game 1.."));
  ASSERT_TRUE(s->WaitText(13, 33, "Arizona"));
  s->WaitSettled();
  team(3);
  ASSERT_TRUE(s->WaitText(9, 15, "Buffalo        at."));
  const int bells = s->Bells();
  team(3);  // the same team twice
  ASSERT_TRUE(s->WaitText(9, 15, "Team Entry Error!   < Press Any Key To Try Again >"));
  EXPECT_TRUE(s->WaitFor([&](const PtyScreen& p) { return p.Bells() >= bells + 2; }, kDefaultTimeoutMs, "two tones"));
  s->Send(" ");
  ASSERT_TRUE(s->WaitGone("Team Entry Error!"));
  team(3);
  team(16);
  ASSERT_TRUE(s->WaitText(9, 15, "Buffalo        at.  Miami            Correct? (Y/N)"));
  s->Send("y");
  // The analysis of the new game opens at once.
  ASSERT_TRUE(s->WaitText(5, 24, "Buffalo       vs. MIAMI"));
  ASSERT_TRUE(s->WaitText(7, 8, " Gm Date:  AFC Wild Card Game 1        Week #:  18"));
  ASSERT_TRUE(s->WaitText(23, 8, "Enter The Spread For MIAMI:"));
  s->Send(keys::Esc);  // ends Picks
  ASSERT_TRUE(s->WaitGone("Gm Date:"));
  s->WaitSettled();
  EXPECT_FALSE(s->Contains("vs. MIAMI"));

  std::string expected = before;
  const size_t game1 = static_cast<size_t>(505 - 1) * 24;
  Put16(expected, game1 + 2, 3);
  Put16(expected, game1 + 12, 16);
  Put16(expected, game1 + 22, 1000);
  EXPECT_EQ(File("SCHED95P.DAT"), expected);

  // Back in the list the game is paired; a team of it cannot be named for game 2.
  s->Send(keys::Alt('a'));
  ASSERT_TRUE(s->WaitText(3, 18, "Picks..."));
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(4, 33, "Buffalo       vs. MIAMI           NL"));
  s->WaitSettled();
  s->Send(keys::Down);
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(7, 15, "Please Enter The Teams For The AFC Wild Card Game 2.."));
  ASSERT_TRUE(s->WaitText(13, 33, "Arizona"));
  s->WaitSettled();
  team(9);
  ASSERT_TRUE(s->WaitText(9, 15, "Denver         at."));
  const int before2 = s->Bells();
  team(16);  // Miami already plays in game 1
  ASSERT_TRUE(s->WaitText(9, 15, "Team Entry Error!"));
  EXPECT_TRUE(s->WaitFor([&](const PtyScreen& p) { return p.Bells() >= before2 + 2; }, kDefaultTimeoutMs, "two tones"));
  s->Send("x");
  ASSERT_TRUE(s->WaitGone("Team Entry Error!"));
  s->WaitSettled();
  s->Send(keys::Esc);  // Esc in the team list ends the whole command
  ASSERT_TRUE(s->WaitGone("Please Enter The Teams"));
  s->WaitSettled();
  EXPECT_FALSE(s->Contains("Wild Card"));
  EXPECT_EQ(File("SCHED95P.DAT"), expected);
}

// The season that ships (the real 1995 schedule, no game played yet) moved to week 5: every
// game of the week can be analysed; the two with a new team show the message instead.
class ShippedPicks : public PicksProgram {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    ASSERT_TRUE(dir_.CopyFrom(SPW_SHIPPED_DIR));
  }
};

TEST_F(ShippedPicks, EveryGameOfWeekFiveCanBeAnalysed) {
  const std::string before = File("SCHED95P.DAT");
  auto s = OpenPicks();
  int rated = 0, newTeam = 0;
  for (int game = 0; game < 13; ++game) {
    const int row = 4 + game;
    ASSERT_EQ(s->Text(row, 65, 6), "  NL  ") << game;
    s->Send(keys::Enter);
    ASSERT_TRUE(s->WaitText(23, 8, "Enter The Spread For")) << game;
    s->Send("-3\r\r10\r");
    ASSERT_TRUE(s->WaitText(23, 8, "Information Correct?")) << game;
    s->Send("y");
    ASSERT_TRUE(s->WaitText(23, 8, "Place A Bet?")) << game;
    s->WaitSettled();
    if (s->Text(16, 22, 37) == "Expansion Team Has Insufficient Data!") {
      ++newTeam;
    } else {
      EXPECT_EQ(s->Text(13, 13, 4), "Team") << game;
      EXPECT_EQ(s->Text(20, 11, 6), " U/O: ") << game;
      ++rated;
    }
    s->Send("n");
    ASSERT_TRUE(s->WaitText(row, 65, "  -3.0")) << game;
    s->WaitSettled();
    s->Send(keys::Down);
  }
  EXPECT_EQ(rated, 11);
  EXPECT_EQ(newTeam, 2);  // Jacksonville at Houston, Tampa Bay at Carolina
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitGone("vs. "));
  // Each week-5 copy of the 26 teams that play holds -3.0; nothing else changed.
  std::string expected = before;
  int copies = 0;
  for (int team = 1; team <= 30; ++team)
    for (int slot = 0; slot < 16; ++slot)
      if (Get16(expected, SlotOffset(team, slot)) == 5) {
        Put16(expected, SlotOffset(team, slot) + 22, -30);
        ++copies;
      }
  EXPECT_EQ(copies, 26);
  EXPECT_EQ(File("SCHED95P.DAT"), expected);
  EXPECT_EQ(File("PICKS95P.DAT").size() % 20, 0u);
}

}  // namespace
}  // namespace spw::e2e
