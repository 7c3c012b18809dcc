// spw-season backtest --chart and spw-season report: the bars against hand-worked figures,
// the chart and the page against the tables they draw, the page read back from its SVG.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/scratch_season.hpp"
#include "reports/lines.hpp"
#include "season/commands.hpp"
#include "store/records.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;
using season::BacktestGame;
using season::ChartRow;

// Code points of a UTF-8 line.
size_t Columns(const std::string& line) {
  size_t n = 0;
  for (unsigned char c : line) n += (c & 0xC0) != 0x80;
  return n;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += piece;
  return out;
}

// The bar part of a chart line: what follows the 26 columns of label, net and running total.
std::string BarOf(const std::string& line) { return line.substr(26); }

// Winning bars in eighths of a cell, losing bars in halves against the zero line.
TEST(TerminalChart, BarsInEighthsAndHalves) {
  struct Case {
    int steps;
    const char* bar;
  };
  for (const Case& c : {Case{0, ""}, Case{1, "▏"}, Case{7, "▉"}, Case{8, "█"}, Case{42, "█████▎"}, Case{20, "██▌"}})
    EXPECT_EQ(season::WinningBar(c.steps), c.bar) << c.steps;
  EXPECT_EQ(season::LosingBar(0, 4), "    ");
  EXPECT_EQ(season::LosingBar(1, 4), "   ▐");
  EXPECT_EQ(season::LosingBar(5, 4), " ▐██");
  EXPECT_EQ(season::LosingBar(8, 4), "████");
}

// Winning weeks only: the whole room (52 cells) to the right. +250 of a widest +1000 is a
// quarter of it, 13 cells; +100 is 5.2 cells, 41.6 eighths, drawn as 42: five cells and ▎;
// a net of a float's hair below nothing draws nothing.
// With a losing week the room halves to 26 a side: +250 is 6.5 cells (52 eighths: ▌), -250 is
// 13 halves (▐ and six blocks), -1000 the whole 26.
TEST(TerminalChart, BarsAgainstHandWorkedWeeks) {
  const std::string winning = season::TerminalChart(
      "week", {ChartRow{"1", "+1000.00", "+1000.00", 1000}, ChartRow{"2", "+250.00", "+1250.00", 250},
               ChartRow{"3", "+100.00", "+1350.00", 100}, ChartRow{"4", "+0.00", "+1350.00", -1e-8}});
  const std::vector<std::string> w = Lines(winning);
  ASSERT_EQ(w.size(), 5u) << winning;
  EXPECT_EQ(w[0], "  week      net   running");
  EXPECT_EQ(w[1], "     1 +1000.00  +1000.00 │" + Repeat("█", 52));
  EXPECT_EQ(BarOf(w[2]), "│" + Repeat("█", 13));
  EXPECT_EQ(BarOf(w[3]), "│█████▎");
  // A float sum a hair under nothing is no losing week: the room stays whole.
  EXPECT_EQ(BarOf(w[4]), "│");

  const std::string both = season::TerminalChart(
      "week", {ChartRow{"1", "+250.00", "+250.00", 250}, ChartRow{"2", "-250.00", "0.00", -250},
               ChartRow{"3", "-1000.00", "-1000.00", -1000}, ChartRow{"4", "0.00", "-1000.00", 0}});
  const std::vector<std::string> b = Lines(both);
  ASSERT_EQ(b.size(), 5u) << both;
  EXPECT_EQ(BarOf(b[1]), std::string(26, ' ') + "│" + Repeat("█", 6) + "▌");
  EXPECT_EQ(BarOf(b[2]), std::string(19, ' ') + "▐" + Repeat("█", 6) + "│");
  EXPECT_EQ(BarOf(b[3]), Repeat("█", 26) + "│");
  EXPECT_EQ(BarOf(b[4]), std::string(26, ' ') + "│");
  for (const std::string& line : b) EXPECT_LE(Columns(line), 79u) << line;
}

BacktestGame Play(int week, int16_t result, int16_t kind = -1) {
  BacktestGame g;
  g.place.week = week;
  g.rating.side = kind == -1 ? SidePlay::kHome : SidePlay::kNone;
  g.rating.totals = kind == -1 ? TotalsPlay::kNone : TotalsPlay::kOver;
  BetRecord bet;
  bet.week = static_cast<int16_t>(week), bet.kind = kind, bet.result = result, bet.amount = 1, bet.vigTenths = 100;
  (kind == -1 ? g.sideBet : g.totalsBet) = bet;
  return g;
}

