// A season directory read whole into memory: the schedule with both copies of every game,
// the teams, the bets, the picks and the settings, for the commands that work on a season
// in use (import, export, check, backtest).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "store/records.hpp"
#include "season.hpp"

namespace spw::season {

using Slots = std::array<std::array<GameRecord, 16>, 31>;  // [team 1..30][slot 0..15]

struct SeasonDir {
  std::filesystem::path dir;
  std::string schedule;          // SCHED95P.DAT bytes
  std::string lastSeason;        // SPW1994.DAT bytes
  std::string teams;             // TEAMS95P.DAT bytes
  std::string bets, picks;       // BETS95P.DAT, PICKS95P.DAT bytes ("" when missing)
  bool hasBets = false, hasPicks = false, hasSettings = false;
  StoredSettings settings;       // CONFIG.DAT, defaults where it holds no whole record
  std::array<std::string, 31> names;  // 1..30, trailing blanks removed, code page 437
  Slots slots{};                 // this season
  Slots lastSlots{};             // last season
  std::vector<BetRecord> betRecords;    // element i is record i + 1
  std::vector<PickRecord> pickRecords;
};

// What a command needs besides SCHED95P.DAT and TEAMS95P.DAT, which every one needs.
struct SeasonNeeds {
  bool lastSeason = false;
  bool betsAndPicks = false;
  bool settings = false;
};

// The most bytes of BETS95P.DAT and PICKS95P.DAT the program reads.
inline constexpr size_t kMostBetBytes = static_cast<size_t>(kMaxListRecords * kBetRecordLength);
inline constexpr size_t kMostPickBytes = static_cast<size_t>(kMaxListRecords * kPickRecordLength);

// Reads the files of dir; every problem (a missing or unreadable file, a schedule or teams
// file of the wrong size, bets or picks beyond the program's limit) goes to errors as
// "path: ...". No file is read past what a sound one holds. BETS95P.DAT, PICKS95P.DAT and
// CONFIG.DAT may be missing (no bets, no picks, the default settings).
bool LoadSeason(const std::filesystem::path& dir, const SeasonNeeds& needs, SeasonDir& season, Errors& errors);

// The slots, names, bets and picks decoded from the bytes held (the schedule, last season and
// teams files may be empty: their parts stay zero).
void SeasonFromBytes(SeasonDir& season);

// Slots back into schedule bytes (the rest of the file is kept).
void PutAllSlots(const Slots& slots, std::string& schedule);
// Records back into a bets or picks file's bytes: the first records.size() records are
// replaced, and a trailing partial record stays as it was.
std::string BetBytes(const std::vector<BetRecord>& records, const std::string& before);
std::string PickBytes(const std::vector<PickRecord>& records, const std::string& before);

// A regular-season game where the schedule holds it: the visitor's and the home team's
// slot (-1 when that team's slots do not hold the game).
struct GamePlace {
  int week = 0, visitor = 0, home = 0;
  int visitorSlot = -1, homeSlot = -1;
};
// Every game of weeks 1..17 once, by week and then visitor: from the visitor's slots, and a
// game that only the home team's slots hold from there.
std::vector<GamePlace> RegularGames(const Slots& slots);
// The game of the week between the two teams with visitor at home; false when there is none.
bool FindGame(const Slots& slots, int week, int visitor, int home, GamePlace& place);

// Which copy of a game counts when the two differ: the one that counts as played when only
// one does; otherwise the home team's, and the difference is a conflict to tell.
struct CountedCopy {
  GameRecord game;
  bool differ = false;
  bool conflict = false;  // both or neither played, and different
};
CountedCopy CountCopies(const GameRecord& visitorCopy, const GameRecord& homeCopy);
CountedCopy CountedGame(const Slots& slots, const GamePlace& place);

// A team's name as text for people (UTF-8), "team N" when it has none.
std::string DisplayName(const std::array<std::string, 31>& names, int team);
// "week 5 Dallas at NY Giants"
std::string GameLabel(const std::array<std::string, 31>& names, int week, int visitor, int home);

}  // namespace spw::season
