// spw-season backtest: the analysis's plays over a season, graded against the final scores.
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
constexpr int32_t kLargestTotalsTenths = 9995;  // what the analysis's totals entry takes

std::string Trimmed(const std::string& text) {
  const size_t a = text.find_first_not_of(' ');
  return a == std::string::npos ? "" : text.substr(a, text.find_last_not_of(' ') - a + 1);
}

// A figure as the reports round it: the number text laid out by a mask.
std::string Units(float value) { return Trimmed(FormatNumber(NumberText(value), "+##########.##")); }

std::string RightIn(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The play as a one-unit bet, graded by the code that grades the bets.
BetRecord PlayAsBet(const BacktestGame& g, int16_t kind, int16_t lineTenths, int16_t vigTenths) {
  BetRecord bet;
  bet.week = static_cast<int16_t>(g.place.week);
  bet.kind = kind;
  bet.amount = 1;
  bet.vigTenths = vigTenths;
  bet.lineTenths = lineTenths;
  const bool home = kind != -1 || g.rating.side == SidePlay::kHome;
  bet.team = static_cast<int16_t>(home ? g.place.home : g.place.visitor);
  bet.otherTeam = static_cast<int16_t>(home ? g.place.visitor : g.place.home);
  bet.side = kind == -1 ? (home ? int16_t{-1} : int16_t{0}) : int16_t{1};
  return GradeBet(g.game, bet);
}

// Won, lost and pushed plays, the win percentage and the net of one unit a play.
struct Tally {
  int plays = 0, won = 0, lost = 0, push = 0;
  std::vector<BetRecord> bets;
  void Add(const BetRecord& b) {
    ++plays;
    won += b.result == -1;
    lost += b.result == 1;
    push += b.result == 2;
    bets.push_back(b);
  }
  std::string Net() const { return Units(YearToDateFigures(bets, kLastWeek).net[kLedgerTotal]); }
  std::string Record() const {
    return std::to_string(won) + "-" + std::to_string(lost) + "-" + std::to_string(push);
  }
};

std::string TallyColumns(const Tally& t) {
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

bool LastYearStatsFor(int week, LastYear mode) {
  if (LastYearStatsForcedOn(week)) return true;  // the program allows no other
  switch (mode) {
    case LastYear::kOn: return true;
    case LastYear::kOff: return false;
    case LastYear::kAsStartUp: break;
  }
  return LastYearStatsOnAtStartUp(week);
}

std::vector<BacktestGame> BacktestSeason(const SeasonDir& s, const BacktestSettings& settings) {
  std::vector<BacktestGame> out;
  for (const GamePlace& place : RegularGames(s.slots)) {
    if (place.week < settings.fromWeek) continue;
    BacktestGame g;
    g.place = place;
    g.game = CountedGame(s.slots, place).game;
    // The games the analysis could have rated and the scores can grade.
    if (g.game.lineTenths == NO_LINE || !IsPlayed(g.game)) continue;
    const float spread = static_cast<float>(g.game.lineTenths) / 10.0f;
    g.lastYearStats = LastYearStatsFor(place.week, settings.lastYear);
    if (auto it = settings.totals.find({place.week, place.visitor, place.home}); it != settings.totals.end()) {
      g.hasTotalsLine = true;
      g.totalsTenths = it->second;
    }
    if (ExpansionTeamsLackData(place.home, place.visitor, place.week, s.slots[4], s.slots[14])) {
      g.outcome = BacktestGame::kExpansionTeam;
      out.push_back(g);
      continue;
    }
    const ProjectionSettings ps{place.week, settings.previousGames, g.lastYearStats};
    const int16_t homeField = GetInt16(reinterpret_cast<const uint8_t*>(s.schedule.data()) + 2 * (place.home - 1));
    g.projection = ProjectMatchup(place.home, place.visitor, ps,
                                  TeamSeasons{s.slots[static_cast<size_t>(place.home)], s.lastSlots[static_cast<size_t>(place.home)]},
                                  TeamSeasons{s.slots[static_cast<size_t>(place.visitor)],
                                              s.lastSlots[static_cast<size_t>(place.visitor)]},
                                  homeField);
    if (g.projection.insufficientData) {
      g.outcome = BacktestGame::kNoData;
      out.push_back(g);
      continue;
    }
    // An entry left empty is a line of 0 to the analysis: no totals play.
    g.rating = RateGame(g.projection, spread, static_cast<float>(g.totalsTenths) / 10.0f);
    if (g.rating.side != SidePlay::kNone) g.sideBet = PlayAsBet(g, -1, g.rating.lineTenths, settings.vigTenths);
    if (g.rating.totals != TotalsPlay::kNone)
      g.totalsBet = PlayAsBet(g, g.rating.totals == TotalsPlay::kUnder ? 1 : 2, static_cast<int16_t>(g.totalsTenths),
                              settings.vigTenths);
    out.push_back(g);
  }
  return out;
}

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
    auto& week = weeks[g.place.week];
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
  std::string total = "season" + RightIn(std::to_string(ratedAll), 5) + TallyColumns(season[0]);
  if (withTotals) total += TallyColumns(season[1]);
  out += rule + "\n" + total + "\n";
  if (expansion > 0)
    out += "\n" + std::to_string(expansion) + " game" + (expansion == 1 ? "" : "s") +
           " not rated: an expansion team had insufficient data\n";
  if (noData > 0)
    out += (expansion > 0 ? "" : "\n") + std::to_string(noData) + " game" + (noData == 1 ? "" : "s") +
           " not rated: a team had no game to draw on\n";
  return out;
}

std::string BacktestCsv(const SeasonDir& s, const std::vector<BacktestGame>& games) {
  std::string out = CsvLine({"week", "visitor", "home", "spread", "visitor_points", "home_points", "last_year",
                             "visitor_yards_score", "visitor_ratio_score", "home_yards_score", "home_ratio_score",
                             "projected_total", "side_play", "side_line", "side_result", "total", "totals_play",
                             "totals_result", "rated"});
  for (const BacktestGame& g : games) {
    const bool rated = g.outcome == BacktestGame::kRated;
    const MatchupProjection& p = g.projection;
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

bool ReadTotals(ByteSource& csv, const std::string& file, const SeasonDir& s,
                std::map<std::array<int, 3>, int32_t>& totals, Errors& errors) {
  CsvTable table(csv, file, errors);
  CsvRecord header;
  CsvColumns columns;
  if (!ReadCsvTable(table, file, kTotalsColumns, {}, header, columns, errors)) return false;
  std::map<std::array<int, 3>, int> seen;
  const size_t before = errors.count;
  CsvRecord r;
  while (table.NextRow(r)) {
    if (!RowWidthMatches(r, header, file, errors)) continue;
    CsvGame game;
    bool ok = ReadCsvGame(r, columns, file, s, kRegularWeeks, game, errors);
    int32_t tenths = 0;
    std::string message;
    if (!ReadHalfPoints(columns.Field(r, "total"), 0, kLargestTotalsTenths, "total", tenths, message)) {
      errors.Add(file, r.line, message);
      ok = false;
    }
    if (ok && NotListedBefore(seen, game, s, file, errors))
      totals[{game.place.week, game.place.visitor, game.place.home}] = tenths;
  }
  return AnyRows(table, file, errors) && errors.count == before;
}

bool ReadTotals(const std::string& csv, const std::string& file, const SeasonDir& season,
                std::map<std::array<int, 3>, int32_t>& totals, Errors& errors) {
  TextBytes bytes(csv);
  return ReadTotals(bytes, file, season, totals, errors);
}

int Backtest(const fs::path& dir, const BacktestOptions& o) {
  if (!RecoverBeforeReading(dir)) return 1;
  Errors errors;
  SeasonDir season;
  if (!LoadSeason(dir, SeasonNeeds{true, false, true}, season, errors)) {
    Report(errors);
    return 1;
  }
  BacktestSettings settings;
  settings.previousGames = o.previousGames > 0 ? o.previousGames : season.settings.previousGames;
  settings.lastYear = o.lastYear;
  settings.fromWeek = o.fromWeek;
  settings.vigTenths = o.vigTenths >= 0 ? static_cast<int16_t>(o.vigTenths) : season.settings.vigRate;
  if (!o.totals.empty()) {
    FileBytes csv;
    std::string why;
    const ReadResult read = csv.Open(o.totals, why);
    if (read != ReadResult::kRead) {
      errors.Add(o.totals.string(), 0, read == ReadResult::kMissing ? "file is missing" : why);
    } else {
      ReadTotals(csv, o.totals.string(), season, settings.totals, errors);
    }
  }
  if (errors.Any()) {
    Report(errors);
    return 1;
  }
  const std::vector<BacktestGame> games = BacktestSeason(season, settings);
  if (!o.csv.empty()) {
    const fs::path where = o.csv.has_parent_path() ? o.csv.parent_path() : fs::path(".");
    const std::string file = o.csv.filename().string();
    const std::array<const char*, 1> names = {file.c_str()};
    InputFiles read;
    read.AddSeasonFiles(dir);
    if (!o.totals.empty()) read.Add(o.totals, o.totals.string());
    SeasonWriteLock lock(where);
    if (!lock.Free() || !OutputsAllowed(where, names, read) || !TargetsFree(where, names, o.force) ||
        !WriteFiles(where, FileSet{{file, BacktestCsv(season, games)}}))
      return 1;
  }
  std::cout << "Backtest of " << ShownText(dir.string()) << ": " << BacktestTable(games, settings, !o.totals.empty());
  return 0;
}

}  // namespace spw::season
