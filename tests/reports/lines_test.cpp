/*
 * Compares the report text lines character for character: single bet and pick lines, the weekly
 * reports built from them, bar movement in the report view, the year-to-date ledger, percentages,
 * season schedules and turnover tables. Small builders supply records with workable defaults, and
 * a test changes just the fields it is about. Expected lines are put together from one piece per
 * column, so a changed width shows up as a shifted piece. Lines, vig and spreads are held in
 * tenths, so -35 reads -3.5. Several tests also compare a line with its heading, since both must
 * keep the same columns.
 */
#include "reports/lines.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "commands/reports/commands.hpp"
#include "platform/terminal.hpp"

namespace spw {
namespace {

// Gives blank columns as a count, so the widths in an expected line can be added up against the
// code that prints it.
std::string B(size_t n) { return std::string(n, ' '); }

// Team numbers index this table directly, from 1 to 30, with entry 0 standing for no team. The
// names are padded to 13 characters, the width of the name column; San Francisco fills it exactly.
TeamNameTable Names() {
  TeamNameTable names(31);
  for (auto& n : names) n = "Team         ";
  names[0] = "";
  names[2] = "Atlanta      ";
  names[3] = "Buffalo      ";
  names[19] = "New Orleans  ";
  names[27] = "San Francisco";
  return names;
}
const TeamNameTable kNames = Names();

// Atlanta (2) at New Orleans (19).
BetRecord SideBet(int16_t result, int16_t amount = 110, int16_t vig = 100) {
  // Defaults to a bet on the home team giving 3.5 with 10.0% vig. In result, -1 is won, 1 is lost,
  // 2 is a push and 0 is not graded yet.
  return {.week = 5, .kind = -1, .result = result, .team = 19, .teamScore = 0, .otherTeam = 2, .otherScore = 0,
          .side = -1, .lineTenths = -35, .amount = amount, .vigTenths = vig};
}

// Kind -1 is a side bet, 1 an under and 2 an over. The backed team comes first in a side bet and
// the home team is the one in capitals, so side decides which of the two names is raised.
TEST(BetLines, LayoutUnderTheHeadings) {
  struct Case { BetRecord bet; std::string line; };
  const Case cases[] = {
      // An ungraded side bet of $110 on the home team at -3.5: the home team in capitals.
      {SideBet(0), B(5) + "   $110" + B(2) + "NEW ORLEANS  " + " " + "  -3.5" + B(2) + "Atlanta      " + B(12) + B(5)},
      {SideBet(-1), B(5) + "   $110" + B(2) + "NEW ORLEANS  " + " " + "  -3.5" + B(2) + "Atlanta      " + B(12) + "    W"},
      // The visitor backed: the other team, the home team, in capitals.
      {{.week = 5, .kind = -1, .result = 2, .team = 2, .otherTeam = 19, .side = 0, .lineTenths = 70, .amount = 5},
       B(5) + "     $5" + B(2) + "Atlanta      " + " " + "  +7.0" + B(2) + "NEW ORLEANS  " + B(12) + "    T"},
      {{.week = 5, .kind = -1, .result = 1, .team = 2, .otherTeam = 19, .side = 0, .lineTenths = 0, .amount = 100},
       B(5) + "   $100" + B(2) + "Atlanta      " + " " + "  +0.0" + B(2) + "NEW ORLEANS  " + B(12) + "    L"},
      // Totals bets: side 1, the home team first and in capitals.
      {{.week = 5, .kind = 2, .result = 0, .team = 19, .otherTeam = 2, .side = 1, .lineTenths = 445, .amount = 50},
       B(5) + "    $50" + B(2) + "NEW ORLEANS  " + "    vs.  " + "Atlanta      " + "  O   " + " +44.5" + B(5)},
      {{.week = 5, .kind = 1, .result = 1, .team = 19, .otherTeam = 2, .side = 1, .lineTenths = 380, .amount = 1000},
       B(5) + "  $1000" + B(2) + "NEW ORLEANS  " + "    vs.  " + "Atlanta      " + "  U   " + " +38.0" + "    L"},
      // Teams out of range are blank names, never a read outside the table.
      {{.week = 5, .kind = 1, .result = 0, .team = 99, .otherTeam = -4, .side = 1, .lineTenths = 380, .amount = 10},
       B(5) + "    $10" + B(2) + B(13) + "    vs.  " + B(13) + "  U   " + " +38.0" + B(5)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BetLine(c.bet, kNames), c.line);
    // Both layouts must end in the same column. A side bet is 5+7+2+13+1+6+2+13+12+5 = 66 and a
    // totals bet 5+7+2+13+9+13+6+6+5 = 66.
    EXPECT_EQ(BetLine(c.bet, kNames).size(), 66u);
  }
  const std::string heading = "      Amount  Team Bet      Spread  Other Team    U/O  Spread  W/L/T";
  const std::string over = BetLine(cases[4].bet, kNames);
  EXPECT_EQ(over.substr(51, 1), "O");                     // under the middle of U/O
  EXPECT_EQ(heading.substr(50, 3), "U/O");
  // The heading has two Spread columns; rfind takes the second, at 55, which belongs to totals
  // bets. The figure is right-aligned in six columns, so the plus sign of +44.5 lands at 56.
  EXPECT_EQ(over.find("+44.5"), heading.rfind("Spread") + 1);
  // Searching from the right matters: NEW ORLEANS holds a W of its own, which find would hit
  // first.
  EXPECT_EQ(BetLine(cases[1].bet, kNames).rfind('W'), heading.find("W/L/T") + 2);  // under its middle
}

// A pick is graded by adding its line to the picked team's points and comparing the sum with the
// other team's points.
TEST(PickLines, ResultAgainstTheSpreadOnceScored) {
  // A play on the visitor Atlanta at New Orleans: the home team, the other team, in capitals.
  auto pick = [](int16_t line, int16_t own, int16_t other, int16_t kind = 0) {
    // Kind 0 makes the picked team the visitor; with -1 it is the home team and takes the capitals
    // itself.
    return PickRecord{.week = 5, .kind = kind, .team = 2, .otherTeam = 19, .lineTenths = line, .teamScore = own, .otherScore = other};
  };
  struct Case { PickRecord pick; std::string spread, result; };
  // At +3.5, 17 points count as 20.5 against 21 and lose, while 18 count as 21.5 and win; at +3.0,
  // 18 points make exactly 21, a tie. Only 0-0 means not scored: 0-3 is graded although one side
  // has no points.
  const Case cases[] = {{pick(35, 0, 0), "  +3.5", B(5)}, {pick(35, 17, 21), "  +3.5", "    L"},
                        {pick(35, 18, 21), "  +3.5", "    W"}, {pick(30, 18, 21), "  +3.0", "    T"},
                        {pick(-70, 0, 3), "  -7.0", "    L"}};
  for (const Case& c : cases) {
    EXPECT_EQ(PickLine(c.pick, kNames), B(17) + "Atlanta      " + " " + c.spread + "  vs. " + "NEW ORLEANS  " + c.result)
        << c.pick.lineTenths << " " << c.pick.teamScore;
  }
  EXPECT_EQ(PickLine(pick(35, 0, 0, -1), kNames).substr(17, 13), "ATLANTA      ");
  const std::string heading = "                 Pick          Spread      Other Team     W/L/T";
  EXPECT_EQ(PickLine(pick(35, 18, 21), kNames).rfind('W'), heading.find("W/L/T") + 2);
}

TEST(WeeklyReport, BetsOfTheWeekInFileOrderWithTheirRecordNumbers) {
  std::vector<BetRecord> bets = {SideBet(0), SideBet(-1), SideBet(0), SideBet(0), SideBet(1)};
  bets[1].week = 4;           // another week
  bets[2].kind = 0;           // deleted
  bets[3].kind = 7;           // not a kind the program writes
  const WeeklyReport r = BetReportLines(bets, 5, 951001, kNames, false);
  ASSERT_EQ(r.last, 7);
  ASSERT_EQ(r.lines.size(), 9u);
  EXPECT_EQ(r.lines[0], "Printing Bets Report...");
  EXPECT_EQ(r.lines[1], B(31) + "Spreadwise");
  EXPECT_EQ(r.lines[2], B(26) + "Bets For Weekend Of 10/01/95");
  EXPECT_EQ(r.lines[3], "");
  EXPECT_EQ(r.lines[6], BetLine(bets[0], kNames));
  EXPECT_EQ(r.lines[7], BetLine(bets[4], kNames));
  EXPECT_EQ(r.lines[8], "");
  EXPECT_EQ(r.deletable, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 1, 0, 0}));  // record 5 is graded
  // The printed title starts one column further left than the one on screen.
  EXPECT_EQ(BetReportLines(bets, 5, 951001, kNames, true).lines[1], B(30) + "Spreadwise");
}

