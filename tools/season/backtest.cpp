// spw-season backtest: the analysis's plays over a season, graded against the final scores.
#include <sys/stat.h>

#include <algorithm>
#include <iostream>

#include "commands.hpp"
#include "csv.hpp"
#include "handicap/grading.hpp"
#include "fields.hpp"
#include "files.hpp"
#include "outputs.hpp"
#include "handicap/settings.hpp"
#include "reports/lines.hpp"
#include "base/text.hpp"

namespace spw::season {

namespace {

constexpr std::array<const char*, 4> kTotalsColumns = {"week", "visitor", "home", "total"};
// In tenths of a point, so the largest total is 999.5.
constexpr int32_t kLargestTotalsTenths = 9995;  // what the analysis's totals entry takes

// Strips blanks, not tabs, from both ends; text of blanks alone gives an empty string.
std::string Trimmed(const std::string& text) {
  const size_t a = text.find_first_not_of(' ');
  return a == std::string::npos ? "" : text.substr(a, text.find_last_not_of(' ') - a + 1);
}

// A figure as the reports round it: the number text laid out by a mask.
std::string Units(float value) { return Trimmed(FormatNumber(NumberText(value), "+##########.##")); }

// Text as wide as the column or wider comes back uncut, so a long value shifts the rest of its
// line instead of losing digits.
std::string RightIn(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The play as a one-unit bet, graded by the code that grades the bets.
BetRecord PlayAsBet(const SeasonShape& shape, const BacktestGame& g, int16_t kind, int16_t lineTenths, int16_t vigTenths) {
  BetRecord bet;
  bet.week = static_cast<int16_t>(g.place.week);
  // The kind is -1 for a side play, 1 for an under and 2 for an over, as BacktestSeason passes
  // them.
  bet.kind = kind;
  bet.amount = 1;
  bet.vigTenths = vigTenths;
  bet.lineTenths = lineTenths;
  // Only a side play on the visitor swaps the two teams; a totals play is always entered with the
  // home team first.
  const bool home = kind != -1 || g.rating.side == SidePlay::kHome;
  bet.team = static_cast<int16_t>(home ? g.place.home : g.place.visitor);
  bet.otherTeam = static_cast<int16_t>(home ? g.place.visitor : g.place.home);
  // For a side play -1 marks the home team and 0 the visitor; totals plays carry 1.
  bet.side = kind == -1 ? (home ? int16_t{-1} : int16_t{0}) : int16_t{1};
  return GradeBet(shape, g.game, bet);
}

// Won, lost and pushed plays, the win percentage and the net of one unit a play.
struct Tally {
  int plays = 0, won = 0, lost = 0, push = 0;
  std::vector<BetRecord> bets;
  void Add(const BetRecord& b) {
    ++plays;
    // A graded result is -1 for won, 1 for lost and 2 for a push. Another value raises only the
    // number of plays, so plays may exceed the sum of the three.
    won += b.result == -1;
    lost += b.result == 1;
    push += b.result == 2;
    bets.push_back(b);
  }
  // Worked out afresh from the kept bets by the ledger's year-to-date figures, then rounded to two
  // decimals. SeasonCount reaches its net another way, by a running sum in whole thousandths.
  std::string Net() const { return Units(YearToDateFigures(bets, kMostWeeks).net[kLedgerTotal]); }
  std::string Record() const {
    return std::to_string(won) + "-" + std::to_string(lost) + "-" + std::to_string(push);
  }
};

std::string TallyColumns(const Tally& t) {
  // The widths 9, 10, 7 and 9 match the heading strings in BacktestTable; change both together or
  // the columns drift apart.
  return RightIn(std::to_string(t.plays), 9) + RightIn(t.Record(), 10) + RightIn(PercentText(t.won, t.lost), 7) +
         RightIn(t.Net(), 9);
}

std::string ResultText(int16_t result) {
  switch (result) {
    case -1: return "won";
    case 1: return "lost";
    case 2: return "push";
    default: return "";
  }
}

std::string PlayName(const SeasonDir& s, const BacktestGame& g) {
  switch (g.rating.side) {
    case SidePlay::kHome: return DisplayName(s.names, g.place.home);
    case SidePlay::kVisitor: return DisplayName(s.names, g.place.visitor);
    case SidePlay::kNone: break;
  }
  return "none";
}

std::string TotalsPlayText(TotalsPlay play) {
  return play == TotalsPlay::kUnder ? "under" : play == TotalsPlay::kOver ? "over" : "none";
}

}  // namespace

// The forced weeks are tested before the mode, so kOff cannot turn the statistics off there: by
// the table's heading, week 2 under kOff still gives true. Only kAsStartUp falls through to the
// start-up rule.
bool LastYearStatsFor(int week, LastYear mode) {
  if (LastYearStatsForcedOn(week)) return true;  // the program allows no other
  switch (mode) {
    case LastYear::kOn: return true;
    case LastYear::kOff: return false;
    case LastYear::kAsStartUp: break;
  }
  return LastYearStatsOnAtStartUp(week);
}

// Takes each regular game through lookup, projection, rating and grading. Games without a line or
// a final score are left out altogether, while games that cannot be rated are kept with their
// outcome, so that the tables can count them and the CSV can give the reason. Their side and
// totals bets stay unset and must not be read.
std::vector<BacktestGame> BacktestSeason(const SeasonDir& s, const BacktestSettings& settings) {
  std::vector<BacktestGame> out;
  const SeasonShape& shape = s.shape;
  std::vector<TeamSlots> newTeamSlots;
  // Gathered once before the loop, because the expansion check takes the same list for each game.
  // Team numbers are checked first since they index the slots.
  for (int team : shape.newTeams)
    if (shape.ValidTeam(team)) newTeamSlots.push_back(s.slots[static_cast<size_t>(team)]);
  const auto seasons = [&](int team) {
    return TeamSeasons{s.slots[static_cast<size_t>(team)], s.lastSlots[static_cast<size_t>(team)], shape.IsNewTeam(team)};
  };
  for (const GamePlace& place : RegularGames(shape, s.slots)) {
    // Earlier weeks are only left unrated; their games remain in the slots that ProjectMatchup
    // receives.
    if (place.week < settings.fromWeek) continue;
    BacktestGame g;
    g.place = place;
    g.game = CountedGame(s.slots, place).game;
    // The games the analysis could have rated and the scores can grade.
    if (g.game.lineTenths == NO_LINE || !IsPlayed(g.game)) continue;
    const float spread = static_cast<float>(g.game.lineTenths) / 10.0f;
    g.lastYearStats = LastYearStatsFor(place.week, settings.lastYear);
    // The key order of week, visitor, home must match the one ReadTotals stores. This comes before
    // the outcome checks so that an unrated game still shows its total in the CSV, and
    // hasTotalsLine tells an entered 0 from no entry.
    if (auto it = settings.totals.find({place.week, place.visitor, place.home}); it != settings.totals.end()) {
      g.hasTotalsLine = true;
      g.totalsTenths = it->second;
    }
    if (ExpansionTeamsLackData(shape, place.home, place.visitor, place.week, newTeamSlots)) {
      g.outcome = BacktestGame::kExpansionTeam;
      out.push_back(g);
      continue;
    }
    const ProjectionSettings ps{place.week, settings.previousGames, g.lastYearStats,
                                shape.IsNeutral(place.week, 0, place.visitor, place.home)};
    // The schedule begins with one two-byte home field value for each team, counted from team 1:
    // team 3's is at bytes 4 and 5.
    const int16_t homeField = GetInt16(reinterpret_cast<const uint8_t*>(s.schedule.data()) + 2 * (place.home - 1));
    // The home team comes first in both pairs of arguments here, whereas IsNeutral above takes the
    // visitor first.
    g.projection = ProjectMatchup(place.home, place.visitor, ps, seasons(place.home), seasons(place.visitor), homeField);
    if (g.projection.insufficientData) {
      g.outcome = BacktestGame::kNoData;
      out.push_back(g);
      continue;
    }
    // An entry left empty is a line of 0 to the analysis: no totals play.
    g.rating = RateGame(g.projection, spread, static_cast<float>(g.totalsTenths) / 10.0f);
    // Graded at the line held in the rating, which the CSV shows as side_line; the game's own
    // spread has a separate column.
    if (g.rating.side != SidePlay::kNone) g.sideBet = PlayAsBet(shape, g, -1, g.rating.lineTenths, settings.vigTenths);
    if (g.rating.totals != TotalsPlay::kNone)
      g.totalsBet = PlayAsBet(shape, g, g.rating.totals == TotalsPlay::kUnder ? 1 : 2, static_cast<int16_t>(g.totalsTenths),
                              settings.vigTenths);
    out.push_back(g);
  }
  return out;
}

// One pass fills the tallies by week and for the season, index 0 for sides and 1 for totals; the
// map then gives the lines in week order. Unrated games are only counted for the notes at the end.
std::string BacktestTable(const std::vector<BacktestGame>& games, const BacktestSettings& settings, bool withTotals) {
  std::map<int, std::array<Tally, 2>> weeks;
  std::array<Tally, 2> season;
  std::map<int, int> rated;
  int expansion = 0, noData = 0, ratedAll = 0;
  for (const BacktestGame& g : games) {
    if (g.outcome == BacktestGame::kExpansionTeam) {
      ++expansion;
      continue;
    }
    if (g.outcome == BacktestGame::kNoData) {
      ++noData;
      continue;
    }
    ++rated[g.place.week];
    ++ratedAll;
    // The entry is made even when the game gives no play, so a week with rated games and no plays
    // still gets its line.
    auto& week = weeks[g.place.week];
    // The comma keeps both additions under the one condition, so a play enters its week and the
    // season together.
    if (g.rating.side != SidePlay::kNone) week[0].Add(g.sideBet), season[0].Add(g.sideBet);
    if (g.rating.totals != TotalsPlay::kNone) week[1].Add(g.totalsBet), season[1].Add(g.totalsBet);
  }
  std::string out;
  out += "previous games " + std::to_string(settings.previousGames) + ", Last Year's Stats " +
         (settings.lastYear == LastYear::kOn    ? "on"
          : settings.lastYear == LastYear::kOff ? "off (always on in weeks 1 to 3)"
                                                : "as start-up sets it (on before week 6)") +
         ", from week " + std::to_string(settings.fromWeek) + ", one unit a play at " +
         PointsText(settings.vigTenths) + "% vigorish\n\n";
  std::string head = "week  games    sides     W-L-P    pct      net";
  std::string rule = "----  -----    -----     -----    ---      ---";
  if (withTotals) {
    head += "   totals     W-L-P    pct      net";
    rule += "   ------     -----    ---      ---";
  }
  out += head + "\n" + rule + "\n";
  for (const auto& [week, tallies] : weeks) {
    std::string line = RightIn(std::to_string(week), 4) + RightIn(std::to_string(rated[week]), 7) + TallyColumns(tallies[0]);
    if (withTotals) line += TallyColumns(tallies[1]);
    out += line + "\n";
  }
  // The six letters and a count five wide fill the same 11 columns as the week (4) and games (7)
  // of the lines above.
  std::string total = "season" + RightIn(std::to_string(ratedAll), 5) + TallyColumns(season[0]);
  if (withTotals) total += TallyColumns(season[1]);
  out += rule + "\n" + total + "\n";
  if (expansion > 0)
    out += "\n" + std::to_string(expansion) + " game" + (expansion == 1 ? "" : "s") +
           " not rated: an expansion team had insufficient data\n";
  // The expansion note has already put in the blank line before the notes, so this one adds it
  // only when it stands alone.
  if (noData > 0)
    out += (expansion > 0 ? "" : "\n") + std::to_string(noData) + " game" + (noData == 1 ? "" : "s") +
           " not rated: a team had no game to draw on\n";
  return out;
}

// Writes a row for each game in the list, rated or not. The values must stay in the order of the
// header's 19 names, as nothing here ties a value to its name.
std::string BacktestCsv(const SeasonDir& s, const std::vector<BacktestGame>& games) {
  std::string out = CsvLine({"week", "visitor", "home", "spread", "visitor_points", "home_points", "last_year",
                             "visitor_yards_score", "visitor_ratio_score", "home_yards_score", "home_ratio_score",
                             "projected_total", "side_play", "side_line", "side_result", "total", "totals_play",
                             "totals_result", "rated"});
  for (const BacktestGame& g : games) {
    const bool rated = g.outcome == BacktestGame::kRated;
    const MatchupProjection& p = g.projection;
    // An unrated game gets empty fields, so that its unset figures cannot be taken for real scores
    // of 0.
    auto figure = [&](int16_t v) { return rated ? std::to_string(v) : std::string(); };
    const bool side = rated && g.rating.side != SidePlay::kNone;
    const bool totals = rated && g.rating.totals != TotalsPlay::kNone;
    out += CsvLine({std::to_string(g.place.week), DisplayName(s.names, g.place.visitor), DisplayName(s.names, g.place.home),
                    PointsText(g.game.lineTenths), std::to_string(g.game.visitorPoints), std::to_string(g.game.homePoints),
                    g.lastYearStats ? "on" : "off", figure(p.visitorYardsScore), figure(p.visitorRatioScore),
                    figure(p.homeYardsScore), figure(p.homeRatioScore), figure(p.projectedTotal),
                    rated ? PlayName(s, g) : "", side ? PointsText(g.rating.lineTenths) : "",
                    side ? ResultText(g.sideBet.result) : "", g.hasTotalsLine ? PointsText(g.totalsTenths) : "",
                    rated ? TotalsPlayText(g.rating.totals) : "", totals ? ResultText(g.totalsBet.result) : "",
                    g.outcome == BacktestGame::kRated           ? "yes"
                    : g.outcome == BacktestGame::kExpansionTeam ? "no: expansion team has insufficient data"
                                                                : "no: no game to draw on"});
  }
  return out;
}

// Reads on after a bad row, so one run reports the faults of the whole file. On false, totals may
// already hold the good rows, so the caller must not use it.
bool ReadTotals(ByteSource& csv, const std::string& file, const SeasonDir& s,
                std::map<std::array<int, 3>, int32_t>& totals, Errors& errors) {
  CsvTable table(csv, file, errors);
  CsvRecord header;
  CsvColumns columns;
  if (!ReadCsvTable(table, file, kTotalsColumns, {}, header, columns, errors)) return false;
  std::map<std::array<int, 3>, int> seen;
  // The list may already hold errors from other seasons; comparing with the count taken here makes
  // the result depend on this file's rows alone.
  const size_t before = errors.count;
  CsvRecord r;
  while (table.NextRow(r)) {
    if (!RowWidthMatches(r, header, file, errors)) continue;
    CsvGame game;
    bool ok = ReadCsvGame(r, columns, file, s, s.shape.regularWeeks, game, errors);
    int32_t tenths = 0;
    std::string message;
    // Read even when the game columns failed, so that a row wrong in both gets both messages. A
    // total of 45.5 is stored as 455.
    if (!ReadHalfPoints(columns.Field(r, "total"), 0, kLargestTotalsTenths, "total", tenths, message)) {
      errors.Add(file, r.line, message);
      ok = false;
    }
    // A row refused by the duplicate check does not overwrite the total stored for the same game.
    if (ok && NotListedBefore(seen, game, s, file, errors))
      totals[{game.place.week, game.place.visitor, game.place.home}] = tenths;
  }
  return AnyRows(table, file, errors) && errors.count == before;
}

// For a caller that already holds the whole text; it only wraps the string as a byte source.
bool ReadTotals(const std::string& csv, const std::string& file, const SeasonDir& season,
                std::map<std::array<int, 3>, int32_t>& totals, Errors& errors) {
  TextBytes bytes(csv);
  return ReadTotals(bytes, file, season, totals, errors);
}

namespace {

// One season of a backtest: where it is, what it holds and how it is rated.
struct SeasonRun {
  fs::path dir;
  int year = 0;
  SeasonDir season;
  BacktestSettings settings;
  // Set when a totals file was named for the season or found in its directory; it decides whether
  // the table has totals columns.
  bool withTotals = false;
  std::vector<BacktestGame> games;
};

// The totals lines of one season: the file given, read against the season's teams and weeks.
bool ReadTotalsFile(const fs::path& path, const SeasonDir& season, std::map<std::array<int, 3>, int32_t>& totals,
                    Errors& errors) {
  FileBytes csv;
  std::string why;
  const ReadResult read = csv.Open(path, why);
  if (read != ReadResult::kRead) {
    errors.Add(path.string(), 0, read == ReadResult::kMissing ? "file is missing" : why);
    return false;
  }
  return ReadTotals(csv, path.string(), season, totals, errors);
}

// One season read and its settings made from the options; false after errors.
bool PrepareSeason(const fs::path& dir, const BacktestOptions& o, SeasonRun& run, Errors& errors) {
  run.dir = dir;
  if (!LoadSeason(dir, SeasonNeeds{true, false, true}, run.season, errors)) return false;
  run.year = run.season.shape.year;
  BacktestSettings& settings = run.settings;
  // An option of 0 or less leaves the season's own number of games.
  settings.previousGames = o.previousGames > 0 ? o.previousGames : run.season.settings.previousGames;
  settings.lastYear = o.lastYear;
  settings.fromWeek = o.fromWeek;
  // Here only a negative value means not given, so a vigorish of 0 can be asked for.
  settings.vigTenths = o.vigTenths >= 0 ? static_cast<int16_t>(o.vigTenths) : run.season.settings.vigRate;
  // One named file goes before the name looked up in each season directory. It must exist, and
  // with several seasons it is read against the teams and weeks of each.
  if (!o.totals.empty()) {
    run.withTotals = true;
    return ReadTotalsFile(o.totals, run.season, settings.totals, errors);
  }
  if (!o.totalsEach.empty()) {
    const fs::path path = dir / o.totalsEach;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return true;  // this season has no totals lines
    run.withTotals = true;
    return ReadTotalsFile(path, run.season, settings.totals, errors);
  }
  return true;
}

// A CSV written beside the season's outputs under the rules every output follows.
bool WriteOutput(const fs::path& path, const std::string& content, const std::vector<fs::path>& dirs,
                 const BacktestOptions& o) {
  // A bare file name has no parent path and goes to the current directory.
  const fs::path where = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string file = path.filename().string();
  // Holds a pointer into file, which therefore has to outlive it.
  const std::array<const char*, 1> names = {file.c_str()};
  // Collects the inputs of all the seasons, totals files included, because the output is checked
  // against the whole set and not just one season's files.
  InputFiles read;
  for (const fs::path& dir : dirs) AddSeasonInputs(read, dir);
  if (!o.totals.empty()) read.Add(o.totals, o.totals.string());
  for (const fs::path& dir : dirs)
    if (!o.totalsEach.empty()) read.Add(dir / o.totalsEach, (dir / o.totalsEach).string());
  // Held until the function returns, so that the checks and the write happen under one lock. The
  // chain below stops at the first refusal, and nothing is written unless each check passes.
  SeasonWriteLock lock(where);
  return lock.Free() && OutputsAllowed(where, names, read) && TargetsFree(where, names, o.force) &&
         WriteFiles(where, FileSet{{file, content}});
}

// The columns of the table by season, wide enough for the plays of many seasons.
constexpr size_t kPlaysWidth = 9, kRecordWidth = 14, kPercentWidth = 7, kNetWidth = 10;

std::string PlaysText(const SeasonCount& c) {
  return RightIn(std::to_string(c.plays), kPlaysWidth) + RightIn(c.Record(), kRecordWidth) +
         RightIn(PercentText(c.won, c.lost), kPercentWidth) + RightIn(UnitsText(c.netThousandths), kNetWidth);
}

// The second argument is the heading over the record column, not a line of dashes.
std::string PlaysHeads(const char* plays, const char* rule) {
  return RightIn(plays, kPlaysWidth) + RightIn(rule, kRecordWidth) + RightIn("pct", kPercentWidth) +
         RightIn("net", kNetWidth);
}

}  // namespace

std::string SeasonCount::Record() const {
  return std::to_string(won) + "-" + std::to_string(lost) + "-" + std::to_string(push);
}

// Sums in whole thousandths, so adding many seasons brings no rounding error. With vigTenths at
// 100 a win and a loss give 1000 - 1100 = -100, shown as -0.10; a push leaves the net alone.
void SeasonCount::Add(const BetRecord& bet) {
  ++plays;
  // One unit won, one unit and its vigorish lost (vigTenths is the thousandths of a unit).
  if (bet.result == -1) ++won, netThousandths += 1000;
  if (bet.result == 1) ++lost, netThousandths -= 1000 + bet.vigTenths;
  if (bet.result == 2) ++push;
}

void SeasonCount::Add(const SeasonCount& other) {
  plays += other.plays, won += other.won, lost += other.lost, push += other.push;
  netThousandths += other.netThousandths;
}

std::string UnitsText(int64_t thousandths) {
  // The sign is split off first because -100 / 1000 is 0 and would lose its minus.
  const int64_t magnitude = thousandths < 0 ? -thousandths : thousandths;
  std::string out = (thousandths > 0 ? "+" : thousandths < 0 ? "-" : "") + std::to_string(magnitude / 1000);
  // Adding 1000 and dropping the first digit keeps leading zeros: 5 becomes 1005, then 005. So
  // -1105 prints as -1.105, 2000 as +2.00 and 0 as 0.00 without a sign.
  std::string digits = std::to_string(1000 + magnitude % 1000).substr(1);
  if (digits.back() == '0') digits.pop_back();  // cents, unless a vigorish of odd tenths needs more
  return out + "." + digits;
}

// Puts both reasons for an unrated game into one count, where BacktestTable reports them apart.
SeasonSummary SummarizeSeason(int year, const std::vector<BacktestGame>& games) {
  SeasonSummary row;
  row.year = year;
  for (const BacktestGame& g : games) {
    if (g.outcome != BacktestGame::kRated) {
      ++row.notRated;
      continue;
    }
    ++row.rated;
    if (g.rating.side != SidePlay::kNone) row.sides.Add(g.sideBet);
    if (g.rating.totals != TotalsPlay::kNone) row.totals.Add(g.totalsBet);
  }
  return row;
}

// The year is left unset, so callers label this row "total" themselves.
SeasonSummary SumOfSeasons(const std::vector<SeasonSummary>& rows) {
  SeasonSummary total;
  for (const SeasonSummary& r : rows) {
    total.rated += r.rated;
    total.notRated += r.notRated;
    total.sides.Add(r.sides);
    total.totals.Add(r.totals);
  }
  return total;
}

std::string SeasonsTable(const std::vector<SeasonSummary>& rows, const BacktestOptions& o, bool withTotals) {
  std::string out = "previous games " + (o.previousGames > 0 ? std::to_string(o.previousGames) : "as each season sets it") +
                    ", Last Year's Stats " +
                    (o.lastYear == LastYear::kOn    ? "on"
                     : o.lastYear == LastYear::kOff ? "off (always on in weeks 1 to 3)"
                                                    : "as start-up sets it (on before week 6)") +
                    ", from week " + std::to_string(o.fromWeek) + ", one unit a play at " +
                    (o.vigTenths >= 0 ? PointsText(o.vigTenths) + "%" : "each season's") + " vigorish\n\n";
  std::string head = "season  games" + PlaysHeads("sides", "W-L-P");
  std::string rule = "------  -----" + RightIn("-----", kPlaysWidth) + RightIn("-----", kRecordWidth) +
                     RightIn("---", kPercentWidth) + RightIn("---", kNetWidth);
  if (withTotals) {
    head += PlaysHeads("totals", "W-L-P");
    rule += RightIn("------", kPlaysWidth) + RightIn("-----", kRecordWidth) + RightIn("---", kPercentWidth) +
            RightIn("---", kNetWidth);
  }
  head += "  not rated";
  rule += "  ---------";
  out += head + "\n" + rule + "\n";
  auto line = [&](const std::string& name, const SeasonSummary& r) {
    // Name and count together fill 13 columns, the width of "season  games": a year padded to 6
    // leaves 7 for the count, "total" leaves 8. A name longer than 13 would wrap the unsigned
    // subtraction.
    std::string text = name + RightIn(std::to_string(r.rated), 13 - name.size()) + PlaysText(r.sides);
    if (withTotals) text += PlaysText(r.totals);
    // Eleven is the width of the heading "  not rated".
    return text + RightIn(std::to_string(r.notRated), 11) + "\n";
  };
  for (const SeasonSummary& r : rows) out += line(RightIn(std::to_string(r.year), 6), r);
  out += rule + "\n" + line("total", SumOfSeasons(rows));
  return out;
}

std::string SeasonsCsv(const std::vector<SeasonSummary>& rows) {
  std::string out = CsvLine({"season", "games_rated", "side_plays", "side_won", "side_lost", "side_push", "side_pct",
                             "side_net", "totals_plays", "totals_won", "totals_lost", "totals_push", "totals_pct",
                             "totals_net", "not_rated"});
  auto line = [&](const std::string& name, const SeasonSummary& r) {
    std::vector<std::string> fields = {name, std::to_string(r.rated)};
    // Sides before totals, six fields each, in the header's order. The totals fields are written
    // even when no season had totals lines, unlike the table's columns.
    for (const SeasonCount* c : {&r.sides, &r.totals}) {
      for (int v : {c->plays, c->won, c->lost, c->push}) fields.push_back(std::to_string(v));
      fields.push_back(Trimmed(PercentText(c->won, c->lost)));
      fields.push_back(UnitsText(c->netThousandths));
    }
    fields.push_back(std::to_string(r.notRated));
    out += CsvLine(fields);
  };
  for (const SeasonSummary& r : rows) line(std::to_string(r.year), r);
  // The sum stands as the last row, so whoever adds up the file must leave it out.
  line("total", SumOfSeasons(rows));
  return out;
}

// Looks only at the direct children of root and appends what it finds to dirs, after any
// directories already there. An empty result is an error, so success always adds at least one.
bool SeasonDirectoriesUnder(const fs::path& root, std::vector<fs::path>& dirs, Errors& errors) {
  std::error_code error;
  std::vector<std::pair<int, fs::path>> found;
  fs::directory_iterator it(root, error);
  if (error) {
    errors.Add(root.string(), 0, "cannot be read: " + error.message());
    return false;
  }
  for (const fs::directory_entry& entry : it) {
    // Gives is_directory its own error code, so an entry whose type cannot be read is passed over
    // instead of throwing.
    std::error_code kind;
    if (!entry.is_directory(kind)) continue;
    const std::vector<int> years = SeasonsInDirectory(entry.path().string());
    // A directory holding several seasons is listed once, under the first year reported.
    if (!years.empty()) found.emplace_back(years.front(), entry.path());
  }
  if (found.empty()) {
    errors.Add(root.string(), 0, "holds no season directory");
    return false;
  }
  // Directory iteration has no set order; sorting the pairs puts the seasons by year, then by path
  // where years are equal.
  std::sort(found.begin(), found.end());
  for (const auto& [year, path] : found) dirs.push_back(path);
  return true;
}

// Returns 0 when done, 1 when reading or writing fails and 2 when the first week asked for is past
// a season's end. At least one directory must come from given or o.under, because the
// single-season branch takes runs.front().
int Backtest(const std::vector<fs::path>& given, const BacktestOptions& o) {
  Errors errors;
  std::vector<fs::path> dirs = given;
  if (!o.under.empty() && !SeasonDirectoriesUnder(o.under, dirs, errors)) {
    Report(errors);
    return 1;
  }
  for (const fs::path& dir : dirs)
    if (!RecoverBeforeReading(dir)) return 1;
  std::vector<SeasonRun> runs(dirs.size());
  // The result is ignored on purpose: each season is tried and the errors of all are reported
  // together below.
  for (size_t k = 0; k < dirs.size(); ++k) PrepareSeason(dirs[k], o, runs[k], errors);
  if (errors.Any()) {
    Report(errors);
    return 1;
  }
  for (const SeasonRun& run : runs) {
    // Can only be tested once the seasons are loaded, as each has its own number of weeks; it
    // comes before any file is written.
    if (o.fromWeek <= run.season.shape.regularWeeks) continue;
    std::cerr << "spw-season: --from-week " << o.fromWeek << " is after the last regular week of the " << run.year
              << " season (" << run.season.shape.regularWeeks << ")\n";
    return 2;
  }
  bool withTotals = false;
  for (SeasonRun& run : runs) {
    run.games = BacktestSeason(run.season, run.settings);
    // One season with totals lines is enough to give the joint table its totals columns.
    withTotals = withTotals || run.withTotals;
  }
  const bool several = runs.size() > 1;
  std::vector<SeasonSummary> rows;
  for (const SeasonRun& run : runs) rows.push_back(SummarizeSeason(run.year, run.games));
  if (!o.csv.empty()) {
    std::string csv;
    for (const SeasonRun& run : runs) {
      std::string part = BacktestCsv(run.season, run.games);
      if (several) {
        // Each row led by its season; the header once.
        std::string lines;
        size_t at = 0;
        bool header = true;
        while (at < part.size()) {
          // Without a further line end this is npos; substr then takes the rest and the loop ends.
          const size_t end = part.find("\r\n", at);
          const std::string row = part.substr(at, end - at);
          // csv is still empty only during the first season, so its header is kept, led by
          // "season,", and later headers are dropped.
          if (!header || csv.empty()) lines += (header ? std::string("season,") : std::to_string(run.year) + ",") + row + "\r\n";
          header = false;
          at = end == std::string::npos ? part.size() : end + 2;
        }
        part = lines;
      }
      csv += part;
    }
    // Files are written before the table is printed, so a failed write ends the run without one.
    // If the second file fails, the first has already been written.
    if (!WriteOutput(o.csv, csv, dirs, o)) return 1;
  }
  if (!o.seasonCsv.empty() && !WriteOutput(o.seasonCsv, SeasonsCsv(rows), dirs, o)) return 1;
  if (!several) {
    const SeasonRun& run = runs.front();
    std::cout << "Backtest of " << ShownText(run.dir.string()) << ": "
              << BacktestTable(run.games, run.settings, run.withTotals);
    if (o.chart) std::cout << "\nThe plays' net by week, sides and totals:\n" << TerminalChart("week", WeekChartRows(run.games));
    return 0;
  }
  std::cout << "Backtest of " << runs.size() << " seasons: " << SeasonsTable(rows, o, withTotals);
  if (o.chart) std::cout << "\nThe plays' net by season, sides and totals:\n" << TerminalChart("season", SeasonChartRows(rows));
  return 0;
}

}  // namespace spw::season
