// The keys of one handicapper's week (week 7 of the real 1995 season), as three scripts: the
// program before the week's keys were cut, and after, typing the statistics by hand or
// importing them. The driver (week_keys.cpp) plays a script in a pseudo-terminal and counts
// every key it sends.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace spw::bench::week {

// What a key is spent on, in the order the table prints them.
enum class Part { Start, Week, Statistics, Lines, Bets, Reports };
inline constexpr int kPartCount = 6;
const char* PartName(Part part);

// One game of the week from the results and lines files, teams by their names.
struct Game {
  std::string visitor, home;
  int visitorNumber = 0, homeNumber = 0;  // team numbers: the order of TEAMS95P.DAT
  std::string spread;                     // seen from the home team, as the lines file has it
  // points, rushing, passing, turnovers
  int visitorStats[4] = {}, homeStats[4] = {};
};

// What the screen shows once the step's keys have been taken.
struct Wait {
  int row = 0, col = 0;  // row 0: anywhere on the screen
  std::string text;
  bool gone = false;     // the text is gone from everywhere
};

// The screen a step reads to choose its keys (the play of an analysis, say).
struct Screen {
  std::function<std::string(int row, int col, int len)> text;
};

struct Step {
  Part part = Part::Start;
  std::string what;               // said when the screen never shows the wait
  std::vector<std::string> keys;  // one entry per keystroke, as the terminal sends it
  Wait wait;
  // Set on a step whose keys follow what the screen shows: called when the step comes up.
  std::function<void(const Screen&, Step&)> decide;
};

enum class Run { Before, AfterByHand, AfterByImport };
const char* RunName(Run run);

// The season's team names in their list order (1-based: element 0 unused) and the week's
// games in the order of the Picks list.
struct Week {
  std::vector<std::string> teams;
  std::vector<Game> games;
  std::string importFile;  // the CSV of the week's statistics in the season directory
};

// oneVisit: each game's analysis opened once, its line stored and its play bet together,
// instead of the line stored first and the analysis read again to bet.
std::vector<Step> Script(Run run, const Week& week, bool oneVisit = false);

// The fewest keys that move a pick list's highlight from item `from` to item `to` (1-based):
// Up, Down, Home, End and the first-character search; a list that scrolls stops at its ends.
std::vector<std::string> ListKeys(const std::vector<std::string>& items, int from, int to, bool scrolls);

}  // namespace spw::bench::week