TEST(WeeklyReport, NoneThisWeekGivesTheNoDataLineAfterTheHeadings) {
  const WeeklyReport bets = BetReportLines({}, 5, 951001, kNames, false);
  EXPECT_EQ(bets.last, 5);
  ASSERT_EQ(bets.lines.size(), 7u);
  EXPECT_EQ(bets.lines[6], B(12) + "No Bets For This Week...");
  EXPECT_EQ(bets.deletable[6], 0);
  // The two picks of week 5 have kinds 1 and 3, which the report leaves out, so week 5 counts as
  // empty. The pick of week 6 has a kind that is shown.
  std::vector<PickRecord> picks = {{.week = 5, .kind = 1, .team = 19, .otherTeam = 2},
                                   {.week = 5, .kind = 3, .team = 19, .otherTeam = 2},
                                   {.week = 6, .kind = 0, .team = 2, .otherTeam = 19}};
  const WeeklyReport none = PickReportLines(picks, 5, 950903, kNames, false);
  EXPECT_EQ(none.last, 5);
  EXPECT_EQ(none.lines[0], "Printing Picks Report...");
  EXPECT_EQ(none.lines[2], B(26) + "Picks For Weekend Of 09/03/95");
  EXPECT_EQ(none.lines[4], "                 Pick          Spread      Other Team     W/L/T");
  EXPECT_EQ(none.lines[6], B(12) + "No Picks For This Week...");
  const WeeklyReport one = PickReportLines(picks, 6, 950903, kNames, false);
  EXPECT_EQ(one.last, 6);
  EXPECT_EQ(one.lines[6], PickLine(picks[2], kNames));
}

