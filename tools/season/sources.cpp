// Reading and checking the season sources. Every check runs before anything is written,
// and every problem is reported, not just the first.
#include <algorithm>
#include <charconv>
#include <functional>
#include <set>

#include "season.hpp"
#include "store/helpfile.hpp"
#include "base/cp437.hpp"
#include "base/text.hpp"

namespace spw::season {

void Errors::Add(const std::string& file, int line, const std::string& message) {
  if (count++ < kListed)
    list.push_back(ShownText(file) + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message);
}

std::string Quoted(std::string_view field) { return "'" + ShownText(field, kShownFieldLength) + "'"; }

namespace {

constexpr std::array<const char*, 7> kDivisionNames = {
    "",         "American East", "American Central", "American West",
    "National East", "National Central", "National West"};

const char* kGameHeader =
    "week,visitor,home,line,visitor_points,visitor_rush,visitor_pass,visitor_turnovers,"
    "home_points,home_rush,home_pass,home_turnovers";

struct Line {
  int number = 0;
  std::string text;
};

struct Row {
  int line = 0;
  std::vector<std::string> fields;
  bool malformed = false;  // wrong number of fields (reported); kept so later rows keep their place
};

// The sources with a leading byte-order mark removed, and the files whose reading already
// failed and said so (not reported missing again).
struct Input {
  FileSet files;
  const std::set<std::string>& reported;
};

// Context of one CSV row for the field checks.
struct RowContext {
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
  int number = 1;
  for (size_t start = 0; start < content.size(); ++number) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    if (end - start > kLongestSourceLine) return number;
    start = end + 1;
  }
  return 0;
}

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

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

bool IsBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// A source's text, or null when it is missing (reported unless its reading already was).
const std::string* Source(const Input& in, const std::string& file, Errors& errors) {
  auto it = in.files.find(file);
  if (it != in.files.end()) return &it->second;
  if (!in.reported.contains(file)) errors.Add(file, 0, "file is missing");
  return nullptr;
}

// Rows of a CSV source after its header; false when the file is missing or its header wrong.
bool ReadCsv(const Input& in, const std::string& file, const std::string& header,
             std::vector<Row>& rows, Errors& errors) {
  const std::string* text = Source(in, file, errors);
  if (text == nullptr) return false;
  bool headerSeen = false;
  size_t columns = SplitFields(header).size();
  for (const Line& line : SplitLines(*text)) {
    if (line.text.starts_with("#") || IsBlank(line.text)) continue;
    if (!headerSeen) {
      if (line.text != header) {
        errors.Add(file, line.number, "header must be '" + header + "'");
        return false;
      }
      headerSeen = true;
      continue;
    }
    Row row{line.number, SplitFields(line.text)};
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
  std::string t = Trim(text);
  if (t.starts_with("+")) {
    t.erase(0, 1);
    if (t.starts_with("-")) return Whole::kNotNumber;
  }
  if (t.empty()) return Whole::kNotNumber;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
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
  const std::string& column = what.empty() ? c.columns[index] : what;
  int32_t value = 0;
  std::string message;
  if (!WholeIn(c.row.fields[index], lo, hi, column, value, message)) {
    c.errors.Add(c.file, c.row.line, message);
    return false;
  }
  out = static_cast<int16_t>(value);
  return true;
}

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
  if (!Utf8ToCp437(text, out)) {
    c.errors.Add(c.file, c.row.line, column + " " + Quoted(text) + " has a character not in code page 437");
    return false;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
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

bool ValidDate(const std::string& d) {
  if (d.size() != 6 || !std::all_of(d.begin(), d.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    return false;
  int month = (d[2] - '0') * 10 + (d[3] - '0');
  int day = (d[4] - '0') * 10 + (d[5] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::string TeamLabel(const Season& s, int team) {
  std::string label = "team " + std::to_string(team);
  if (team >= 1 && team <= kTeamCount && !s.names[static_cast<size_t>(team)].empty())
    label += " (" + Cp437ToUtf8(s.names[static_cast<size_t>(team)]) + ")";
  return label;
}

std::string WeekLabel(int week) { return "week " + std::to_string(week); }

// Rows that each carry a number 1..count (a team, a week, a playoff game), each number once
// and rising. Rows are placed by their number, so a missing, repeated or misplaced row is one
// error and not a shift of every row after it.
struct Numbering {
  std::string file;
  int count = 0;
  std::function<std::string(int)> label;  // "week 7"
  std::vector<int> lines;                 // 1..count: the line of the number's row, 0 none
  int previous = 0;
  bool unreadable = false;                // some row's number could not be read
  int rows = 0;
};

Numbering MakeNumbering(const std::string& file, int count, std::function<std::string(int)> label) {
  Numbering n{file, count, std::move(label), std::vector<int>(static_cast<size_t>(count) + 1, 0)};
  return n;
}

// Takes a row's number (0: it could not be read); true when the row is the first of it.
bool Take(Numbering& n, int number, int line, Errors& errors) {
  ++n.rows;
  if (number < 1 || number > n.count) {
    n.unreadable = true;
    return false;
  }
  int& first = n.lines[static_cast<size_t>(number)];
  if (first != 0) {
    errors.Add(n.file, line, n.label(number) + " is listed again (first at line " + std::to_string(first) + ")");
    return false;
  }
  if (number < n.previous) errors.Add(n.file, line, n.label(number) + " out of order, after " + n.label(n.previous));
  n.previous = std::max(n.previous, number);
  first = line;
  return true;
}

// Names the numbers that have no row. A row whose number could not be read may be the
// missing one, so then only a wrong count is told.
void CheckAllThere(const Numbering& n, const std::string& plural, Errors& errors) {
  if (n.unreadable) {
    if (n.rows != n.count)
      errors.Add(n.file, 0, std::to_string(n.rows) + " " + plural + ", needs " + std::to_string(n.count));
    return;
  }
  for (int k = 1; k <= n.count; ++k)
    if (n.lines[static_cast<size_t>(k)] == 0) errors.Add(n.file, 0, n.label(k) + " is missing");
}

void ParseTeams(const Input& in, Season& s, Errors& errors) {
  const std::string file = "teams.csv";
  const std::string header = "team,name,division,home_field";
  std::vector<Row> rows;
  if (!ReadCsv(in, file, header, rows, errors)) return;
  auto columns = SplitFields(header);
  Numbering numbering = MakeNumbering(file, kTeamCount, [](int t) { return "team " + std::to_string(t); });
  std::array<bool, 31> divisionRead{};
  for (const Row& row : rows) {
    if (row.malformed) {
      Take(numbering, 0, row.line, errors);
      continue;
    }
    RowContext c{file, row, columns, errors};
    int16_t team = 0, division = 0, homeField = 0;
    std::string name;
    IntField(c, 0, 1, kTeamCount, team);
    TextField(c, 1, kTeamNameLength, name);
    bool divided = IntField(c, 2, 1, 6, division);
    IntField(c, 3, 0, 9, homeField);
    if (!Take(numbering, team, row.line, errors)) continue;
    auto t = static_cast<size_t>(team);
    s.names[t] = name;
    s.divisions[t] = division;
    s.homeField[t] = homeField;
    divisionRead[t] = divided;
  }
  CheckAllThere(numbering, "teams", errors);
  // An empty division follows from a bad team row when not every division could be read.
  std::array<bool, 7> used{};
  for (int t = 1; t <= kTeamCount; ++t) {
    if (!divisionRead[static_cast<size_t>(t)]) return;
    used[static_cast<size_t>(s.divisions[static_cast<size_t>(t)])] = true;
  }
  for (int d = 1; d <= 6; ++d) {
    if (!used[static_cast<size_t>(d)])
      errors.Add(file, 0, "division " + std::to_string(d) + " (" + kDivisionNames[static_cast<size_t>(d)] +
                              ") has no team");
  }
}

template <size_t N>
void ParseWeeks(const Input& in, const std::string& file, std::array<std::string, N>& dates, Errors& errors) {
  const std::string header = "week,date";
  const int weeks = static_cast<int>(N) - 1;
  std::vector<Row> rows;
  if (!ReadCsv(in, file, header, rows, errors)) return;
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
    dates[static_cast<size_t>(week)] = date;
    valid[static_cast<size_t>(week)] = ok;
  }
  CheckAllThere(numbering, "weeks", errors);
  // The dates must rise: the current week is the first whose date is not before today, the
  // dates compared as numbers (six digits compare as text like the numbers they are).
  for (size_t w = 2; w < N; ++w) {
    if (valid[w] && valid[w - 1] && dates[w] <= dates[w - 1])
      errors.Add(file, numbering.lines[w], "date of week " + std::to_string(w) + " (" + dates[w] +
                                               ") is not after the date of week " + std::to_string(w - 1) +
                                               " (" + dates[w - 1] + ")");
  }
}

// One regular-season game file: every game into both teams, each team 16 games in 16
// different weeks of 1..17 (so exactly one bye).
void ParseGames(const Input& in, const std::string& file, bool lastSeason, Season& s,
                std::vector<GameRecord>& games, Errors& errors) {
  std::vector<Row> rows;
  if (!ReadCsv(in, file, kGameHeader, rows, errors)) return;
  auto columns = SplitFields(kGameHeader);
  // weekLine[team][week]: the line of the team's game that week, 0 for none.
  std::array<std::array<int, 18>, 31> weekLine{};
  std::map<std::array<int16_t, 3>, std::pair<int, GameRecord>> seen;
  std::array<int, 31> count{};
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
    bool ok = IntField(c, 0, 1, kRegularWeeks, g.week);
    ok = IntField(c, 1, 1, kTeamCount, g.visitorTeam, "visitor: team") && ok;
    ok = IntField(c, 2, 1, kTeamCount, g.homeTeam, "home: team") && ok;
    // A bad line or statistic is its own error; the game still counts for its teams.
    LineField(c, 3, g.lineTenths);
    std::array<int16_t*, 8> stats = {&g.visitorPoints, &g.visitorRushYards, &g.visitorPassYards,
                                     &g.visitorTurnovers, &g.homePoints, &g.homeRushYards,
                                     &g.homePassYards, &g.homeTurnovers};
    for (size_t k = 0; k < stats.size(); ++k) {
      bool yards = k % 4 == 1 || k % 4 == 2;  // yards can be lost; points and turnovers cannot
      IntField(c, 4 + k, yards ? -32768 : 0, 32767, *stats[k]);
    }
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
        if (t == kNewTeamA || t == kNewTeamB) {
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
    for (int t : {static_cast<int>(g.visitorTeam), static_cast<int>(g.homeTeam)}) {
      int& first = weekLine[static_cast<size_t>(t)][static_cast<size_t>(g.week)];
      if (first != 0) {
        errors.Add(file, row.line, TeamLabel(s, t) + " plays twice in week " + std::to_string(g.week) +
                                       " (also line " + std::to_string(first) + ")");
        clash = true;
      }
    }
    if (clash) {
      rowsClean = false;
      continue;
    }
    weekLine[static_cast<size_t>(g.visitorTeam)][static_cast<size_t>(g.week)] = row.line;
    weekLine[static_cast<size_t>(g.homeTeam)][static_cast<size_t>(g.week)] = row.line;
    ++count[static_cast<size_t>(g.visitorTeam)];
    ++count[static_cast<size_t>(g.homeTeam)];
    games.push_back(g);
  }
  if (!rowsClean) return;
  for (int t = 1; t <= kTeamCount; ++t) {
    if (lastSeason && (t == kNewTeamA || t == kNewTeamB)) continue;
    int n = count[static_cast<size_t>(t)];
    if (n != kSlotCount)
      errors.Add(file, 0, TeamLabel(s, t) + " has " + std::to_string(n) + " games, needs 16");
  }
}

void ParsePlayoffs(const Input& in, Season& s, Errors& errors) {
  const std::string file = "playoffs.csv";
  const std::string header = "week,game,caption,visitor,home,line";
  std::vector<Row> rows;
  if (!ReadCsv(in, file, header, rows, errors)) return;
  auto columns = SplitFields(header);
  // Playoff game 1..11 in order, as its week and its game in that week.
  std::array<std::pair<int, int>, 12> order{};
  std::map<std::pair<int, int>, int> index;
  int k = 0;
  for (int week = 18; week <= kLastWeek; ++week) {
    for (int game = 1; game <= GamesInPlayoffWeek(week); ++game) {
      order[static_cast<size_t>(++k)] = {week, game};
      index[{week, game}] = k;
    }
  }
  Numbering numbering = MakeNumbering(file, 11, [order](int n) {
    const auto& [week, game] = order[static_cast<size_t>(n)];
    return "week " + std::to_string(week) + " game " + std::to_string(game);
  });
  for (const Row& row : rows) {
    if (row.malformed) {
      Take(numbering, 0, row.line, errors);
      continue;
    }
    RowContext c{file, row, columns, errors};
    int16_t w = 0, n = 0;
    bool okWeek = IntField(c, 0, 18, kLastWeek, w);
    bool okGame = IntField(c, 1, 1, okWeek ? GamesInPlayoffWeek(w) : 4, n);
    std::string caption;
    TextField(c, 2, kCaptionLength, caption);
    GameRecord g;
    bool ok = IntField(c, 3, 0, kTeamCount, g.visitorTeam, "visitor: team");
    ok = IntField(c, 4, 0, kTeamCount, g.homeTeam, "home: team") && ok;
    LineField(c, 5, g.lineTenths);
    if (ok && (g.visitorTeam == 0) != (g.homeTeam == 0))
      errors.Add(file, row.line, "visitor and home must both be 0 (not known yet) or both teams");
    else if (ok && g.visitorTeam != 0 && g.visitorTeam == g.homeTeam)
      errors.Add(file, row.line, TeamLabel(s, g.visitorTeam) + " cannot play itself");
    int number = okWeek && okGame ? index[{w, n}] : 0;
    if (!Take(numbering, number, row.line, errors)) continue;
    s.captions[static_cast<size_t>(number)] = caption;
    s.playoffs[static_cast<size_t>(number)] = g;
  }
  CheckAllThere(numbering, "games", errors);
}

bool TopicLine(const std::string& text) { return text.starts_with("@topic"); }

void ParseHelp(const Input& in, Season& s, Errors& errors) {
  const std::string file = "help.txt";
  const std::string* source = Source(in, file, errors);
  if (source == nullptr) return;
  std::map<int16_t, int> topicLine;
  bool lastWasTopic = false;
  auto closeSection = [&]() {
    if (s.help.empty()) return;
    auto& lines = s.help.back().lines;
    while (!lines.empty() && IsBlank(lines.back())) lines.pop_back();
  };
  std::vector<int> sectionStart;
  for (const Line& line : SplitLines(*source)) {
    const std::string& text = line.text;
    if (TopicLine(text)) {
      int32_t topic = 0;
      std::string message;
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
  size_t k = 0;
  for (; k < lines.size() && k < 25; ++k) {
    std::string row;
    if (!Utf8ToCp437(lines[k].text, row)) {
      errors.Add(file, lines[k].number, "picture line has a character not in code page 437");
      continue;
    }
    if (row.size() != 80) {
      errors.Add(file, lines[k].number, "picture line is " + std::to_string(row.size()) +
                                            " characters, needs 80");
      continue;
    }
    for (size_t col = 0; col < 80; ++col) s.screen[(k * 80 + col) * 2] = static_cast<uint8_t>(row[col]);
  }
  if (k < 25 || k >= lines.size() || lines[k].text != "@colors") {
    errors.Add(file, k < lines.size() ? lines[k].number : 0,
               "expected 25 picture lines of 80 characters, then a line '@colors'");
    return;
  }
  ++k;
  std::map<char, int> legend;
  for (; k < lines.size() && lines[k].text.starts_with("@color "); ++k) {
    const std::string& text = lines[k].text;
    int32_t value = 0;
    std::string message;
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
  size_t first = k;
  for (; k < lines.size(); ++k) {
    const std::string& text = lines[k].text;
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
      s.screen[((k - first) * 80 + col) * 2 + 1] = static_cast<uint8_t>(found->second);
    }
  }
  if (k - first < 25)
    errors.Add(file, 0, "has " + std::to_string(k - first) + " legend lines after the @color lines, needs 25");
}

}  // namespace

bool ReadWhole(const std::string& text, int32_t lo, int32_t hi, const std::string& what, int32_t& value,
               std::string& message) {
  return WholeIn(text, lo, hi, what, value, message);
}

void ParseSources(const FileSet& sources, Season& season, Errors& errors, const std::set<std::string>& reported) {
  season = Season{};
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
  ParseTeams(in, season, errors);
  ParseWeeks(in, "weeks.csv", season.weekDates, errors);
  ParseGames(in, "schedule.csv", false, season, season.games, errors);
  ParsePlayoffs(in, season, errors);
  ParseWeeks(in, "lastseason_weeks.csv", season.lastWeekDates, errors);
  ParseGames(in, "lastseason.csv", true, season, season.lastGames, errors);
  ParseHelp(in, season, errors);
  ParseOpening(in, season, errors);
}

}  // namespace spw::season
