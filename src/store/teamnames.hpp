// The names people give a season's teams: besides its number and the name its teams file
// stores, each team's city and nickname ("Dallas Cowboys") and the abbreviations of that
// season ("DAL"), kept in NAMESyyP.TXT beside the season's other files, one line a team:
//   team,city and nickname,abbreviation[,more abbreviations]
// with comment lines starting with "#". The names follow the season: HOU is the Oilers in
// 1996 and the Texans in 2002.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace spw {

// "NAMES24P.TXT" for the season of 2024.
std::string NamesFileName(int year);
// The most bytes of a names file read: a sound one is under 2 KB.
inline constexpr int64_t kMostNamesBytes = 65536;
// What a field of the file may hold.
inline constexpr size_t kLongestFullName = 40;
inline constexpr size_t kLongestAbbreviation = 6;
inline constexpr size_t kMostAbbreviations = 4;

struct TeamAliases {
  std::string full;                        // "Houston Oilers"; empty: the team has no aliases
  std::vector<std::string> abbreviations;  // "HOU"
  bool operator==(const TeamAliases&) const = default;
};
// Teams 1..teams; element 0 unused.
using NamesTable = std::vector<TeamAliases>;

// The text of the file: a comment naming the season, then a line a team.
std::string FormatNames(int year, const NamesTable& table);
// What is wrong with one team's names, one message each: a name without city and nickname,
// not of printable ASCII or too long, no abbreviation, one not of letters and digits.
std::vector<std::string> AliasProblems(const TeamAliases& aliases);
// Reads a names file for a season of teams teams. Every problem goes to problems as
// "line N: message" (or a message of the whole file): a team out of range or given twice, a
// missing team, a name without city and nickname, a field not of printable ASCII or too
// long, an abbreviation given to two teams. The table is not to be used when there is one.
NamesTable ParseNames(const std::string& text, int teams, std::vector<std::string>& problems);

// How a team field reads against the season's names.
struct TeamMatch {
  int team = 0;            // the one team it names, 0 when none or several
  std::vector<int> fits;   // the teams it fits when several, in number order
  // When it fits none: the names nearest to it by edit distance, nearest first, at most
  // three teams and only those close enough to be a slip of typing.
  std::vector<std::string> nearest;
};
// The team text names, in any case, blanks around it and runs of inner blanks ignored, and a
// period read as a blank ("St.Louis"): its stored name, its city and nickname, its nickname
// alone, its city alone (the stored name's shortened city too: "LA" of "LA Rams") and each
// abbreviation. stored holds the stored names 1..teams (element 0 unused) and aliases the
// table of the names file (it may be empty or shorter: those teams have their stored name
// alone). Numbers are not read here.
TeamMatch MatchTeam(std::string_view text, const std::vector<std::string>& stored, const NamesTable& aliases);

// The edit distance of two texts (insertions, deletions and substitutions of one byte).
int EditDistance(std::string_view a, std::string_view b);

}  // namespace spw