// A small backtest worked by hand: week 2 a side won (+1) and one lost (-1.10), -0.10; week 3
// a side and a totals play won, +2.00; week 4 a rated game without a play and week 5 a push,
// nothing each (shown "+0.00", as the table shows it); a game not rated makes no row. Widest 2.00 over 26 cells a side: week 2 is 1.3
// cells, 2.6 halves drawn as 3 (▐█), week 3 the whole 26.
TEST(TerminalChart, TheRowsOfAHandWorkedBacktest) {
  std::vector<BacktestGame> games = {Play(2, -1), Play(2, 1), Play(3, -1), Play(3, -1, 2), Play(5, 2)};
  BacktestGame quiet;
  quiet.place.week = 4;
  games.push_back(quiet);
  BacktestGame unrated;
  unrated.place.week = 6;
  unrated.outcome = BacktestGame::kNoData;
  games.push_back(unrated);
  const std::vector<ChartRow> rows = season::WeekChartRows(games);
  ASSERT_EQ(rows.size(), 4u);
  const std::vector<std::array<std::string, 3>> expected = {
      {"2", "-0.10", "-0.10"}, {"3", "+2.00", "+1.90"}, {"4", "+0.00", "+1.90"}, {"5", "+0.00", "+1.90"}};
  for (size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k].label, expected[k][0]);
    EXPECT_EQ(rows[k].net, expected[k][1]) << rows[k].label;
    EXPECT_EQ(rows[k].running, expected[k][2]) << rows[k].label;
  }
  const std::vector<std::string> lines = Lines(season::TerminalChart("week", rows));
  EXPECT_EQ(BarOf(lines[1]), std::string(24, ' ') + "▐█│");
  EXPECT_EQ(BarOf(lines[2]), std::string(26, ' ') + "│" + Repeat("█", 26));
}

// Several seasons: a row a season, its sides and totals added exactly, and the running total
// over the seasons: +2.45 and -1.10 is +1.35; then -3.00, running -1.65.
TEST(TerminalChart, ARowASeason) {
  season::SeasonSummary first, second;
  first.year = 1995, first.sides.netThousandths = 2450, first.totals.netThousandths = -1100;
  second.year = 1996, second.sides.netThousandths = -3000;
  const std::vector<ChartRow> rows = season::SeasonChartRows({first, second});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].label + " " + rows[0].net + " " + rows[0].running, "1995 +1.35 +1.35");
  EXPECT_EQ(rows[1].label + " " + rows[1].net + " " + rows[1].running, "1996 -3.00 -1.65");
  EXPECT_DOUBLE_EQ(rows[1].value, -3.0);
}

