// Reading and checking the season sources. Every check runs before anything is written,
// and every problem is reported, not just the first.
#include <algorithm>
#include <charconv>
#include <set>

#include "season.hpp"
#include "ui/platform/cp437.hpp"

namespace spw::season {

void Errors::Add(const std::string& file, int line, const std::string& message) {
  list.push_back(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message);
}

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

// Rows of a CSV source after its header; false when the file is missing or its header wrong.
bool ReadCsv(const FileSet& sources, const std::string& file, const std::string& header,
             std::vector<Row>& rows, Errors& errors) {
  auto it = sources.find(file);
  if (it == sources.end()) {
    errors.Add(file, 0, "file is missing");
    return false;
  }
  bool headerSeen = false;
  size_t columns = SplitFields(header).size();
  for (const Line& line : SplitLines(it->second)) {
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
      continue;
    }
    rows.push_back(row);
  }
  if (!headerSeen) {
    errors.Add(file, 0, "no header line '" + header + "'");
    return false;
  }
  return true;
}

bool ParseWhole(const std::string& text, int32_t& value) {
  std::string t = Trim(text);
  if (t.starts_with("+")) t.erase(0, 1);
  if (t.empty() || t.size() > 9) return false;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  return ec == std::errc() && end == t.data() + t.size();
}