// The bar moves over screen rows 15 to 23, nine in all, and offset is the number of data lines
// scrolled off above. The selected data line, counted from 0, is offset + bar - 15, and it must
// stay below n.
TEST(ReportView, KeysMoveTheBarWithinTheDataLines) {
  using P = ReportPosition;
  const std::string home = Ext(scan::Home), end = Ext(scan::End), pgUp = Ext(scan::PgUp), pgDn = Ext(scan::PgDn),
                    up = Ext(scan::Up), down = Ext(scan::Down);
  struct Case { int n; P from; std::string key; P to; };
  // With 40 lines the largest offset is 40 - 9 = 31. PgDn from offset 22 reaches it, so the bar
  // drops to the bottom row 23 instead of staying on 18; from offset 0 it goes to 9 and the bar
  // stays. PgUp from offset 8 cannot go back nine, so both offset and bar return to the top. A key
  // without a meaning here, such as X, changes nothing.
  const Case cases[] = {
      // Eleven lines: End shows lines 8 to 16 with the bar at the bottom; PgUp goes back to the top.
      {11, {15, 0}, end, {23, 2}}, {11, {23, 2}, pgUp, {15, 0}}, {11, {23, 2}, home, {15, 0}},
      {11, {15, 0}, pgDn, {23, 2}}, {11, {23, 0}, down, {23, 1}}, {11, {23, 2}, down, {23, 2}},
      {11, {15, 2}, up, {15, 1}}, {11, {16, 2}, up, {15, 2}}, {11, {15, 0}, up, {15, 0}},
      // Nothing to show: the bar stays on row 15 whatever the key.
      {0, {15, 0}, end, {15, 0}}, {0, {15, 0}, pgDn, {15, 0}}, {0, {15, 0}, down, {15, 0}}, {0, {15, 0}, up, {15, 0}},
      // Fewer lines than rows: the bar stops on the last one.
      {3, {15, 0}, end, {17, 0}}, {3, {17, 0}, down, {17, 0}}, {3, {15, 0}, pgDn, {17, 0}}, {9, {15, 0}, pgDn, {23, 0}},
      {1, {15, 0}, down, {15, 0}},
      // Long reports page by nine rows with the bar kept.
      {40, {18, 0}, pgDn, {18, 9}}, {40, {18, 22}, pgDn, {23, 31}}, {40, {18, 20}, pgUp, {18, 11}},
      {40, {18, 8}, pgUp, {15, 0}}, {40, {15, 0}, end, {23, 31}},
      {11, {18, 1}, "X", {18, 1}},
  };
  for (const Case& c : cases) {
    P pos = c.from;
    // The position is changed in place, which is why each case works on its own copy.
    MoveInReport(pos, c.key, c.n);
    EXPECT_EQ(pos, c.to) << "n " << c.n << " from " << c.from.bar << "/" << c.from.offset << " key " << int(c.key.back());
  }
}

