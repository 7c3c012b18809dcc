/*
 * Builds the text lines and sums of the betting reports, the team schedule and the turnover table,
 * and moves the bar in the bets and picks view. A weekly report is made by ReportHead, then one
 * line per matching record, then ReportTail, which must come last because it fixes where the data
 * ends. The ledger text is laid out from YearToDateFigures, and the schedule takes its marks and
 * totals from SeasonRecord. Columns line up through fixed widths, so a changed width has to be
 * matched in the headings.
 */
#include "reports/lines.hpp"

#include <algorithm>
#include <cmath>

#include "reports/charts.hpp"
#include "handicap/grading.hpp"
#include "base/keycodes.hpp"
#include "base/text.hpp"

namespace spw {

namespace {

std::string Blanks(size_t count) { return std::string(count, ' '); }

// The text padded in front to width; a longer text is kept whole.
std::string PadFront(const std::string& text, size_t width) {
  return text.size() >= width ? text : Blanks(width - text.size()) + text;
}

std::string Upper(std::string text) {
  for (char& ch : text) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return text;
}

std::string Trimmed(const std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

std::string Money(float value, const char* mask) { return FormatNumber(NumberText(value), mask); }
std::string Tenths(int16_t tenths) { return FormatNumber(NumberText(static_cast<float>(tenths) / 10.0f), "+###.#"); }

// Each text is five characters, so an ungraded bet leaves the column blank without shortening the
// line.
std::string ResultText(int16_t result) {
  switch (result) {
    case -1: return "    W";
    case 1: return "    L";
    case 2: return "    T";
    default: return Blanks(5);
  }
}

// -1 is a side bet, 1 an under and 2 an over; any other kind, 0 included, stays out of the bets
// report and the ledger.
bool KnownBetKind(int16_t kind) { return kind == -1 || kind == 1 || kind == 2; }

// Title, date line, empty line and headings: lines 0 to 5.
WeeklyReport ReportHead(int kind, int32_t weekDate, bool printing, const char* heading, const char* underline) {
  WeeklyReport r;
  r.lines = {PrintingMessage(kind),
             Blanks(printing ? 30 : 31) + "Spreadwise",
             Blanks(26) + ReportKindName(kind) + " For Weekend Of " + DateText(weekDate, true),
             "",
             heading,
             underline};
  // deletable runs parallel to lines, so code that adds a line must add an entry here too.
  r.deletable.assign(r.lines.size(), 0);
  return r;
}

// Closes the table with the line printed after the last one.
void ReportTail(WeeklyReport& r, int kind) {
  // Taken before the closing line is added, so that last is the final data line; 5 means that only
  // the head is there.
  r.last = static_cast<int>(r.lines.size()) - 1;
  r.lines.push_back(r.last == 5 ? Blanks(12) + "No " + ReportKindName(kind) + " For This Week..." : "");
  r.deletable.push_back(0);
}

}  // namespace

std::string ReportKindName(int kind) {
  switch (kind) {
    case kBetsReport: return "Bets";
    case kPicksReport: return "Picks";
    case kYearToDateReport: return "YTD Bets";
    default: return "";
  }
}

std::string PrintingMessage(int kind) { return "Printing " + ReportKindName(kind) + " Report..."; }

std::string TeamName(std::span<const std::string> names, int team, bool capitals) {
  if (team < 1 || static_cast<size_t>(team) >= names.size()) return Blanks(kTeamNameLength);
  std::string name = names[static_cast<size_t>(team)];
  // Cuts a longer name as well as padding a shorter one, which keeps the columns behind it in
  // place.
  name.resize(kTeamNameLength, ' ');
  return capitals ? Upper(name) : name;
}

// One of the two names is in capitals: the first when side is not 0, otherwise the second. With
// six characters from Tenths both layouts are equally long, 1 + 6 + 2 + 13 + 12 and 9 + 13 + 6 + 6
// being 34, so the result lands in the same column.
std::string BetLine(const BetRecord& bet, std::span<const std::string> names) {
  // Totals bets keep side 1 and the home team in `team`: its name comes first in capitals.
  std::string line = Blanks(5) + Money(bet.amount, "$$#####") + Blanks(2) + TeamName(names, bet.team, bet.side != 0);
  const std::string other = TeamName(names, bet.otherTeam, bet.side == 0);
  if (bet.kind == -1) {
    line += " " + Tenths(bet.lineTenths) + Blanks(2) + other + Blanks(12);
  } else {
    line += "    vs.  " + other + (bet.kind == 1 ? "  U   " : "  O   ") + Tenths(bet.lineTenths);
  }
  return line + ResultText(bet.result);
}

// Capitals go to the first name for kind -1 and to the second for kind 0. The result is worked out
// by OutcomeOfPick, and an ungraded pick keeps its five blanks.
std::string PickLine(const PickRecord& pick, std::span<const std::string> names) {
  std::string result = Blanks(5);
  switch (OutcomeOfPick(pick)) {
    case PickOutcome::kWon: result = "    W"; break;
    case PickOutcome::kLost: result = "    L"; break;
    case PickOutcome::kPush: result = "    T"; break;
    case PickOutcome::kNotGraded: break;
  }
  return Blanks(17) + TeamName(names, pick.team, pick.kind == -1) + " " + Tenths(pick.lineTenths) + "  vs. " +
         TeamName(names, pick.otherTeam, pick.kind == 0) + result;
}

WeeklyReport BetReportLines(std::span<const BetRecord> bets, int currentWeek, int32_t weekDate,
                            std::span<const std::string> names, bool printing) {
  WeeklyReport r = ReportHead(kBetsReport, weekDate, printing,
                              "      Amount  Team Bet      Spread  Other Team    U/O  Spread  W/L/T",
                              "      ------  ---- ---      ------  ----- ----    ---  ------  -----");
  for (size_t i = 0; i < bets.size(); ++i) {
    const BetRecord& bet = bets[i];
    if (bet.week != currentWeek || !KnownBetKind(bet.kind)) continue;
    r.lines.push_back(BetLine(bet, names));
    // i counts the skipped bets too, so i + 1 is the bet's position among all records and not its
    // place in the report.
    r.deletable.push_back(bet.result == 0 ? static_cast<int32_t>(i + 1) : 0);
  }
  ReportTail(r, kBetsReport);
  return r;
}

WeeklyReport PickReportLines(std::span<const PickRecord> picks, int currentWeek, int32_t weekDate,
                             std::span<const std::string> names, bool printing) {
  WeeklyReport r = ReportHead(kPicksReport, weekDate, printing,
                              "                 Pick          Spread      Other Team     W/L/T",
                              "                 ----          ------      ----- ----     -----");
  for (const PickRecord& pick : picks) {
    if (pick.week != currentWeek || (pick.kind != -1 && pick.kind != 0)) continue;
    r.lines.push_back(PickLine(pick, names));
    r.deletable.push_back(0);
  }
  ReportTail(r, kPicksReport);
  return r;
}

void MoveInReport(ReportPosition& pos, const std::string& key, int n) {
  constexpr int top = 15;
  constexpr int bottom = top + kReportRows - 1;
  // The bar's row when the last data line is in view without scrolling.
  const int lastRow = n == 0 ? top : top - 1 + n;
  if (key == Ext(scan::Home)) {
    pos = {top, 0};
  } else if (key == Ext(scan::End)) {
    // With 30 lines the offset becomes 21 and the bar rests on row 23; with 4 lines nothing
    // scrolls and the bar goes to row 18.
    pos = n > kReportRows ? ReportPosition{bottom, n - kReportRows} : ReportPosition{lastRow, 0};
  } else if (key == Ext(scan::PgUp)) {
    // A full page back needs at least nine lines above and leaves the bar on its row; with fewer,
    // such as offset 5, the view returns to the first line.
    if (pos.offset > kReportRows - 1) {
      pos.offset -= kReportRows;
    } else {
      pos = {top, 0};
    }
  } else if (key == Ext(scan::PgDn)) {
    // Over 30 lines the offset goes 0, 9, 18 and then 21: a whole page is taken only while lines
    // remain below it, otherwise the view ends on the last line.
    if (pos.offset < n - 2 * kReportRows) {
      pos.offset += kReportRows;
    } else {
      pos = n >= kReportRows ? ReportPosition{bottom, n - kReportRows} : ReportPosition{lastRow, 0};
    }
  } else if (key == Ext(scan::Up)) {
    if (pos.bar == top && pos.offset > 0) {
      --pos.offset;
    } else if (pos.bar > top) {
      --pos.bar;
    }
  } else if (key == Ext(scan::Down)) {
    // Stops the bar on the last data line of a short list: with 4 lines that is row 18. With no
    // lines, 15 >= 14 returns at once.
    if (pos.bar >= top - 1 + n) return;
    if (pos.bar == bottom && pos.offset + kReportRows < n) {
      ++pos.offset;
    } else if (pos.bar < bottom) {
      ++pos.bar;
    }
  }
}

LedgerFigures YearToDateFigures(std::span<const BetRecord> bets, int currentWeek) {
  LedgerFigures f;
  for (const BetRecord& bet : bets) {
    if (bet.result == 0 || bet.week > currentWeek || !KnownBetKind(bet.kind)) continue;
    // Kinds 1 and 2 are already the indexes of under and over; -1 has to be mapped, since as a
    // size_t it would index far outside the arrays.
    const size_t k = bet.kind == -1 ? kLedgerSide : static_cast<size_t>(bet.kind);
    if (bet.result == -1) {
      f.won[k] += static_cast<float>(bet.amount);
    } else if (bet.result == 1) {
      f.lost[k] += static_cast<float>(bet.amount);
      // vigTenths is in tenths of a percent, hence the 1000: a lost 200 at 100 costs 20.
      f.vig[k] += static_cast<float>(bet.amount) * static_cast<float>(bet.vigTenths) / 1000.0f;
    }
  }
  // Stops short of the total's own slot, which would otherwise be added to itself.
  for (size_t k = 0; k < kLedgerTotal; ++k) {
    f.won[kLedgerTotal] += f.won[k];
    f.lost[kLedgerTotal] += f.lost[k];
    f.vig[kLedgerTotal] += f.vig[k];
  }
  for (size_t k = 0; k <= kLedgerTotal; ++k) f.net[k] = f.won[k] - f.lost[k] - f.vig[k];
  return f;
}

std::array<std::string, 10> YearToDateLines(std::span<const BetRecord> bets, int currentWeek, bool printing) {
  const LedgerFigures f = YearToDateFigures(bets, currentWeek);
  const auto& won = f.won;
  const auto& lost = f.lost;
  const auto& vig = f.vig;
  std::array<std::string, 10> lines{};
  lines[1] = Blanks(31) + "Spreadwise";
  lines[2] = Blanks(26) + "Year To Date Betting Results";
  lines[3] = "            Won        Lost         Vig        Total";
  lines[4] = "            ---        ----         ---        -----";
  lines[5] = "Team ";
  lines[6] = "Under";
  lines[7] = "Over ";
  lines[8] = "       ----------  ----------  ----------   ----------";
  lines[9] = "Total";
  for (size_t k = 0; k < kLedgerTotal; ++k) {
    lines[5 + k] += Blanks(2) + Money(won[k], "######,.##") + Blanks(2) + Money(lost[k], "######,.##") + Blanks(2) +
                    Money(vig[k], "######,.##") + Money(f.net[k], "+$$######,.##");
  }
  // These masks are two characters longer, for the dollar signs, which makes up for the two blanks
  // before each column in the rows above.
  lines[9] += Money(won[3], "$$######,.##") + Money(lost[3], "$$######,.##") + Money(vig[3], "$$######,.##") +
              Money(f.net[3], "+$$######,.##");
  if (printing) {
    for (size_t m = 3; m <= 9; ++m) lines[m] = Blanks(12) + lines[m];
  }
  return lines;
}

std::string PercentText(int32_t wins, int32_t losses) {
  const int32_t decided = wins + losses;
  if (decided == 0) return "0";
  // Rounding at a scale of 1000 leaves one decimal: 2-1 gives 666.67, then 667, then 66.7.
  const float share = static_cast<float>(wins) / static_cast<float>(decided) * 1000.0f;
  const std::string text = NumberText(static_cast<float>(RoundHalfEven(share)) / 10.0f);
  return text[0] == ' ' ? text.substr(1) : text;
}

namespace {

// Ties are shown but do not enter the percentage: 3-1-2 is still 75%.
std::string RecordText(int32_t wins, int32_t losses, int32_t ties) {
  return NumberText(wins) + "-" + NumberText(losses) + "-" + NumberText(ties) + "  (" + PercentText(wins, losses) + "%)";
}

std::string SpreadText(const TeamView& view) {
  if (view.noLine) return "      NL";
  if (view.lineTenths == 0) return "    Pick";
  return PadFront(NumberText(view.spread), 8);
}

std::string WeekDate(std::span<const int32_t> weekDates, int week) {
  const int32_t date = week >= 1 && static_cast<size_t>(week) < weekDates.size() ? weekDates[static_cast<size_t>(week)] : 0;
  if (date == 0) return Blanks(5);
  std::string text = DateText(date);
  text.resize(5, ' ');
  return text;
}

}  // namespace

ScheduleView ScheduleLines(std::span<const GameRecord> slots, int team, int year,
                           std::span<const int32_t> weekDates, std::span<const std::string> names) {
  ScheduleView v;
  // One entry per slot, even for a game without a score, so an index in games is also an index in
  // slots.
  v.games.resize(slots.size());
  v.title = std::to_string(year) + " Schedule For " + Trimmed(TeamName(names, team, false));
  int32_t pointsFor = 0, pointsAgainst = 0;
  for (size_t s = 0; s < slots.size(); ++s) {
    const GameRecord& game = slots[s];
    const TeamView view = ViewOfTeam(game, team);
    const int32_t own = view.ownPoints;
    const int32_t other = view.otherPoints;
    // The game's mark is its own record against the spread, so marks and totals agree.
    const TeamRecord one = SeasonRecord(slots.subspan(s, 1), team);
    // The marks differ in their indent, so W, T and L stand in three neighbouring columns.
    const std::string mark = one.atsWins != 0 ? "W" : one.atsLosses != 0 ? "  L" : one.pushes != 0 ? " T" : "";
    pointsFor += own;
    pointsAgainst += other;
    // The opponent is in capitals when it is the home team.
    v.games[s] = WeekDate(weekDates, game.week) + Blanks(2) + TeamName(names, view.opponent, !view.isHome) +
                 FitColumn(NumberText(own), 5) + FitColumn(NumberText(other), 5) + SpreadText(view) + Blanks(4) + mark;
  }
  const TeamRecord r = SeasonRecord(slots, team);
  v.record = RecordText(r.wins, r.losses, r.ties);
  v.ats = RecordText(r.atsWins, r.atsLosses, r.pushes);
  // Both totals as wide as the wider one, so that they stay lined up; the frame is at 75.
  const size_t width = std::max({size_t{4}, NumberText(pointsFor).size(), NumberText(pointsAgainst).size()});
  v.totalPF = "Total PF:" + PadFront(NumberText(pointsFor), width);
  v.totalPA = "Total PA:" + PadFront(NumberText(pointsAgainst), width);
  // The usual text is 13 long and 75 - 13 is 62, so 60 holds; a seven-character total makes it 16
  // long and moves the column to 59.
  v.totalsColumn = std::min(60, 75 - static_cast<int>(v.totalPF.size()));
  return v;
}

std::string TurnoverAverage(int32_t sum, int32_t games) {
  if (sum == 0 || games == 0) return " 0.0";
  const float tenths = static_cast<float>(sum) / static_cast<float>(games) * 10.0f;
  std::string text = NumberText(static_cast<float>(RoundHalfEven(tenths)) / 10.0f);
  // A whole number such as " 2" gains ".0"; one below 1 has the point right after its sign or
  // blank, so " .2" becomes " 0.2".
  if (text.find('.') == std::string::npos) {
    text += ".0";
  } else if (text[1] == '.') {
    text.insert(1, "0");
  }
  return text;
}

std::string TurnoverRow(const std::string& name, std::span<const GameRecord> slots, int team, int currentWeek) {
  int32_t giveaways = 0, takeaways = 0, games = 0;
  for (const GameRecord& game : slots) {
    // Unplayed games and later weeks stay out of the sums and of the game count alike, so the
    // averages are per game played.
    if (game.week > currentWeek || !IsPlayed(game)) continue;
    const TeamView view = ViewOfTeam(game, team);
    giveaways += view.ownTurnovers;
    takeaways += view.otherTurnovers;
    ++games;
  }
  std::string difference = NumberText(takeaways - giveaways);
  // The first character of the number's text is its sign position, so the plus goes there without
  // widening the text.
  if (takeaways > giveaways) difference[0] = '+';
  std::string row = name;
  row.resize(kTeamNameLength, ' ');
  return row + PadFront(NumberText(giveaways), 5) + PadFront(NumberText(takeaways), 4) + Blanks(2) +
         PadFront(difference, 4) + PadFront(NumberText(games), 5) + Blanks(4) + TurnoverAverage(giveaways, games) +
         Blanks(5) + TurnoverAverage(takeaways, games);
}

std::vector<std::string> TurnoverRows(std::span<const int16_t> divisionCodes, int division,
                                      std::span<const TeamSlots> slots,
                                      std::span<const std::string> names, int currentWeek) {
  std::vector<std::string> rows;
  for (int t = 1; static_cast<size_t>(t) < slots.size(); ++t) {
    const auto i = static_cast<size_t>(t);
    // A team beyond the end of divisionCodes belongs to no division and gets no row.
    if (i >= divisionCodes.size() || i >= slots.size() || divisionCodes[i] != division) continue;
    rows.push_back(TurnoverRow(TeamName(names, t, false), slots[i], t, currentWeek));
  }
  return rows;
}

}  // namespace spw
