// The keys of one handicapper's week, counted through the screens before and after.
#pragma once

#include <string>

namespace spw::bench {

struct WeekKeysOptions {
  std::string before;  // the program before (empty: not measured)
  std::string after;   // this build's program
  std::string season;  // the shipped 1995 season, no game entered
  std::string facts;   // the real 1995 season's sources: results.csv and lines.csv
};

// Prints the table of keys; 1 when a script did not reach its screen or the runs' files differ.
int RunWeekKeys(const WeekKeysOptions& options);

}  // namespace spw::bench