// The columns are won, lost, vig and net, where net is won less lost less vig. A lost 110 at 10%
// gives 110.00, 11.00 and -$121.00. Pushes, ungraded bets, deleted bets and weeks after the one
// asked for add nothing.
TEST(YearToDate, LedgerBySideUnderAndOver) {
  const std::string zero = "      0.00";
  const std::string nothing = "Team " + B(2) + zero + B(2) + zero + B(2) + zero + "       +$0.00";
  struct Case { std::vector<BetRecord> bets; std::string team; std::string total; };
  std::vector<BetRecord> future = {SideBet(-1)};
  future[0].week = 6;
  std::vector<BetRecord> freeVig = {SideBet(1, 110, 0)};
  std::vector<BetRecord> ungraded = {SideBet(0)};
  std::vector<BetRecord> deletedGraded = {SideBet(1)};
  deletedGraded[0].kind = 0;  // never counted, whatever its result says
  // The Total row puts a dollar sign on its figures, so its columns are 12 wide and take up the
  // two blanks that part the 10-wide figures above. Both kinds of row end at column 54.
  const Case cases[] = {
      {{}, nothing, "Total" + std::string("       $0.00") + "       $0.00" + "       $0.00" + "       +$0.00"},
      {{SideBet(-1)}, "Team " + B(2) + "    110.00" + B(2) + zero + B(2) + zero + "     +$110.00",
       "Total" + std::string("     $110.00") + "       $0.00" + "       $0.00" + "     +$110.00"},
      {{SideBet(1)}, "Team " + B(2) + zero + B(2) + "    110.00" + B(2) + "     11.00" + "     -$121.00",
       "Total" + std::string("       $0.00") + "     $110.00" + "      $11.00" + "     -$121.00"},
      {{SideBet(2)}, nothing, ""},
      {future, nothing, ""},
      {ungraded, nothing, ""},
      {deletedGraded, nothing, ""},
      {freeVig, "Team " + B(2) + zero + B(2) + "    110.00" + B(2) + zero + "     -$110.00", ""},
  };
  for (const Case& c : cases) {
    const auto lines = YearToDateLines(c.bets, 5, false);
    EXPECT_EQ(lines[5], c.team);
    // Cases without a total text check the Team row alone.
    if (!c.total.empty()) {
      EXPECT_EQ(lines[9], c.total);
    }
  }
  const auto empty = YearToDateLines({}, 5, false);
  EXPECT_EQ(empty[1], B(31) + "Spreadwise");
  EXPECT_EQ(empty[2], B(26) + "Year To Date Betting Results");
  EXPECT_EQ(empty[6], "Under" + nothing.substr(5));
  EXPECT_EQ(empty[7], "Over " + nothing.substr(5));
  EXPECT_EQ(empty[8], "       ----------  ----------  ----------   ----------");
}

