// The weekly data entry in the real program: a game typed through the form, saved in the
// entering team's copy and its bets and picks graded; the missing-data list; a refused write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "e2e/program_fixture.hpp"

namespace spw::e2e {
namespace {

namespace fs = std::filesystem;

// Little-endian 16-bit fields, as every record of the season files holds them.
std::string Int16s(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) {
    const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  }
  return bytes;
}

int Field(const std::string& bytes, size_t offset) {
  if (offset + 2 > bytes.size()) return -99999;
  const auto u = static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) | (static_cast<uint8_t>(bytes[offset + 1]) << 8));
  return static_cast<int16_t>(u);
}

// Fields 0..n-1 of 1-based record r of length 2n.
template <size_t N>
std::array<int, N> Record(const std::string& bytes, int r) {
  std::array<int, N> fields{};
  for (size_t k = 0; k < N; ++k) fields[k] = Field(bytes, (static_cast<size_t>(r) - 1) * 2 * N + 2 * k);
  return fields;
}

// Team t's slot s of the schedule: 24-byte record 16t + s - 2.
int SlotRecord(int team, int slot) { return 16 * team + slot - 2; }

class DataEntryTest : public ProgramTest {
 protected:
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream out(fs::path(dir_.Path()) / name, std::ios::binary);
    out << bytes;
  }
  std::string Path(const std::string& name) { return (fs::path(dir_.Path()) / name).string(); }
  // Week 1, Atlanta (2) at New Orleans (19): a bet on each side of the spread, one on the
  // total, a deleted one and one of week 2; a pick of Atlanta.
  void WriteWeekOneBets() {
    Write("BETS95P.DAT", Int16s({1, -1, 0, 2, 0, 19, 0, 0, 35, 100, 100}) +    // Atlanta +3.5
                         Int16s({1, -1, 0, 19, 0, 2, 0, -1, -35, 60, 100}) +   // New Orleans -3.5
                         Int16s({1, 1, 0, 19, 0, 2, 0, 1, 445, 50, 100}) +     // under 44.5
                         Int16s({1, 0, 0, 19, 0, 2, 0, -1, -35, 100, 100}) +   // deleted
                         Int16s({2, -1, 0, 2, 0, 10, 0, 0, 30, 100, 100}));    // week 2
    Write("PICKS95P.DAT", Int16s({1, 0, 2, 19, 35, 0, -1, 11, 0, 0}));
  }
  // Data > Data Entry..., the team reached with downs key presses, its first open week.
  void OpenForm(PtyScreen& s, int downs) {
    s.Send(keys::Right);
    ASSERT_TRUE(s.WaitText(3, 12, "Data Entry..."));
    s.Send(keys::Enter);
    ASSERT_TRUE(s.WaitText(4, 36, "Arizona"));
    for (int k = 0; k < downs; ++k) s.Send(keys::Down);
    s.Send(keys::Enter);
    ASSERT_TRUE(s.WaitText(4, 58, "1   "));
    s.Send(keys::Enter);
    ASSERT_TRUE(s.WaitText(8, 10, "Week # 1  Data For:  "));
  }
  // Makes a file refuse writes (immutable for root, read-only otherwise).
  bool SetWritable(const std::string& name, bool writable) {
    if (geteuid() == 0) {
      const std::string cmd = std::string("chattr ") + (writable ? "-i" : "+i") + " '" + Path(name) + "' 2>/dev/null";
      return std::system(cmd.c_str()) == 0;
    }
    return chmod(Path(name).c_str(), writable ? 0644 : 0444) == 0;
  }
};

