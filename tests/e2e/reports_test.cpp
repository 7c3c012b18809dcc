// The reports in the real program: the week's bets with scrolling and deleting, a printed
// report read back from the printer file, a team's schedule and a division's turnovers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "e2e/program_fixture.hpp"

namespace spw::e2e {
namespace {

namespace fs = std::filesystem;

std::string B(size_t n) { return std::string(n, ' '); }

// A record of 16-bit little-endian fields, as the data files hold them.
std::string Fields(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) {
    const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  return bytes;
}

int16_t FieldAt(const std::string& bytes, size_t offset) {
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[offset]) | (static_cast<uint8_t>(bytes[offset + 1]) << 8));
}

// week, kind, result, team, teamScore, otherTeam, otherScore, side, lineTenths, amount, vigTenths
std::string SideBetOnNewOrleans(int amount, int result = 0) {
  return Fields({5, -1, result, 19, result == 0 ? 0 : 24, 2, result == 0 ? 0 : 17, -1, -35, amount, 100});
}

class ReportsTest : public ProgramTest {
 protected:
  std::string Path(const std::string& name) { return (fs::path(dir_.Path()) / name).string(); }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // At the menu bar, with the printer going to PRINTOUT.TXT in the scratch directory, or
  // to the printer given.
  std::unique_ptr<PtyScreen> Start(const std::string& printer = "") {
    LaunchSpec launch = ProgramSpec(dir_.Path());
    launch.env.push_back("SPREADWISE_PRINTER=" + (printer.empty() ? Path("PRINTOUT.TXT") : printer));
    auto s = std::make_unique<PtyScreen>(launch);
    EXPECT_TRUE(s->Started()) << s->StartError();
    EXPECT_TRUE(s->WaitText(13, 16, kWelcome));
    s->Send(" ");
    EXPECT_TRUE(s->WaitGone(kWelcome));
    EXPECT_TRUE(s->WaitText(1, 2, "F1=Help"));
    s->WaitSettled();
    return s;
  }
  // Reports > View... (row 0) or Print... (row 1), then the report of the list.
  static void ChooseReport(PtyScreen& s, int menuRow, int report) {
    s.Send(keys::Alt('r'));
    ASSERT_TRUE(s.WaitText(3, 28, "View..."));
    s.WaitSettled();
    s.Send(keys::Home);  // the menu opens on the item chosen last
    for (int k = 0; k < menuRow; ++k) s.Send(keys::Down);
    s.Send(keys::Enter);
    ASSERT_TRUE(s.WaitText(4, 45, "Bets"));
    s.WaitSettled();
    for (int k = 1; k < report; ++k) s.Send(keys::Down);
    s.Send(keys::Enter);
  }
  static bool BarOn(const PtyScreen& s, int row) {
    for (int col = 4; col <= 76; ++col) {
      if (s.Attr(row, col) != 31) return false;
    }
    return s.Attr(row == 15 ? 16 : 15, 40) != 31;
  }
  // What row 15 + k shows of bet k + 1 of those below (characters 7 on of its line).
  static std::string ShownBet(int amount) {
    return "  $" + std::to_string(amount) + "  NEW ORLEANS     -3.5  Atlanta";
  }
};