TEST(YearToDate, KindsAddUpInTheTotalRowAndPrintingAddsTheMargin) {
  std::vector<BetRecord> bets = {SideBet(-1, 1000), SideBet(1, 550, 50)};
  bets.push_back({.week = 3, .kind = 1, .result = -1, .team = 19, .otherTeam = 2, .side = 1, .lineTenths = 400, .amount = 2000, .vigTenths = 100});
  bets.push_back({.week = 5, .kind = 2, .result = 1, .team = 19, .otherTeam = 2, .side = 1, .lineTenths = 445, .amount = 99, .vigTenths = 100});
  // Left out on two counts: week 19 lies after week 5, and the bet is not graded.
  bets.push_back({.week = 19, .kind = 2, .result = 0, .team = 19, .otherTeam = 2, .side = 1, .lineTenths = 445, .amount = 99, .vigTenths = 100});
  const auto lines = YearToDateLines(bets, 5, false);
  // Side: won 1000, lost 550 with 5% = 27.50; Under won 2000; Over lost 99 with 9.90.
  EXPECT_EQ(lines[5], "Team " + B(2) + "  1,000.00" + B(2) + "    550.00" + B(2) + "     27.50" + "     +$422.50");
  EXPECT_EQ(lines[6], "Under" + B(2) + "  2,000.00" + B(2) + "      0.00" + B(2) + "      0.00" + "   +$2,000.00");
  EXPECT_EQ(lines[7], "Over " + B(2) + "      0.00" + B(2) + "     99.00" + B(2) + "      9.90" + "     -$108.90");
  // The total adds up each column by itself: 1,000 + 2,000 won, 550 + 99 lost, 27.50 + 9.90 vig,
  // and 3,000 - 649 - 37.40 = 2,313.60.
  EXPECT_EQ(lines[9], "Total" + std::string("   $3,000.00") + "     $649.00" + "      $37.40" + "   +$2,313.60");
  const auto printed = YearToDateLines(bets, 5, true);
  EXPECT_EQ(printed[1], lines[1]);
  EXPECT_EQ(printed[2], lines[2]);
  for (size_t m = 3; m <= 9; ++m) EXPECT_EQ(printed[m], B(12) + lines[m]) << m;
  // A million dollars does not fit the figure's mask: "%" marks it.
  std::vector<BetRecord> huge(31, SideBet(-1, 32767));
  // 31 bets of 32,767 make 1,015,777.00, twelve characters for a figure ten wide. The row must
  // keep its 54 columns, so the mark goes in the figure's first column, after the label and two
  // blanks.
  const auto big = YearToDateLines(huge, 5, false);
  EXPECT_EQ(big[5].size(), 54u);
  EXPECT_EQ(big[5][7], '%');
}

TEST(Percent, RoundedToATenthWithoutLeadingBlank) {
  struct Case { int w, l; const char* text; };
  // A record of 0-0 gives 0 instead of dividing by zero, and a whole number loses its decimal.
  // 5-11 is exactly 31.25 and comes out as 31.2, so a half goes to the even digit.
  for (Case c : {Case{2, 1, "66.7"}, Case{0, 0, "0"}, Case{3, 1, "75"}, Case{1, 0, "100"}, Case{0, 3, "0"},
                 Case{1, 7, "12.5"}, Case{1, 2, "33.3"}, Case{5, 11, "31.2"}}) {
    EXPECT_EQ(PercentText(c.w, c.l), c.text) << c.w << "-" << c.l;
  }
}

