// spw-season export: a season as CSV files for a spreadsheet.
#include <iostream>

#include "commands.hpp"
#include "csv.hpp"
#include "handicap/grading.hpp"
#include "fields.hpp"
#include "files.hpp"
#include "outputs.hpp"
#include "reports/charts.hpp"
#include "reports/lines.hpp"
#include "base/text.hpp"

namespace spw::season {

namespace {

// Export checks the output directory against this list, while ExportFiles makes the files under
// names of its own. The two must agree: a file made there but not listed here would be written
// without passing OutputsAllowed and TargetsFree.
constexpr std::array<const char*, 4> kExportFiles = {"games.csv", "bets.csv", "picks.csv", "ledger.csv"};

std::string Number(int32_t value) { return std::to_string(value); }

// As import --lines reads it back: NL for no line.
std::string SpreadText(int16_t lineTenths) { return lineTenths == NO_LINE ? "NL" : PointsText(lineTenths); }

// The order is that of the header in GamesCsv, from visitor_points to home_turnovers, so a change
// to either needs the same change in the other.
std::vector<std::string> Stats(const GameRecord& g) {
  std::vector<std::string> out;
  for (int16_t v : {g.visitorPoints, g.visitorRushYards, g.visitorPassYards, g.visitorTurnovers, g.homePoints,
                    g.homeRushYards, g.homePassYards, g.homeTurnovers})
    out.push_back(Number(v));
  return out;
}

std::string GamesCsv(const SeasonDir& s, Errors& warnings) {
  std::string out = CsvLine({"week", "visitor", "home", "spread", "visitor_points", "visitor_rush", "visitor_pass",
                             "visitor_turnovers", "home_points", "home_rush", "home_pass", "home_turnovers",
                             "played"});
  for (const GamePlace& p : RegularGames(s.shape, s.slots)) {
    const CountedCopy counted = CountedGame(s.slots, p);
    // Copies that differ do not stop the export: the warning names the game, and the row is still
    // written from the copy in counted.game.
    if (counted.conflict)
      warnings.list.push_back("export: " + GameLabel(s.names, p.week, p.visitor, p.home) + ": the two copies differ");
    const GameRecord& g = counted.game;
    std::vector<std::string> row = {Number(p.week), DisplayName(s.names, p.visitor), DisplayName(s.names, p.home),
                                    SpreadText(g.lineTenths)};
    for (std::string& v : Stats(g)) row.push_back(v);
    // The figures before this cell are written for an unplayed game too, so this column is what
    // tells its figures from a real score.
    row.push_back(IsPlayed(g) ? "yes" : "no");
    out += CsvLine(row);
  }
  return out;
}

std::string BetKindText(int16_t kind) {
  switch (kind) {
    case -1: return "side";
    case 1: return "under";
    case 2: return "over";
    case 0: return "";
    // An unknown kind is shown as its number instead of being dropped, so a strange record can
    // still be found in the spreadsheet.
    default: return Number(kind);
  }
}

std::string BetStatusText(int16_t kind) {
  switch (kind) {
    case -1: case 1: case 2: return "bet";
    case 0: return "deleted";
    default: return "kind " + Number(kind);
  }
}

std::string PickStatusText(int16_t kind) {
  switch (kind) {
    case -1: case 0: return "pick";
    case 1: return "withdrawn";
    default: return "kind " + Number(kind);
  }
}

std::string BetStateText(const BetRecord& bet) {
  // The kind is tested before the result because a deleted record may still hold one: kind 0 with
  // result -1 gives "deleted", not "won".
  if (bet.kind == 0) return "deleted";
  switch (bet.result) {
    case 0: return "open";
    case -1: return "won";
    case 1: return "lost";
    case 2: return "push";
    default: return "result " + Number(bet.result);
  }
}

std::string BetsCsv(const SeasonDir& s) {
  std::vector<std::string> header(kBetColumns.begin(), kBetColumns.end());
  // The cells of each row below must keep the order of the two column lists joined here.
  header.insert(header.end(), kBetRecordColumns.begin(), kBetRecordColumns.end());
  std::string out = CsvLine(header);
  for (size_t k = 0; k < s.betRecords.size(); ++k) {
    // Deleted records are written as well, so the first cell, k + 1, stays the record's place in
    // betRecords counted from 1.
    const BetRecord& b = s.betRecords[k];
    // The side is spelled out for a side bet only, and the cell is empty for Under and Over. The
    // stored numbers follow at the end of the row, so a line of -35 appears both as "-3.5" and as
    // "-35".
    out += CsvLine({Number(static_cast<int32_t>(k + 1)), Number(b.week), BetKindText(b.kind), DisplayName(s.names, b.team),
                    DisplayName(s.names, b.otherTeam), b.kind == -1 ? (b.side != 0 ? "home" : "visitor") : "",
                    PointsText(b.lineTenths), Number(b.amount), PointsText(b.vigTenths), BetStateText(b),
                    Number(b.teamScore), Number(b.otherScore), BetStatusText(b.kind), Number(b.kind), Number(b.result),
                    Number(b.team), Number(b.otherTeam), Number(b.side), Number(b.lineTenths), Number(b.vigTenths)});
  }
  return out;
}

std::string PickResultText(const PickRecord& pick) {
  switch (OutcomeOfPick(pick)) {
    case PickOutcome::kWon: return "won";
    case PickOutcome::kLost: return "lost";
    case PickOutcome::kPush: return "push";
    case PickOutcome::kNotGraded: break;
  }
  return "open";
}

std::string PicksCsv(const SeasonDir& s) {
  std::vector<std::string> header(kPickColumns.begin(), kPickColumns.end());
  header.insert(header.end(), kPickRecordColumns.begin(), kPickRecordColumns.end());
  std::string out = CsvLine(header);
  for (const PickRecord& p : s.pickRecords) {
    // As the Picks report: a withdrawn pick (kind 1) or an unknown kind is no play, and has
    // no side or result.
    const bool play = p.kind == -1 || p.kind == 0;
    // In a pick, kind -1 is the home side and 0 the visitor, whereas in a bet -1 marks a side bet
    // and 0 a deleted record. The two kinds of record must not share a text function.
    out += CsvLine({Number(p.week), DisplayName(s.names, p.team), DisplayName(s.names, p.otherTeam),
                    play ? (p.kind == -1 ? "home" : "visitor") : "", PointsText(p.lineTenths),
                    p.lastYearStats != 0 ? "on" : "off", Number(p.gamesUsed), Number(p.teamScore),
                    Number(p.otherScore), play ? PickResultText(p) : "", PickStatusText(p.kind), Number(p.kind),
                    Number(p.team), Number(p.otherTeam), Number(p.lineTenths), Number(p.reserved),
                    Number(p.lastYearStats)});
  }
  return out;
}

// A ledger figure as the report rounds it, in plain decimal.
std::string Dollars(float value) {
  // Leading blanks in the formatted text are cut below, so that the cell holds the number alone.
  const std::string text = FormatNumber(NumberText(value), "############.##");
  return text.substr(text.find_first_not_of(' '));
}

// The ledger's figures of each week's graded bets, then of the whole season so far (the
// Year To Date report of the last week): side bets, Under, Over and the total.
std::string LedgerCsv(const SeasonDir& s) {
  std::string out = CsvLine({"week", "kind", "won", "lost", "vig", "net", "scope"});
  // The position is also the index into the arrays of LedgerFigures: 0 to 2 are the kinds and 3 is
  // their total.
  static const std::array<const char*, 4> kKinds = {"side", "under", "over", "total"};
  // scope sets apart the rows that add up others: summed over the rows of scope "week", a
  // column counts each graded bet once ("week total" and the season's rows count them again).
  auto rows = [&](const std::string& week, const LedgerFigures& f) {
    // Week "3" gives three rows of scope "week" and one of "week total"; "season" gives "season"
    // and "season total" the same way.
    const std::string scope = week == "season" ? "season" : "week";
    for (size_t k = 0; k < kKinds.size(); ++k)
      out += CsvLine({week, kKinds[k], Dollars(f.won[k]), Dollars(f.lost[k]), Dollars(f.vig[k]), Dollars(f.net[k]),
                      k + 1 == kKinds.size() ? scope + " total" : scope});
  };
  for (const LedgerWeek& w : LedgerByWeek(s.betRecords, s.shape.LastWeek())) rows(std::to_string(w.week), w.figures);
  rows("season", YearToDateFigures(s.betRecords, s.shape.LastWeek()));
  return out;
}

}  // namespace

FileSet ExportFiles(const SeasonDir& season, Errors& warnings) {
  FileSet files;
  files["games.csv"] = GamesCsv(season, warnings);
  files["bets.csv"] = BetsCsv(season);
  files["picks.csv"] = PicksCsv(season);
  files["ledger.csv"] = LedgerCsv(season);
  return files;
}

// Everything is read and built in memory before the output directory is locked, and nothing is
// written until all the checks have passed. The result is the exit status, 1 for any refusal or
// failure.
int Export(const fs::path& dir, const fs::path& out, bool force) {
  if (!RecoverBeforeReading(dir)) return 1;
  Errors errors;
  SeasonDir season;
  const bool loaded = LoadSeason(dir, SeasonNeeds{false, true, false}, season, errors);
  Errors warnings;
  FileSet files;
  if (loaded) files = ExportFiles(season, warnings);
  // When the season did not load, all four names are checked, so that one run tells of problems in
  // the output directory as well as in the season.
  std::vector<const char*> names;
  for (const char* name : kExportFiles)
    if (files.contains(name) || !loaded) names.push_back(name);
  SeasonWriteLock lock(out);
  if (!lock.Free()) return 1;
  InputFiles read;
  AddSeasonInputs(read, dir);
  // The answer is kept instead of acted on at once, so that the load errors or the warnings are
  // still reported. TargetsFree is not asked when OutputsAllowed has already refused.
  const bool free = OutputsAllowed(out, names, read) && TargetsFree(out, names, force);
  if (!loaded) {
    Report(errors);
    return 1;
  }
  // Warnings do not change the exit status.
  Report(warnings);
  if (!free) return 1;
  if (!WriteFiles(out, files)) return 1;
  std::string written;
  for (const auto& [name, content] : files) written += (written.empty() ? "" : ", ") + name;
  std::cout << written << " written to " << ShownText(out.string()) << "\n";
  return 0;
}

}  // namespace spw::season
