// spw-season import: a week's statistics, or its lines, from a CSV file into a season.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <iostream>
#include <fstream>
#include <map>
#include <optional>

#include "commands.hpp"
#include "csv.hpp"
#include "handicap/grading.hpp"
#include "fields.hpp"
#include "files.hpp"
#include "outputs.hpp"
#include "base/text.hpp"

namespace spw::season {

namespace {

constexpr std::array<const char*, 11> kStatColumns = {
    "week",       "visitor",   "home",      "visitor_points", "visitor_rush",     "visitor_pass",
    "visitor_turnovers", "home_points", "home_rush", "home_pass", "home_turnovers"};
// Columns of the builder's schedule source and of an exported games.csv that the statistics
// import reads past: lines are written with --lines.
constexpr std::array<const char*, 3> kIgnoredColumns = {"line", "spread", "played"};
constexpr std::array<const char*, 4> kLineColumns = {"week", "visitor", "home", "spread"};
// The other columns of an exported games.csv, which --lines reads past.
constexpr std::array<const char*, 9> kLineIgnoredColumns = {
    "visitor_points", "visitor_rush", "visitor_pass", "visitor_turnovers", "home_points",
    "home_rush",      "home_pass",    "home_turnovers", "played"};

// What the data-entry form lets one type: three characters, a minus sign allowed. Points
// and turnovers cannot be negative.
constexpr int32_t kFormLowest = -99, kFormHighest = 999;

// The largest spread the analysis stores: a stored 100 points would read as no line.
constexpr int32_t kLargestSpreadTenths = 995;

struct Row {
  CsvGame at;
  std::array<int16_t, 8> stats{};  // visitor points, rush, pass, turnovers, then the home team's
  int32_t lineTenths = 0;
};

}  // namespace

bool ReadCsvTable(CsvTable& table, const std::string& file, std::span<const char* const> required,
                  std::span<const char* const> optional, CsvRecord& header, CsvColumns& columns, Errors& errors) {
  if (!table.ReadHeaderLine(header)) {
    if (!table.Failed()) errors.Add(file, 0, "is empty: it needs a header line and a line per game");
    return false;
  }
  return ReadHeader(header, file, required, optional, columns, errors);
}

bool AnyRows(const CsvTable& table, const std::string& file, Errors& errors) {
  if (table.Failed()) return false;
  if (table.RowsRead() > 0) return true;
  errors.Add(file, 0, "has a header and no games");
  return false;
}

namespace {

// Why the schedule has no game of visitor at home in the week.
std::string NoGame(const SeasonDir& s, int week, int visitor, int home) {
  GamePlace other;
  if (FindGame(s.shape, s.slots, week, home, visitor, other))
    return "week " + std::to_string(week) + ": the game is " + DisplayName(s.names, home) + " at " +
           DisplayName(s.names, visitor) + ", not the other way round";
  for (int team : {visitor, home}) {
    const int slot = FindSlotUp(s.slots[static_cast<size_t>(team)], s.shape.regularWeeks, week);
    if (slot < 0) return "week " + std::to_string(week) + ": " + DisplayName(s.names, team) + " has its bye";
    const int opponent = Opponent(s.slots[static_cast<size_t>(team)][static_cast<size_t>(slot)], team);
    if (opponent != visitor + home - team)
      return "week " + std::to_string(week) + ": " + DisplayName(s.names, team) + " plays " +
             DisplayName(s.names, opponent) + ", not " + DisplayName(s.names, visitor + home - team);
  }
  return "week " + std::to_string(week) + ": no game of " + DisplayName(s.names, visitor) + " at " +
         DisplayName(s.names, home);
}

}  // namespace

bool ReadCsvGame(const CsvRecord& r, const CsvColumns& c, const std::string& file, const SeasonDir& s, int lastWeek,
                 CsvGame& row, Errors& errors) {
  int32_t week = 0;
  int visitor = 0, home = 0;
  std::string message;
  bool ok = true;
  const SeasonShape& shape = s.shape;
  if (!ReadWhole(c.Field(r, "week"), 1, lastWeek, "week", week, message)) {
    if (lastWeek == shape.regularWeeks && shape.IsPlayoffWeek(week))
      message = "week " + std::to_string(week) + ": statistics are entered for weeks 1 to " +
                std::to_string(shape.regularWeeks) + " only";
    errors.Add(file, r.line, message);
    ok = false;
  }
  if (!ReadTeam(c.Field(r, "visitor"), s.names, s.aliases, "visitor", visitor, message)) {
    errors.Add(file, r.line, message);
    ok = false;
  }
  if (!ReadTeam(c.Field(r, "home"), s.names, s.aliases, "home", home, message)) {
    errors.Add(file, r.line, message);
    ok = false;
  }
  if (!ok) return false;
  row.line = r.line;
  if (visitor == home) {
    errors.Add(file, r.line, DisplayName(s.names, visitor) + " cannot play itself");
    return false;
  }
  if (shape.IsPlayoffWeek(week)) {
    // A playoff game is found by its teams among the round's records.
    for (int g = 1; g <= shape.GamesInPlayoffWeek(week); ++g) {
      const GameRecord game = PlayoffGame(s, week, g);
      if (game.visitorTeam == visitor && game.homeTeam == home) row.playoffGame = g;
    }
    row.place = GamePlace{static_cast<int>(week), visitor, home};
    if (row.playoffGame == 0) {
      errors.Add(file, r.line, "week " + std::to_string(week) + " has no game of " + DisplayName(s.names, visitor) +
                                   " at " + DisplayName(s.names, home) + " (the playoff pairings are entered in Analysis, Picks)");
      return false;
    }
    return true;
  }
  if (!FindGame(shape, s.slots, week, visitor, home, row.place)) {
    errors.Add(file, r.line, NoGame(s, week, visitor, home));
    return false;
  }
  if (row.place.visitorSlot < 0 || row.place.homeSlot < 0) {
    errors.Add(file, r.line, GameLabel(s.names, week, visitor, home) +
                                 ": the schedule holds the game in one team's slots only (spw-season check tells more)");
    return false;
  }
  return true;
}

bool NotListedBefore(std::map<std::array<int, 3>, int>& seen, const CsvGame& row, const SeasonDir& s,
                     const std::string& file, Errors& errors) {
  const std::array<int, 3> key = {row.place.week, row.place.visitor, row.place.home};
  auto [it, fresh] = seen.emplace(key, row.line);
  if (fresh) return true;
  errors.Add(file, row.line, GameLabel(s.names, row.place.week, row.place.visitor, row.place.home) +
                                 " is listed again (first at line " + std::to_string(it->second) + ")");
  return false;
}

bool RowWidthMatches(const CsvRecord& r, const CsvRecord& header, const std::string& file, Errors& errors) {
  if (r.fields.size() == header.fields.size()) return true;
  errors.Add(file, r.line, std::to_string(r.fields.size()) + " fields, the header has " +
                               std::to_string(header.fields.size()));
  return false;
}

namespace {

void SetStats(GameRecord& g, const std::array<int16_t, 8>& v) {
  g.visitorPoints = v[0], g.visitorRushYards = v[1], g.visitorPassYards = v[2], g.visitorTurnovers = v[3];
  g.homePoints = v[4], g.homeRushYards = v[5], g.homePassYards = v[6], g.homeTurnovers = v[7];
}

std::string Trim(const std::string& text) {
  const size_t a = text.find_first_not_of(' ');
  return a == std::string::npos ? "" : text.substr(a, text.find_last_not_of(' ') - a + 1);
}

std::string Upper(std::string text) {
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return text;
}

std::string Plural(int n, const std::string& word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// Every row of the CSV read and checked in turn, its game found and listed once, and its
// own figures read by readFields(record, row); rows holds the sound ones (each game once, so
// never more than a season's games), and any problem makes it false.
template <class ReadFields>
bool ReadRows(ByteSource& csv, const std::string& file, std::span<const char* const> required,
              std::span<const char* const> optional, const SeasonDir& s, int lastWeek, std::vector<Row>& rows,
              Errors& errors, ReadFields readFields) {
  CsvTable table(csv, file, errors);
  CsvRecord header;
  CsvColumns columns;
  if (!ReadCsvTable(table, file, required, optional, header, columns, errors)) return false;
  std::map<std::array<int, 3>, int> seen;
  const size_t before = errors.count;
  CsvRecord r;
  while (table.NextRow(r)) {
    if (!RowWidthMatches(r, header, file, errors)) continue;
    Row row;
    bool ok = ReadCsvGame(r, columns, file, s, lastWeek, row.at, errors);
    ok = readFields(r, columns, row) && ok;
    if (ok && NotListedBefore(seen, row.at, s, file, errors)) rows.push_back(row);
  }
  return AnyRows(table, file, errors) && errors.count == before;
}

}  // namespace

bool ApplyStatistics(ByteSource& csv, const std::string& file, SeasonDir& s, ImportSummary& summary,
                     Errors& errors) {
  summary = ImportSummary{};
  std::vector<Row> rows;
  const bool sound = ReadRows(csv, file, kStatColumns, kIgnoredColumns, s, s.shape.LastWeek(), rows, errors,
                              [&](const CsvRecord& r, const CsvColumns& columns, Row& row) {
    bool ok = true;
    for (size_t k = 0; k < 8; ++k) {
      const char* name = kStatColumns[3 + k];
      const bool yards = k % 4 == 1 || k % 4 == 2;
      int32_t value = 0;
      std::string message;
      if (Trim(columns.Field(r, name)).empty()) {
        errors.Add(file, r.line, std::string(name) + " is empty");
        ok = false;
      } else if (!ReadWhole(columns.Field(r, name), yards ? kFormLowest : 0, kFormHighest, name, value, message)) {
        errors.Add(file, r.line, message);
        ok = false;
      }
      row.stats[k] = static_cast<int16_t>(value);
    }
    return ok;
  });
  if (!sound) return false;

  // Both copies take the figures the form stores, each keeping the rest of its record; a
  // playoff game's one record takes them with its week, as the form keeps them.
  for (const Row& row : rows) {
    const GamePlace& p = row.at.place;
    if (row.at.playoffGame != 0) {
      GameRecord game = PlayoffGame(s, p.week, row.at.playoffGame);
      game.week = static_cast<int16_t>(p.week);
      SetStats(game, row.stats);
      if (!PutPlayoffGame(s, p.week, row.at.playoffGame, game)) continue;
      for (const BetRecord& bet : s.betRecords) summary.bets += BetOnGame(s.shape, game, bet) ? 1 : 0;
      for (const PickRecord& pick : s.pickRecords) summary.picks += PickOnGame(s.shape, game, pick) ? 1 : 0;
      s.betRecords = GradeBets(s.shape, game, s.betRecords);
      s.pickRecords = GradePicks(s.shape, game, s.pickRecords);
      ++summary.games;
      summary.weeks.insert(p.week);
      continue;
    }
    GameRecord& visitorCopy = s.slots[static_cast<size_t>(p.visitor)][static_cast<size_t>(p.visitorSlot)];
    GameRecord& homeCopy = s.slots[static_cast<size_t>(p.home)][static_cast<size_t>(p.homeSlot)];
    SetStats(visitorCopy, row.stats);
    SetStats(homeCopy, row.stats);
    // The form's grading: the bets and picks on the saved game, nothing for an unplayed one.
    for (const BetRecord& bet : s.betRecords) summary.bets += BetOnGame(s.shape, homeCopy, bet) ? 1 : 0;
    for (const PickRecord& pick : s.pickRecords) summary.picks += PickOnGame(s.shape, homeCopy, pick) ? 1 : 0;
    s.betRecords = GradeBets(s.shape, homeCopy, s.betRecords);
    s.pickRecords = GradePicks(s.shape, homeCopy, s.pickRecords);
    ++summary.games;
    summary.weeks.insert(p.week);
  }
  return true;
}

bool ApplyLines(ByteSource& csv, const std::string& file, SeasonDir& s, ImportSummary& summary, Errors& errors) {
  summary = ImportSummary{};
  std::vector<Row> rows;
  const bool sound = ReadRows(csv, file, kLineColumns, kLineIgnoredColumns, s, s.shape.LastWeek(), rows, errors,
                              [&](const CsvRecord& r, const CsvColumns& columns, Row& row) {
    std::string spread = Upper(Trim(columns.Field(r, "spread"))), message;
    if (spread == "NL") {
      row.lineTenths = NO_LINE;
    } else if (spread == "PICK" || spread == "PK" || spread == "PICK 'EM") {
      row.lineTenths = 0;
    } else if (spread.empty()) {
      errors.Add(file, r.line, "spread is empty (0 or Pick for pick 'em, NL for no line)");
      return false;
    } else if (!ReadHalfPoints(columns.Field(r, "spread"), -kLargestSpreadTenths, kLargestSpreadTenths, "spread",
                               row.lineTenths, message)) {
      errors.Add(file, r.line, message);
      return false;
    }
    return true;
  });
  if (!sound) return false;

  for (const Row& row : rows) {
    const GamePlace& p = row.at.place;
    if (row.at.playoffGame != 0) {
      const size_t at =
          static_cast<size_t>(s.shape.PlayoffGameRecordNumber(p.week, row.at.playoffGame) - 1) * kGameRecordLength;
      GameRecord game = GameFromBytes(reinterpret_cast<const uint8_t*>(s.schedule.data()) + at);
      game.lineTenths = static_cast<int16_t>(row.lineTenths);
      auto image = GameToBytes(game);
      s.schedule.replace(at, image.size(), reinterpret_cast<const char*>(image.data()), image.size());
    } else {
      // The analysis writes the line into both copies and changes nothing else.
      s.slots[static_cast<size_t>(p.visitor)][static_cast<size_t>(p.visitorSlot)].lineTenths =
          static_cast<int16_t>(row.lineTenths);
      s.slots[static_cast<size_t>(p.home)][static_cast<size_t>(p.homeSlot)].lineTenths =
          static_cast<int16_t>(row.lineTenths);
    }
    ++summary.games;
    summary.weeks.insert(p.week);
  }
  return true;
}

bool ApplyStatistics(const std::string& csv, const std::string& file, SeasonDir& season, ImportSummary& summary,
                     Errors& errors) {
  TextBytes bytes(csv);
  return ApplyStatistics(bytes, file, season, summary, errors);
}

bool ApplyLines(const std::string& csv, const std::string& file, SeasonDir& season, ImportSummary& summary,
                Errors& errors) {
  TextBytes bytes(csv);
  return ApplyLines(bytes, file, season, summary, errors);
}

std::string ImportMessage(const ImportSummary& m, bool lines) {
  std::string weeks;
  for (int w : m.weeks) {
    if (!weeks.empty()) weeks += w == *m.weeks.rbegin() ? " and " : ", ";
    weeks += std::to_string(w);
  }
  const std::string of = m.weeks.empty() ? "" : (m.weeks.size() == 1 ? " of week " : " of weeks ") + weeks;
  if (lines) return Plural(m.games, "line") + of + " written";
  return Plural(m.games, "game") + of + " imported, " + Plural(m.bets, "bet") + " and " + Plural(m.picks, "pick") +
         " graded";
}

int Import(const fs::path& csvPath, const fs::path& dir, bool lines) {
  // Held from the reading of the season to its writing, so nothing typed meanwhile is lost.
  SeasonWriteLock lock(dir);
  if (!lock.Free()) return 1;
  return ImportHeld(csvPath, dir, lines, std::nullopt);
}

std::string CsvHeaderLine(const fs::path& csvPath) {
  std::ifstream in(csvPath, std::ios::binary);
  std::string header;
  // The header is the first line that is neither blank nor a comment.
  while (std::getline(in, header) && (header.empty() || header == "\r" || header.starts_with("#"))) {
  }
  return header;
}

bool LinesFile(const fs::path& csvPath) {
  std::string header = CsvHeaderLine(csvPath);
  for (char& ch : header)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return header.find("spread") != std::string::npos;
}

namespace {

// The first line of text that is neither blank nor a comment, as CsvHeaderLine reads a file's.
std::string HeaderOf(const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    if (!line.empty() && line != "\r" && !line.starts_with("#")) return line;
    at = end + 1;
  }
  return "";
}

// Bets or picks go only into a season that has none, so that what is imported is the whole list.
bool ListEmpty(const std::string& bytes, size_t records, const std::string& name, const char* what, Errors& errors) {
  if (bytes.empty()) return true;
  const std::string held = records > 0 ? Plural(static_cast<int>(records), what)
                                       : std::to_string(bytes.size()) + " bytes";
  errors.Add(name, 0, "already holds " + held + ": " + what + "s are imported only into a season without any");
  return false;
}

}  // namespace

int ImportHeld(const fs::path& csvPath, const fs::path& dir, bool lines, std::optional<bool> deleteImport) {
  Errors errors;
  // "-" is standard input, read whole: it cannot be read twice, once for its header.
  const bool fromInput = csvPath == "-";
  const std::string file = fromInput ? "standard input" : csvPath.string();
  std::string input;
  FileBytes csv;
  std::string why;
  if (fromInput) {
    input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    if (std::cin.bad()) errors.Add(file, 0, "cannot be read");
  } else {
    switch (csv.Open(csvPath, why)) {
      case ReadResult::kMissing:
        errors.Add(file, 0, "file is missing");
        break;
      case ReadResult::kFailed:
        errors.Add(file, 0, why);
        break;
      case ReadResult::kRead:
        break;
    }
  }
  TextBytes inputBytes(input);
  ByteSource& source = fromInput ? static_cast<ByteSource&>(inputBytes) : csv;
  CsvKind kind = errors.Any() ? CsvKind::kStatistics : KindOfHeader(fromInput ? HeaderOf(input) : CsvHeaderLine(csvPath));
  // Statistics and lines are told apart by --lines, bets and picks by their header.
  if (kind == CsvKind::kStatistics || kind == CsvKind::kLines) kind = lines ? CsvKind::kLines : CsvKind::kStatistics;
  SeasonDir season;
  const bool loaded = LoadSeason(dir, SeasonNeeds{false, kind != CsvKind::kLines, true}, season, errors);
  if (errors.Any() || !loaded) {
    Report(errors);
    return 1;
  }
  const SeasonDir before = season;
  ImportSummary summary;
  bool applied = false;
  std::string message;
  switch (kind) {
    case CsvKind::kStatistics:
      applied = ApplyStatistics(source, file, season, summary, errors);
      message = ImportMessage(summary, false);
      break;
    case CsvKind::kLines:
      applied = ApplyLines(source, file, season, summary, errors);
      message = ImportMessage(summary, true);
      break;
    case CsvKind::kBets:
      applied = ListEmpty(season.bets, season.betRecords.size(), (dir / season.files.bets).string(), "bet", errors) &&
                ReadBetRows(source, file, season.betRecords, errors);
      message = Plural(static_cast<int>(season.betRecords.size()), "bet") + " imported";
      break;
    case CsvKind::kPicks:
      applied = ListEmpty(season.picks, season.pickRecords.size(), (dir / season.files.picks).string(), "pick",
                          errors) &&
                ReadPickRows(source, file, season.pickRecords, errors);
      message = Plural(static_cast<int>(season.pickRecords.size()), "pick") + " imported";
      break;
  }
  if (!applied) {
    Report(errors);
    return 1;
  }
  FileSet changed;
  PutAllSlots(season.shape, season.slots, season.schedule);
  if (season.schedule != before.schedule) changed[season.files.schedule] = season.schedule;
  if (season.betRecords != before.betRecords) changed[season.files.bets] = BetBytes(season.betRecords, season.bets);
  if (season.pickRecords != before.pickRecords)
    changed[season.files.picks] = PickBytes(season.pickRecords, season.picks);
  // The season's own files are updated in place, so they are the inputs themselves; each
  // must still be a regular file (a link would be replaced, not written through).
  std::vector<const char*> names;
  for (const auto& [name, content] : changed) names.push_back(name.c_str());
  if (!OutputsAllowed(dir, names, InputFiles{})) return 1;
  if (!changed.empty() && !WriteFiles(dir, changed, Replace::kInPlace)) {
    std::cerr << "nothing was imported: the season's files are as they were\n";
    return 1;
  }
  std::cout << message << "\n";
  // Standard input is no file to delete.
  if (fromInput) return 0;
  // The switch of Settings, Delete Import File: the file goes only after a whole import.
  if (deleteImport.value_or(season.settings.deleteImport != 0)) {
    if (::unlink(csvPath.c_str()) != 0) {
      std::cerr << ShownText(csvPath.string()) << ": imported, but not deleted (Delete Import File is on): "
                << Reason(errno) << "\n";
      return 1;
    }
    std::cout << ShownText(csvPath.string()) << " deleted (Delete Import File is on)\n";
  }
  return 0;
}

}  // namespace spw::season
