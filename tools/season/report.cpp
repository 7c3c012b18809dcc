// spw-season report: one self-contained HTML page of a season's figures, its charts drawn in
// inline SVG, with no script and nothing fetched from outside.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "commands.hpp"
#include "files.hpp"
#include "handicap/settings.hpp"
#include "outputs.hpp"
#include "reports/charts.hpp"
#include "reports/lines.hpp"
#include "reports/pictures.hpp"
#include "base/text.hpp"

namespace spw::season {

namespace {

// Drops spaces at both ends only; other blanks stay. Text of spaces alone gives an empty string.
// For two spaces, "12.50" and one space, a is 2 and the last character kept is at 6, so five
// characters are taken.
std::string Trimmed(const std::string& text) {
  const size_t a = text.find_first_not_of(' ');
  return a == std::string::npos ? "" : text.substr(a, text.find_last_not_of(' ') - a + 1);
}

// A ledger figure laid out by one of the Year To Date report's masks.
std::string Money(float value, const char* mask) { return Trimmed(FormatNumber(NumberText(value), mask)); }
std::string Dollars(float value) { return Money(value, "######,.##"); }
std::string SignedDollars(float value) { return Money(value, "+$$######,.##"); }

// A length of the pictures, in tenths of a unit of their viewBox.
std::string Length(int tenths) {
  // Writes 1234 as "123.4" and 120 as "12". It needs a value of zero or more, since a negative
  // remainder would put a minus sign after the point.
  return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "");
}

// The class names win, loss, zero and wide are those that BarPicture and Table write, so a rename
// must be made in both places. The print rules ask the browser to keep the bars' fill, which it
// may otherwise drop, and undo the scrolling boxes, which paper can't scroll.
const char* kStyle = R"(
body { font-family: sans-serif; margin: 1em auto; max-width: 50em; padding: 0 0.5em; color: #111; background: #fff; }
h1 { font-size: 1.5em; }
h2 { font-size: 1.2em; border-bottom: 1px solid #999; margin-top: 1.5em; }
h3 { font-size: 1.1em; }
h4 { font-size: 1em; margin-bottom: 0.2em; }
svg { width: 100%; height: auto; display: block; }
svg text { font-family: sans-serif; font-size: 12px; fill: #111; }
rect.win { fill: #2a7d2e; }
rect.loss { fill: #b3261e; }
line.zero { stroke: #444; stroke-width: 1; }
table { border-collapse: collapse; margin: 0.5em 0; }
div.wide { overflow-x: auto; }
th, td { padding: 0.1em 0.6em; text-align: right; }
th:first-child, td:first-child { text-align: left; }
thead th { border-bottom: 1px solid #999; }
pre { font-family: monospace; font-size: 0.85em; overflow-x: auto; background: #f4f4f4; padding: 0.5em; }
@media (max-width: 40em) {
  body { margin: 0.5em; padding: 0; }
  table { font-size: 0.85em; }
  th, td { padding: 0.1em 0.3em; }
  pre { font-size: 0.7em; }
  svg text { font-size: 17px; }
}
@media print {
  body { max-width: none; margin: 0; font-size: 10pt; }
  h2 { break-after: avoid; }
  svg, table, pre { break-inside: avoid; }
  div.wide { overflow: visible; }
  pre { background: none; overflow: visible; white-space: pre-wrap; }
  rect.win, rect.loss { print-color-adjust: exact; -webkit-print-color-adjust: exact; }
}
)";

// A row of a bar picture: its label, the figure shown beside its bar and the value the bar
// draws; its attributes name the row for whoever reads the picture.
struct PictureRow {
  std::string label, figure;
  double value = 0;
  // Goes into the rect tag as it stands, so whoever fills it must escape the values first.
  std::string attributes;  // such as data-week="3"
};

// How a picture's bars are scaled: the widest value spans the room of its side, and the
// sides drawn (both halve the room).
struct Scale {
  double widest = 0;
  bool losing = false, winning = false;
};

// A value nearer to zero than kLeastDrawn opens no side, so a picture with no real loss gives its
// whole width to the winning bars. No rows leave the widest at 0 and both sides closed.
Scale ScaleOf(const std::vector<PictureRow>& rows) {
  Scale scale;
  for (const PictureRow& r : rows) {
    scale.widest = std::max(scale.widest, std::fabs(r.value));
    scale.losing = scale.losing || r.value <= -kLeastDrawn;
    scale.winning = scale.winning || r.value >= kLeastDrawn;
  }
  return scale;
}

// Bars about a zero line, one row each: the label on the left, the figure on the right.
std::string BarPicture(const std::string& title, const std::vector<PictureRow>& rows, const Scale& scale) {
  const int room = kPictureRoom / (scale.losing && scale.winning ? 2 : 1);
  // With losses the zero line moves right by one side's room, which leaves space for bars that run
  // left from it. With losses alone it stands at the right end of the full room.
  const int zero = kPictureBarsAt + (scale.losing ? room : 0);
  // The 4 extra units are the margin: rows start at y 2, which leaves 2 above the first and 2
  // below the last.
  const int height = static_cast<int>(rows.size()) * kPictureRowHeight + 4;
  std::string out = "<svg viewBox=\"0 0 " + std::to_string(kPictureWidth) + " " + std::to_string(height) +
                    "\" role=\"img\" aria-label=\"" + HtmlEscaped(title) + "\">\n";
  int y = 2;
  for (const PictureRow& r : rows) {
    // Zero and tiny losses count as a win here, but the next line gives them no width, so no
    // colour shows.
    const bool win = r.value > -kLeastDrawn;
    const int tenths = std::fabs(r.value) < kLeastDrawn ? 0 : BarSteps(r.value, scale.widest, room, 10);
    // Works in tenths, as the widths do. A losing bar starts its own length left of the zero line
    // so that it ends on it: with zero at 300 and 455 tenths, x is 2545, written "254.5", and the
    // width "45.5" reaches 300.
    const int x = zero * 10 - (win ? 0 : tenths);
    const int baseline = y + kPictureRowHeight / 2 + 4;
    out += "<text x=\"0\" y=\"" + std::to_string(baseline) + "\">" + HtmlEscaped(r.label) + "</text>";
    // The bar is inset 3 units at the top and 3 at the bottom of its row, so neighbouring bars
    // stand 6 apart.
    out += "<rect class=\"" + std::string(win ? "win" : "loss") + "\" " + r.attributes + " x=\"" + Length(x) +
           "\" y=\"" + std::to_string(y + 3) + "\" width=\"" + Length(tenths) + "\" height=\"" +
           std::to_string(kPictureRowHeight - 6) + "\"/>";
    out += "<text x=\"" + std::to_string(kPictureWidth) + "\" y=\"" + std::to_string(baseline) +
           "\" text-anchor=\"end\">" + HtmlEscaped(r.figure) + "</text>\n";
    y += kPictureRowHeight;
  }
  // SVG paints in document order, so the zero line comes last to lie over the ends of the bars.
  out += "<line class=\"zero\" x1=\"" + std::to_string(zero) + "\" y1=\"0\" x2=\"" + std::to_string(zero) +
         "\" y2=\"" + std::to_string(height) + "\"/>\n</svg>\n";
  return out;
}

// Escapes the text itself, so callers pass plain text; text escaped beforehand would show its
// entities on the page. The tag is written as given.
std::string Cell(const std::string& text, const char* tag = "td") {
  return "<" + std::string(tag) + ">" + HtmlEscaped(text) + "</" + tag + ">";
}

std::string Row(const std::vector<std::string>& cells, const char* tag = "td") {
  std::string out = "<tr>";
  for (const std::string& c : cells) out += Cell(c, tag);
  return out + "</tr>\n";
}

// Headings and cells are escaped on the way through Row, but the id is not, so it must be fit for
// an attribute already. The div around the table lets a wide one scroll by itself on a narrow
// screen.
std::string Table(const std::string& id, const std::vector<std::string>& heads,
                  const std::vector<std::vector<std::string>>& rows) {
  std::string out = "<div class=\"wide\"><table id=\"" + id + "\">\n<thead>" + Row(heads, "th") + "</thead>\n<tbody>\n";
  for (const auto& r : rows) out += Row(r);
  return out + "</tbody>\n</table></div>\n";
}

std::string Pre(const std::string& id, const std::string& text) {
  return "<pre id=\"" + id + "\">" + HtmlEscaped(text) + "</pre>\n";
}

std::string BankrollSection(const SeasonDir& s) {
  const std::vector<LedgerWeek> weeks = LedgerByWeek(s.betRecords, s.shape.LastWeek());
  std::string out = "<section id=\"bankroll\">\n<h2>The bankroll by week</h2>\n";
  // Returns before ScaleOf and the table are reached, and closes the section itself so that the
  // page stays well formed.
  if (weeks.empty()) return out + "<p>No bet has been graded yet.</p>\n</section>\n";
  std::vector<PictureRow> bars;
  std::vector<std::vector<std::string>> rows;
  for (const LedgerWeek& w : weeks) {
    const LedgerFigures& f = w.figures;
    const std::string week = std::to_string(w.week);
    // The label and figure are escaped later by BarPicture, but the attributes are not, so the
    // value is escaped here.
    bars.push_back({"Week " + week, SignedDollars(f.net[kLedgerTotal]), f.net[kLedgerTotal],
                    "data-week=\"" + week + "\" data-value=\"" + HtmlEscaped(SignedDollars(f.net[kLedgerTotal])) + "\""});
    rows.push_back({week, SignedDollars(f.net[kLedgerSide]), SignedDollars(f.net[kLedgerUnder]),
                    SignedDollars(f.net[kLedgerOver]), SignedDollars(f.net[kLedgerTotal]), SignedDollars(w.running)});
  }
  out += "<p>Each week's net of the graded bets (a winning week green, a losing one red).</p>\n";
  // The scale comes from these weeks alone, so the largest net, won or lost, fills its side. With
  // weeks of -50 and +200 both sides are drawn, each with half the room, and 200 is the widest.
  out += BarPicture("The net of each week's bets", bars, ScaleOf(bars));
  out += Table("bankroll-table", {"Week", "Team", "Under", "Over", "Week's net", "Running total"}, rows);
  return out + "</section>\n";
}

// Wins, losses and ties (or pushes): "8-7-1".
std::string Record(int32_t wins, int32_t losses, int32_t ties) {
  return std::to_string(wins) + "-" + std::to_string(losses) + "-" + std::to_string(ties);
}

// Only a positive value needs a sign added: 3 gives "+3", 0 gives "0" and -2 keeps its own minus.
std::string Signed(int value) { return (value > 0 ? "+" : "") + std::to_string(value); }

std::string AtsSection(const SeasonDir& s) {
  const SeasonShape& shape = s.shape;
  const std::vector<int16_t> codes = ReadDivisionCodes((s.dir / s.files.teams).string(), shape);
  std::string out = "<section id=\"ats\">\n<h2>The records against the spread</h2>\n"
                    "<p>Each team's margin over .500 against the spread, as the program's picture draws "
                    "it (a push counts neither way; a 100% or 0% record fills its side), with its record "
                    "straight up and against the spread as its schedule shows them, and its games over "
                    ".500 (wins less losses).</p>\n";
  // The program's scale: a perfect record either way fills its side, so seasons compare.
  const Scale league{0.5, true, true};
  // Conferences are listed once each, in the order in which the divisions first name them, so
  // divisions of one conference share a heading even if they aren't neighbours in the shape.
  std::vector<std::string> conferences;
  for (const Division& d : shape.divisions)
    if (std::find(conferences.begin(), conferences.end(), d.conference) == conferences.end())
      conferences.push_back(d.conference);
  for (const std::string& conference : conferences) {
    out += "<h3>" + HtmlEscaped(conference) + "</h3>\n";
    // d counts from 1 because the division codes do; only the lookup in shape.divisions takes one
    // off. The same number makes the id of the division's table.
    for (int d = 1; d <= shape.DivisionCount(); ++d) {
      const Division& division = shape.divisions[static_cast<size_t>(d - 1)];
      if (division.conference != conference) continue;
      std::vector<PictureRow> bars;
      std::vector<std::vector<std::string>> rows;
      for (int t = 1; t <= shape.teams; ++t) {
        // Codes are indexed by team number. A team past the end of what was read is skipped rather
        // than looked up out of range.
        if (static_cast<size_t>(t) >= codes.size() || codes[static_cast<size_t>(t)] != d) continue;
        const TeamRecord r = SeasonRecord(s.slots[static_cast<size_t>(t)], t);
        const std::string name = DisplayName(s.names, t);
        // Pushes are left out: 8-6-2 against the spread gives "+2". This is the figure in the
        // table and in data-value, while the bar's length comes from AtsMargin.
        const std::string margin = Signed(r.atsWins - r.atsLosses);
        // With no game decided against the spread there is no percentage to show, so the place
        // beside the bar stays empty.
        const std::string percent = r.atsWins + r.atsLosses > 0 ? PercentText(r.atsWins, r.atsLosses) + "%" : "";
        bars.push_back({name, percent, AtsMargin(r),
                        "data-team=\"" + HtmlEscaped(name) + "\" data-value=\"" + margin + "\""});
        rows.push_back({name, Record(r.wins, r.losses, r.ties), PercentText(r.wins, r.losses) + "%",
                        Record(r.atsWins, r.atsLosses, r.pushes), PercentText(r.atsWins, r.atsLosses) + "%", margin});
      }
      // A division without teams gets no heading, picture or table.
      if (rows.empty()) continue;
      out += "<h4>" + HtmlEscaped(division.name) + "</h4>\n";
      out += BarPicture(division.name, bars, league);
      out += Table("ats-" + std::to_string(d), {"Team", "Straight up", "Pct", "Against the spread", "Pct", "Over .500"}, rows);
    }
  }
  return out + "</section>\n";
}

std::string LedgerSection(const SeasonDir& s) {
  const LedgerFigures f = YearToDateFigures(s.betRecords, s.shape.LastWeek());
  // The order must follow the ledger's own indices, since k picks both the name here and the
  // figures below, and kLedgerTotal must fall on "Total".
  static const std::array<const char*, 4> kKinds = {"Team", "Under", "Over", "Total"};
  std::vector<std::vector<std::string>> rows;
  for (size_t k = 0; k < kKinds.size(); ++k) {
    // The Year To Date report's total row shows its figures with a dollar sign.
    const bool total = k == kLedgerTotal;
    rows.push_back({kKinds[k], total ? Money(f.won[k], "$$######,.##") : Dollars(f.won[k]),
                    total ? Money(f.lost[k], "$$######,.##") : Dollars(f.lost[k]),
                    total ? Money(f.vig[k], "$$######,.##") : Dollars(f.vig[k]), SignedDollars(f.net[k])});
  }
  return "<section id=\"ledger\">\n<h2>The ledger</h2>\n<p>The Year To Date Betting Results of every graded "
         "bet of the season; the vigorish is paid on lost bets, and a push counts nowhere.</p>\n" +
         Table("ledger-table", {"", "Won", "Lost", "Vig", "Total"}, rows) + "</section>\n";
}

// The table is laid out with the same settings that rated the games, so the caller must pass the
// pair that belongs together.
std::string BacktestSection(const std::vector<BacktestGame>& games, const BacktestSettings& settings) {
  return "<section id=\"backtest\">\n<h2>The backtest by week</h2>\n<p>The analysis's plays as "
         "<code>spw-season backtest</code> rates and grades them, one unit a play.</p>\n" +
         Pre("backtest-table", BacktestTable(games, settings, false)) + "</section>\n";
}

std::string BoardSection(const SeasonDir& s, int week) {
  return "<section id=\"board\">\n<h2>The board of week " + std::to_string(week) + "</h2>\n" +
         Pre("board-lines", BoardText(s, week)) + "</section>\n";
}

}  // namespace

// Finds the week to show when none is asked for, from the schedule's dates, today's date and which
// games have been played. StartWeekFor makes the choice; this gathers what it needs.
int StartingWeek(const SeasonDir& s, int32_t today) {
  const SeasonShape& shape = s.shape;
  WeekDateTable dates = ReadWeekDates((s.dir / s.files.schedule).string(), shape);
  // Today's date travels in entry 0 of the table, so it must be set after the dates are read and
  // before StartWeekFor is called.
  dates[0] = today;
  // One entry more than there are teams, so that team numbers, which start at 1, index it
  // directly.
  PlayedWeeks played(static_cast<size_t>(shape.teams) + 1);
  for (int t = 1; t <= shape.teams; ++t) {
    for (int w = 1; w <= shape.regularWeeks; ++w) {
      const TeamSlots& slots = s.slots[static_cast<size_t>(t)];
      const int slot = FindSlotUp(slots, shape.regularWeeks, w);
      // A team with no slot for the week counts as played, so that an open week isn't taken for a
      // game still to come.
      played[static_cast<size_t>(t)][static_cast<size_t>(w)] = slot < 0 || IsPlayed(slots[static_cast<size_t>(slot)]);
    }
  }
  return StartWeekFor(dates, shape, played).week;
}

// Gives the date as one number, YYMMDD. A variable that isn't six digits, or whose month or day is
// out of range, is passed over without a message and the clock is used.
int32_t Today() {
  // As the program reads it: SPREADWISE_TODAY (YYMMDD) stands in for the clock.
  if (const char* env = std::getenv("SPREADWISE_TODAY"); env != nullptr && std::string(env).size() == 6 &&
                                                          std::string(env).find_first_not_of("0123456789") == std::string::npos) {
    const int32_t value = std::atoi(env);
    // For 951105, dividing by 100 gives 9511, whose last two digits are month 11; the last two
    // digits of the whole are day 5.
    const int month = value / 100 % 100, day = value % 100;
    if (month >= 1 && month <= 12 && day >= 1 && day <= 31) return value;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 5 November 1995 comes as 95, 10 and 5 and gives
  // 950000 + 1100 + 5 = 951105.
  return (local.tm_year % 100) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// Takes the number of previous games and the vigorish from the season's own settings; whatever
// else BacktestSettings holds keeps its default.
BacktestSettings ReportBacktestSettings(const SeasonDir& s) {
  BacktestSettings settings;
  settings.previousGames = s.settings.previousGames;
  settings.vigTenths = s.settings.vigRate;
  return settings;
}

// Builds the whole page in memory and writes nothing. The board's week must be checked beforehand,
// as ReportCommand does, because it is passed on here untested.
std::string ReportPage(const SeasonDir& s, int boardWeek) {
  const BacktestSettings settings = ReportBacktestSettings(s);
  const std::string title = "Spreadwise: the " + std::to_string(s.shape.year) + " season";
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
                    HtmlEscaped(title) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<h1>" +
                    HtmlEscaped(title) + "</h1>\n";
  out += BankrollSection(s);
  out += AtsSection(s);
  out += LedgerSection(s);
  out += BacktestSection(BacktestSeason(s, settings), settings);
  out += BoardSection(s, boardWeek);
  return out + "</body>\n</html>\n";
}

// Returns 0 when the page is written, 2 for a week outside the season and 1 for the other
// failures. Recovery comes before loading, so the season is read only once that has succeeded.
int ReportCommand(const fs::path& dir, const fs::path& page, int week, bool force) {
  if (!RecoverBeforeReading(dir)) return 1;
  Errors errors;
  SeasonDir season;
  if (!LoadSeason(dir, SeasonNeeds{true, true, true}, season, errors)) {
    Report(errors);
    return 1;
  }
  // Week 0 means that none was chosen. The week found here goes through the same range check as
  // one given by the user.
  if (week == 0) week = StartingWeek(season, Today());
  if (week < 1 || week > season.shape.LastWeek()) {
    std::cerr << "spw-season: --week " << week << " is not a week of the " << season.shape.year << " season (1.."
              << season.shape.LastWeek() << ")\n";
    return 2;
  }
  // A bare file name has no parent path, so the current directory stands in for the lock, the
  // checks and the write.
  const fs::path where = page.has_parent_path() ? page.parent_path() : fs::path(".");
  const std::string file = page.filename().string();
  // Holds a pointer into file, so file must stay alive and unchanged until the checks below are
  // done.
  const std::array<const char*, 1> names = {file.c_str()};
  InputFiles read;
  // Must be filled before OutputsAllowed is asked, or the page could replace one of the season's
  // own files under --force.
  AddSeasonInputs(read, dir);
  // Taken before the targets are checked and held until the command returns, so that the checks
  // and the write happen under one lock.
  SeasonWriteLock lock(where);
  if (!lock.Free() || !OutputsAllowed(where, names, read) || !TargetsFree(where, names, force)) return 1;
  // The page is built only after the checks have passed, so a refusal costs no backtest.
  if (!WriteFiles(where, FileSet{{file, ReportPage(season, week)}})) return 1;
  std::cout << "The " << season.shape.year << " season's report written to " << ShownText(page.string()) << "\n";
  return 0;
}

// Makes text fit for both element content and quoted attributes, which is why both kinds of quote
// are replaced. One pass over the input means that an ampersand it adds is never escaped again,
// but calling it twice on the same text would do so. Other bytes are copied unchanged, so UTF-8
// names come through whole.
std::string HtmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace spw::season