// Runs spw-season with its output in out; the exit status.
int RunTool(const std::string& args, std::string& out, const std::string& env = "") {
  const fs::path file = fs::temp_directory_path() / ("spw-report-test-" + std::to_string(::getpid()) + ".txt");
  const int status = std::system((env + " " + SPW_SEASON_BIN + " " + args + " >" + file.string() + " 2>&1").c_str());
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  fs::remove(file);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The chart of a real season after its table: each week's net is the table's, the last
// running total the season's, and no line wider than 79 columns.
TEST(TerminalChart, TheChartOfARealSeasonFollowsItsTable) {
  const fs::path dir = fs::path(SPW_PLAYED_DIR) / "1996";
  if (!fs::exists(dir)) GTEST_SKIP() << "the played real seasons are not built";
  std::string out;
  ASSERT_EQ(RunTool("backtest --chart " + dir.string(), out), 0) << out;
  const std::vector<std::string> lines = Lines(out);
  std::map<std::string, std::string> tableNet, chartNet;
  std::string seasonNet, lastRunning;
  bool inChart = false;
  for (const std::string& line : lines) {
    if (inChart) {
      EXPECT_LE(Columns(line), 79u) << line;
    }
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (line.starts_with("The plays' net by week")) inChart = true;
    if (w.size() == 6 && !inChart && std::isdigit(static_cast<unsigned char>(w[0][0]))) tableNet[w[0]] = w[5];
    if (w.size() == 6 && w[0] == "season") seasonNet = w[5];
    if (inChart && w.size() >= 3 && std::isdigit(static_cast<unsigned char>(w[0][0]))) {
      chartNet[w[0]] = w[1];
      lastRunning = w[2];
    }
  }
  EXPECT_EQ(chartNet.size(), 16u) << out;
  EXPECT_EQ(chartNet, tableNet);
  EXPECT_EQ(lastRunning, seasonNet);
}

// ---- The report page ----

// The attribute of an element's text ("" when it has none).
std::string Attribute(const std::string& element, const std::string& name) {
  const size_t at = element.find(" " + name + "=\"");
  if (at == std::string::npos) return "";
  const size_t from = at + name.size() + 3;
  return element.substr(from, element.find('"', from) - from);
}

// Every <rect .../> of the page holding the attribute.
std::vector<std::string> Rects(const std::string& page, const std::string& attribute) {
  std::vector<std::string> out;
  for (size_t at = page.find("<rect"); at != std::string::npos; at = page.find("<rect", at + 1)) {
    const std::string element = page.substr(at, page.find("/>", at) - at);
    if (element.find(" " + attribute + "=") != std::string::npos) out.push_back(element);
  }
  return out;
}

// The cells of each row of the table with the id, the heads left out.
std::vector<std::vector<std::string>> TableCells(const std::string& page, const std::string& id) {
  std::vector<std::vector<std::string>> rows;
  const size_t start = page.find("<tbody>", page.find("<table id=\"" + id + "\""));
  const size_t end = page.find("</tbody>", start);
  for (size_t at = page.find("<tr>", start); at < end; at = page.find("<tr>", at + 1)) {
    std::vector<std::string> cells;
    const size_t rowEnd = page.find("</tr>", at);
    for (size_t c = page.find("<td>", at); c < rowEnd; c = page.find("<td>", c + 1))
      cells.push_back(page.substr(c + 4, page.find("</td>", c) - c - 4));
    rows.push_back(cells);
  }
  return rows;
}

class ReportPage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(SPW_SEASON_DIR) / kScheduleFile)) GTEST_SKIP() << "season files not built";
    scratch_ = std::make_unique<testing::ScratchSeason>();
  }
  static season::SeasonDir Load() {
    season::SeasonDir s;
    season::Errors errors;
    EXPECT_TRUE(season::LoadSeason(".", season::SeasonNeeds{true, true, true}, s, errors));
    return s;
  }
  static BetRecord Bet(int16_t week, int16_t kind, int16_t result, int16_t amount) {
    BetRecord b;
    b.week = week, b.kind = kind, b.result = result, b.amount = amount, b.vigTenths = 100;
    b.team = 1, b.otherTeam = 8, b.side = kind == -1 ? int16_t{-1} : int16_t{1}, b.lineTenths = -35;
    return b;
  }
  std::unique_ptr<testing::ScratchSeason> scratch_;
};

// Week 1 a side bet of $250 won, week 2 an over of $1,000 won, week 3 a side of $500 lost at
// 10% (-$550), week 4 an open bet that counts nowhere. Widest $1,000; with a losing week the
// room (440) halves to 220 a side, the zero line at 120 + 220: week 1 is a quarter, 55 wide;
// week 2 the whole 220; week 3 0.55 of it, 121, drawn left of the zero line.
TEST_F(ReportPage, BankrollBarsAndTableFromTheLedgerByWeek) {
  for (const BetRecord& b : {Bet(1, -1, -1, 250), Bet(2, 2, -1, 1000), Bet(3, -1, 1, 500), Bet(4, -1, 0, 300)})
    ASSERT_TRUE(AppendBet(kBetsFile, b));
  const std::string page = season::ReportPage(Load(), 5);
  const std::vector<std::string> bars = Rects(page, "data-week");
  ASSERT_EQ(bars.size(), 3u) << page;
  struct Expected {
    const char *week, *value, *cls, *x, *width;
  };
  const std::array<Expected, 3> expected = {Expected{"1", "+$250.00", "win", "340", "55"},
                                            Expected{"2", "+$1,000.00", "win", "340", "220"},
                                            Expected{"3", "-$550.00", "loss", "219", "121"}};
  for (size_t k = 0; k < bars.size(); ++k) {
    SCOPED_TRACE(bars[k]);
    EXPECT_EQ(Attribute(bars[k], "data-week"), expected[k].week);
    EXPECT_EQ(Attribute(bars[k], "data-value"), expected[k].value);
    EXPECT_EQ(Attribute(bars[k], "class"), expected[k].cls);
    EXPECT_EQ(Attribute(bars[k], "x"), expected[k].x);
    EXPECT_EQ(Attribute(bars[k], "width"), expected[k].width);
    // The figure printed at the bar's end is the one it draws.
    EXPECT_NE(page.find(bars[k] + "/><text x=\"660\""), std::string::npos);
    EXPECT_NE(page.find("text-anchor=\"end\">" + std::string(expected[k].value) + "</text>"), std::string::npos);
  }
  const std::vector<std::vector<std::string>> table = TableCells(page, "bankroll-table");
  const std::vector<std::vector<std::string>> rows = {
      {"1", "+$250.00", "+$0.00", "+$0.00", "+$250.00", "+$250.00"},
      {"2", "+$0.00", "+$0.00", "+$1,000.00", "+$1,000.00", "+$1,250.00"},
      {"3", "-$550.00", "+$0.00", "+$0.00", "-$550.00", "+$700.00"}};
  EXPECT_EQ(table, rows);
}