TEST_F(DataEntryTest, VisitorsGameWithOneCorrectionIsSavedTheRightWayRoundAndGraded) {
  WriteWeekOneBets();
  const std::string schedule = File("SCHED95P.DAT");
  auto s = AtMenu();
  OpenForm(*s, 1);  // Atlanta
  EXPECT_EQ(s->Text(8, 10, 54), "Week # 1  Data For:  Atlanta        vs.  New Orleans  ");
  ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.Text(24, 79, 2) == "am" || p.Text(24, 79, 2) == "pm"; },
                         kDefaultTimeoutMs, "the clock"));
  EXPECT_EQ(s->Text(24, 72, 1), ":");
  EXPECT_EQ(s->Attr(24, 70), 11);  // the bar's cyan made bright, on black

  s->Send("150\r200\r90\r250\r17\r24\r2\r1\r");
  ASSERT_TRUE(s->WaitText(18, 31, "Data Correct? (Y/N)"));
  s->WaitSettled();
  EXPECT_EQ(s->Text(10, 10, 34), "Yards Rushing Offense [0] ?    150");
  s->Send("n");
  ASSERT_TRUE(s->WaitText(18, 31, "Make Corrections..."));
  s->Send(keys::Down);
  s->Send(keys::Down);
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(12, 40, "\u25ba   \u25c4"));
  s->Send("95\r");
  ASSERT_TRUE(s->WaitText(18, 31, "Data Correct? (Y/N)"));
  s->WaitSettled();
  EXPECT_EQ(s->Text(12, 41, 3), " 95");
  EXPECT_EQ(File("SCHED95P.DAT"), schedule);
  s->Send("y");
  ASSERT_TRUE(s->WaitGone("Data For:"));
  ASSERT_TRUE(s->WaitText(24, 70, "           "));
  s->WaitSettled();
  EXPECT_EQ(s->Text(24, 70, 11), std::string(11, ' '));

  const std::string after = File("SCHED95P.DAT");
  // week, visitor 2: 17 points, 150 rushing, 200 passing, 2 turnovers; home 19: 24, 95, 250, 1.
  const std::array<int, 12> atlanta = Record<12>(after, SlotRecord(2, 0));
  EXPECT_EQ(atlanta, (std::array<int, 12>{1, 2, 17, 150, 200, 2, 19, 24, 95, 250, 1,
                                          Record<12>(schedule, SlotRecord(2, 0))[11]}));
  // New Orleans' copy had no statistics: it takes the same figures and keeps its own line.
  EXPECT_EQ(Record<12>(after, SlotRecord(19, 0)), (std::array<int, 12>{1, 2, 17, 150, 200, 2, 19, 24, 95, 250, 1,
                                                                      Record<12>(schedule, SlotRecord(19, 0))[11]}));
  EXPECT_EQ(after.size(), schedule.size());

  const std::string bets = File("BETS95P.DAT");
  ASSERT_EQ(bets.size(), 5u * 22);
  EXPECT_EQ(Record<11>(bets, 1), (std::array<int, 11>{1, -1, 1, 2, 17, 19, 24, 0, 35, 100, 100}));     // lost
  EXPECT_EQ(Record<11>(bets, 2), (std::array<int, 11>{1, -1, -1, 19, 24, 2, 17, -1, -35, 60, 100}));  // won
  EXPECT_EQ(Record<11>(bets, 3), (std::array<int, 11>{1, 1, -1, 19, 24, 2, 17, 1, 445, 50, 100}));    // 41: under
  EXPECT_EQ(Record<11>(bets, 4)[2], 0);
  EXPECT_EQ(Record<11>(bets, 5)[2], 0);
  EXPECT_EQ(Record<10>(File("PICKS95P.DAT"), 1), (std::array<int, 10>{1, 0, 2, 19, 35, 0, -1, 11, 17, 24}));
}

TEST_F(DataEntryTest, MissingDataBeforeAndAfterAGameIsEntered) {
  auto s = AtMenu({}, "950910");  // week 2: the list looks at week 1
  s->Send(keys::Right);
  ASSERT_TRUE(s->WaitText(3, 12, "Data Entry..."));
  s->Send(keys::Down);
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(4, 36, "Arizona"));
  s->WaitSettled();  // the rest of the list may still be on its way
  EXPECT_EQ(s->Text(5, 36, 7), "Atlanta");
  s->Send(keys::Enter);  // Arizona, at home to Carolina
  ASSERT_TRUE(s->WaitText(4, 58, "1   "));
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(8, 10, "Week # 1  Data For:  Arizona"));
  s->Send("110\r190\r80\r220\r21\r13\r0\r2\r");
  ASSERT_TRUE(s->WaitText(18, 31, "Data Correct? (Y/N)"));
  s->Send("Y");
  ASSERT_TRUE(s->WaitGone("Data For:"));
  s->WaitSettled();

  s->Send(keys::Enter);  // Missing Data... again
  ASSERT_TRUE(s->WaitText(4, 36, "Atlanta"));
  s->WaitSettled();
  EXPECT_FALSE(s->Contains("Arizona"));
  EXPECT_FALSE(s->Contains("Carolina")) << "its copy took Arizona's figures";
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitGone("Atlanta"));
}

TEST_F(DataEntryTest, WeekOneHasNothingMissing) {
  auto s = AtMenu({}, "950903");
  s->Send(keys::Right);
  ASSERT_TRUE(s->WaitText(3, 12, "Data Entry..."));
  s->Send(keys::Down);
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(17, 25, "All Data Entered For Week # 0"));
  s->Send(" ");
  ASSERT_TRUE(s->WaitGone("All Data Entered"));
}