TEST_F(ReportsTest, ElevenBetsScrollAndAnUngradedOneIsDeleted) {
  std::string bets;
  for (int k = 1; k <= 11; ++k) bets += SideBetOnNewOrleans(100 + k);
  bets += Fields({6, -1, 0, 19, 0, 2, 0, -1, -35, 999, 100});  // next week's
  Write("BETS95P.DAT", bets);
  auto s = Start();
  ChooseReport(*s, 0, 1);
  ASSERT_TRUE(s->WaitText(11, 26, "Bets For Weekend Of 10/01/95"));
  s->WaitSettled();
  EXPECT_EQ(s->Text(10, 31, 10), "Spreadwise");
  EXPECT_EQ(s->Text(13, 6, 62), "Amount  Team Bet      Spread  Other Team    U/O  Spread  W/L/T");
  EXPECT_EQ(s->Text(15, 6, 37), ShownBet(101));
  EXPECT_TRUE(BarOn(*s, 15));

  s->Send(keys::End);  // lines 8 to 16: the third to the eleventh bet
  ASSERT_TRUE(s->WaitText(15, 6, ShownBet(103)));
  s->WaitSettled();
  EXPECT_EQ(s->Text(23, 6, 37), ShownBet(111));
  EXPECT_TRUE(BarOn(*s, 23));
  EXPECT_FALSE(s->Contains("$999"));

  s->Send(keys::PgUp);  // lines 6 to 14, the bar back on top
  ASSERT_TRUE(s->WaitText(15, 6, ShownBet(101)));
  s->WaitSettled();
  EXPECT_EQ(s->Text(23, 6, 37), ShownBet(109));
  EXPECT_TRUE(BarOn(*s, 15));

  s->Send(keys::Down);
  ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return BarOn(p, 16); }, kDefaultTimeoutMs, "bar on row 16"));
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(12, 30, "\u2551 Delete Bet? (Y/N) \u2551"));
  s->WaitSettled();
  EXPECT_EQ(s->Attr(12, 35), 64);
  s->Send("y");
  ASSERT_TRUE(s->WaitGone("Delete Bet?"));
  ASSERT_TRUE(s->WaitText(16, 6, B(37)));
  s->WaitSettled();
  EXPECT_EQ(s->Text(17, 6, 37), ShownBet(103));
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitGone("Bets For Weekend Of"));

  // The second record has kind 0 and is still there; nothing else changed.
  const std::string after = File("BETS95P.DAT");
  ASSERT_EQ(after.size(), bets.size());
  EXPECT_EQ(FieldAt(after, 22 + 2), 0);
  std::string expected = bets;
  expected.replace(22 + 2, 2, Fields({0}));
  EXPECT_EQ(after, expected);

  ChooseReport(*s, 0, 1);  // opened again, the deleted bet is left out
  ASSERT_TRUE(s->WaitText(11, 26, "Bets For Weekend Of 10/01/95"));
  ASSERT_TRUE(s->WaitText(16, 6, ShownBet(103)));
}

// A named pipe in the place of BETS95P.DAT: the bets report says so instead of waiting on it
// for good, and the program goes on and ends as usual.
TEST_F(ReportsTest, APipeInPlaceOfTheBetsFileIsSaidAndTheProgramGoesOn) {
  ASSERT_EQ(mkfifo(Path("BETS95P.DAT").c_str(), 0644), 0);
  auto s = Start();
  ChooseReport(*s, 0, 1);
  const std::string message = "BETS95P.DAT is a named pipe, not a regular file";
  ASSERT_TRUE(s->WaitText(12, 17, message));
  s->WaitSettled();
  s->Send(" ");
  ASSERT_TRUE(s->WaitGone(message));
  s->Send(keys::F(10));
  ASSERT_TRUE(s->WaitText(16, 31, "Exit Program? (Y/N)"));
  s->Send("y");
  EXPECT_EQ(s->WaitExit(), 0);
  EXPECT_EQ(fs::symlink_status(Path("BETS95P.DAT")).type(), fs::file_type::fifo);
}

