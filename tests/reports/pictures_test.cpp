#include "reports/pictures.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spw {
namespace {

std::string B(size_t n) { return std::string(n, ' '); }
std::string Cells(size_t n, char ch) { return std::string(n, ch); }

BetRecord Won(int16_t week, int16_t amount) {
  return {.week = week, .kind = -1, .result = -1, .team = 19, .otherTeam = 2, .side = -1, .lineTenths = -35,
          .amount = amount, .vigTenths = 0};
}
BetRecord Lost(int16_t week, int16_t amount) {
  BetRecord b = Won(week, amount);
  b.result = 1;
  return b;
}

// +250, -1000, -275, a push, +275: the widest week is $1,000, so over 20 cells a side +250
// is 5 whole cells, +275 is 5.5 (the half cell hugging the bar's end) and -1000 all 20.
const std::vector<BetRecord> kSeason = {Won(1, 250), Lost(2, 1000), Lost(3, 275),
                                        {.week = 4, .kind = 1, .result = 2, .team = 19, .otherTeam = 2, .side = 1, .amount = 90},
                                        Won(5, 275)};

TEST(BankrollPicture, RowsOfNetRunningTotalAndHalfCellBars) {
  const Picture p = BankrollPicture(LedgerByWeek(kSeason, 5), 5, false);
  EXPECT_EQ(p.title, "Bankroll By Week Through Week 5");
  const std::string line = "\xB3";
  EXPECT_EQ(p.headings[0], "Week          Net      To Date         Losing Weeks" + line + "Winning Weeks");
  EXPECT_EQ(p.headings[1], "----          ---      -------         ------------" + line + "-------------");
  ASSERT_EQ(p.rows.size(), 5u);
  struct Row { std::string text; int column, cells, sign; };
  const Row rows[] = {
      {"   1     +$250.00     +$250.00 " + B(20) + line + Cells(5, '\xDB') + B(15), 52, 5, 1},
      {"   2   -$1,000.00     -$750.00 " + Cells(20, '\xDB') + line + B(20), 31, 20, -1},
      {"   3     -$275.00   -$1,025.00 " + B(14) + "\xDE" + Cells(5, '\xDB') + line + B(20), 45, 6, -1},
      {"   4       +$0.00   -$1,025.00 " + B(20) + line + B(20), 0, 0, 0},  // a push: graded, no bar
      {"   5     +$275.00     -$750.00 " + B(20) + line + Cells(5, '\xDB') + "\xDD" + B(14), 52, 6, 1},
  };
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(p.rows[i].text, rows[i].text);
    EXPECT_EQ(p.rows[i].barCells, rows[i].cells);
    if (rows[i].cells > 0) {
      EXPECT_EQ(p.rows[i].barColumn, rows[i].column);
      EXPECT_EQ(p.rows[i].sign, rows[i].sign);
    }
  }
  // Paper: the same picture in ASCII, "#" a whole cell and "+" the half.
  const Picture paper = BankrollPicture(LedgerByWeek(kSeason, 5), 5, true);
  EXPECT_EQ(paper.rows[2].text, "   3     -$275.00   -$1,025.00 " + B(14) + "+#####|" + B(20));
  EXPECT_EQ(paper.rows[4].text, "   5     +$275.00     -$750.00 " + B(20) + "|#####+" + B(14));
  const std::vector<std::string> printed = PrintedPicture(paper);
  ASSERT_EQ(printed.size(), 10u);
  EXPECT_EQ(printed[1], B(4) + B(32) + "Spreadwise");
  EXPECT_EQ(printed[2], B(4) + B(21) + "Bankroll By Week Through Week 5");
  EXPECT_EQ(printed[3], B(4) + "Week          Net      To Date         Losing Weeks|Winning Weeks");
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(printed[5 + i], B(4) + paper.rows[i].text);
  for (const std::string& l : printed) EXPECT_LE(l.size(), 80u);
}

