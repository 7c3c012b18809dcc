// A seeded run of random keys and mouse events through the real start-up and main loop on the
// headless terminal, over a season with statistics, bets and picks, checking after every
// command that the season files and the screen are sound. Between a quit and the next
// start-up it leaves what a season tool killed halfway through an import would, and checks
// that start-up finished or undid it. Shared by the unit tests and the benchmark program.
#pragma once

#include <cstdint>
#include <string>

namespace spw::random_run {

struct Options {
  uint64_t seed = 1;
  int64_t events = 100000;
  std::string seasonDir;  // the season copied into a scratch directory and run in
  // Traps laid in the season: links at the names the settings' new file could take, to a
  // file outside that must stay as it is, and a named pipe in place of PICKS95P.DAT that must
  // never be waited on (Data Entry then refuses to save: its picks cannot be graded).
  bool traps = false;
};

struct Result {
  int64_t events = 0;    // events given to the program
  int64_t commands = 0;  // commands run from the menu
  int64_t starts = 0;    // start-ups (the run starts again after the menu's F10=Quit)
  int64_t betsAdded = 0;       // what the run did to the season, to show it went deep
  int64_t picksAdded = 0;
  int64_t scheduleChanged = 0;  // 24-byte records of SCHED95P.DAT that differ at the end
  std::string failure;   // empty when every check held
  int64_t failureEvent = 0;
  double seconds = 0;
};

// Runs until the events are used up or a check fails; the scratch directory is removed.
Result Run(const Options& options);

}  // namespace spw::random_run