TEST_F(ReportsTest, PrintedReportsReachThePrinterFileByteForByte) {
  // Two bets and a torn record after them: read up to the last whole record.
  Write("BETS95P.DAT", SideBetOnNewOrleans(110) + Fields({5, 2, -1, 19, 24, 2, 24, 1, 445, 50, 100}) + Fields({5, -1, 1, 19, 0}));
  auto s = Start();
  ChooseReport(*s, 1, 1);
  ASSERT_TRUE(s->WaitText(14, 18, "Report Printed ...  Press Any Key To Continue"));
  const std::string bets =
      B(30) + "Spreadwise\r\n" + B(26) + "Bets For Weekend Of 10/01/95\r\n" + "\r\n\r\n" +
      "      Amount  Team Bet      Spread  Other Team    U/O  Spread  W/L/T\r\n" +
      "      ------  ---- ---      ------  ----- ----    ---  ------  -----\r\n" +
      B(5) + "   $110" + B(2) + "NEW ORLEANS  " + " " + "  -3.5" + B(2) + "Atlanta      " + B(12) + B(5) + "\r\n" +
      B(5) + "    $50" + B(2) + "NEW ORLEANS  " + "    vs.  " + "Atlanta      " + "  O   " + " +44.5" + "    W" + "\r\n" +
      "\r\n\f";
  EXPECT_EQ(File("PRINTOUT.TXT"), bets);  // the job is out before the closing message
  s->Send(" ");
  ASSERT_TRUE(s->WaitGone("Report Printed"));

  ChooseReport(*s, 1, 3);
  ASSERT_TRUE(s->WaitText(14, 18, "Report Printed ...  Press Any Key To Continue"));
  const std::string zeros = B(2) + "      0.00" + B(2) + "      0.00" + B(2) + "      0.00" + "       +$0.00";
  const std::string ledger =
      B(31) + "Spreadwise\r\n" + B(26) + "Year To Date Betting Results\r\n" + "\r\n" + B(12) +
      "            Won        Lost         Vig        Total\r\n" + B(12) +
      "            ---        ----         ---        -----\r\n" + B(12) + "Team " + zeros + "\r\n" + B(12) + "Under" +
      zeros + "\r\n" + B(12) + "Over " + B(2) + "     50.00" + B(2) + "      0.00" + B(2) + "      0.00" + "      +$50.00\r\n" +
      B(12) + "       ----------  ----------  ----------   ----------\r\n" + B(12) + "Total" + "      $50.00" +
      "       $0.00" + "       $0.00" + "      +$50.00\r\n\f";
  EXPECT_EQ(File("PRINTOUT.TXT"), bets + ledger);
  s->Send(" ");
  ASSERT_TRUE(s->WaitGone("Report Printed"));
}

TEST_F(ReportsTest, SpoolerThatFailsShowsWhyAndIsNotReportedPrinted) {
  Write("BETS95P.DAT", SideBetOnNewOrleans(110));
  auto s = Start("|nonexistent-spw-spooler");
  const int bells = s->Bells();
  ChooseReport(*s, 1, 1);
  ASSERT_TRUE(s->WaitText(19, 18, "Any Key Sends The Whole Report Again"));
  s->WaitSettled();
  EXPECT_EQ(s->Text(14, 18, 23), "Printer Is Not Ready...");
  EXPECT_TRUE(s->Blink(14, 18));
  EXPECT_EQ(s->Text(13, 16, 1), "\u2554");  // the printing window stays, the box below it
  EXPECT_EQ(s->Text(17, 16, 1), "\u2554");
  EXPECT_EQ(s->Text(20, 64, 1), "\u255D");
  const std::string why = s->Text(18, 18, 45);
  EXPECT_NE(why.find("nonexistent-spw-spooler"), std::string::npos) << why;
  EXPECT_NE(why.find("not found"), std::string::npos) << why;
  EXPECT_GE(s->Bells(), bells + 2);

  s->Send("x");  // sent again as a new job, which fails the same way
  ASSERT_TRUE(s->WaitFor([&](const PtyScreen& p) { return p.Bells() >= bells + 4; }, kDefaultTimeoutMs, "two more tones"));
  ASSERT_TRUE(s->WaitText(19, 18, "Any Key Sends The Whole Report Again"));
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitGone("Any Key Sends"));
  ASSERT_TRUE(s->WaitGone("Printer Is Not Ready"));
  s->WaitSettled();
  EXPECT_FALSE(s->Contains("Report Printed"));
  EXPECT_TRUE(s->Contains("F1=Help"));
}