TEST(BankrollPicture, NothingGradedSaysSo) {
  const Picture none = BankrollPicture(LedgerByWeek(kSeason, 0), 0, false);
  EXPECT_TRUE(none.rows.empty());
  EXPECT_EQ(none.none, "No Graded Bets Through Week 0");
  const std::vector<std::string> printed = PrintedPicture(none);
  ASSERT_EQ(printed.size(), 6u);
  EXPECT_EQ(printed[5], B(4) + "No Graded Bets Through Week 0");
  // Every week a push: the widest week is $0, and no week has a bar.
  const Picture flat = BankrollPicture(LedgerByWeek(std::vector<BetRecord>{kSeason[3]}, 5), 5, false);
  ASSERT_EQ(flat.rows.size(), 1u);
  EXPECT_EQ(flat.rows[0].barCells, 0);
}

TEST(AtsMargin, ShareOfDecidedGamesLessAHalf) {
  struct Case { int32_t wins, losses, pushes; double margin; };
  for (const Case c : {Case{3, 1, 0, 0.25}, Case{1, 3, 5, -0.25}, Case{0, 0, 4, 0}, Case{0, 0, 0, 0}, Case{5, 0, 0, 0.5},
                       Case{0, 2, 0, -0.5}, Case{4, 4, 1, 0}}) {
    EXPECT_DOUBLE_EQ(AtsMargin({.atsWins = c.wins, .atsLosses = c.losses, .pushes = c.pushes}), c.margin);
  }
}

GameRecord Game(int16_t visitor, int16_t vPoints, int16_t home, int16_t hPoints, int16_t line) {
  return {.week = 1, .visitorTeam = visitor, .visitorPoints = vPoints, .homeTeam = home, .homePoints = hPoints,
          .lineTenths = line};
}

struct League {
  std::vector<int16_t> codes = std::vector<int16_t>(31, 0);
  std::vector<TeamSlots> slots = std::vector<TeamSlots>(31);
  std::vector<std::string> names = std::vector<std::string>(31);
  League() {
    for (int t = 1; t <= 30; ++t) {
      codes[static_cast<size_t>(t)] = static_cast<int16_t>((t - 1) / 5 + 1);  // five teams a division
      names[static_cast<size_t>(t)] = "Team " + std::to_string(t);
    }
    names[2] = "Atlanta";
    names[3] = "Buffalo";
    names[13] = "Indianapolis";
    // Atlanta: covers, does not, a push, covers: 2-1-1 against the spread, 3-1 straight up.
    slots[2] = {Game(3, 20, 2, 24, -35), Game(2, 10, 3, 30, -70), Game(3, 17, 2, 27, -100), Game(13, 0, 2, 21, -30)};
    slots[3] = {slots[2][0], slots[2][1], slots[2][2]};
    slots[13] = {slots[2][3]};  // lost 0-21 getting 3: 0-1 against the spread, 0%
  }
};

