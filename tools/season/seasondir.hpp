// A season directory read whole into memory: its shape, the schedule with both copies of
// every game, the teams, the bets, the picks and the settings, for the commands that work on
// a season in use (import, export, check, backtest). The files carry the season's year
// (SCHED24P.DAT, SPW2023.DAT, ...) and every size and count follows the season's shape.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "store/records.hpp"
#include "store/seasonfiles.hpp"
#include "store/shape.hpp"
#include "store/teamnames.hpp"
#include "season.hpp"

namespace spw::season {

class InputFiles;

// [team 1..teams][slot 0..games per team - 1]; element 0 is an empty team.
using Slots = std::vector<TeamSlots>;
// Team names 1..teams, trailing blanks removed, code page 437; element 0 unused.
using Names = std::vector<std::string>;

struct SeasonDir {
  std::filesystem::path dir;
  SeasonShape shape;             // the built-in 1995 shape unless the season has its own
  SeasonFiles files;             // the names of its files
  std::string schedule;          // SCHEDyyP.DAT bytes
  std::string lastSeason;        // SPW(year-1).DAT bytes
  std::string teams;             // TEAMSyyP.DAT bytes
  std::string bets, picks;       // BETSyyP.DAT, PICKSyyP.DAT bytes ("" when missing)
  bool hasBets = false, hasPicks = false, hasSettings = false;
  StoredSettings settings;       // CONFIG.DAT, defaults where it holds no whole record
  Names names;
  // The teams' other names: the season's names file, or for 1995 without one the table built
  // in from the 1995 sources; empty (stored names alone) for another season without one.
  NamesTable aliases;
  bool hasNamesFile = false;
  Slots slots;                   // this season
  Slots lastSlots;               // last season, under this season's team numbers
  std::vector<BetRecord> betRecords;    // element i is record i + 1
  std::vector<PickRecord> pickRecords;
};

// What a command needs besides the schedule and the teams file, which every one needs.
struct SeasonNeeds {
  bool lastSeason = false;
  bool betsAndPicks = false;
  bool settings = false;
};

// The most bytes of the bets and picks files the program reads.
inline constexpr size_t kMostBetBytes = static_cast<size_t>(kMaxListRecords * kBetRecordLength);
inline constexpr size_t kMostPickBytes = static_cast<size_t>(kMaxListRecords * kPickRecordLength);

// The season whose schedule dir holds: false, said in errors, when it holds none or several.
bool FindSeason(const std::filesystem::path& dir, int& year, Errors& errors);
// The seasons a directory holds, as a problem when they are not exactly one ("no season here
// (no SCHEDyyP.DAT)", "more than one season here: 1995, 2024"); "" for one.
std::string SeasonsProblem(const std::vector<int>& years);

// A problem of a file of the season directory: its name, its line (0: none) and what is wrong.
struct FileProblem {
  std::string file;
  int line = 0;
  std::string message;
};
// The shape of the season of year in dir: its SHAPEyyP.TXT, or for 1995 without one the
// built-in shape. A missing, unreadable or unsound file, or one of another season, goes to
// problems, each with its line; false then.
bool ReadSeasonShape(const std::filesystem::path& dir, int year, SeasonShape& shape,
                     std::vector<FileProblem>& problems);

// The names of the 1995 season's teams as its sources give them, compiled in.
const NamesTable& BuiltInNames1995();
// The names file of the season of year in dir for teams teams: present false when it is not
// there; a file unreadable, too large or unsound goes to problems, each with its line.
bool ReadSeasonNames(const std::filesystem::path& dir, int year, int teams, NamesTable& table, bool& present,
                     std::vector<FileProblem>& problems);

// Finds the season of dir, reads its shape and its files; every problem (no season or
// several, a missing or unreadable file, a schedule or teams file of another size than the
// shape gives, bets or picks beyond the program's limit) goes to errors as "path: ...". No
// file is read past what a sound one holds. The bets, picks and CONFIG.DAT may be missing
// (no bets, no picks, the default settings).
bool LoadSeason(const std::filesystem::path& dir, const SeasonNeeds& needs, SeasonDir& season, Errors& errors);

// The slots, names, bets and picks decoded from the bytes held, by the season's shape (the
// schedule, last season and teams files may be empty: their parts stay zero).
void SeasonFromBytes(SeasonDir& season);

// Every file of a season directory that is there, as inputs that no output may replace: the
// program's own files and those of each season the directory holds, its shape file too.
void AddSeasonInputs(InputFiles& inputs, const std::filesystem::path& dir);

// Slots back into schedule bytes (the rest of the file is kept).
void PutAllSlots(const SeasonShape& shape, const Slots& slots, std::string& schedule);
// A playoff game's record of the schedule (zero when the bytes are not there).
GameRecord PlayoffGame(const SeasonDir& season, int week, int game);
// Writes game g of a playoff week back into the schedule bytes held; false when the schedule
// has no room for it.
bool PutPlayoffGame(SeasonDir& season, int week, int game, const GameRecord& record);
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
// Every game of the regular weeks once, by week and then visitor: from the visitor's slots,
// and a game that only the home team's slots hold from there.
std::vector<GamePlace> RegularGames(const SeasonShape& shape, const Slots& slots);
// The game of the week between the two teams with visitor at home; false when there is none.
bool FindGame(const SeasonShape& shape, const Slots& slots, int week, int visitor, int home, GamePlace& place);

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
std::string DisplayName(const Names& names, int team);
// "week 5 Dallas at NY Giants"
std::string GameLabel(const Names& names, int week, int visitor, int home);

}  // namespace spw::season