TEST_F(ReportsTest, SpoolerThatNeverReadsKeepsThePrintingWindowUpUntilGivenUp) {
  Write("BETS95P.DAT", SideBetOnNewOrleans(110));
  auto s = Start("|echo $$ > spooler.pid; exec sleep 60");
  ChooseReport(*s, 1, 1);
  // On the terminal while the spooler holds the job, long before its ten seconds are out.
  ASSERT_TRUE(s->WaitText(14, 18, "Printing Bets Report...", 5000));
  ASSERT_TRUE(s->WaitFor([&](const PtyScreen&) { return File("spooler.pid").ends_with("\n"); }, kDefaultTimeoutMs,
                         "the spooler's process number"));
  const pid_t spooler = static_cast<pid_t>(std::stol(File("spooler.pid")));
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitGone("Printing Bets Report..."));
  s->WaitSettled();
  EXPECT_FALSE(s->Contains("Report Printed"));
  EXPECT_FALSE(s->Contains("Printer Is Not Ready"));
  // Stopped and reaped by the program: not even a zombie is left of it.
  errno = 0;
  EXPECT_EQ(kill(spooler, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST_F(ReportsTest, TeamScheduleWithItsRecordsInBothSeasons) {
  // Arizona's first game of this season (Carolina at Arizona) played: 24-20 at -3.5.
  std::string sched = File("SCHED95P.DAT");
  const size_t at = 13 * 24;  // record 14: team 1, slot 0
  ASSERT_EQ(FieldAt(sched, at), 1);
  ASSERT_EQ(FieldAt(sched, at + 2), 4);
  ASSERT_EQ(FieldAt(sched, at + 12), 1);
  sched.replace(at, 24, Fields({1, 4, 20, 100, 200, 3, 1, 24, 120, 210, 2, -35}));
  Write("SCHED95P.DAT", sched);
  auto s = Start();
  s->Send(keys::Right);
  ASSERT_TRUE(s->WaitText(3, 12, "Data Entry..."));
  s->Send("t");
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(14, 8, "1995 Schedules"));
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(4, 36, "Arizona"));
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(3, 40, "1995 Schedule For Arizona"));
  s->WaitSettled();
  EXPECT_EQ(s->Text(3, 34, 1), "\u2561");
  EXPECT_EQ(s->Text(3, 69, 1), "\u255E");
  EXPECT_EQ(s->Text(4, 31, 24), "Record:  1- 0- 0  (100%)");
  EXPECT_EQ(s->Text(5, 31, 24), "A.T.S.:  1- 0- 0  (100%)");  // counted for this season too
  EXPECT_EQ(s->Text(4, 60, 13), "Total PF:  24");
  EXPECT_EQ(s->Text(5, 60, 13), "Total PA:  20");
  EXPECT_EQ(s->Text(8, 29, 43), "09/03  Carolina        24   20    -3.5    W");
  EXPECT_EQ(s->Text(9, 49, 10), "    0    0");  // a game not played: no points, no mark
  EXPECT_EQ(s->Text(9, 71, 3), "   ");
  EXPECT_EQ(s->Attr(8, 29), 48);
  s->Send(" ");  // back to the team list, then Esc and the other season
  ASSERT_TRUE(s->WaitGone("1995 Schedule For"));
  ASSERT_TRUE(s->WaitText(4, 36, "Arizona"));
  s->WaitSettled();
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitGone("1995 Schedules"));
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(14, 8, "1995 Schedules"));
  s->WaitSettled();
  s->Send(keys::Down);
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(4, 36, "Arizona"));
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(3, 40, "1994 Schedule For Arizona"));
  s->WaitSettled();
  // Arizona at Washington, 30-19, with Washington getting 4.5.
  EXPECT_EQ(s->Text(8, 29, 43), "09/04  WASHINGTON      30   19    -4.5    W");
  s->Send(" ");
  ASSERT_TRUE(s->WaitGone("1994 Schedule For"));
}

// F2 on the Year-To-Date screen shows the bankroll by week; Esc goes back to the ledger.
TEST_F(ReportsTest, YearToDateKeyShowsTheBankrollByWeek) {
  // Week 4: lost $100 with 10% vigorish, -$110; week 5: won $250, the widest week.
  Write("BETS95P.DAT", Fields({4, -1, 1, 19, 17, 2, 24, -1, -35, 100, 100}) + SideBetOnNewOrleans(250, -1));
  auto s = Start();
  ChooseReport(*s, 0, 3);
  ASSERT_TRUE(s->WaitText(18, 14, "F2: Bankroll By Week   Any Other Key: Close"));
  s->WaitSettled();
  s->Send(keys::F(2));
  ASSERT_TRUE(s->WaitText(4, 26, "Bankroll By Week Through Week 5"));
  s->WaitSettled();
  EXPECT_EQ(s->Text(7, 4, 31), "   4     -$110.00     -$110.00 ");
  EXPECT_EQ(s->Text(8, 4, 31), "   5     +$250.00     +$140.00 ");
  // 110 of 250 is 17.6 half cells of 40: 18, nine whole cells left of the line.
  EXPECT_EQ(s->Text(7, 45, 11), " \u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2502");
  std::string full;
  for (int k = 0; k < 20; ++k) full += "\u2588";
  EXPECT_EQ(s->Text(8, 55, 22), "\u2502" + full + " ");
  EXPECT_EQ(s->Attr(7, 46), 64);  // the scheme's alert colours
  EXPECT_EQ(s->Attr(8, 56), 31);  // and its highlight
  EXPECT_EQ(s->Attr(8, 55), 48);
  EXPECT_EQ(s->Text(23, 4, 21), "P: Print   Esc: Close");
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitGone("Bankroll By Week Through"));
  ASSERT_TRUE(s->WaitText(18, 14, "F2: Bankroll By Week"));
  s->WaitSettled();
  s->Send("x");
  ASSERT_TRUE(s->WaitGone("F2: Bankroll By Week"));
}

