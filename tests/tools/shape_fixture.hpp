// Small seasons of other shapes than 1995's, written straight from the shape's record
// numbers: a few teams, a few weeks, byes, a new team, neutral sites.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/records.hpp"
#include "store/seasonfiles.hpp"
#include "store/shape.hpp"

namespace spw::testing {

struct FixtureGame {
  int week = 0, visitor = 0, home = 0;
  int16_t lineTenths = NO_LINE;
  // visitor points, rush, pass, turnovers, then the home team's; all 0: not played
  std::array<int16_t, 8> stats{};
};

struct ShapeFixture {
  SeasonShape shape;
  std::vector<std::string> names;     // 1..teams (element 0 unused)
  std::vector<int16_t> homeField;     // 1..teams
  std::vector<int16_t> divisions;     // 1..teams
  std::vector<FixtureGame> games;     // this season
  std::vector<FixtureGame> lastGames; // the season before, under this season's numbers
  std::vector<FixtureGame> playoffs;  // by week, in the order of the round's games
};

inline GameRecord RecordOf(const FixtureGame& g) {
  GameRecord r;
  r.week = static_cast<int16_t>(g.week);
  r.visitorTeam = static_cast<int16_t>(g.visitor);
  r.homeTeam = static_cast<int16_t>(g.home);
  r.visitorPoints = g.stats[0], r.visitorRushYards = g.stats[1], r.visitorPassYards = g.stats[2];
  r.visitorTurnovers = g.stats[3];
  r.homePoints = g.stats[4], r.homeRushYards = g.stats[5], r.homePassYards = g.stats[6], r.homeTurnovers = g.stats[7];
  r.lineTenths = g.lineTenths;
  return r;
}

inline void PutBytes(std::string& image, size_t at, const std::string& bytes) { image.replace(at, bytes.size(), bytes); }

inline void PutRecord(std::string& image, int32_t number, const GameRecord& g) {
  const auto bytes = GameToBytes(g);
  PutBytes(image, static_cast<size_t>(number - 1) * kGameRecordLength,
           std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

inline std::string Int16Bytes(int16_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// Each team's games in week order, in its slots from the first.
inline void PutSlots(std::string& image, const SeasonShape& shape, const std::vector<FixtureGame>& games,
                     bool lastSeason) {
  for (int t = 1; t <= shape.teams; ++t) {
    int slot = 0;
    for (int week = 1; week <= kMostRegularWeeks; ++week)
      for (const FixtureGame& g : games)
        if (g.week == week && (g.visitor == t || g.home == t))
          PutRecord(image, lastSeason ? shape.LastSeasonRecordNumber(t, slot++) : shape.GameRecordNumber(t, slot++),
                    RecordOf(g));
  }
}

inline std::string DateOf(int year, int week) {
  // Sundays a week apart from early September, as YYMMDD; close enough for the checks.
  const int day = 1 + 7 * (week - 1);
  const int month = 9 + (day - 1) / 30, dayOfMonth = (day - 1) % 30 + 1;
  const int y = (year + (month > 12 ? 1 : 0)) % 100, m = (month - 1) % 12 + 1;
  char text[16];  // room for any int the compiler can imagine; the figures are two digits each
  std::snprintf(text, sizeof text, "%02d%02d%02d", y, m, dayOfMonth);
  return text;
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The season's files in dir: schedule, teams, last season and (but for 1995) its shape file,
// with empty help and a blank opening screen so that check finds the program's files.
inline void WriteFixture(const std::filesystem::path& dir, const ShapeFixture& f) {
  const SeasonShape& shape = f.shape;
  const SeasonFiles files = SeasonFilesFor(shape.year);
  std::filesystem::create_directories(dir);
  std::string schedule(static_cast<size_t>(shape.ScheduleFileSize()), '\0');
  for (int t = 1; t <= shape.teams; ++t) PutBytes(schedule, static_cast<size_t>(t - 1) * 2, Int16Bytes(f.homeField[t]));
  for (int w = 1; w <= shape.LastWeek(); ++w)
    PutBytes(schedule, static_cast<size_t>(shape.WeekDateOffset(w)), DateOf(shape.year, w));
  PutSlots(schedule, shape, f.games, false);
  std::vector<int> inRound(static_cast<size_t>(kMostWeeks + 1), 0);
  for (const FixtureGame& g : f.playoffs)
    PutRecord(schedule, shape.PlayoffGameRecordNumber(g.week, ++inRound[static_cast<size_t>(g.week)]), RecordOf(g));
  for (int w = shape.regularWeeks + 1; w <= shape.LastWeek(); ++w)
    for (int game = 1; game <= shape.GamesInPlayoffWeek(w); ++game) {
      std::string caption = "Round " + std::to_string(w) + " game " + std::to_string(game);
      caption.resize(24, ' ');
      PutBytes(schedule, static_cast<size_t>(shape.PlayoffCaptionRecordNumber(w, game) - 1) * 24, caption);
    }
  std::string last(static_cast<size_t>(shape.LastSeasonFileSize()), '\0');
  for (int w = 1; w <= shape.lastRegularWeeks; ++w)
    PutBytes(last, static_cast<size_t>(w - 1) * 6, DateOf(shape.year - 1, w));
  PutSlots(last, shape, f.lastGames, true);
  std::string teams(static_cast<size_t>(shape.TeamsFileSize()), ' ');
  for (int t = 1; t <= shape.teams; ++t) {
    PutBytes(teams, static_cast<size_t>(t - 1) * 2, Int16Bytes(f.divisions[t]));
    std::string name = f.names[static_cast<size_t>(t)];
    name.resize(kTeamNameLength, ' ');
    PutBytes(teams, static_cast<size_t>(t + 5) * kTeamNameLength, name);
  }
  WriteBytes(dir / files.schedule, schedule);
  WriteBytes(dir / files.lastSeason, last);
  WriteBytes(dir / files.teams, teams);
  if (shape.year != kBuiltInShape.year) WriteBytes(dir / files.shape, FormatShape(shape));
  WriteBytes(dir / "SPW.IDX", "");
  WriteBytes(dir / "SPW.TXT", "help\r\n");
  WriteBytes(dir / "SPW-OPN.DAT", std::string(4007, '\0'));
}

// Four teams in two divisions, three weeks (each team plays each other once), two playoff
// rounds of 2 and 1 games, team 4 new; the season before had three teams, so its slots end
// empty where team 4 stood.
inline ShapeFixture FourTeams() {
  ShapeFixture f;
  f.shape.year = 2031;
  f.shape.teams = 4;
  f.shape.gamesPerTeam = 3;
  f.shape.regularWeeks = 3;
  f.shape.roundGames = {2, 1};
  f.shape.lastGamesPerTeam = 3;
  f.shape.lastRegularWeeks = 3;
  f.shape.divisions = {{"East", "AFC"}, {"West", "NFC"}};
  f.shape.newTeams = {4};
  f.shape.neutral = {{5, 1, 0, 0}};  // the final
  f.names = {"", "Ashford", "Bexley", "Carrow", "Dunmore"};
  f.homeField = {0, 2, 3, 1, 2};
  f.divisions = {0, 1, 1, 2, 2};
  f.games = {{1, 1, 2}, {1, 3, 4}, {2, 1, 3}, {2, 2, 4}, {3, 4, 1}, {3, 3, 2}};
  f.lastGames = {{1, 1, 2, 0, {10, 100, 150, 1, 20, 110, 160, 2}},
                 {2, 3, 1, 0, {14, 90, 200, 0, 17, 120, 180, 1}},
                 {3, 2, 3, 0, {21, 130, 210, 2, 13, 80, 170, 3}}};
  f.playoffs = {{4, 3, 1}, {4, 4, 2}, {5, 0, 0}};
  return f;
}

// Five teams in one division, five weeks: two games a week and one team on its bye; one
// playoff round of 2 games and a final.
inline ShapeFixture FiveTeams() {
  ShapeFixture f;
  f.shape.year = 2032;
  f.shape.teams = 5;
  f.shape.gamesPerTeam = 4;
  f.shape.regularWeeks = 5;
  f.shape.roundGames = {2, 1};
  f.shape.lastGamesPerTeam = 4;
  f.shape.lastRegularWeeks = 5;
  f.shape.divisions = {{"League", "AFC"}};
  f.shape.newTeams = {};
  f.shape.neutral = {};
  f.names = {"", "Alder", "Birch", "Cedar", "Dogwood", "Elm"};
  f.homeField = {0, 3, 3, 3, 3, 3};
  f.divisions = {0, 1, 1, 1, 1, 1};
  f.games = {{1, 2, 5}, {1, 3, 4}, {2, 1, 3}, {2, 4, 5}, {3, 1, 5},
             {3, 2, 4}, {4, 1, 2}, {4, 3, 5}, {5, 1, 4}, {5, 2, 3}};
  f.lastGames = f.games;
  f.playoffs = {{6, 0, 0}, {6, 0, 0}, {7, 0, 0}};
  return f;
}

}  // namespace spw::testing