// The ledger on the page is the Year To Date report's: each row's figures, in order, are the
// ones of the program's own report lines for the whole season.
TEST_F(ReportPage, LedgerFiguresAreTheYearToDateReports) {
  for (const BetRecord& b : {Bet(1, -1, -1, 250), Bet(2, 1, 1, 1000), Bet(3, 2, -1, 75), Bet(3, -1, 2, 40)})
    ASSERT_TRUE(AppendBet(kBetsFile, b));
  const season::SeasonDir s = Load();
  const std::string page = season::ReportPage(s, 5);
  const auto report = YearToDateLines(s.betRecords, s.shape.LastWeek(), false);
  const std::vector<std::vector<std::string>> table = TableCells(page, "ledger-table");
  ASSERT_EQ(table.size(), 4u);
  for (size_t k = 0; k < 4; ++k) {
    const std::string& line = report[5 + k == 8 ? 9 : 5 + k];
    std::istringstream words(line.substr(5));
    std::vector<std::string> figures;
    for (std::string word; words >> word;) figures.push_back(word);
    EXPECT_EQ(std::vector<std::string>(table[k].begin() + 1, table[k].end()), figures) << line;
  }
  // By hand: won 250 + 75, lost 1000 and its $100 vigorish, the push nowhere.
  EXPECT_EQ(table[3], (std::vector<std::string>{"Total", "$325.00", "$1,000.00", "$100.00", "-$775.00"}));
}

// Each team's bar is its margin over .500 from the record beside it, as the program's picture
// scales it: a 100% (or 0%) record fills its side, 220 of the 440 tenths. The played 1995 season.
TEST(ReportOfAPlayedSeason, AtsBarsMatchTheirTablesAndTheToolsTablesAreItsOwn) {
  const fs::path dir = fs::path(SPW_PLAYED_DIR) / "1995";
  if (!fs::exists(dir)) GTEST_SKIP() << "the played real seasons are not built";
  season::SeasonDir s;
  season::Errors errors;
  ASSERT_TRUE(season::LoadSeason(dir, season::SeasonNeeds{true, true, true}, s, errors));
  const std::string page = season::ReportPage(s, 5);
  std::map<std::string, std::vector<std::string>> rows;
  for (int d = 1; d <= 6; ++d)
    for (const auto& row : TableCells(page, "ats-" + std::to_string(d))) rows[row[0]] = row;
  ASSERT_EQ(rows.size(), 30u);
  const std::vector<std::string> bars = Rects(page, "data-team");
  ASSERT_EQ(bars.size(), 30u);
  for (const std::string& bar : bars) {
    const std::vector<std::string>& row = rows.at(Attribute(bar, "data-team"));
    int wins = 0, losses = 0, pushes = 0;
    ASSERT_EQ(std::sscanf(row[3].c_str(), "%d-%d-%d", &wins, &losses, &pushes), 3) << row[3];
    EXPECT_EQ(std::stoi(Attribute(bar, "data-value")), wins - losses) << bar;
    EXPECT_EQ(std::stoi(row[5]), wins - losses) << bar;
    const double margin = static_cast<double>(wins) / (wins + losses) - 0.5;
    EXPECT_NEAR(std::stod(Attribute(bar, "width")), 220 * std::abs(margin) / 0.5, 0.05) << bar;
    EXPECT_EQ(Attribute(bar, "class"), margin < 0 ? "loss" : "win") << bar;
  }
  // The backtest and the board are what spw-season backtest and board print for the season.
  for (const std::string& command : {"backtest " + dir.string(), "board " + dir.string() + " --week 5"}) {
    std::string printed;
    ASSERT_EQ(RunTool(command, printed), 0) << printed;
    if (printed.starts_with("Backtest of ")) printed = printed.substr(printed.find(": ") + 2);
    EXPECT_NE(page.find(season::HtmlEscaped(printed)), std::string::npos) << command;
    EXPECT_GT(printed.size(), 300u) << printed;
  }
  // Dallas, by hand from its 1995 schedule: 12-4-0 straight up.
  const auto east = TableCells(page, "ats-4");
  const auto dallas = std::find_if(east.begin(), east.end(), [](const auto& row) { return row[0] == "Dallas"; });
  ASSERT_NE(dallas, east.end());
  EXPECT_EQ((*dallas)[1], "12-4-0");
  EXPECT_EQ((*dallas)[2], "75%");
}