// The visitor comes first and the line is the home team's. Turnovers and yards are left at zero,
// for a test to fill in.
GameRecord Game(int16_t week, int16_t visitor, int16_t vPoints, int16_t home, int16_t hPoints, int16_t line) {
  return {.week = week, .visitorTeam = visitor, .visitorPoints = vPoints, .homeTeam = home, .homePoints = hPoints, .lineTenths = line};
}

TEST(Schedule, GameLinesRecordsAndTotals) {
  TeamSlots slots(16);
  // Starts with 16 unplayed away games in weeks 2 to 17; the first five slots are then replaced by
  // played ones.
  for (int s = 0; s < 16; ++s) slots[static_cast<size_t>(s)] = Game(static_cast<int16_t>(s + 2), 19, 0, 2, 0, NO_LINE);
  slots[0] = Game(1, 2, 20, 19, 24, -35);  // home win 24-20 at -3.5: covered
  slots[1] = Game(2, 19, 20, 2, 24, -35);  // away loss 20-24 at +3.5: did not cover
  slots[2] = Game(3, 2, 20, 19, 24, -40);  // a push
  slots[3] = Game(4, 2, 10, 19, 17, NO_LINE);  // no line: no mark, still a win
  slots[4] = Game(5, 19, 7, 2, 7, 0);      // pick 'em, a tie
  std::array<int32_t, 18> dates{};
  // Plain addition on a yymmdd number does not carry over a month's end: week 5 would give 950931,
  // so it is set to 951001 below. Dates past that are not calendar dates, which is why the sixth
  // game is compared from column 7 on, after its date.
  for (int w = 1; w <= 17; ++w) dates[static_cast<size_t>(w)] = 950903 + (w - 1) * 7;
  dates[1] = 950903;
  dates[2] = 950910;
  dates[3] = 950917;
  dates[4] = 950924;
  dates[5] = 951001;
  const ScheduleView v = ScheduleLines(slots, 19, 1995, dates, kNames);
  EXPECT_EQ(v.title, "1995 Schedule For New Orleans");
  // The team's own points come first and the spread is turned to its side, so a home line of -3.5
  // reads 3.5 in an away game. W, T and L each have a column of their own, at 42, 43 and 44.
  EXPECT_EQ(v.games[0], "09/03  Atlanta         24   20    -3.5    W");
  EXPECT_EQ(v.games[1], "09/10  ATLANTA         20   24     3.5      L");
  EXPECT_EQ(v.games[2], "09/17  Atlanta         24   20      -4     T");
  EXPECT_EQ(v.games[3], "09/24  Atlanta         17   10      NL    ");
  EXPECT_EQ(v.games[4], "10/01  ATLANTA          7    7    Pick     T");
  EXPECT_EQ(v.games[5].substr(7), "ATLANTA          0    0      NL    ");  // not played yet
  // Ties stay out of the percentage: 3 wins in 4 decided games is 75%. The game without a line
  // counts here but not against the spread, where one cover, one miss and two pushes give 50%.
  EXPECT_EQ(v.record, " 3- 1- 1  (75%)");
  EXPECT_EQ(v.ats, " 1- 1- 2  (50%)");  // shown for this season as for last
  EXPECT_EQ(v.totalPF, "Total PF:  92");
  EXPECT_EQ(v.totalPA, "Total PA:  81");
  EXPECT_EQ(v.totalsColumn, 60);
  // The visitor's side of the first game: +3.5, 20-24, did not cover.
  TeamSlots other(16);
  // The remaining 15 slots keep their default values and stand for weeks with no game.
  other[0] = slots[0];
  const ScheduleView a = ScheduleLines(other, 2, 1994, dates, kNames);
  EXPECT_EQ(a.title, "1994 Schedule For Atlanta");
  EXPECT_EQ(a.games[0], "09/03  NEW ORLEANS     20   24     3.5      L");
  EXPECT_EQ(a.record, " 0- 1- 0  (0%)");
  // Empty slots (week 0) and a team with nothing played: no date, no mark, zero records.
  EXPECT_EQ(a.games[1], B(7) + B(13) + "    0    0    Pick    ");
  const ScheduleView none = ScheduleLines(TeamSlots{}, 27, 1995, dates, kNames);
  EXPECT_EQ(none.record, " 0- 0- 0  (0%)");
  EXPECT_EQ(none.ats, " 0- 0- 0  (0%)");
}

