// The league's shape in one season: how many teams, games, weeks and playoff rounds there
// are, the divisions, the teams without a season before and the games at neutral sites.
// The record numbers of the season files follow from it. The 1995 season carries no shape
// file: its shape is built in. Every other season keeps its own in SHAPEyyP.TXT beside its
// data files, a text of key,value lines (see FormatShape).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace spw {

struct Division {
  std::string name;        // "American East", as the turnover standings show it
  std::string conference;  // "AFC" or "NFC"
  bool operator==(const Division&) const = default;
};

// A game at a neutral site, where no home-field points apply: a regular-season game by its
// week and teams, a playoff game by its week and its number in the round.
struct NeutralGame {
  int week = 0;
  int game = 0;  // playoff game 1.., 0 for a regular-season game
  int visitor = 0;
  int home = 0;
  bool operator==(const NeutralGame&) const = default;
};

// What the screens have room for.
inline constexpr int kMostTeams = 32;
inline constexpr int kMostGamesPerTeam = 17;
inline constexpr int kMostRegularWeeks = 18;
inline constexpr int kMostRounds = 4;
inline constexpr int kMostGamesInRound = 6;
inline constexpr int kMostDivisions = 8;
inline constexpr int kMostWeeks = kMostRegularWeeks + kMostRounds;

struct SeasonShape {
  int year = 1995;
  int teams = 30;
  int gamesPerTeam = 16;
  int regularWeeks = 17;
  std::vector<int> roundGames = {4, 4, 2, 1};
  // The season before, whose games the last-season file holds under this season's team
  // numbers (a team that moved keeps its franchise's games); 0 games when it has none.
  int lastGamesPerTeam = 16;
  int lastRegularWeeks = 17;
  std::vector<Division> divisions = {{"American East", "AFC"},  {"American Central", "AFC"},
                                     {"American West", "AFC"},  {"National East", "NFC"},
                                     {"National Central", "NFC"}, {"National West", "NFC"}};
  std::vector<int> newTeams = {4, 14};  // no season before: Carolina and Jacksonville
  std::vector<NeutralGame> neutral = {{21, 1, 0, 0}};  // the Super Bowl

  bool operator==(const SeasonShape&) const = default;

  int LastWeek() const { return regularWeeks + static_cast<int>(roundGames.size()); }
  bool IsRegularWeek(int week) const { return week >= 1 && week <= regularWeeks; }
  bool IsPlayoffWeek(int week) const { return week > regularWeeks && week <= LastWeek(); }
  bool ValidTeam(int team) const { return team >= 1 && team <= teams; }
  bool IsNewTeam(int team) const;
  int PlayoffGames() const;             // every round's games
  int GamesInPlayoffWeek(int week) const;  // 0 outside the playoffs
  // Whether a game is played at a neutral site: game is the playoff game's number, 0 for a
  // regular-season game.
  bool IsNeutral(int week, int game, int visitor, int home) const;
  int DivisionCount() const { return static_cast<int>(divisions.size()); }

  // Record numbers; 0 (never a valid record) when team, slot, week or game is out of range.
  int32_t GameRecordNumber(int team, int slot) const;        // 24-byte records of the schedule
  int32_t LastSeasonRecordNumber(int team, int slot) const;  // 24-byte records of last season
  int32_t PlayoffCaptionRecordNumber(int week, int game) const;
  int32_t PlayoffGameRecordNumber(int week, int game) const;
  int64_t WeekDateOffset(int week) const;  // byte offset of week's six digits in the schedule
  int64_t ScheduleFileSize() const;
  int64_t LastSeasonFileSize() const;
  int64_t TeamsFileSize() const;
};

// The 1995 season's shape, which its files imply.
inline const SeasonShape kBuiltInShape{};

// "SHAPE24P.TXT" for the season of 2024.
std::string ShapeFileName(int year);

// The shape as the text of its file: a comment line and then key,value lines.
std::string FormatShape(const SeasonShape& shape);
// Reads a shape file's text. Every problem goes to problems as "line N: message" (or a
// message of the whole file) and the result is then not to be used; a shape read whole is
// checked against what the files and screens have room for.
SeasonShape ParseShape(const std::string& text, std::vector<std::string>& problems);
// What is wrong with a shape, one message each; none for a sound one.
std::vector<std::string> ShapeProblems(const SeasonShape& shape);

}  // namespace spw
