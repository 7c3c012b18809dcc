/*
 * Turns a season's shape into record numbers, offsets and file sizes, and converts it to and from
 * its text file. The layout methods count on a sound shape and answer 0 for a record out of range.
 * ParseShape reads line by line, then hands a shape read without problems to ShapeProblems, which
 * checks the values against each other. FormatShape writes the same keys that ParseShape reads, so
 * a new key must be added to both.
 */
#include "store/shape.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <numeric>
#include <set>

namespace spw {

namespace {

// The schedule file: a 13-record header (home-field table, week dates), then each team's
// slots, the playoff captions and the playoff games. The last-season file: a 5-record header
// of week dates, then each team's slots.
constexpr int32_t kScheduleHeaderRecords = 13;
constexpr int32_t kLastSeasonHeaderRecords = 5;
constexpr int64_t kRecord = 24;
constexpr int64_t kNameRecord = 13;
constexpr int64_t kHeaderDateRoom = 216;  // the dates end before the reserved word at byte 216

// Counts the games of the rounds before week's. With 17 regular weeks and rounds of 4, 4, 2 and 1,
// week 20 is round index 2 and gives 8. The week must be a playoff week, since the index is not
// checked here.
int PlayoffBase(const SeasonShape& shape, int week) {
  const int round = week - shape.regularWeeks - 1;
  return std::accumulate(shape.roundGames.begin(), shape.roundGames.begin() + round, 0);
}

// Gives at least one field, so f[0] can be read for an empty line too; "a,,b" gives three, the
// middle one empty. Carriage returns are trimmed only at a field's end, where a CRLF line leaves
// one.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t comma = line.find(',', start);
    std::string field = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const size_t first = field.find_first_not_of(" \t");
    const size_t last = field.find_last_not_of(" \t\r");
    fields.push_back(first == std::string::npos ? "" : field.substr(first, last - first + 1));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

// The number must fill the whole text: "", "12x", "+3" and a number too large for int all fail. On
// failure value keeps what it had.
bool Whole(const std::string& text, int lo, int hi, int& value) {
  int v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (error != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
  value = v;
  return true;
}

std::string Range(int lo, int hi) { return std::to_string(lo) + ".." + std::to_string(hi); }

}  // namespace

bool SeasonShape::IsNewTeam(int team) const {
  return std::find(newTeams.begin(), newTeams.end(), team) != newTeams.end();
}

int SeasonShape::PlayoffGames() const { return std::accumulate(roundGames.begin(), roundGames.end(), 0); }

int SeasonShape::GamesInPlayoffWeek(int week) const {
  return IsPlayoffWeek(week) ? roundGames[static_cast<size_t>(week - regularWeeks - 1)] : 0;
}

bool SeasonShape::IsNeutral(int week, int game, int visitor, int home) const {
  for (const NeutralGame& n : neutral) {
    if (n.week != week) continue;
    // A playoff entry matches by its number alone, whoever plays: the built-in {21, 1, 0, 0} is
    // game 1 of week 21. A regular-season entry needs visitor and home in that order.
    if (n.game != 0 ? n.game == game : (n.visitor == visitor && n.home == home)) return true;
  }
  return false;
}

// Slots count from 0 and records from 1. With 16 games per team, team 1's slot 0 is record 14 and
// team 2's is record 30.
int32_t SeasonShape::GameRecordNumber(int team, int slot) const {
  if (!ValidTeam(team) || slot < 0 || slot >= gamesPerTeam) return 0;
  return kScheduleHeaderRecords + gamesPerTeam * (team - 1) + slot + 1;
}

int32_t SeasonShape::LastSeasonRecordNumber(int team, int slot) const {
  // A shape without a season before has 0 games per team, so each slot is refused here.
  if (!ValidTeam(team) || slot < 0 || slot >= lastGamesPerTeam) return 0;
  return kLastSeasonHeaderRecords + lastGamesPerTeam * (team - 1) + slot + 1;
}

int32_t SeasonShape::PlayoffCaptionRecordNumber(int week, int game) const {
  // This also refuses weeks outside the playoffs, whose game count is 0, before PlayoffBase would
  // index the rounds with them.
  if (game < 1 || game > GamesInPlayoffWeek(week)) return 0;
  // In the built-in shape the teams' slots end at record 493, so week 18's first caption is 494
  // and week 20's is 493 + 8 + 1 = 502.
  return kScheduleHeaderRecords + gamesPerTeam * teams + PlayoffBase(*this, week) + game;
}

int32_t SeasonShape::PlayoffGameRecordNumber(int week, int game) const {
  const int32_t caption = PlayoffCaptionRecordNumber(week, game);
  // The games follow all the captions in the same order, so the two lie PlayoffGames() records
  // apart: caption 494 goes with game record 505.
  return caption == 0 ? 0 : caption + PlayoffGames();
}

int64_t SeasonShape::WeekDateOffset(int week) const {
  // The dates start at the first six-byte record past the home-field table.
  const int64_t firstRecord = (2 * teams + 5) / 6;
  // For 30 teams the table takes 60 bytes, or 10 six-byte records, and week 1 is at byte 60; for
  // 32 teams 64 bytes round up to 11 records and week 1 is at 66. The week is not checked.
  return 6 * (firstRecord + week - 1);
}

int64_t SeasonShape::ScheduleFileSize() const {
  // Each playoff game counts twice, for its caption and its game record: the built-in shape gives
  // 24 * (13 + 480 + 22) = 12360 bytes.
  return kRecord * (kScheduleHeaderRecords + int64_t{gamesPerTeam} * teams + 2 * PlayoffGames());
}

int64_t SeasonShape::LastSeasonFileSize() const {
  return kRecord * (kLastSeasonHeaderRecords + int64_t{lastGamesPerTeam} * teams);
}

int64_t SeasonShape::TeamsFileSize() const { return kNameRecord * (6 + teams); }

std::string ShapeFileName(int year) {
  char text[16];
  std::snprintf(text, sizeof text, "SHAPE%02dP.TXT", ((year % 100) + 100) % 100);
  return text;
}

// The names and conferences of divisions must hold no comma, as ParseShape splits lines there. An
// empty newTeams gives a bare "new_teams" line, which reads back as an empty list.
std::string FormatShape(const SeasonShape& s) {
  std::string out = "# The league's shape of the " + std::to_string(s.year) + " season, read by Spreadwise.\n";
  const auto line = [&out](const std::string& key, const std::vector<int>& values) {
    out += key;
    for (int v : values) out += "," + std::to_string(v);
    out += "\n";
  };
  line("year", {s.year});
  line("teams", {s.teams});
  line("games_per_team", {s.gamesPerTeam});
  line("regular_weeks", {s.regularWeeks});
  line("playoff_rounds", s.roundGames);
  line("last_season", {s.lastGamesPerTeam, s.lastRegularWeeks});
  for (size_t d = 0; d < s.divisions.size(); ++d)
    out += "division," + std::to_string(d + 1) + "," + s.divisions[d].conference + "," + s.divisions[d].name + "\n";
  line("new_teams", s.newTeams);
  for (const NeutralGame& n : s.neutral) {
    if (n.game != 0)
      line("neutral_playoff", {n.week, n.game});
    else
      line("neutral", {n.week, n.visitor, n.home});
  }
  return out;
}

SeasonShape ParseShape(const std::string& text, std::vector<std::string>& problems) {
  SeasonShape s;
  // A new shape starts with the 1995 lists; left in place, its six divisions would make
  // "division,1" out of order and its neutral game would be added to the file's.
  s.divisions.clear();
  s.newTeams.clear();
  s.neutral.clear();
  s.roundGames.clear();
  std::set<std::string> seen;
  const std::set<std::string> once = {"year", "teams", "games_per_team", "regular_weeks", "playoff_rounds",
                                      "last_season", "new_teams"};
  size_t start = 0;
  int number = 0;
  // The caller's list may already hold messages; only those added here hold back the check of the
  // whole shape.
  const size_t before = problems.size();
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string raw = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank and comment lines are skipped, so messages give the line's true place
    // in the file.
    ++number;
    const std::vector<std::string> f = Fields(raw);
    if ((f.size() == 1 && f[0].empty()) || f[0].starts_with("#")) continue;
    const std::string at = "line " + std::to_string(number) + ": ";
    const std::string& key = f[0];
    // Only keys of the once set are marked, leaving division and neutral lines free to repeat. A
    // key is marked before its values are read, so a bad line is not reported as missing too.
    if (once.contains(key) && !seen.insert(key).second) {
      problems.push_back(at + key + " given twice");
      continue;
    }
    // The whole numbers after the key, each in lo..hi.
    const auto numbers = [&](int lo, int hi, std::vector<int>& values) {
      values.clear();
      for (size_t k = 1; k < f.size(); ++k) {
        int v = 0;
        if (!Whole(f[k], lo, hi, v)) {
          problems.push_back(at + key + " '" + f[k] + "' is not a whole number in " + Range(lo, hi));
          return false;
        }
        values.push_back(v);
      }
      return true;
    };
    const auto count = [&](size_t wanted) {
      // The key itself is the first field, hence the one more.
      if (f.size() == wanted + 1) return true;
      problems.push_back(at + key + " takes " + std::to_string(wanted) + (wanted == 1 ? " value" : " values"));
      return false;
    };
    std::vector<int> v;
    if (key == "year") {
      if (count(1) && numbers(1990, 2089, v)) s.year = v[0];
    } else if (key == "teams") {
      if (count(1) && numbers(2, kMostTeams, v)) s.teams = v[0];
    } else if (key == "games_per_team") {
      if (count(1) && numbers(1, kMostGamesPerTeam, v)) s.gamesPerTeam = v[0];
    } else if (key == "regular_weeks") {
      if (count(1) && numbers(1, kMostRegularWeeks, v)) s.regularWeeks = v[0];
    } else if (key == "playoff_rounds") {
      if (f.size() < 2 || f.size() > kMostRounds + 1)
        problems.push_back(at + "playoff_rounds takes 1 to " + std::to_string(kMostRounds) + " values");
      else if (numbers(1, kMostGamesInRound, v))
        s.roundGames = v;
    } else if (key == "last_season") {
      // Both values share the weeks' limit of 18 here; ShapeProblems then holds the games to 17
      // and to no more than the weeks.
      if (count(2) && numbers(0, kMostRegularWeeks, v)) s.lastGamesPerTeam = v[0], s.lastRegularWeeks = v[1];
    } else if (key == "division") {
      int n = 0;
      // Divisions must come as 1, 2, 3 and so on, so that a division's place in the list gives its
      // number. Once one is refused, those numbered after it are refused as well.
      if (f.size() != 4)
        problems.push_back(at + "division takes its number, conference and name");
      else if (!Whole(f[1], 1, kMostDivisions, n) || n != static_cast<int>(s.divisions.size()) + 1)
        problems.push_back(at + "division '" + f[1] + "' is not the next division's number");
      else if (f[2].empty() || f[3].empty() || f[3].size() > 20)
        problems.push_back(at + "division " + f[1] + " needs a conference and a name of 1 to 20 characters");
      else
        s.divisions.push_back({f[3], f[2]});
    } else if (key == "new_teams") {
      if (numbers(1, kMostTeams, v)) s.newTeams = v;
    } else if (key == "neutral") {
      // Weeks and teams both fit the most teams; whether they are of the season is checked below.
      if (count(3) && numbers(1, kMostTeams, v)) s.neutral.push_back({v[0], 0, v[1], v[2]});
    } else if (key == "neutral_playoff") {
      // The game is at least 1, as 0 marks a regular-season game.
      if (count(2) && numbers(1, kMostTeams, v)) s.neutral.push_back({v[0], v[1], 0, 0});
    } else {
      problems.push_back(at + "unknown key '" + key + "'");
    }
  }
  // new_teams may be left out, which means there are none.
  for (const std::string& key : once)
    if (!seen.contains(key) && key != "new_teams") problems.push_back("no " + key + " line");
  // After a bad line the shape still holds defaults or gaps, and checking it would only add
  // misleading messages.
  if (problems.size() == before)
    for (const std::string& p : ShapeProblems(s)) problems.push_back(p);
  return s;
}

std::vector<std::string> ShapeProblems(const SeasonShape& s) {
  std::vector<std::string> p;
  // Each game takes two teams, so teams times games must be even: 31 teams with 17 games make 527
  // places, which cannot be paired, while 16 games make 496.
  if (s.teams < 2 || s.teams > kMostTeams || (s.teams % 2 != 0 && s.gamesPerTeam % 2 != 0))
    p.push_back("teams " + std::to_string(s.teams) + " cannot each play " + std::to_string(s.gamesPerTeam) + " games");
  if (s.gamesPerTeam < 1 || s.gamesPerTeam > kMostGamesPerTeam || s.gamesPerTeam > s.regularWeeks)
    p.push_back("games_per_team " + std::to_string(s.gamesPerTeam) + " must be 1.." +
                std::to_string(std::min(kMostGamesPerTeam, s.regularWeeks)) + " (no more than the regular weeks)");
  if (s.regularWeeks < 1 || s.regularWeeks > kMostRegularWeeks)
    p.push_back("regular_weeks must be " + Range(1, kMostRegularWeeks));
  if (s.roundGames.empty() || s.roundGames.size() > kMostRounds)
    p.push_back("playoff_rounds must give 1 to " + std::to_string(kMostRounds) + " rounds");
  // No team plays twice in a round, so a round of 6 games needs at least 12 teams.
  for (int games : s.roundGames)
    if (games < 1 || games > kMostGamesInRound || 2 * games > s.teams)
      p.push_back("a playoff round of " + std::to_string(games) + " games does not fit " + std::to_string(s.teams) +
                  " teams");
  if (s.lastGamesPerTeam < 0 || s.lastGamesPerTeam > kMostGamesPerTeam || s.lastRegularWeeks < 0 ||
      s.lastRegularWeeks > kMostRegularWeeks || s.lastGamesPerTeam > s.lastRegularWeeks)
    p.push_back("last_season must give at most " + std::to_string(kMostGamesPerTeam) + " games in at most " +
                std::to_string(kMostRegularWeeks) + " weeks");
  if (s.divisions.empty() || s.divisions.size() > kMostDivisions)
    p.push_back("there must be 1 to " + std::to_string(kMostDivisions) + " divisions");
  std::set<int> newTeams;
  // A number out of range is not put in the set; a repeated one is caught when its insert fails.
  for (int team : s.newTeams)
    if (!s.ValidTeam(team) || !newTeams.insert(team).second)
      p.push_back("new_teams: team " + std::to_string(team) + " is not a team of the season or is given twice");
  for (const NeutralGame& n : s.neutral) {
    const std::string what = "neutral game of week " + std::to_string(n.week);
    if (n.game == 0 && (!s.IsRegularWeek(n.week) || !s.ValidTeam(n.visitor) || !s.ValidTeam(n.home) ||
                        n.visitor == n.home))
      p.push_back(what + ": not a regular-season week of two teams");
    // The count is 0 for a week outside the playoffs, so any game number there is reported.
    if (n.game != 0 && (n.game < 1 || n.game > s.GamesInPlayoffWeek(n.week)))
      p.push_back(what + ": no playoff game " + std::to_string(n.game));
  }
  // The offset of the week after the last is where the dates end: 6 * (10 + 21) = 186 for the
  // built-in shape, within the 216.
  if (p.empty() && s.WeekDateOffset(s.LastWeek() + 1) > kHeaderDateRoom)
    p.push_back("the week dates do not fit the schedule file's header");
  return p;
}

}  // namespace spw