TEST_F(DataEntryTest, RefusedWriteIsReportedAndChangesNothing) {
  WriteWeekOneBets();
  const std::string schedule = File("SCHED95P.DAT"), bets = File("BETS95P.DAT"), picks = File("PICKS95P.DAT");
  auto s = AtMenu();
  OpenForm(*s, 1);
  s->Send("150\r200\r90\r250\r17\r24\r2\r1\r");
  ASSERT_TRUE(s->WaitText(18, 31, "Data Correct? (Y/N)"));
  if (!SetWritable("SCHED95P.DAT", false)) GTEST_SKIP() << "cannot refuse writes here";
  s->Send("y");
  const bool shown = s->WaitAnywhere("Could not save the game: ");
  SetWritable("SCHED95P.DAT", true);
  ASSERT_TRUE(shown);
  EXPECT_FALSE(s->Contains("Data For:"));
  s->Send(" ");
  ASSERT_TRUE(s->WaitGone("Could not save the game"));
  EXPECT_EQ(File("SCHED95P.DAT"), schedule);
  EXPECT_EQ(File("BETS95P.DAT"), bets);
  EXPECT_EQ(File("PICKS95P.DAT"), picks);
}

// The Super Bowl's final score entered from a team's week list grades its bet, and the
// ledger counts it: Atlanta at New Orleans, New Orleans giving 3.5 wins 24-17.
TEST_F(DataEntryTest, AGradedSuperBowlBetReachesTheLedger) {
  std::string schedule = File("SCHED95P.DAT");
  schedule.replace(514 * 24, 24, Int16s({0, 2, 0, 0, 0, 0, 19, 0, 0, 0, 0, -35}));  // the final, paired
  Write("SCHED95P.DAT", schedule);
  Write("BETS95P.DAT", Int16s({21, -1, 0, 19, 0, 2, 0, -1, -35, 100, 100}));
  auto s = AtMenu({}, "960128");  // the final's Sunday
  s->Send(keys::Right);
  ASSERT_TRUE(s->WaitText(3, 12, "Data Entry..."));
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(4, 36, "Arizona"));
  s->WaitSettled();
  s->Send("n");  // New England, then New Orleans
  s->Send("n");
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(4, 58, "1   "));
  s->WaitSettled();
  s->Send(keys::End);
  ASSERT_TRUE(s->WaitText(20, 58, "21  "));
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(8, 10, "Week # 21  Data For:  New Orleans"));
  s->Send("95\r250\r150\r200\r24\r17\r1\r2\r");
  ASSERT_TRUE(s->WaitText(18, 31, "Data Correct? (Y/N)"));
  s->Send("Y");
  ASSERT_TRUE(s->WaitGone("Data For:"));
  s->WaitSettled();
  EXPECT_EQ(Record<11>(File("BETS95P.DAT"), 1), (std::array<int, 11>{21, -1, -1, 19, 24, 2, 17, -1, -35, 100, 100}));
  s->Send(keys::Alt('r'));
  ASSERT_TRUE(s->WaitText(3, 28, "View..."));
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(4, 45, "Bets"));
  s->Send(keys::Down);
  s->Send(keys::Down);
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(13, 14, "Team       100.00        0.00        0.00     +$100.00")) << s->Dump();
  EXPECT_EQ(s->Text(17, 14, 54), "Total     $100.00       $0.00       $0.00     +$100.00");
  s->Send(" ");
}

// Data > Import Data... in the program that holds the season: the file imported and graded,
// the summary in its window and nothing written past the screen.
TEST_F(DataEntryTest, ImportFromTheMenuWhileTheProgramHoldsTheSeason) {
  WriteWeekOneBets();
  Write("week1.csv", "week,visitor,home,visitor_points,visitor_rush,visitor_pass,visitor_turnovers,home_points,"
                     "home_rush,home_pass,home_turnovers\n1,Atlanta,New Orleans,17,150,200,2,24,95,250,1\n");
  auto s = AtMenu({}, "950910");
  s->Send(keys::Alt('d'));
  ASSERT_TRUE(s->WaitText(3, 12, "Data Entry..."));
  s->Send(keys::End);
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitAnywhere("week1.csv"));
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(5, 5, "Statistics Imported From week1.csv")) << s->Dump();
  EXPECT_TRUE(s->Contains("1 game of week 1 imported, 3 bets and 1 pick graded")) << s->Dump();
  EXPECT_EQ(s->Text(1, 2, 7), "F1=Help");
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitGone("Statistics Imported"));
  EXPECT_EQ(Record<11>(File("BETS95P.DAT"), 1)[2], 1);  // Atlanta +3.5 lost by 7
  s->Send(keys::F(10));
  ASSERT_TRUE(s->WaitAnywhere("Exit Program? (Y/N)"));
  s->Send("y");
  EXPECT_EQ(s->WaitExit(), 0);
}

}  // namespace
}  // namespace spw::e2e