TEST(AtsPicture, TeamsOfTheConferenceByDivisionWithTheirBars) {
  const League l;
  const std::string line = "\xB3";
  const Picture p = AtsPicture(kBuiltInShape, "AFC", 1995, l.codes, l.slots, l.names, 16, false);
  EXPECT_EQ(p.title, "1995 AFC Records Against The Spread");
  EXPECT_EQ(p.headings[0], B(23) + "  A.T.S." + B(8) + "  Below .500" + line + "Above .500  " + B(2) + "  Record");
  EXPECT_EQ(p.headings[1], "Division Team           W- L- P    Pct " + B(12) + line + B(12) + "   W- L- T");
  // 15 teams and two blank rows do not fit 16 rows: the divisions are not parted.
  ASSERT_EQ(p.rows.size(), 15u);
  EXPECT_EQ(p.rows[1].text, "         Atlanta       " + std::string(" 2- 1- 1") + "  66.7% " + B(12) + line +
                                Cells(4, '\xDB') + B(8) + "   3- 1- 0");
  EXPECT_EQ(p.rows[1].barColumn, 52);
  EXPECT_EQ(p.rows[1].barCells, 4);  // 66.7% is 1/6 over .500: a third of the 12 cells
  EXPECT_EQ(p.rows[1].sign, 1);
  EXPECT_EQ(p.rows[2].text, "         Buffalo       " + std::string(" 1- 1- 1") + "    50% " + B(12) + line + B(12) +
                                "   1- 2- 0");
  EXPECT_EQ(p.rows[2].barCells, 0);
  EXPECT_EQ(p.rows[12].text, "         Indianapolis  " + std::string(" 0- 1- 0") + "     0% " + Cells(12, '\xDB') + line +
                                 B(12) + "   0- 1- 0");
  EXPECT_EQ(p.rows[12].barColumn, 39);
  EXPECT_EQ(p.rows[12].sign, -1);
  // The division's short name on its first team's row; no decided game: no percentage.
  EXPECT_EQ(p.rows[0].text.substr(0, 38), "East     Team 1         0- 0- 0       ");
  EXPECT_EQ(p.rows[5].text.substr(0, 23), "Central  Team 6        ");
  EXPECT_EQ(p.rows[10].text.substr(0, 9), "West     ");
  EXPECT_EQ(p.rows[6].text.substr(0, 9), B(9));
  for (const PictureRow& r : p.rows) EXPECT_EQ(r.text.size(), 74u);
  // With room, a blank row parts the divisions; printed, the same rows in ASCII.
  const Picture parted = AtsPicture(kBuiltInShape, "AFC", 1995, l.codes, l.slots, l.names, 17, true);
  ASSERT_EQ(parted.rows.size(), 17u);
  EXPECT_EQ(parted.rows[5].text, "");
  EXPECT_EQ(parted.rows[6].text.substr(0, 8), "Central ");
  EXPECT_EQ(parted.rows[1].text.substr(39), B(12) + "|####" + B(8) + "   3- 1- 0");
  EXPECT_EQ(PrintedPicture(parted)[10], "");  // a blank row prints as an empty line
  // The NFC's teams are 16 to 30; a conference of no team says so.
  const Picture nfc = AtsPicture(kBuiltInShape, "NFC", 1994, l.codes, l.slots, l.names, 16, false);
  ASSERT_EQ(nfc.rows.size(), 15u);
  EXPECT_EQ(nfc.rows[0].text.substr(0, 23), "East     Team 16       ");
  EXPECT_EQ(nfc.title, "1994 NFC Records Against The Spread");
  EXPECT_TRUE(AtsPicture(kBuiltInShape, "XFL", 1995, l.codes, l.slots, l.names, 16, false).rows.empty());
}

TEST(AtsPicture, DivisionNamesOfLaterSeasonsAndDamagedCodes) {
  SeasonShape shape;
  shape.divisions = {{"AFC East", "AFC"}, {"NFC North", "NFC"}, {"AFC Sixteenletters", "AFC"}, {"Lone", "AFC"}};
  EXPECT_EQ(Conferences(shape), (std::vector<std::string>{"AFC", "NFC"}));
  League l;
  for (auto& c : l.codes) c = 0;
  l.codes[1] = 1;
  l.codes[2] = 3;
  l.codes[3] = 4;
  l.codes[4] = 99;  // a code of no division is in no conference
  l.codes[5] = -1;
  const Picture p = AtsPicture(shape, "AFC", 2002, l.codes, l.slots, l.names, 16, false);
  ASSERT_EQ(p.rows.size(), 5u);
  EXPECT_EQ(p.rows[0].text.substr(0, 9), "East     ");
  EXPECT_EQ(p.rows[2].text.substr(0, 9), "Sixteenl ");  // cut to its column
  EXPECT_EQ(p.rows[4].text.substr(0, 9), "Lone     ");
  // Slots for fewer teams than the codes name: a team with none is 0-0-0.
  const Picture shortSlots = AtsPicture(shape, "AFC", 2002, l.codes, std::vector<TeamSlots>(2), l.names, 16, false);
  EXPECT_EQ(shortSlots.rows[2].text.substr(23, 8), " 0- 0- 0");
}

}  // namespace
}  // namespace spw