TEST(Schedule, TwoWinsOneLossAndWideTotals) {
  TeamSlots slots(16);
  slots[0] = Game(1, 2, 10, 19, 20, -35);
  slots[1] = Game(2, 2, 10, 19, 20, -35);
  slots[2] = Game(3, 2, 30, 19, 20, -35);
  const std::array<int32_t, 18> dates{};
  const ScheduleView v = ScheduleLines(slots, 19, 1995, dates, kNames);
  EXPECT_EQ(v.record, " 2- 1- 0  (66.7%)");
  for (int s = 3; s < 16; ++s) slots[static_cast<size_t>(s)] = Game(static_cast<int16_t>(s + 1), 2, 3, 19, 77, -35);
  const ScheduleView wide = ScheduleLines(slots, 19, 1995, dates, kNames);
  // Three games of 20 and thirteen of 77 make 60 + 1,001 = 1,061.
  EXPECT_EQ(wide.totalPF, "Total PF: 1061");  // widened, not cut
  EXPECT_EQ(wide.totalPA, "Total PA:   89");  // lined up with it
  EXPECT_EQ(wide.totalsColumn, 60);
  for (auto& g : slots) g.homePoints = 9999;
  const ScheduleView wider = ScheduleLines(slots, 19, 1995, dates, kNames);
  EXPECT_EQ(wider.totalPF, "Total PF: 159984");
  // Sixteen games of 9,999 make a text 16 characters long. From column 60 it would cover column
  // 75, so it starts at 59 and ends at 74.
  EXPECT_EQ(wider.totalsColumn, 59);  // still inside the frame at column 75
}

// Points of a damaged record beyond four digits are cut to their column with "%" first, as
// View Database cuts its figures, so that a game's line never reaches the window's frame.
TEST(Schedule, PointsOutOfRangeAreCutToTheirColumns) {
  TeamSlots slots(16);
  slots[0] = Game(1, 2, -32768, 19, 32767, -32768);
  slots[1] = Game(2, 19, 12345, 2, -1234, 32767);
  slots[2] = Game(3, 2, 9999, 19, -999, NO_LINE);  // four digits and a sign still fit
  const std::array<int32_t, 18> dates{};
  const ScheduleView v = ScheduleLines(slots, 19, 1995, dates, kNames);
  // The points have five columns each: 32767 keeps its last four digits after the mark. The margin
  // of 65,535 does not fit in 16 bits, so the W depends on wider arithmetic.
  EXPECT_EQ(v.games[0], B(7) + "Atlanta      %2767%2768 -3276.8    W");
  EXPECT_EQ(v.games[1], B(7) + "ATLANTA      %2345-1234 -3276.7    W");
  EXPECT_EQ(v.games[2], B(7) + "Atlanta       -999 9999      NL    ");
  EXPECT_EQ(v.totalPF, "Total PF: 44113");  // the totals are not cut: they have room
}

TEST(Turnovers, AveragesToATenthHalvesToEven) {
  struct Case { int32_t sum, games; const char* text; };
  // A quarter, 0.25, goes down to 0.2 and three quarters, 0.75, up to 0.8. The first column is
  // kept for the sign, so 12.5 has a blank before it as well. No games gives 0.0.
  for (Case c : {Case{0, 0, " 0.0"}, Case{0, 3, " 0.0"}, Case{7, 5, " 1.4"}, Case{12, 5, " 2.4"}, Case{9, 6, " 1.5"},
                 Case{1, 4, " 0.2"}, Case{3, 4, " 0.8"}, Case{10, 5, " 2.0"}, Case{-1, 2, "-0.5"}, Case{25, 2, " 12.5"}}) {
    EXPECT_EQ(TurnoverAverage(c.sum, c.games), c.text) << c.sum << "/" << c.games;
  }
}

