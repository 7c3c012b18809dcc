// Reading and checking the season sources. Every check runs before anything is written,
// and every problem is reported, not just the first.
#include <algorithm>
#include <charconv>
#include <functional>
#include <set>
#include <tuple>

#include "season.hpp"
#include "store/helpfile.hpp"
#include "base/cp437.hpp"
#include "base/text.hpp"
#include "base/dates.hpp"

namespace spw::season {

// The problem is counted even once the list is full: count keeps rising while list stops at
// kListed entries. Checks that compare errors.count before and after their work therefore still
// notice a problem that is no longer listed. A line of 0 means the problem belongs to the whole
// file, and the ":line" part is left out.
void Errors::Add(const std::string& file, int line, const std::string& message) {
  if (count++ < kListed)
    list.push_back(ShownText(file) + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message);
}

std::string Quoted(std::string_view field) { return "'" + ShownText(field, kShownFieldLength) + "'"; }

namespace {

// A source's header must equal this text exactly, because ParseGames reads the fields by position:
// 0 the week, 1 and 2 the teams, 3 the line, 4 to 11 the eight figures. The neutral column, where
// there is one, is added at the end as field 12.
const char* kGameHeader =
    "week,visitor,home,line,visitor_points,visitor_rush,visitor_pass,visitor_turnovers,"
    "home_points,home_rush,home_pass,home_turnovers";

// The number is the line's place in the source counted from 1, with comments and blank lines
// counted too, so that a message points at the line an editor shows.
struct Line {
  int number = 0;
  std::string text;
};

// Rows come out of ReadCsv in file order. The field checks index fields without testing its size,
// so a malformed row must be skipped before any of them is called.
struct Row {
  int line = 0;
  std::vector<std::string> fields;
  bool malformed = false;  // wrong number of fields (reported); kept so later rows keep their place
};

// The sources with a leading byte-order mark removed, and the files whose reading already
// failed and said so (not reported missing again).
struct Input {
  // A copy owned by this object, so cutting a byte-order mark from it leaves the caller's set as
  // it was.
  FileSet files;
  // Held by reference: the set must outlive the Input, which is why the callers keep it in a named
  // local variable.
  const std::set<std::string>& reported;
};

// Context of one CSV row for the field checks.
struct RowContext {
  // All four members are references to the parser's own variables, so a context is built anew for
  // a row and must not be kept after it. The columns must be those of the header the row was read
  // under, since the same index picks both the field and its name in messages.
  const std::string& file;
  const Row& row;
  const std::vector<std::string>& columns;
  Errors& errors;
};

std::vector<Line> SplitLines(const std::string& content) {
  std::vector<Line> lines;
  size_t start = 0;
  int number = 1;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string text = content.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    lines.push_back({number++, text});
    start = end + 1;
  }
  return lines;
}

// The number of the first line longer than kLongestSourceLine, or 0.
int OverlongLine(const std::string& content) {
  // The length is measured up to the newline, so a carriage return before it counts as one of the
  // bytes. The number goes up in the loop's header, after a line has passed, so it names the line
  // being measured when the loop returns.
  int number = 1;
  for (size_t start = 0; start < content.size(); ++number) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    if (end - start > kLongestSourceLine) return number;
    start = end + 1;
  }
  return 0;
}

// There is no quoting, so a field cannot contain a comma. A text with n commas gives n + 1 fields,
// empty ones included: "1,,3" gives "1", "" and "3", and an empty text gives one empty field.
std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return fields;
}

// Only spaces are removed. A tab stays in the text, and a number with a tab beside it is then
// refused by ParseWhole.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

bool IsBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// A source's text, or null when it is missing (reported unless its reading already was).
const std::string* Source(const Input& in, const std::string& file, Errors& errors) {
  // The pointer leads into in.files, so it is good only while that Input lives and the entry is
  // left alone.
  auto it = in.files.find(file);
  if (it != in.files.end()) return &it->second;
  if (!in.reported.contains(file)) errors.Add(file, 0, "file is missing");
  return nullptr;
}

// Rows of a CSV source after its header; false when the file is missing or its header wrong.
// With more, the header may also be header followed by more's columns; longer tells which.
bool ReadCsv(const Input& in, const std::string& file, std::string header, std::vector<Row>& rows, Errors& errors,
             const std::string& more = "", bool* longer = nullptr) {
  const std::string* text = Source(in, file, errors);
  if (text == nullptr) return false;
  bool headerSeen = false;
  if (longer != nullptr) *longer = false;
  for (const Line& line : SplitLines(*text)) {
    // Comments and blank lines may stand anywhere, before the header too. It also means that a
    // data row cannot begin with '#'.
    if (line.text.starts_with("#") || IsBlank(line.text)) continue;
    if (!headerSeen) {
      // The longer header is tried first. When it matches, header itself grows (it is a copy,
      // passed by value), so that the field count and the messages for the rows below follow the
      // longer form.
      if (!more.empty() && line.text == header + more) {
        header += more;
        if (longer != nullptr) *longer = true;
      } else if (line.text != header) {
        errors.Add(file, line.number, "header must be '" + header + "'" +
                                          (more.empty() ? "" : " or '" + header + more + "'"));
        return false;
      }
      headerSeen = true;
      continue;
    }
    const size_t columns = SplitFields(header).size();
    Row row{line.number, SplitFields(line.text)};
    // A row with the wrong number of fields is reported here and still added. The parsers count
    // rows to find the number of teams or divisions, and dropping one here would make the rows
    // after it look out of range.
    if (row.fields.size() != columns) {
      errors.Add(file, line.number, std::to_string(row.fields.size()) + " fields, needs " +
                                        std::to_string(columns) + " (" + header + ")");
      row.malformed = true;
    }
    rows.push_back(row);
  }
  if (!headerSeen) {
    errors.Add(file, 0, "no header line '" + header + "'");
    return false;
  }
  return true;
}

enum class Whole { kNumber, kTooLarge, kNotNumber };

// A whole number with an optional sign; digits beyond what 32 bits hold are kTooLarge.
Whole ParseWhole(const std::string& text, int32_t& value) {
  // std::from_chars takes a minus sign but not a plus, so a plus is cut off first. Without the
  // test for a minus after it, "+-5" would be read as -5.
  std::string t = Trim(text);
  if (t.starts_with("+")) {
    t.erase(0, 1);
    if (t.starts_with("-")) return Whole::kNotNumber;
  }
  if (t.empty()) return Whole::kNotNumber;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // This test must come before the one for range. When a number is too large, from_chars still
  // moves past all its digits, so "99999999999" reaches the end and is kTooLarge, while
  // "99999999999x" does not and is kNotNumber.
  if (end != t.data() + t.size()) return Whole::kNotNumber;
  if (ec == std::errc::result_out_of_range) return Whole::kTooLarge;
  return ec == std::errc() ? Whole::kNumber : Whole::kNotNumber;
}

std::string OutOfRange(const std::string& what, const std::string& number, int32_t lo, int32_t hi) {
  return what + " " + number + " out of range " + std::to_string(lo) + ".." + std::to_string(hi);
}

