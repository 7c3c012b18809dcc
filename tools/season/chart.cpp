// spw-season backtest --chart: the plays' net as bars about a zero line, in UTF-8 blocks.
#include <algorithm>
#include <cmath>
#include <map>

#include "commands.hpp"
#include "reports/charts.hpp"
#include "reports/lines.hpp"
#include "base/text.hpp"

namespace spw::season {

namespace {

// Left-aligned eighths of a cell, 1 to 7 (a whole cell is █).
constexpr std::array<const char*, 8> kEighths = {"", "▏", "▎", "▍", "▌", "▋", "▊", "▉"};

std::string RightIn(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string Repeated(const char* piece, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += piece;
  return out;
}

std::string Trimmed(const std::string& text) {
  const size_t a = text.find_first_not_of(' ');
  return a == std::string::npos ? "" : text.substr(a, text.find_last_not_of(' ') - a + 1);
}

// As the backtest's table shows a net.
std::string Units(float value) { return Trimmed(FormatNumber(NumberText(value), "+##########.##")); }

}  // namespace

std::string WinningBar(int eighths) {
  return Repeated("█", eighths / 8) + kEighths[static_cast<size_t>(eighths % 8)];
}

std::string LosingBar(int halves, int room) {
  const int whole = halves / 2, half = halves % 2;
  return std::string(static_cast<size_t>(std::max(0, room - whole - half)), ' ') + (half ? "▐" : "") +
         Repeated("█", whole);
}

std::string TerminalChart(const std::string& heading, const std::vector<ChartRow>& rows) {
  double widest = 0;
  bool losing = false, winning = false;
  for (const ChartRow& r : rows) {
    widest = std::max(widest, std::fabs(r.value));
    // Less than half a cent is a net of nothing, as its figure shows: no side of its own.
    losing = losing || r.value <= -kLeastDrawn;
    winning = winning || r.value >= kLeastDrawn;
  }
  // Both sides share one scale; a side with no bar gives its room to the other.
  const int both = kChartRoom / 2;
  const int left = losing ? (winning ? both : kChartRoom) : 0;
  const int right = winning ? (losing ? both : kChartRoom) : 0;
  std::string out = RightIn(heading, kChartLabelWidth) + RightIn("net", kChartNetWidth) +
                    RightIn("running", kChartRunningWidth) + "\n";
  for (const ChartRow& r : rows) {
    std::string line = RightIn(r.label, kChartLabelWidth) + RightIn(r.net, kChartNetWidth) +
                       RightIn(r.running, kChartRunningWidth) + " ";
    if (r.value <= -kLeastDrawn)
      line += LosingBar(BarSteps(r.value, widest, left, 2), left);
    else
      line += std::string(static_cast<size_t>(left), ' ');
    line += "│";
    if (r.value >= kLeastDrawn) line += WinningBar(BarSteps(r.value, widest, right, 8));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

std::vector<ChartRow> WeekChartRows(const std::vector<BacktestGame>& games) {
  // Every week with a rated game is a row, as in the table; its plays are sides and totals.
  std::map<int, std::vector<BetRecord>> weeks;
  std::vector<BetRecord> plays;
  for (const BacktestGame& g : games) {
    if (g.outcome != BacktestGame::kRated) continue;
    weeks[g.place.week];
    if (g.rating.side != SidePlay::kNone) plays.push_back(g.sideBet);
    if (g.rating.totals != TotalsPlay::kNone) plays.push_back(g.totalsBet);
  }
  std::vector<ChartRow> rows;
  const std::vector<LedgerWeek> ledger = LedgerByWeek(plays, kMostWeeks);
  float running = 0;
  for (const auto& entry : weeks) {
    const int week = entry.first;
    auto it = std::find_if(ledger.begin(), ledger.end(), [week](const LedgerWeek& l) { return l.week == week; });
    const float net = it == ledger.end() ? 0.0f : it->figures.net[kLedgerTotal];
    if (it != ledger.end()) running = it->running;
    rows.push_back({std::to_string(week), Units(net), Units(running), static_cast<double>(net)});
  }
  return rows;
}

std::vector<ChartRow> SeasonChartRows(const std::vector<SeasonSummary>& seasons) {
  std::vector<ChartRow> rows;
  int64_t running = 0;
  for (const SeasonSummary& s : seasons) {
    const int64_t net = s.sides.netThousandths + s.totals.netThousandths;
    running += net;
    rows.push_back({std::to_string(s.year), UnitsText(net), UnitsText(running), static_cast<double>(net) / 1000.0});
  }
  return rows;
}

}  // namespace spw::season