// A whole-number field in lo..hi; reports and returns false otherwise.
bool IntField(const RowContext& c, size_t index, int32_t lo, int32_t hi, int16_t& out,
              const std::string& what = "") {
  const std::string& column = what.empty() ? c.columns[index] : what;
  int32_t value = 0;
  if (!ParseWhole(c.row.fields[index], value)) {
    c.errors.Add(c.file, c.row.line, column + " '" + c.row.fields[index] + "' is not a whole number");
    return false;
  }
  if (value < lo || value > hi) {
    c.errors.Add(c.file, c.row.line, column + " " + std::to_string(value) + " out of range " +
                                         std::to_string(lo) + ".." + std::to_string(hi));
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
  if (!ParseWhole(c.row.fields[index], value) || value < -32768 || value > 32767) {
    c.errors.Add(c.file, c.row.line, "line '" + c.row.fields[index] +
                                         "' must be whole tenths (-35 = home favoured by 3.5) or NL");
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
    c.errors.Add(c.file, c.row.line, column + " '" + text + "' has a character not in code page 437");
    return false;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.empty()) {
    c.errors.Add(c.file, c.row.line, column + " is empty");
    return false;
  }
  if (out.size() > maxLength) {
    c.errors.Add(c.file, c.row.line, column + " '" + text + "' is " + std::to_string(out.size()) +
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

void ParseTeams(const FileSet& sources, Season& s, Errors& errors) {
  const std::string file = "teams.csv";
  const std::string header = "team,name,division,home_field";
  std::vector<Row> rows;
  if (!ReadCsv(sources, file, header, rows, errors)) return;
  auto columns = SplitFields(header);
  std::array<bool, 7> used{};
  for (size_t k = 0; k < rows.size(); ++k) {
    RowContext c{file, rows[k], columns, errors};
    int16_t team = 0;
    if (IntField(c, 0, 1, kTeamCount, team) && team != static_cast<int>(k) + 1)
      errors.Add(file, rows[k].line, "team " + std::to_string(team) + " out of order, expected " +
                                         std::to_string(k + 1));
    if (k >= static_cast<size_t>(kTeamCount)) continue;
    auto t = k + 1;
    TextField(c, 1, kTeamNameLength, s.names[t]);
    if (IntField(c, 2, 1, 6, s.divisions[t])) used[static_cast<size_t>(s.divisions[t])] = true;
    IntField(c, 3, 0, 9, s.homeField[t]);
  }
  if (rows.size() != static_cast<size_t>(kTeamCount)) {
    errors.Add(file, 0, std::to_string(rows.size()) + " teams, needs 30");
    return;
  }
  for (int d = 1; d <= 6; ++d) {
    if (!used[static_cast<size_t>(d)])
      errors.Add(file, 0, "division " + std::to_string(d) + " (" + kDivisionNames[static_cast<size_t>(d)] +
                              ") has no team");
  }
}

template <size_t N>
void ParseWeeks(const FileSet& sources, const std::string& file, std::array<std::string, N>& dates,
                Errors& errors) {
  const std::string header = "week,date";
  const int weeks = static_cast<int>(N) - 1;
  std::vector<Row> rows;
  if (!ReadCsv(sources, file, header, rows, errors)) return;
  auto columns = SplitFields(header);
  for (size_t k = 0; k < rows.size() && k < N - 1; ++k) {
    RowContext c{file, rows[k], columns, errors};
    int16_t week = 0;
    if (IntField(c, 0, 1, weeks, week) && week != static_cast<int>(k) + 1)
      errors.Add(file, rows[k].line, "week " + std::to_string(week) + " out of order, expected " +
                                         std::to_string(k + 1));
    std::string date = Trim(rows[k].fields[1]);
    if (!ValidDate(date))
      errors.Add(file, rows[k].line, "date '" + rows[k].fields[1] + "' is not YYMMDD (six digits, month 01-12, day 01-31)");
    dates[k + 1] = date;
  }
  if (rows.size() != N - 1)
    errors.Add(file, 0, std::to_string(rows.size()) + " weeks, needs " + std::to_string(weeks));
}

// One regular-season game file: every game into both teams, each team 16 games in 16
// different weeks of 1..17 (so exactly one bye).
void ParseGames(const FileSet& sources, const std::string& file, bool lastSeason, Season& s,
                std::vector<GameRecord>& games, Errors& errors) {
  std::vector<Row> rows;
  if (!ReadCsv(sources, file, kGameHeader, rows, errors)) return;
  auto columns = SplitFields(kGameHeader);
  // weekLine[team][week]: the line of the team's game that week, 0 for none.
  std::array<std::array<int, 18>, 31> weekLine{};
  std::map<std::array<int16_t, 3>, std::pair<int, GameRecord>> seen;
  std::array<int, 31> count{};
  for (const Row& row : rows) {
    RowContext c{file, row, columns, errors};
    GameRecord g;
    bool ok = IntField(c, 0, 1, kRegularWeeks, g.week);
    ok = IntField(c, 1, 1, kTeamCount, g.visitorTeam, "visitor: team") && ok;
    ok = IntField(c, 2, 1, kTeamCount, g.homeTeam, "home: team") && ok;
    ok = LineField(c, 3, g.lineTenths) && ok;
    std::array<int16_t*, 8> stats = {&g.visitorPoints, &g.visitorRushYards, &g.visitorPassYards,
                                     &g.visitorTurnovers, &g.homePoints, &g.homeRushYards,
                                     &g.homePassYards, &g.homeTurnovers};
    for (size_t k = 0; k < stats.size(); ++k) ok = IntField(c, 4 + k, -32768, 32767, *stats[k]) && ok;
    if (!ok) continue;
    if (g.visitorTeam == g.homeTeam) {
      errors.Add(file, row.line, TeamLabel(s, g.visitorTeam) + " cannot play itself");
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
      if (bad) continue;
    }
    std::array<int16_t, 3> key = {g.week, std::min(g.visitorTeam, g.homeTeam),
                                  std::max(g.visitorTeam, g.homeTeam)};
    if (auto it = seen.find(key); it != seen.end()) {
      errors.Add(file, row.line, "week " + std::to_string(g.week) + " game of " +
                                     TeamLabel(s, g.visitorTeam) + " and " + TeamLabel(s, g.homeTeam) +
                                     " is listed again (first at line " + std::to_string(it->second.first) +
                                     (it->second.second == g ? ")" : ") with different values"));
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
    if (clash) continue;
    weekLine[static_cast<size_t>(g.visitorTeam)][static_cast<size_t>(g.week)] = row.line;
    weekLine[static_cast<size_t>(g.homeTeam)][static_cast<size_t>(g.week)] = row.line;
    ++count[static_cast<size_t>(g.visitorTeam)];
    ++count[static_cast<size_t>(g.homeTeam)];
    games.push_back(g);
  }
  for (int t = 1; t <= kTeamCount; ++t) {
    if (lastSeason && (t == kNewTeamA || t == kNewTeamB)) continue;
    int n = count[static_cast<size_t>(t)];
    if (n != kSlotCount)
      errors.Add(file, 0, TeamLabel(s, t) + " has " + std::to_string(n) + " games, needs 16");
  }
}

void ParsePlayoffs(const FileSet& sources, Season& s, Errors& errors) {
  const std::string file = "playoffs.csv";
  const std::string header = "week,game,caption,visitor,home,line";
  std::vector<Row> rows;
  if (!ReadCsv(sources, file, header, rows, errors)) return;
  auto columns = SplitFields(header);
  size_t k = 0;
  for (int week = 18; week <= kLastWeek; ++week) {
    for (int game = 1; game <= GamesInPlayoffWeek(week); ++game, ++k) {
      if (k >= rows.size()) continue;
      RowContext c{file, rows[k], columns, errors};
      int16_t w = 0, n = 0;
      bool okWeek = IntField(c, 0, 18, kLastWeek, w);
      bool okGame = IntField(c, 1, 1, 4, n);
      if (okWeek && okGame && (w != week || n != game))
        errors.Add(file, rows[k].line, "week " + std::to_string(w) + " game " + std::to_string(n) +
                                           " out of order, expected week " + std::to_string(week) +
                                           " game " + std::to_string(game));
      size_t index = k + 1;
      TextField(c, 2, kCaptionLength, s.captions[index]);
      GameRecord& g = s.playoffs[index];
      bool ok = IntField(c, 3, 0, kTeamCount, g.visitorTeam, "visitor: team");
      ok = IntField(c, 4, 0, kTeamCount, g.homeTeam, "home: team") && ok;
      LineField(c, 5, g.lineTenths);
      if (!ok) continue;
      if ((g.visitorTeam == 0) != (g.homeTeam == 0))
        errors.Add(file, rows[k].line, "visitor and home must both be 0 (not known yet) or both teams");
      else if (g.visitorTeam != 0 && g.visitorTeam == g.homeTeam)
        errors.Add(file, rows[k].line, TeamLabel(s, g.visitorTeam) + " cannot play itself");
    }
  }
  if (rows.size() != 11) errors.Add(file, 0, std::to_string(rows.size()) + " games, needs 11");
}

bool TopicLine(const std::string& text) { return text.starts_with("@topic"); }

void ParseHelp(const FileSet& sources, Season& s, Errors& errors) {
  const std::string file = "help.txt";
  auto it = sources.find(file);
  if (it == sources.end()) {
    errors.Add(file, 0, "file is missing");
    return;
  }
  std::map<int16_t, int> topicLine;
  bool lastWasTopic = false;
  auto closeSection = [&]() {
    if (s.help.empty()) return;
    auto& lines = s.help.back().lines;
    while (!lines.empty() && IsBlank(lines.back())) lines.pop_back();
  };
  std::vector<int> sectionStart;
  for (const Line& line : SplitLines(it->second)) {
    const std::string& text = line.text;
    if (TopicLine(text)) {
      int32_t topic = 0;
      if (text.size() < 8 || text[6] != ' ' || !ParseWhole(text.substr(7), topic) ||
          topic < -32768 || topic > 32767) {
        errors.Add(file, line.number, "'" + text + "' must be '@topic N' with a 16-bit topic number");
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
    if (text.size() > 69)
      errors.Add(file, line.number, "line is " + std::to_string(text.size()) + " characters, at most 69");
    if (text.starts_with("|")) errors.Add(file, line.number, "a line may not start with '|'");
    s.help.back().lines.push_back(text);
  }
  closeSection();
  for (size_t k = 0; k < s.help.size(); ++k) {
    if (s.help[k].lines.size() > 85)
      errors.Add(file, sectionStart[k], "section has " + std::to_string(s.help[k].lines.size()) +
                                            " lines, at most 85 (the two hidden lines included)");
  }
  for (int16_t topic : kRequiredTopics) {
    if (!topicLine.contains(topic))
      errors.Add(file, 0, "no section for topic " + std::to_string(topic) + ", which the program asks for");
  }
}

bool IsLegendChar(char ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

void ParseOpening(const FileSet& sources, Season& s, Errors& errors) {
  const std::string file = "opening.txt";
  auto it = sources.find(file);
  if (it == sources.end()) {
    errors.Add(file, 0, "file is missing");
    return;
  }
  std::vector<Line> lines = SplitLines(it->second);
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
    if (text.size() < 10 || text[8] != ' ' || !IsLegendChar(text[7]) || !ParseWhole(text.substr(9), value) ||
        value < 0 || value > 255) {
      errors.Add(file, lines[k].number, "'" + text + "' must be '@color X NNN' (X a letter or digit, NNN 0-255)");
      continue;
    }
    if (legend.contains(text[7]))
      errors.Add(file, lines[k].number, std::string("legend character '") + text[7] + "' given twice");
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
        errors.Add(file, lines[k].number, "column " + std::to_string(col + 1) + ": legend character '" +
                                              text[col] + "' has no '@color' line");
        break;
      }
      s.screen[((k - first) * 80 + col) * 2 + 1] = static_cast<uint8_t>(found->second);
    }
  }
  if (k - first < 25)
    errors.Add(file, 0, "has " + std::to_string(k - first) + " legend lines after the @color lines, needs 25");
}

}  // namespace

void ParseSources(const FileSet& sources, Season& season, Errors& errors) {
  season = Season{};
  ParseTeams(sources, season, errors);
  ParseWeeks(sources, "weeks.csv", season.weekDates, errors);
  ParseGames(sources, "schedule.csv", false, season, season.games, errors);
  ParsePlayoffs(sources, season, errors);
  ParseWeeks(sources, "lastseason_weeks.csv", season.lastWeekDates, errors);
  ParseGames(sources, "lastseason.csv", true, season, season.lastGames, errors);
  ParseHelp(sources, season, errors);
  ParseOpening(sources, season, errors);
}

}  // namespace spw::season
