// The names of a season's data files, which carry the season's year as the 1995 ones do:
// SCHED24P.DAT, TEAMS24P.DAT, BETS24P.DAT, PICKS24P.DAT and, for the season before,
// SPW2023.DAT for the season of 2024.
#pragma once

#include <string>
#include <vector>

#include "base/dates.hpp"
#include "store/records.hpp"
#include "store/shape.hpp"

namespace spw {

struct SeasonFiles {
  int year = 1995;
  std::string schedule = kScheduleFile;
  std::string teams = kTeamsFile;
  std::string bets = kBetsFile;
  std::string picks = kPicksFile;
  std::string lastSeason = kLastSeasonFile;
  std::string shape = "SHAPE95P.TXT";  // none for 1995, whose shape is built in
  // The help and the opening picture: the season directory's own, or the installed ones
  // (a path) that start-up chose instead.
  std::string helpIndex = kHelpIndexFile;
  std::string helpText = kHelpTextFile;
  std::string opening = kOpeningScreenFile;
  std::string names = "NAMES95P.TXT";  // the teams' other names (store/teamnames.hpp)
};

// The files of the season of year (1990 to 2089).
SeasonFiles SeasonFilesFor(int year);
// The most bytes of a shape file read: a sound one is well under 2 KB.
inline constexpr int64_t kMostShapeBytes = 65536;

// The season's shape from its shape file; the 1995 season without one has the built-in
// shape. False, with why in problem ("SHAPE24P.TXT line 3: ..."), for a file that is missing
// (for any season but 1995), unreadable, too large, unsound or of another year.
bool ReadSeasonShape(const SeasonFiles& files, SeasonShape& shape, std::string& problem);

// The seasons whose schedule (SCHEDyyP.DAT, as a regular file) is in directory, in year order.
std::vector<int> SeasonsInDirectory(const std::string& directory);

}  // namespace spw