// A whole number in lo..hi; otherwise the message saying why.
bool WholeIn(const std::string& text, int32_t lo, int32_t hi, const std::string& what, int32_t& value,
             std::string& message) {
  // On kTooLarge nothing was stored in value, so the message shows the digits as they were
  // written. When a readable number fails the range test below, value does hold it although the
  // result is false; callers must go by the result.
  switch (ParseWhole(text, value)) {
    case Whole::kNotNumber:
      message = what + " " + Quoted(text) + " is not a whole number";
      return false;
    case Whole::kTooLarge:
      message = OutOfRange(what, ShownText(Trim(text), kShownFieldLength), lo, hi);
      return false;
    case Whole::kNumber:
      break;
  }
  if (value < lo || value > hi) {
    message = OutOfRange(what, std::to_string(value), lo, hi);
    return false;
  }
  return true;
}

// A whole-number field in lo..hi; reports and returns false otherwise.
bool IntField(const RowContext& c, size_t index, int32_t lo, int32_t hi, int16_t& out,
              const std::string& what = "") {
  // A caller gives what when the column's name alone would read badly: "visitor: team" leads to
  // "visitor: team 40 out of range 1..30".
  const std::string& column = what.empty() ? c.columns[index] : what;
  int32_t value = 0;
  std::string message;
  if (!WholeIn(c.row.fields[index], lo, hi, column, value, message)) {
    c.errors.Add(c.file, c.row.line, message);
    return false;
  }
  // The cast loses nothing as long as lo..hi lies within 16 bits, which callers must see to. On
  // failure out keeps the value it had; the parsers start their row numbers at 0 for this reason,
  // and Take then knows 0 as a number that could not be read.
  out = static_cast<int16_t>(value);
  return true;
}

// The value is in tenths of a point, seen from the home team: -35 is the home team favoured by
// 3.5. NL, in capitals, stands for a game without a line and is stored as NO_LINE.
bool LineField(const RowContext& c, size_t index, int16_t& out) {
  if (Trim(c.row.fields[index]) == "NL") {
    out = NO_LINE;
    return true;
  }
  int32_t value = 0;
  Whole kind = ParseWhole(c.row.fields[index], value);
  if (kind == Whole::kNotNumber) {
    c.errors.Add(c.file, c.row.line,
                 "line " + Quoted(c.row.fields[index]) + " must be whole tenths (-35 = home favoured by 3.5) or NL");
    return false;
  }
  // The kind is tested first because value is still 0 for a number that did not fit in 32 bits,
  // and 0 by itself would pass the range.
  if (kind == Whole::kTooLarge || value < -32768 || value > 32767) {
    c.errors.Add(c.file, c.row.line,
                 OutOfRange("line",
                            kind == Whole::kTooLarge ? ShownText(Trim(c.row.fields[index]), kShownFieldLength)
                                                     : std::to_string(value),
                            -32768, 32767));
    return false;
  }
  out = static_cast<int16_t>(value);
  return true;
}