// F2 in the Team Schedules list: the records against the spread of the highlighted team's
// conference; letters still search the list after it.
TEST_F(ReportsTest, TeamListKeyShowsTheRecordsAgainstTheSpread) {
  // Carolina at Arizona, 20-24 with Arizona giving 3.5: Arizona covered.
  std::string sched = File("SCHED95P.DAT");
  const size_t at = 13 * 24;  // record 14: team 1, slot 0
  ASSERT_EQ(FieldAt(sched, at + 2), 4);
  sched.replace(at, 24, Fields({1, 4, 20, 100, 200, 3, 1, 24, 120, 210, 2, -35}));
  Write("SCHED95P.DAT", sched);
  auto s = Start();
  s->Send(keys::Right);
  ASSERT_TRUE(s->WaitText(3, 12, "Data Entry..."));
  s->Send("t");
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(14, 8, "1995 Schedules"));
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(21, 36, "\u2561F2: A.T.S.\u255E"));
  ASSERT_TRUE(s->WaitText(4, 36, "Arizona"));
  s->WaitSettled();
  s->Send(keys::F(2));
  ASSERT_TRUE(s->WaitText(4, 24, "1995 NFC Records Against The Spread"));
  s->WaitSettled();
  std::string full;
  for (int k = 0; k < 12; ++k) full += "\u2588";
  EXPECT_EQ(s->Text(7, 4, 74), "East     Arizona        1- 0- 0   100% " + B(12) + "\u2502" + full + "   1- 0- 0");
  EXPECT_EQ(s->Attr(7, 56), 31);
  EXPECT_EQ(s->Text(23, 4, 46), "Left/Right: Conference   P: Print   Esc: Close");
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitGone("Records Against The Spread"));
  s->WaitSettled();
  s->Send("n");  // the list's search: the first team from N
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitAnywhere("1995 Schedule For New England"));
  s->WaitSettled();
  s->Send(" ");
  ASSERT_TRUE(s->WaitGone("1995 Schedule For"));
}

TEST_F(ReportsTest, TurnoverStandingsOfADivision) {
  std::string sched = File("SCHED95P.DAT");
  const size_t at = 13 * 24;  // Arizona's first game, week 1
  ASSERT_EQ(FieldAt(sched, at), 1);
  sched.replace(at, 24, Fields({1, 4, 20, 100, 200, 3, 1, 24, 120, 210, 2, -35}));
  Write("SCHED95P.DAT", sched);
  auto s = Start();
  s->Send(keys::Right);
  ASSERT_TRUE(s->WaitText(3, 12, "Data Entry..."));
  s->Send("t");
  s->Send("t");
  ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.Attr(6, 12) == 31; }, kDefaultTimeoutMs, "Turnovers..."));
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(6, 36, "American East"));
  s->WaitSettled();
  for (int k = 0; k < 3; ++k) s->Send(keys::Down);
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(9, 28, "National East Conference"));
  s->WaitSettled();
  EXPECT_EQ(s->Text(11, 15, 51), "Team            GA  TA   +/-  Gms   Avg GA   Avg TA");
  EXPECT_EQ(s->Text(13, 15, 50), "Arizona          2   3    +1    1     2.0      3.0");
  EXPECT_EQ(s->Text(14, 15, 50), "Dallas           0   0     0    0     0.0      0.0");
  EXPECT_EQ(s->Text(17, 15, 13), "Washington   ");
  EXPECT_EQ(s->Attr(13, 15), 48);
  s->Send(" ");
  ASSERT_TRUE(s->WaitGone("National East Conference"));
}

}  // namespace
}  // namespace spw::e2e