// The row shows giveaways, takeaways, their difference, games played and the two averages per
// game. A team's takeaways are the turnovers recorded for its opponent, so the row has to work out
// which side the team was on in each game.
TEST(Turnovers, RowOfGamesUpToTheCurrentWeek) {
  // Buffalo (3): five played games with 7 giveaways and 12 takeaways, home and away.
  TeamSlots slots(16);
  const int16_t own[] = {1, 2, 0, 3, 1}, forced[] = {3, 2, 4, 1, 2};
  for (int16_t s = 0; s < 5; ++s) {
    GameRecord g = Game(static_cast<int16_t>(s + 1), 3, 10, 19, 14, -30);
    // Puts Buffalo at home in every other game, so both sides of the record are read. The
    // turnovers are stored after the swap, because their side depends on it.
    if (s % 2 == 0) std::swap(g.visitorTeam, g.homeTeam);
    (g.homeTeam == 3 ? g.homeTurnovers : g.visitorTurnovers) = own[s];
    (g.homeTeam == 3 ? g.visitorTurnovers : g.homeTurnovers) = forced[s];
    slots[static_cast<size_t>(s)] = g;
  }
  // A later week with data and an unplayed game of this week do not count.
  slots[5] = Game(7, 3, 21, 19, 3, 0);
  slots[5].visitorTurnovers = 5;
  slots[6] = Game(6, 3, 0, 19, 0, 0);
  slots[6].homeTurnovers = 4;
  const std::string row = TurnoverRow("Buffalo      ", slots, 3, 6);
  EXPECT_EQ(row, "Buffalo      " + std::string("    7") + "  12" + B(2) + "  +5" + "    5" + B(4) + " 1.4" + B(5) + " 2.4");
  // A 0-0 game with the visitor's rushing yards counts as played.
  slots[6].visitorRushYards = 80;
  // The game now played brings the opponent's 4 turnovers: 12 + 4 = 16 takeaways, a difference of
  // 9 and 6 games.
  EXPECT_EQ(TurnoverRow("Buffalo      ", slots, 3, 6).substr(13, 20), "    7  16    +9    6");
  // Asking for week 7 lets the later game in with its 5 giveaways, so 7 + 5 = 12 and the
  // difference falls to 4.
  EXPECT_EQ(TurnoverRow("Buffalo      ", slots, 3, 7).substr(13, 20), "   12  16    +4    7");
  const std::string none = TurnoverRow("Carolina     ", {}, 4, 5);
  // An even difference is printed as a bare 0, without the plus sign a positive one gets.
  EXPECT_EQ(none, "Carolina     " + std::string("    0") + "   0" + B(2) + "   0" + "    0" + B(4) + " 0.0" + B(5) + " 0.0");
  TeamSlots worse(16);
  worse[0] = Game(1, 3, 7, 19, 10, 0);
  worse[0].visitorTurnovers = 3;
  EXPECT_EQ(TurnoverRow("Buffalo      ", worse, 3, 1).substr(13, 20), "    3   0    -3    1");
}

TEST(Turnovers, TeamsOfTheDivisionInTeamOrder) {
  std::array<int16_t, 31> codes{};
  codes.fill(2);
  codes[3] = 1;
  codes[27] = 1;
  codes[19] = 9;  // a code out of range matches no division
  std::array<TeamSlots, 31> slots{};
  const auto rows = TurnoverRows(codes, 1, slots, kNames, 5);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].substr(0, 13), "Buffalo      ");
  EXPECT_EQ(rows[1].substr(0, 13), "San Francisco");
  EXPECT_TRUE(TurnoverRows(codes, 6, slots, kNames, 5).empty());
  // Of the 31 entries, 3, 19 and 27 have other codes, which leaves 28; entry 0 is no team and gets
  // no row although its code matches, so 27 remain.
  EXPECT_EQ(TurnoverRows(codes, 2, slots, kNames, 5).size(), 27u);
}

}  // namespace
}  // namespace spw
