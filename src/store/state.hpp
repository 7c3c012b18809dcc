// The settings and the season tables that every command reads, filled at start-up and kept
// in the run's context.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "store/helpfile.hpp"
#include "store/seasonfiles.hpp"

namespace spw {

struct ProgramState {
  int16_t colorScheme = 3;
  int16_t vigRate = 100;
  int16_t autoVig = 0;
  int16_t previousGames = 11;
  int16_t deleteImport = 0;
  int16_t currentWeek = 1;
  int16_t lastYearStats = -1;
  HelpTopic helpTopic = 10;
  int16_t selectedTeam = 0;
  int16_t isColor = -1;
  bool weekOnStatusRow = false;  // start-up took the week from the games entered, today being outside the season
};

// The season's files and tables, read from its files at start-up.
struct SeasonTables {
  SeasonFiles files;
  SeasonShape shape;
  TeamNameTable teamNames = TeamNameTable(31);   // 1..teams, 13 characters each as stored
  WeekDateTable weekDates = WeekDateTable(22);   // 0 = today, 1..last week YYMMDD
  // The installed share directory, whose help and opening picture stand in for the season
  // directory's own when those are missing or older; "" for none.
  std::string installedDir;
};

inline const std::string kEscText(1, '\x1b');

}  // namespace spw
