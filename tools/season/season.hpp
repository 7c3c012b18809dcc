// The season builder: source texts <-> the season, help and opening screen files.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "store/records.hpp"
#include "store/seasonfiles.hpp"
#include "store/shape.hpp"
#include "store/teamnames.hpp"

namespace spw::season {

// File name -> whole content, for both the sources and the built files.
using FileSet = std::map<std::string, std::string>;

// Problems as "file:line: message", the file shown with its control characters escaped.
// Only the first kListed are kept to be told and the rest counted, so that a file of a
// million bad lines takes no more memory than one of a hundred.
struct Errors {
  static constexpr size_t kListed = 100;
  std::vector<std::string> list;
  size_t count = 0;  // every problem Add was given, listed or not
  void Add(const std::string& file, int line, const std::string& message);  // line 0: no line
  bool Any() const { return count > 0 || !list.empty(); }
  size_t Unlisted() const { return count > kListed ? count - kListed : 0; }
};

// A field of a file inside a message: in quotes, control characters escaped, cut after
// kShownFieldLength characters ("'Atlanta'", "'\x1b]0;title\x07'").
std::string Quoted(std::string_view field);

struct HelpSection {
  std::vector<int16_t> topics;
  std::vector<std::string> lines;  // hidden lines included
};

inline constexpr int kMostPlayoffGames = kMostRounds * kMostGamesInRound;

// Everything the season's files hold, in the form the sources give it, in tables of the most
// any shape allows, filled up to the shape's counts. Texts are code page 437.
struct Season {
  SeasonShape shape = kBuiltInShape;
  // The sources name the shape (season.csv, divisions.csv) and the files carry it
  // (SHAPEyyP.TXT): every season but the one built from the 1995 sources.
  bool shaped = false;
  std::array<std::string, kMostTeams + 1> names;      // 1..teams, trailing blanks removed
  std::array<int16_t, kMostTeams + 1> divisions{};    // 1..teams
  std::array<int16_t, kMostTeams + 1> homeField{};    // 1..teams
  // 1..teams: the team's number in the season before's teams, 0 for a new team (shaped
  // sources only; the files keep no more than which teams are new).
  std::array<int16_t, kMostTeams + 1> lastSeasonTeam{};
  // 1..teams: the city and nickname and the abbreviations of teams.csv's last two columns,
  // which the season's names file keeps; named is false when teams.csv has none.
  bool named = false;
  std::array<TeamAliases, kMostTeams + 1> aliases;
  std::array<std::string, kMostWeeks + 1> weekDates;  // 1..LastWeek(), six digits
  std::vector<GameRecord> games;                      // regular season, one row per game
  std::array<std::string, kMostPlayoffGames + 1> captions;   // playoff game 1..PlayoffGames()
  // Teams and line, and a final score entered with its week and statistics.
  std::array<GameRecord, kMostPlayoffGames + 1> playoffs{};
  std::array<std::string, kMostRegularWeeks + 1> lastWeekDates;  // 1..lastRegularWeeks
  std::vector<GameRecord> lastGames;
  std::vector<HelpSection> help;
  std::array<uint8_t, 4000> screen{};     // character, attribute pairs, row-major

  SeasonFiles Files() const { return SeasonFilesFor(shape.year); }
};

// The files the builder makes for the season: the six of the 1995 season under the season's
// names, and the shape file of a shaped one.
std::vector<std::string> OutputNames(const Season& season);

// The eight sources of the 1995 season; a shaped season's add season.csv and divisions.csv.
inline const std::array<const char*, 8> kSourceFiles = {
    "teams.csv",    "weeks.csv",      "schedule.csv", "playoffs.csv", "lastseason_weeks.csv",
    "lastseason.csv", "help.txt",     "opening.txt"};
inline const std::array<const char*, 10> kShapedSourceFiles = {
    "season.csv",   "divisions.csv",  "teams.csv",    "weeks.csv",      "schedule.csv",
    "playoffs.csv", "lastseason_weeks.csv", "lastseason.csv", "help.txt", "opening.txt"};

// The columns teams.csv may add: the city and nickname, and the abbreviations, separated
// by blanks ("Los Angeles Rams,LARM RAM").
inline constexpr const char* kTeamNameColumns = ",full_name,abbreviations";
// The columns playoffs.csv has when a playoff game holds its final score: the eight figures
// of schedule.csv, empty for a game without one.
inline constexpr const char* kPlayoffScoreColumns =
    ",visitor_points,visitor_rush,visitor_pass,visitor_turnovers,home_points,home_rush,home_pass,home_turnovers";

// No sound source comes near these (the shipped ones are under 30 KB, their lines under 250
// bytes): a larger source is not read, a longer line is refused with its number.
inline constexpr size_t kMostSourceBytes = size_t{1} << 20;
inline constexpr size_t kLongestSourceLine = 1024;

inline constexpr std::array<uint8_t, 7> kScreenHeader = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F};

// A game of the current season whose two copies differ, and the copy taken for it: the
// one that counts as played when only one does, else the home team's (a conflict).
struct CopyChoice {
  int week = 0, visitor = 0, home = 0;
  int32_t visitorRecord = 0, homeRecord = 0;
  GameRecord chosen;
  bool conflict = false;
};

// Sources -> season: every problem goes to errors as "file:line: message". A source not in
// sources is reported missing unless it is in `reported` (its reading failed and said so).
// A leading UTF-8 byte-order mark is skipped. Sources with season.csv are shaped: their
// shape is read from season.csv, divisions.csv and the other sources; without it the
// sources are the 1995 season's and the shape is the built-in one.
void ParseSources(const FileSet& sources, Season& season, Errors& errors,
                  const std::set<std::string>& reported = {});
// The teams of a 1995 kind of teams.csv alone (no shape of its own); false, the problems in
// errors, when it is unsound.
bool ParseTeamsSource(const std::string& teamsCsv, Season& season, Errors& errors);
// Season -> its files (the season must have passed ParseSources), named as OutputNames says.
FileSet EncodeSeason(const Season& season);
// The season's files -> season; whatever the sources cannot express goes to errors. The
// season is the one whose schedule files holds (SCHEDyyP.DAT), its shape read from its
// SHAPEyyP.TXT, or built in for the 1995 files without one. Missing files are reported as
// for ParseSources. With choices, a game of the current season whose copies differ is taken
// as CopyChoice says and listed there; without, it is an error.
void DecodeSeason(const FileSet& files, Season& season, Errors& errors,
                  const std::set<std::string>& reported = {}, std::vector<CopyChoice>* choices = nullptr);
// The shape of the season of year whose files are files: read from its SHAPEyyP.TXT, or the
// built-in one for the 1995 files without one. false, the problems in errors, when there is
// no shape to read them by; season is then reset to hold the shape and nothing else.
bool ShapeOfFiles(const FileSet& files, int year, Season& season, Errors& errors,
                  const std::set<std::string>& reported = {});
// Season -> its source texts: the eight of the 1995 kind, the ten of a shaped season.
FileSet WriteSources(const Season& season);

// The fields in which two game records differ: "visitorPoints 17 vs 21, lineTenths -35 vs 0".
std::string GameDifferences(const GameRecord& a, const GameRecord& b);

// A whole number (blanks around it and a "+" allowed) in lo..hi; otherwise false and the
// message saying why ("what 'x' is not a whole number", "what 1000 out of range 0..999").
bool ReadWhole(const std::string& text, int32_t lo, int32_t hi, const std::string& what, int32_t& value,
               std::string& message);

}  // namespace spw::season