// Team names are the season's text: escaped; the page fetches nothing and runs nothing; it
// has its print and narrow-screen rules.
TEST_F(ReportPage, SelfContainedAndEscaped) {
  season::SeasonDir s = Load();
  s.names[1] = "A&M <b>\"Q\"";
  const std::string page = season::ReportPage(s, 5);
  EXPECT_NE(page.find("A&amp;M &lt;b&gt;&quot;Q&quot;"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  for (const char* banned : {"http", "src=", "<script", "url(", "@import"})
    EXPECT_EQ(page.find(banned), std::string::npos) << banned;
  for (const char* wanted : {"@media print", "@media (max-width", "name=\"viewport\"", "<svg viewBox=", "width: 100%"})
    EXPECT_NE(page.find(wanted), std::string::npos) << wanted;
}

// The board's week, as the program starts: today's week inside the season (10/01/95 is week
// 5's date), the week after the last one played outside it.
TEST(ReportStartingWeek, AsTheProgramStarts) {
  const fs::path dir = fs::path(SPW_PLAYED_DIR) / "1995";
  if (!fs::exists(dir)) GTEST_SKIP() << "the played real seasons are not built";
  season::SeasonDir s;
  season::Errors errors;
  ASSERT_TRUE(season::LoadSeason(dir, season::SeasonNeeds{true, true, true}, s, errors));
  EXPECT_EQ(season::StartingWeek(s, 951001), 5);
  EXPECT_EQ(season::StartingWeek(s, 260101), 18);
}

// The command: an existing page is kept without --force and replaced with it; a week out of
// the season is refused; the page names the board's week.
TEST_F(ReportPage, TheCommandKeepsAnExistingPageUnlessForced) {
  const std::string here = scratch_->Path().string();
  std::string out;
  ASSERT_EQ(RunTool("report " + here + " " + here + "/page.html --week 5", out), 0) << out;
  std::ifstream in(scratch_->Path() / "page.html");
  std::stringstream page;
  page << in.rdbuf();
  EXPECT_NE(page.str().find("The board of week 5"), std::string::npos);
  {
    std::ofstream mine(scratch_->Path() / "page.html", std::ios::trunc);
    mine << "mine";
  }
  EXPECT_EQ(RunTool("report " + here + " " + here + "/page.html", out), 1);
  EXPECT_NE(out.find("page.html"), std::string::npos) << out;
  std::ifstream kept(scratch_->Path() / "page.html");
  std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "mine");
  EXPECT_EQ(RunTool("report " + here + " " + here + "/page.html --force", out, "SPREADWISE_TODAY=951001"), 0) << out;
  std::ifstream replaced(scratch_->Path() / "page.html");
  std::string again((std::istreambuf_iterator<char>(replaced)), std::istreambuf_iterator<char>());
  EXPECT_NE(again.find("<!DOCTYPE html>"), std::string::npos);
  EXPECT_NE(again.find("The board of week 5"), std::string::npos);
  EXPECT_EQ(RunTool("report " + here + " " + here + "/other.html --week 22", out), 2);
  EXPECT_FALSE(fs::exists(scratch_->Path() / "other.html"));
  // A file of the season is never the page, --force or not.
  EXPECT_EQ(RunTool("report " + here + " " + here + "/" + kScheduleFile + " --force", out), 1);
}

}  // namespace
}  // namespace spw