// A text field converted to code page 437, 1..maxLength characters.
bool TextField(const RowContext& c, size_t index, size_t maxLength, std::string& out) {
  const std::string& text = c.row.fields[index];
  const std::string& column = c.columns[index];
  // The conversion comes before the length test: in code page 437 a character is one byte, so
  // out.size() counts characters, while the UTF-8 text may take several bytes for one.
  if (!Utf8ToCp437(text, out)) {
    c.errors.Add(c.file, c.row.line, column + " " + Quoted(text) + " has a character not in code page 437");
    return false;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // Tested after the trailing blanks are gone, so a field of blanks alone counts as empty. Leading
  // blanks are kept.
  if (out.empty()) {
    c.errors.Add(c.file, c.row.line, column + " is empty");
    return false;
  }
  if (out.size() > maxLength) {
    c.errors.Add(c.file, c.row.line, column + " " + Quoted(text) + " is " + std::to_string(out.size()) +
                                         " characters, at most " + std::to_string(maxLength));
    return false;
  }
  return true;
}

// The form is YYMMDD, with any two digits for the year. Month and day are held to 01-12 and 01-31
// without regard to the length of the month. Six digits also mean that std::stoi can take the text
// later without throwing.
bool ValidDate(const std::string& d) {
  if (d.size() != 6 || !std::all_of(d.begin(), d.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    return false;
  int month = (d[2] - '0') * 10 + (d[3] - '0');
  int day = (d[4] - '0') * 10 + (d[5] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Works for any number and before the names are read: without a known name it gives just "team 7".
// The stored names are in code page 437 and are turned into UTF-8 here for the message.
std::string TeamLabel(const Season& s, int team) {
  std::string label = "team " + std::to_string(team);
  if (team >= 1 && team <= kMostTeams && !s.names[static_cast<size_t>(team)].empty())
    label += " (" + Cp437ToUtf8(s.names[static_cast<size_t>(team)]) + ")";
  return label;
}

std::string WeekLabel(int week) { return "week " + std::to_string(week); }

// Rows that each carry a number 1..count (a team, a week, a playoff game), each number once
// and rising. Rows are placed by their number, so a missing, repeated or misplaced row is one
// error and not a shift of every row after it.
struct Numbering {
  // MakeNumbering sets this up, Take is called once for a row, and CheckAllThere closes the count
  // after the last row. Label is called only with numbers in 1..count.
  std::string file;
  int count = 0;
  std::function<std::string(int)> label;  // "week 7"
  std::vector<int> lines;                 // 1..count: the line of the number's row, 0 none
  // The highest number taken so far, not the number of the row just before.
  int previous = 0;
  bool unreadable = false;                // some row's number could not be read
  int rows = 0;
};

Numbering MakeNumbering(const std::string& file, int count, std::function<std::string(int)> label) {
  // One element more than count, so that a number is its own index and element 0 stays unused.
  Numbering n{file, count, std::move(label), std::vector<int>(static_cast<size_t>(count) + 1, 0)};
  return n;
}

// Takes a row's number (0: it could not be read); true when the row is the first of it.
bool Take(Numbering& n, int number, int line, Errors& errors) {
  // Counted before anything is judged, so repeated and unreadable rows are in the total that
  // CheckAllThere compares.
  ++n.rows;
  // No error is added here, because the caller has already reported why the number could not be
  // read. The parsers pass 0 for malformed rows for the same effect.
  if (number < 1 || number > n.count) {
    n.unreadable = true;
    return false;
  }
  int& first = n.lines[static_cast<size_t>(number)];
  // A repeated number is refused, and the caller then leaves the first row's data in place.
  if (first != 0) {
    errors.Add(n.file, line, n.label(number) + " is listed again (first at line " + std::to_string(first) + ")");
    return false;
  }
  // A misplaced row is an error but is still taken, so its number is not also reported missing.
  // With 1, 3, 2, 4 the row of 2 is told as out of order after 3; previous stays 3, and 4 passes
  // without an error.
  if (number < n.previous) errors.Add(n.file, line, n.label(number) + " out of order, after " + n.label(n.previous));
  n.previous = std::max(n.previous, number);
  first = line;
  return true;
}

// Names the numbers that have no row. A row whose number could not be read may be the
// missing one, so then only a wrong count is told.
void CheckAllThere(const Numbering& n, const std::string& plural, Errors& errors) {
  // With 28 rows needed and 28 present, one of them unreadable, nothing more is said: that row is
  // most likely the one that would seem missing. With 27 rows the wrong total is worth telling.
  if (n.unreadable) {
    if (n.rows != n.count)
      errors.Add(n.file, 0, std::to_string(n.rows) + " " + plural + ", needs " + std::to_string(n.count));
    return;
  }
  for (int k = 1; k <= n.count; ++k)
    if (n.lines[static_cast<size_t>(k)] == 0) errors.Add(n.file, 0, n.label(k) + " is missing");
}

// season.csv: the year, the games of each team and the regular weeks; false when any of them
// could not be read, and the sources that follow from them are then not checked.
bool ParseSeasonFile(const Input& in, SeasonShape& shape, Errors& errors) {
  const std::string file = "season.csv";
  const std::string header = "key,value";
  std::vector<Row> rows;
  if (!ReadCsv(in, file, header, rows, errors)) return false;
  // The value pointer leads straight into the shape, so a sound row is stored at once, even if a
  // later row makes the whole parse return false.
  struct Key {
    const char* name;
    int32_t lo, hi;
    int* value;
    int line = 0;
  };
  std::array<Key, 3> keys = {Key{"year", 1990, 2089, &shape.year}, Key{"games_per_team", 1, kMostGamesPerTeam, &shape.gamesPerTeam},
                             Key{"regular_weeks", 1, kMostRegularWeeks, &shape.regularWeeks}};
  bool ok = true;
  for (const Row& row : rows) {
    if (row.malformed) {
      ok = false;
      continue;
    }
    const std::string name = Trim(row.fields[0]);
    auto key = std::find_if(keys.begin(), keys.end(), [&](const Key& k) { return name == k.name; });
    if (key == keys.end()) {
      errors.Add(file, row.line, "unknown key " + Quoted(row.fields[0]) + " (year, games_per_team, regular_weeks)");
      ok = false;
      continue;
    }
    // The line doubles as the mark that a key was seen; real lines start at 1, so 0 means no row
    // yet.
    if (key->line != 0) {
      errors.Add(file, row.line, name + " is given again (first at line " + std::to_string(key->line) + ")");
      ok = false;
      continue;
    }
    // Set before the value is checked, so a key with a bad value still counts as given, and a
    // second row for it is told as a repeat.
    key->line = row.line;
    int32_t value = 0;
    std::string message;
    if (!WholeIn(row.fields[1], key->lo, key->hi, name, value, message)) {
      errors.Add(file, row.line, message);
      ok = false;
      continue;
    }
    *key->value = value;
  }
  for (const Key& key : keys) {
    // Missing keys are told only when the rows had no fault, since a misspelt key would otherwise
    // be reported twice. As ok turns false here too, only the first missing key is named.
    if (key.line == 0 && ok) {
      errors.Add(file, 0, std::string("no row for ") + key.name);
      ok = false;
    }
  }
  return ok;
}

// divisions.csv: the divisions 1.. in order, each with its name and conference.
bool ParseDivisions(const Input& in, SeasonShape& shape, Errors& errors) {
  const std::string file = "divisions.csv";
  const std::string header = "division,name,conference";
  // The built-in divisions must go first, or a file that cannot be read would leave them standing
  // for this season's.
  shape.divisions.clear();
  std::vector<Row> rows;
  if (!ReadCsv(in, file, header, rows, errors)) return false;
  auto columns = SplitFields(header);
  // The number of divisions is simply the number of rows, malformed ones included, so one bad row
  // does not push the last division's number out of range.
  const int count = static_cast<int>(rows.size());
  if (count < 1 || count > kMostDivisions) {
    errors.Add(file, 0, std::to_string(count) + " divisions, needs 1.." + std::to_string(kMostDivisions));
    return false;
  }
  shape.divisions.resize(static_cast<size_t>(count));
  // The checks below go on after a fault so that all of them are told; whether this file was sound
  // is decided at the end by whether the count has risen.
  const size_t before = errors.count;
  Numbering numbering = MakeNumbering(file, count, [](int d) { return "division " + std::to_string(d); });
  for (const Row& row : rows) {
    if (row.malformed) {
      Take(numbering, 0, row.line, errors);
      continue;
    }
    RowContext c{file, row, columns, errors};
    int16_t number = 0;
    std::string name;
    IntField(c, 0, 1, count, number);
    if (TextField(c, 1, 20, name) &&
        !std::all_of(name.begin(), name.end(), [](char ch) { return ch >= 32 && ch <= 126; })) {
      errors.Add(file, row.line, "name " + Quoted(row.fields[1]) + " must be ASCII");
    }
    const std::string conference = Trim(row.fields[2]);
    if (conference != "AFC" && conference != "NFC")
      errors.Add(file, row.line, "conference " + Quoted(row.fields[2]) + " must be AFC or NFC");
    // Take comes after the other fields are checked, so a row with a bad or repeated number still
    // has its name and conference examined.
    if (!Take(numbering, number, row.line, errors)) continue;
    shape.divisions[static_cast<size_t>(number - 1)] = {name, conference};
  }
  CheckAllThere(numbering, "divisions", errors);
  return errors.count == before;
}

// Changes only a to z, whatever the locale. It is used to compare abbreviations without regard to
// case.
std::string Upper(std::string text) {
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return text;
}

// A team's city and nickname and its abbreviations (separated by blanks), from field index on.
void ReadAliases(const RowContext& c, size_t index, TeamAliases& aliases) {
  aliases.full = Trim(c.row.fields[index]);
  aliases.abbreviations.clear();
  std::string word;
  // The blank added at the end closes the last word. "AB  CD" gives "AB" and "CD": a run of blanks
  // yields no empty word, because a word is stored only when it has characters.
  for (char ch : c.row.fields[index + 1] + " ") {
    if (ch != ' ') {
      word += ch;
    } else if (!word.empty()) {
      aliases.abbreviations.push_back(word);
      word.clear();
    }
  }
  for (const std::string& problem : AliasProblems(aliases)) c.errors.Add(c.file, c.row.line, problem);
}

// The teams; false when a shaped season's number of teams cannot be taken from the rows, and
// the sources that follow from it are then not checked.
bool ParseTeams(const Input& in, Season& s, bool divisionsRead, Errors& errors) {
  const std::string file = "teams.csv";
  const std::string header = s.shaped ? "team,name,division,home_field,last_season" : "team,name,division,home_field";
  std::vector<Row> rows;
  bool named = false;
  // The name columns are optional, and named tells whether the header had them. The fields they
  // add exist only then, so ReadAliases may be called only when named is true.
  if (!ReadCsv(in, file, header, rows, errors, std::string(kTeamNameColumns), &named)) return false;
  s.named = named;
  SeasonShape& shape = s.shape;
  // A shaped season has as many teams as rows. Otherwise the number is already in the shape, and a
  // file with more or fewer rows fails the numbering below.
  if (s.shaped) {
    const int count = static_cast<int>(rows.size());
    if (count < 2 || count > kMostTeams) {
      errors.Add(file, 0, std::to_string(count) + " teams, needs 2.." + std::to_string(kMostTeams));
      return false;
    }
    shape.teams = count;
  }
  auto columns = SplitFields(header);
  // When the divisions could not be read their number is unknown, so any number up to the
  // program's limit is let through and one bad divisions file does not cause an error for every
  // team.
  const int divisionCount = divisionsRead ? shape.DivisionCount() : kMostDivisions;
  Numbering numbering = MakeNumbering(file, shape.teams, [](int t) { return "team " + std::to_string(t); });
  // These tell a value that was read from the 0 left by a failed read. For the link this matters
  // most, since a real 0 there means a new team.
  std::array<bool, kMostTeams + 1> divisionRead{}, linkRead{};
  for (const Row& row : rows) {
    if (row.malformed) {
      Take(numbering, 0, row.line, errors);
      continue;
    }
    RowContext c{file, row, columns, errors};
    int16_t team = 0, division = 0, homeField = 0, last = 0;
    std::string name;
    IntField(c, 0, 1, shape.teams, team);
    TextField(c, 1, kTeamNameLength, name);
    bool divided = IntField(c, 2, 1, divisionCount, division);
    IntField(c, 3, 0, 9, homeField);
    // Field 4 is the link only in a shaped season. In the other form it is absent or the first of
    // the name columns, so the test of s.shaped has to stand first.
    bool linked = s.shaped && IntField(c, 4, 0, kMostTeams, last);
    if (!Take(numbering, team, row.line, errors)) continue;
    auto t = static_cast<size_t>(team);
    s.names[t] = name;
    s.divisions[t] = division;
    s.homeField[t] = homeField;
    s.lastSeasonTeam[t] = last;
    // The name columns follow the fixed ones: fields 5 and 6 when there is a last_season column, 4
    // and 5 without it.
    if (named) ReadAliases(c, s.shaped ? 5 : 4, s.aliases[t]);
    divisionRead[t] = divided;
    linkRead[t] = linked;
  }
  CheckAllThere(numbering, "teams", errors);
  if (named) {
    // An abbreviation names one team of the season.
    std::map<std::string, int> abbreviated;
    for (int t = 1; t <= shape.teams; ++t) {
      for (const std::string& a : s.aliases[static_cast<size_t>(t)].abbreviations) {
        // emplace leaves an existing entry alone, so the abbreviation stays with the lowest team
        // number that has it, and a later team is told whose it is. A team repeating its own
        // abbreviation is not reported here.
        auto [it, fresh] = abbreviated.emplace(Upper(a), t);
        if (!fresh && it->second != t)
          errors.Add(file, numbering.lines[static_cast<size_t>(t)],
                     "abbreviation " + a + " is " + TeamLabel(s, it->second) + "'s already");
      }
    }
  }
  if (s.shaped) {
    // Two teams cannot both go on from one team of the season before.
    std::map<int, int> goesOn;
    shape.newTeams.clear();
    for (int t = 1; t <= shape.teams; ++t) {
      // An unread link is stored as 0 and would otherwise make the team a new one, and its games
      // in last season's file would then be reported as well.
      if (!linkRead[static_cast<size_t>(t)]) continue;
      const int last = s.lastSeasonTeam[static_cast<size_t>(t)];
      if (last == 0) {
        shape.newTeams.push_back(t);
      } else if (auto [it, fresh] = goesOn.emplace(last, t); !fresh) {
        errors.Add(file, numbering.lines[static_cast<size_t>(t)],
                   TeamLabel(s, t) + " and " + TeamLabel(s, it->second) + " both go on from team " +
                       std::to_string(last) + " of the season before");
      }
    }
  }
  // An empty division follows from a bad team row when not every division could be read.
  if (!divisionsRead) return true;
  std::array<bool, kMostDivisions + 1> used{};
  for (int t = 1; t <= shape.teams; ++t) {
    // If one team's division is unknown, a division that looks empty may be that team's, so the
    // search for empty divisions is given up. The result is still true, because the number of
    // teams is known and the later sources can be checked.
    if (!divisionRead[static_cast<size_t>(t)]) return true;
    used[static_cast<size_t>(s.divisions[static_cast<size_t>(t)])] = true;
  }
  for (int d = 1; d <= shape.DivisionCount(); ++d) {
    if (!used[static_cast<size_t>(d)])
      errors.Add(file, 0, "division " + std::to_string(d) + " (" + shape.divisions[static_cast<size_t>(d - 1)].name +
                              ") has no team");
  }
  return true;
}

// The dates of weeks 1..weeks, or of as many weeks as there are rows when weeks is below 0;
// returns the number of weeks. Dates are read in the century of seasonYear's season.
template <size_t N>
int ParseWeeks(const Input& in, const std::string& file, int weeks, int seasonYear, std::array<std::string, N>& dates,
               Errors& errors) {
  const std::string header = "week,date";
  std::vector<Row> rows;
  // The caller stores the result as a number of weeks, so the -1 that asks for counting must not
  // come back: it becomes 0.
  if (!ReadCsv(in, file, header, rows, errors)) return std::max(weeks, 0);
  if (weeks < 0) {
    weeks = static_cast<int>(rows.size());
    // Element 0 of dates is unused, so an array of N elements has room for N - 1 weeks.
    if (weeks > static_cast<int>(N) - 1) {
      errors.Add(file, 0, std::to_string(weeks) + " weeks, at most " + std::to_string(N - 1));
      return 0;
    }
  }
  auto columns = SplitFields(header);
  Numbering numbering = MakeNumbering(file, weeks, WeekLabel);
  std::array<bool, N> valid{};
  for (const Row& row : rows) {
    if (row.malformed) {
      Take(numbering, 0, row.line, errors);
      continue;
    }
    RowContext c{file, row, columns, errors};
    int16_t week = 0;
    IntField(c, 0, 1, weeks, week);
    std::string date = Trim(row.fields[1]);
    bool ok = ValidDate(date);
    if (!ok)
      errors.Add(file, row.line,
                 "date " + Quoted(row.fields[1]) + " is not YYMMDD (six digits, month 01-12, day 01-31)");
    if (!Take(numbering, week, row.line, errors)) continue;
    // A date in the wrong form is stored too, but valid stays false for it. That keeps it away
    // from std::stoi, which would throw on text without digits.
    dates[static_cast<size_t>(week)] = date;
    valid[static_cast<size_t>(week)] = ok;
  }
  CheckAllThere(numbering, "weeks", errors);
  // The dates must rise: the current week is the first whose date is not before today, the
  // dates compared as the full dates they stand for (a season runs into the next year).
  auto full = [&](size_t w) { return FullDate(std::stoi(dates[w]), seasonYear); };
  // Each week is compared only with the one before it, and a pair with an unsound date is passed
  // over. Full dates are needed at the turn of the year: as bare numbers, 000102 would seem to
  // come before 991226.
  for (size_t w = 2; w <= static_cast<size_t>(weeks); ++w) {
    if (valid[w] && valid[w - 1] && full(w) <= full(w - 1))
      errors.Add(file, numbering.lines[w], "date of week " + std::to_string(w) + " (" + dates[w] +
                                               ") is not after the date of week " + std::to_string(w - 1) +
                                               " (" + dates[w - 1] + ")");
  }
  return weeks;
}

// One regular-season game file: every game into both teams, each team its games in as many
// different weeks of the season (the other weeks its byes). Last season's file of a shaped
// season holds what its franchises played, so a team may have fewer games than the most (an
// opponent did not go on): the most any team has is that season's games per team.
void ParseGames(const Input& in, const std::string& file, bool lastSeason, Season& s,
                std::vector<GameRecord>& games, Errors& errors) {
  SeasonShape& shape = s.shape;
  // Last season's file has no neutral column, not even in a shaped season.
  const bool neutralColumn = s.shaped && !lastSeason;
  const std::string header = std::string(kGameHeader) + (neutralColumn ? ",neutral" : "");
  std::vector<Row> rows;
  if (!ReadCsv(in, file, header, rows, errors)) return;
  auto columns = SplitFields(header);
  const int weeks = lastSeason ? shape.lastRegularWeeks : shape.regularWeeks;
  // weekLine[team][week]: the line of the team's game that week, 0 for none.
  std::array<std::array<int, kMostRegularWeeks + 1>, kMostTeams + 1> weekLine{};
  // The key is the week and the two teams, lower number first, so a game listed again with visitor
  // and home exchanged is still found. The line and the record are kept for the message.
  std::map<std::array<int16_t, 3>, std::pair<int, GameRecord>> seen;
  std::array<int, kMostTeams + 1> count{};
  // A row refused for its week or teams leaves some team short of the game it was meant to
  // be: the game totals would only repeat that fault, so they are told for clean rows only.
  bool rowsClean = true;
  for (const Row& row : rows) {
    if (row.malformed) {
      rowsClean = false;
      continue;
    }
    RowContext c{file, row, columns, errors};
    GameRecord g;
    bool ok = IntField(c, 0, 1, weeks, g.week);
    // IntField stands to the left of && so that it runs even when an earlier field has failed;
    // otherwise a row with two bad fields would show only the first.
    ok = IntField(c, 1, 1, shape.teams, g.visitorTeam, "visitor: team") && ok;
    ok = IntField(c, 2, 1, shape.teams, g.homeTeam, "home: team") && ok;
    // A bad line or statistic is its own error; the game still counts for its teams.
    LineField(c, 3, g.lineTenths);
    std::array<int16_t*, 8> stats = {&g.visitorPoints, &g.visitorRushYards, &g.visitorPassYards,
                                     &g.visitorTurnovers, &g.homePoints, &g.homeRushYards,
                                     &g.homePassYards, &g.homeTurnovers};
    for (size_t k = 0; k < stats.size(); ++k) {
      // The figures run points, rush, pass, turnovers for the visitor and then again for the home
      // team. For k = 5 the remainder is 1, the home team's rushing yards, which may be negative;
      // for k = 7 it is 3, turnovers, which start at 0.
      bool yards = k % 4 == 1 || k % 4 == 2;  // yards can be lost; points and turnovers cannot
      IntField(c, 4 + k, yards ? -32768 : 0, 32767, *stats[k]);
    }
    int16_t neutral = 0;
    if (neutralColumn) IntField(c, 12, 0, 1, neutral);
    if (!ok) {
      rowsClean = false;
      continue;
    }
    if (g.visitorTeam == g.homeTeam) {
      errors.Add(file, row.line, TeamLabel(s, g.visitorTeam) + " cannot play itself");
      rowsClean = false;
      continue;
    }
    if (lastSeason) {
      bool bad = false;
      for (int t : {static_cast<int>(g.visitorTeam), static_cast<int>(g.homeTeam)}) {
        // Relies on shape.newTeams, which ParseTeams fills for a shaped season, so the teams must
        // have been parsed before any games.
        if (shape.IsNewTeam(t)) {
          errors.Add(file, row.line, TeamLabel(s, t) + " is a new team and has no last season");
          bad = true;
        }
      }
      if (bad) {
        rowsClean = false;
        continue;
      }
    }
    std::array<int16_t, 3> key = {g.week, std::min(g.visitorTeam, g.homeTeam),
                                  std::max(g.visitorTeam, g.homeTeam)};
    // Looked for before the clash test below, so that a repeated row gives one error and not also
    // one for each team playing twice that week.
    if (auto it = seen.find(key); it != seen.end()) {
      errors.Add(file, row.line, "week " + std::to_string(g.week) + " game of " +
                                     TeamLabel(s, g.visitorTeam) + " and " + TeamLabel(s, g.homeTeam) +
                                     " is listed again (first at line " + std::to_string(it->second.first) +
                                     (it->second.second == g ? ")" : ") with different values"));
      rowsClean = false;
      continue;
    }
    seen[key] = {row.line, g};
    bool clash = false;
    // Both teams are tried before the row is given up, since each may already have a different
    // game that week.
    for (int t : {static_cast<int>(g.visitorTeam), static_cast<int>(g.homeTeam)}) {
      int& first = weekLine[static_cast<size_t>(t)][static_cast<size_t>(g.week)];
      if (first != 0) {
        errors.Add(file, row.line, TeamLabel(s, t) + " plays twice in week " + std::to_string(g.week) +
                                       " (also line " + std::to_string(first) + ")");
        clash = true;
      }
    }
    // A clashing game is added to neither team's count nor to games; the row that came first keeps
    // the week.
    if (clash) {
      rowsClean = false;
      continue;
    }
    weekLine[static_cast<size_t>(g.visitorTeam)][static_cast<size_t>(g.week)] = row.line;
    weekLine[static_cast<size_t>(g.homeTeam)][static_cast<size_t>(g.week)] = row.line;
    ++count[static_cast<size_t>(g.visitorTeam)];
    ++count[static_cast<size_t>(g.homeTeam)];
    // A regular-season game is known by its week and its two teams, with 0 as the game number.
    // ParsePlayoffs does the reverse and stores the game number with teams 0, 0.
    if (neutral != 0) shape.neutral.push_back({g.week, 0, g.visitorTeam, g.homeTeam});
    games.push_back(g);
  }
  if (!rowsClean) return;
  if (lastSeason && s.shaped) {
    // If the teams' counts are 16, 16 and 15, last season had 16 games per team, and the 15 is
    // accepted as a team that lost an opponent.
    shape.lastGamesPerTeam = *std::max_element(count.begin(), count.end());
    for (int t = 1; t <= shape.teams; ++t) {
      // With no games at all every team would be named here, so an empty list is passed over.
      if (!shape.IsNewTeam(t) && count[static_cast<size_t>(t)] == 0 && !games.empty())
        errors.Add(file, 0, TeamLabel(s, t) + " has no games; a team without a last season has last_season 0 in teams.csv");
    }
    return;
  }
  const int needed = lastSeason ? shape.lastGamesPerTeam : shape.gamesPerTeam;
  for (int t = 1; t <= shape.teams; ++t) {
    // A new team has no games last season, and its count of 0 is correct.
    if (lastSeason && shape.IsNewTeam(t)) continue;
    int n = count[static_cast<size_t>(t)];
    if (n != needed)
      errors.Add(file, 0, TeamLabel(s, t) + " has " + std::to_string(n) + " games, needs " + std::to_string(needed));
  }
}

// The playoff games. A shaped season's rounds are the weeks after the regular ones that its
// rows name, each of as many games as its highest game number.
void ParsePlayoffs(const Input& in, Season& s, Errors& errors) {
  const std::string file = "playoffs.csv";
  const std::string header = std::string("week,game,caption,visitor,home,line") + (s.shaped ? ",neutral" : "");
  std::vector<Row> rows;
  bool scored = false;
  if (!ReadCsv(in, file, header, rows, errors, std::string(kPlayoffScoreColumns), &scored)) return;
  SeasonShape& shape = s.shape;
  if (s.shaped) {
    std::vector<int> rounds;
    // This first pass only finds the rounds. Rows it cannot read are passed over without a word,
    // because the second pass below checks every field again and reports them.
    for (const Row& row : rows) {
      int32_t week = 0, game = 0;
      std::string ignored;
      if (row.malformed || !WholeIn(row.fields[0], shape.regularWeeks + 1, shape.regularWeeks + kMostRounds, "", week, ignored) ||
          !WholeIn(row.fields[1], 1, kMostGamesInRound, "", game, ignored))
        continue;
      const auto round = static_cast<size_t>(week - shape.regularWeeks - 1);
      // New rounds start with one game. With 17 regular weeks and rows for weeks 18 and 20 only,
      // week 19 gets one game too, and the numbering then reports week 19 game 1 as missing
      // instead of closing the gap.
      if (rounds.size() <= round) rounds.resize(round + 1, 1);
      rounds[round] = std::max(rounds[round], game);
    }
    if (rounds.empty()) {
      errors.Add(file, 0, "no playoff game of weeks " + std::to_string(shape.regularWeeks + 1) + ".." +
                              std::to_string(shape.regularWeeks + kMostRounds));
      return;
    }
    // From here on the shape's LastWeek, GamesInPlayoffWeek and PlayoffGames give this season's
    // values. The loops below need that, and so does the reading of weeks.csv afterwards.
    shape.roundGames = rounds;
  }
  const auto columns = SplitFields(header + (scored ? kPlayoffScoreColumns : ""));
  // The score columns follow the fixed ones, of which a shaped season has seven, with neutral, and
  // the other form six.
  const size_t firstFigure = s.shaped ? 7 : 6;
  // Playoff game 1.. in order, as its week and its game in that week.
  std::vector<std::pair<int, int>> order(1);
  std::map<std::pair<int, int>, int> index;
  for (int week = shape.regularWeeks + 1; week <= shape.LastWeek(); ++week) {
    for (int game = 1; game <= shape.GamesInPlayoffWeek(week); ++game) {
      // The number is taken before the push, and order starts with one unused element, so the
      // first game is 1. With 17 regular weeks and rounds of 4, 2 and 1 games, week 18 has numbers
      // 1 to 4, week 19 has 5 and 6, and week 20 has 7.
      index[{week, game}] = static_cast<int>(order.size());
      order.push_back({week, game});
    }
  }
  Numbering numbering = MakeNumbering(file, shape.PlayoffGames(), [order](int n) {
    const auto& [week, game] = order[static_cast<size_t>(n)];
    return "week " + std::to_string(week) + " game " + std::to_string(game);
  });
  int mostInRound = *std::max_element(shape.roundGames.begin(), shape.roundGames.end());
  for (const Row& row : rows) {
    if (row.malformed) {
      Take(numbering, 0, row.line, errors);
      continue;
    }
    RowContext c{file, row, columns, errors};
    int16_t w = 0, n = 0;
    bool okWeek = IntField(c, 0, shape.regularWeeks + 1, shape.LastWeek(), w);
    // The limit is that of the row's own week. When the week could not be read, the largest
    // round's is used, so that a game number possible in some week is not reported too.
    bool okGame = IntField(c, 1, 1, okWeek ? shape.GamesInPlayoffWeek(w) : mostInRound, n);
    std::string caption;
    TextField(c, 2, kCaptionLength, caption);
    GameRecord g;
    // Unlike in the regular season, team 0 is allowed: it stands for a team not yet known.
    bool ok = IntField(c, 3, 0, shape.teams, g.visitorTeam, "visitor: team");
    ok = IntField(c, 4, 0, shape.teams, g.homeTeam, "home: team") && ok;
    LineField(c, 5, g.lineTenths);
    int16_t neutral = 0;
    if (s.shaped) IntField(c, 6, 0, 1, neutral);
    if (ok && (g.visitorTeam == 0) != (g.homeTeam == 0))
      errors.Add(file, row.line, "visitor and home must both be 0 (not known yet) or both teams");
    else if (ok && g.visitorTeam != 0 && g.visitorTeam == g.homeTeam)
      errors.Add(file, row.line, TeamLabel(s, g.visitorTeam) + " cannot play itself");
    if (scored) {
      // A final score entered: all eight figures, kept in the record with its week; none
      // while the game is to be played.
      size_t given = 0;
      // Counts the fields that hold something. A 0 is a figure and counts; only a blank field
      // means that nothing was entered.
      for (size_t k = 0; k < 8; ++k) given += IsBlank(row.fields[firstFigure + k]) ? 0 : 1;
      if (given == 8 && g.visitorTeam == 0) {
        errors.Add(file, row.line, "a score needs the game's teams");
      } else if (given == 8) {
        g.week = w;
        std::array<int16_t*, 8> stats = {&g.visitorPoints, &g.visitorRushYards, &g.visitorPassYards,
                                         &g.visitorTurnovers, &g.homePoints,    &g.homeRushYards,
                                         &g.homePassYards, &g.homeTurnovers};
        for (size_t k = 0; k < stats.size(); ++k) {
          const bool yards = k % 4 == 1 || k % 4 == 2;
          IntField(c, firstFigure + k, yards ? -32768 : 0, 32767, *stats[k]);
        }
      } else if (given != 0) {
        errors.Add(file, row.line, "a score needs all eight figures, or none while the game is to be played");
      }
    }
    // Both values have passed their ranges by then, so the entry exists and the lookup adds
    // nothing to the map. Otherwise 0 tells Take that the row could not be placed.
    int number = okWeek && okGame ? index[{w, n}] : 0;
    if (!Take(numbering, number, row.line, errors)) continue;
    s.captions[static_cast<size_t>(number)] = caption;
    s.playoffs[static_cast<size_t>(number)] = g;
    if (neutral != 0) shape.neutral.push_back({w, n, 0, 0});
  }
  CheckAllThere(numbering, "games", errors);
}

// Tests the start of the line only, so a mistyped "@topics 5" also gets here and is refused for
// its form in ParseHelp, instead of passing as help text.
bool TopicLine(const std::string& text) { return text.starts_with("@topic"); }

void ParseHelp(const Input& in, Season& s, Errors& errors) {
  const std::string file = "help.txt";
  const std::string* source = Source(in, file, errors);
  if (source == nullptr) return;
  std::map<int16_t, int> topicLine;
  // Topic lines directly after one another share one section: only the first of them opens it, and
  // the others add their numbers to it.
  bool lastWasTopic = false;
  // Removes the blank lines at the end of the section just finished, so that the space left before
  // the next topic line does not count towards the section's length. It runs when a new section
  // opens and once more after the last line.
  auto closeSection = [&]() {
    if (s.help.empty()) return;
    auto& lines = s.help.back().lines;
    while (!lines.empty() && IsBlank(lines.back())) lines.pop_back();
  };
  // Runs beside s.help, one element for each section, so that the checks at the end can name the
  // line where a section starts.
  std::vector<int> sectionStart;
  for (const Line& line : SplitLines(*source)) {
    const std::string& text = line.text;
    if (TopicLine(text)) {
      int32_t topic = 0;
      std::string message;
      // "@topic" takes positions 0 to 5, the blank is at 6 and the number starts at 7, so a sound
      // line has at least 8 characters. The size is tested first to keep text[6] within the text.
      if (text.size() < 8 || text[6] != ' ') {
        errors.Add(file, line.number, Quoted(text) + " must be '@topic N' with a 16-bit topic number");
        continue;
      }
      if (!WholeIn(text.substr(7), -32768, 32767, "topic", topic, message)) {
        errors.Add(file, line.number, message);
        continue;
      }
      auto t16 = static_cast<int16_t>(topic);
      if (auto seen = topicLine.find(t16); seen != topicLine.end()) {
        errors.Add(file, line.number, "topic " + std::to_string(topic) + " already has a section (line " +
                                          std::to_string(seen->second) + ")");
      }
      topicLine[t16] = line.number;
      if (!lastWasTopic) {
        closeSection();
        s.help.push_back({});
        sectionStart.push_back(line.number);
      }
      s.help.back().topics.push_back(t16);
      lastWasTopic = true;
      continue;
    }
    lastWasTopic = false;
    // Comments and blank lines are passed over only before the first section. Inside a section a
    // line starting with '#' is help text like any other.
    if (s.help.empty()) {
      if (!text.starts_with("#") && !IsBlank(text))
        errors.Add(file, line.number, "text outside a section (a section starts with '@topic N')");
      continue;
    }
    for (size_t k = 0; k < text.size(); ++k) {
      auto ch = static_cast<unsigned char>(text[k]);
      if (ch < 32 || ch > 126) {
        errors.Add(file, line.number, "column " + std::to_string(k + 1) +
                                          ": only ASCII characters 32..126 are allowed");
        break;
      }
    }
    if (text.size() > kHelpLineWidth)
      errors.Add(file, line.number, "line is " + std::to_string(text.size()) + " characters, at most " +
                                        std::to_string(kHelpLineWidth));
    if (text.starts_with("|")) errors.Add(file, line.number, "a line may not start with '|'");
    // The line is kept even when it was just reported, so that the section's number of lines stays
    // true for the checks below.
    s.help.back().lines.push_back(text);
  }
  closeSection();
  for (size_t k = 0; k < s.help.size(); ++k) {
    const auto& lines = s.help[k].lines;
    if (lines.size() > kHelpSectionLines)
      errors.Add(file, sectionStart[k], "section has " + std::to_string(lines.size()) + " lines, at most " +
                                            std::to_string(kHelpSectionLines) + " (the two hidden lines included)");
    // The viewer never shows a section's first two lines: text there would be lost.
    if (lines.size() < 3 || IsBlank(lines[0]) || !IsBlank(lines[1]))
      errors.Add(file, sectionStart[k], "a section is a title line, a blank line (neither is shown), then its text");
  }
  for (HelpTopic topic : kRequiredHelpTopics) {
    // Several missing topics are each told, against the whole file, since there is no line to
    // point to.
    if (!topicLine.contains(topic))
      errors.Add(file, 0, "no section for topic " + std::to_string(topic) + ", which the program asks for");
  }
}

bool IsLegendChar(char ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

void ParseOpening(const Input& in, Season& s, Errors& errors) {
  const std::string file = "opening.txt";
  const std::string* source = Source(in, file, errors);
  if (source == nullptr) return;
  std::vector<Line> lines = SplitLines(*source);
  while (!lines.empty() && lines.back().text.empty()) lines.pop_back();
  // k goes on through all three parts of the file: 25 picture lines with the '@colors' line after
  // them, the '@color' lines, and 25 legend lines.
  size_t k = 0;
  for (; k < lines.size() && k < 25; ++k) {
    std::string row;
    if (!Utf8ToCp437(lines[k].text, row)) {
      errors.Add(file, lines[k].number, "picture line has a character not in code page 437");
      continue;
    }
    // Measured after the conversion, where one byte is one column; the UTF-8 line may well be
    // longer than 80 bytes.
    if (row.size() != 80) {
      errors.Add(file, lines[k].number, "picture line is " + std::to_string(row.size()) +
                                            " characters, needs 80");
      continue;
    }
    // A screen cell is two bytes, the character and then its attribute. Row 1, column 2, both
    // counted from 0, has its character at (80 + 2) * 2 = 164 and its attribute at 165. This part
    // fills the even bytes and the legend below the odd ones.
    for (size_t col = 0; col < 80; ++col) s.screen[(k * 80 + col) * 2] = static_cast<uint8_t>(row[col]);
  }
  if (k < 25 || k >= lines.size() || lines[k].text != "@colors") {
    errors.Add(file, k < lines.size() ? lines[k].number : 0,
               "expected 25 picture lines of 80 characters, then a line '@colors'");
    return;
  }
  ++k;
  std::map<char, int> legend;
  // The blank in "@color " matters: without it a second "@colors" line would be taken for a colour
  // definition.
  for (; k < lines.size() && lines[k].text.starts_with("@color "); ++k) {
    const std::string& text = lines[k].text;
    int32_t value = 0;
    std::string message;
    // In "@color a 31" the character is at position 7, a blank at 8 and the number starts at 9,
    // hence at least 10 characters.
    if (text.size() < 10 || text[8] != ' ' || !IsLegendChar(text[7])) {
      errors.Add(file, lines[k].number, Quoted(text) + " must be '@color X NNN' (X a letter or digit, NNN 0-255)");
      continue;
    }
    if (!WholeIn(text.substr(9), 0, 255, "attribute", value, message)) {
      errors.Add(file, lines[k].number, message);
      legend[text[7]] = 0;  // known, so its cells are not reported as well
      continue;
    }
    if (legend.contains(text[7]))
      errors.Add(file, lines[k].number, "legend character " + Quoted(text.substr(7, 1)) + " given twice");
    legend[text[7]] = value;
  }
  // The legend's first line, so k - first is the screen row a legend line colours. A line of the
  // wrong length still uses up its row, and the lines after it keep theirs.
  size_t first = k;
  for (; k < lines.size(); ++k) {
    const std::string& text = lines[k].text;
    // Stopping here leaves k - first at 25, so the test for too few lines after the loop stays
    // quiet.
    if (k - first >= 25) {
      errors.Add(file, lines[k].number, "more than 25 legend lines");
      break;
    }
    if (text.size() != 80) {
      errors.Add(file, lines[k].number, "legend line is " + std::to_string(text.size()) +
                                            " characters, needs 80");
      continue;
    }
    for (size_t col = 0; col < 80; ++col) {
      auto found = legend.find(text[col]);
      if (found == legend.end()) {
        errors.Add(file, lines[k].number, "column " + std::to_string(col + 1) + ": legend character " +
                                              Quoted(text.substr(col, 1)) + " has no '@color' line");
        break;
      }
      // The value was held to 0..255 when its '@color' line was read, so it fits in the byte.
      s.screen[((k - first) * 80 + col) * 2 + 1] = static_cast<uint8_t>(found->second);
    }
  }
  if (k - first < 25)
    errors.Add(file, 0, "has " + std::to_string(k - first) + " legend lines after the @color lines, needs 25");
}

// The opening picture names its season ("The 1995 Season"): a season of another year shows
// its own in place of 1995.
void ShowYear(Season& s) {
  if (s.shape.year == 1995) return;
  // The year is written over in place, which works because both years have four digits: season.csv
  // allows 1990 to 2089.
  const std::string from = "1995 Season", to = std::to_string(s.shape.year) + " Season";
  for (size_t row = 0; row < 25; ++row) {
    std::string text;
    // Only the character bytes are gathered, so a position in text is a column of the screen. The
    // attributes are not touched, and the new year takes on the colours of the old one.
    for (size_t col = 0; col < 80; ++col) text += static_cast<char>(s.screen[(row * 80 + col) * 2]);
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + from.size()))
      for (size_t k = 0; k < 4; ++k) s.screen[(row * 80 + at + k) * 2] = static_cast<uint8_t>(to[k]);
  }
}

}  // namespace

// Makes the number check of this file's unnamed namespace available to other sources, so that they
// accept the same numbers and word their messages alike.
bool ReadWhole(const std::string& text, int32_t lo, int32_t hi, const std::string& what, int32_t& value,
               std::string& message) {
  return WholeIn(text, lo, hi, what, value, message);
}

bool ParseTeamsSource(const std::string& teamsCsv, Season& season, Errors& errors) {
  // A fresh season is not shaped, so the teams are read under the header without last_season and
  // checked against the number of teams and the divisions the default shape holds.
  season = Season{};
  const std::set<std::string> none;
  const Input in{FileSet{{"teams.csv", teamsCsv}}, none};
  // The caller's errors may already hold problems, so only those added from here on decide the
  // result.
  const size_t before = errors.count;
  ParseTeams(in, season, true, errors);
  return errors.count == before;
}

void ParseSources(const FileSet& sources, Season& season, Errors& errors, const std::set<std::string>& reported) {
  season = Season{};
  // A source refused here for an overlong line joins those that failed earlier, so Source does not
  // report it as missing a second time.
  std::set<std::string> refused = reported;
  FileSet kept;
  for (const auto& [name, text] : sources) {
    if (const int line = OverlongLine(text); line > 0) {
      errors.Add(name, line, "the line is longer than " + std::to_string(kLongestSourceLine) +
                                 " bytes, more than any sound line of a source");
      refused.insert(name);
    } else {
      kept[name] = text;
    }
  }
  Input in{std::move(kept), refused};
  // Some editors start UTF-8 text with a byte-order mark.
  for (auto& [name, text] : in.files)
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  // Whether season.csv is there decides the form of all the other sources. Without it the default
  // shape's figures hold, and the teams are still read first, because the messages of the later
  // parsers use their names.
  if (!in.files.contains("season.csv")) {
    ParseTeams(in, season, true, errors);
    ParseWeeks(in, "weeks.csv", season.shape.LastWeek(), season.shape.year, season.weekDates, errors);
    ParseGames(in, "schedule.csv", false, season, season.games, errors);
    ParsePlayoffs(in, season, errors);
    ParseWeeks(in, "lastseason_weeks.csv", season.shape.lastRegularWeeks, season.shape.year - 1, season.lastWeekDates,
               errors);
    ParseGames(in, "lastseason.csv", true, season, season.lastGames, errors);
    ParseHelp(in, season, errors);
    ParseOpening(in, season, errors);
    return;
  }
  // Must be set before any parser runs, since each picks its header and its checks by it.
  season.shaped = true;
  SeasonShape& shape = season.shape;
  // The neutral games are gathered from this season's own rows, so those of the default shape must
  // not stay among them.
  shape.neutral.clear();
  const bool shapeRead = ParseSeasonFile(in, shape, errors);
  // Read even when season.csv failed, so that its problems are told in the same run; the teams, by
  // contrast, need both the shape and this result.
  const bool divisionsRead = ParseDivisions(in, shape, errors);
  if (shapeRead && ParseTeams(in, season, divisionsRead, errors)) {
    // The playoff rows give the rounds, and with them the weeks that have dates.
    ParsePlayoffs(in, season, errors);
    ParseWeeks(in, "weeks.csv", shape.LastWeek(), shape.year, season.weekDates, errors);
    ParseGames(in, "schedule.csv", false, season, season.games, errors);
    // -1 lets the rows decide how many weeks last season had. The result must be stored before
    // lastseason.csv is read, because ParseGames checks that file's weeks against it.
    shape.lastRegularWeeks = ParseWeeks(in, "lastseason_weeks.csv", -1, shape.year - 1, season.lastWeekDates, errors);
    ParseGames(in, "lastseason.csv", true, season, season.lastGames, errors);
    // The playoff games were added before the regular ones, and both in the order of their rows,
    // so the list is put in order by week, game and teams.
    std::sort(shape.neutral.begin(), shape.neutral.end(), [](const NeutralGame& a, const NeutralGame& b) {
      return std::tie(a.week, a.game, a.visitor, a.home) < std::tie(b.week, b.game, b.visitor, b.home);
    });
    // The shape as a whole is judged only when nothing else was wrong; a half-filled shape would
    // bring up problems that merely follow from those already told.
    if (!errors.Any())
      for (const std::string& problem : ShapeProblems(shape)) errors.Add("season.csv", 0, problem);
  }
  // The help and the opening picture depend on nothing read above, so they are checked even when
  // the shape or the teams failed.
  ParseHelp(in, season, errors);
  ParseOpening(in, season, errors);
  // Has to follow ParseOpening, which puts into the screen the text that is searched here.
  ShowYear(season);
}

}  // namespace spw::season
