// spw-season import of an exported bets.csv or picks.csv: every record as it was stored,
// deleted bets and withdrawn picks among them, read from the columns that hold the fields.
#include <algorithm>
#include <array>
#include <cctype>

#include "commands.hpp"
#include "csv.hpp"

namespace spw::season {

namespace {

// Reads the rows of an exported bets or picks file back into BetRecord and PickRecord values, and
// tells from a header line which kind of CSV a file is. ReadBetRows and ReadPickRows pass their
// required column names and a builder to ReadRecordRows, which takes the header, then makes one
// FieldReader per row and lets the builder call it once per stored field. Problems go to the
// shared Errors, and the caller's vector is replaced only when the whole file was read without
// adding one.
std::string Lower(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// The header's column names, trimmed and in lower case.
std::vector<std::string> HeaderNames(const std::string& header) {
  std::vector<std::string> names;
  std::string name;
  // The added comma ends the last name as the others end theirs, so no flush is needed after the
  // loop: "Week, Spread" gives week and spread.
  for (char ch : header + ",") {
    if (ch != ',') {
      name += ch;
      continue;
    }
    // The three bytes of a UTF-8 byte-order mark are trimmed at the front only, since they can
    // stand before the first name. Left there, that name would match nothing in KindOfHeader.
    const size_t first = name.find_first_not_of(" \t\r\"\xef\xbb\xbf");
    const size_t last = name.find_last_not_of(" \t\r\"");
    names.push_back(first == std::string::npos ? "" : Lower(name.substr(first, last - first + 1)));
    name.clear();
  }
  return names;
}

// Reads a 16-bit field of a record column; false after reporting.
class FieldReader {
 public:
  FieldReader(const CsvRecord& row, const CsvColumns& columns, const std::string& file, Errors& errors)
      : row_(row), columns_(columns), file_(file), errors_(errors) {}
  int16_t operator()(const char* name) {
    int32_t value = 0;
    std::string message;
    // The bounds are those of int16_t, so the cast below loses nothing. After a failure the
    // builder still goes on to its other fields, so each bad field of a row gets its own message;
    // ok stays false and the record is dropped.
    if (!ReadWhole(columns_.Field(row_, name), -32768, 32767, name, value, message)) {
      errors_.Add(file_, row_.line, message);
      ok = false;
    }
    return static_cast<int16_t>(value);
  }
  bool ok = true;

 private:
  const CsvRecord& row_;
  const CsvColumns& columns_;
  const std::string& file_;
  Errors& errors_;
};

// Every row of the file as a record, or none: the columns of an export may all be there,
// and those that hold the stored fields (required) must.
template <typename Record>
bool ReadRecordRows(ByteSource& csv, const std::string& file, std::span<const char* const> required,
                    std::span<const char* const> optional, std::vector<Record>& records, Errors& errors,
                    Record (*build)(FieldReader& field)) {
  CsvTable table(csv, file, errors);
  CsvRecord header;
  CsvColumns columns;
  if (!ReadCsvTable(table, file, required, optional, header, columns, errors)) return false;
  // Errors may already hold problems from earlier, so success is judged by whether the count has
  // moved, not by its being zero.
  const size_t before = errors.count;
  std::vector<Record> read;
  CsvRecord row;
  while (table.NextRow(row)) {
    if (!RowWidthMatches(row, header, file, errors)) continue;
    FieldReader field(row, columns, file, errors);
    const Record record = build(field);
    if (field.ok) read.push_back(record);
    // Checked as the rows come in, so an oversized file is given up at record kMaxListRecords + 1
    // and not held in memory whole.
    if (read.size() > static_cast<size_t>(kMaxListRecords)) {
      errors.Add(file, row.line, "more records than a season's file holds (" + std::to_string(kMaxListRecords) + ")");
      return false;
    }
  }
  // A read that failed also ends the loop, so Failed must be asked before the rows count as the
  // whole file.
  if (table.Failed() || errors.count != before) return false;
  records = std::move(read);
  return true;
}

// The columns an export writes, less those that are required.
template <size_t Shown, size_t Stored, size_t Required>
std::vector<const char*> OtherColumns(const std::array<const char*, Shown>& shown,
                                      const std::array<const char*, Stored>& stored,
                                      const std::array<const char*, Required>& required) {
  std::vector<const char*> other;
  // Compared as text: equal names in the two arrays need not be the same pointer.
  for (const char* name : shown)
    if (std::none_of(required.begin(), required.end(), [&](const char* r) { return std::string(r) == name; }))
      other.push_back(name);
  other.push_back(stored[0]);  // status tells in words what kind_code holds
  return other;
}

// BuildBet asks for exactly these names. A name read there but left out here would no longer be
// sure to be in the header.
constexpr std::array<const char*, 11> kBetRequired = {"week", "amount", "team_score", "other_score", "kind_code",
                                                      "result_code", "team_number", "other_team_number", "side_code",
                                                      "line_tenths", "vig_tenths"};
constexpr std::array<const char*, 10> kPickRequired = {"week", "games_used", "team_score", "other_score",
                                                       "kind_code", "team_number", "other_team_number",
                                                       "line_tenths", "reserved", "last_year_code"};

BetRecord BuildBet(FieldReader& field) {
  BetRecord b;
  b.week = field("week");
  b.kind = field("kind_code");
  b.result = field("result_code");
  b.team = field("team_number");
  b.teamScore = field("team_score");
  b.otherTeam = field("other_team_number");
  b.otherScore = field("other_score");
  b.side = field("side_code");
  b.lineTenths = field("line_tenths");
  b.amount = field("amount");
  b.vigTenths = field("vig_tenths");
  return b;
}

PickRecord BuildPick(FieldReader& field) {
  PickRecord p;
  p.week = field("week");
  p.kind = field("kind_code");
  p.team = field("team_number");
  p.otherTeam = field("other_team_number");
  p.lineTenths = field("line_tenths");
  p.reserved = field("reserved");
  p.lastYearStats = field("last_year_code");
  p.gamesUsed = field("games_used");
  p.teamScore = field("team_score");
  p.otherScore = field("other_score");
  return p;
}

}  // namespace

CsvKind KindOfHeader(const std::string& header) {
  const std::vector<std::string> names = HeaderNames(header);
  auto has = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
  if (has("bet")) return CsvKind::kBets;
  // Tested before spread, because an exported picks.csv has a spread column too and would pass for
  // a lines file.
  if (has("games_used") && has("team")) return CsvKind::kPicks;
  if (has("spread")) return CsvKind::kLines;
  return CsvKind::kStatistics;
}

bool ReadBetRows(ByteSource& csv, const std::string& file, std::vector<BetRecord>& records, Errors& errors) {
  const std::vector<const char*> other = OtherColumns(kBetColumns, kBetRecordColumns, kBetRequired);
  return ReadRecordRows<BetRecord>(csv, file, kBetRequired, other, records, errors, BuildBet);
}

bool ReadPickRows(ByteSource& csv, const std::string& file, std::vector<PickRecord>& records, Errors& errors) {
  const std::vector<const char*> other = OtherColumns(kPickColumns, kPickRecordColumns, kPickRequired);
  return ReadRecordRows<PickRecord>(csv, file, kPickRequired, other, records, errors, BuildPick);
}

}  // namespace spw::season
