// Program-wide state shared by every command, filled at start-up.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "extras/colors.hpp"

namespace spw {

using HelpTopic = int16_t;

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
};

inline constexpr int kMenuRows = 9;  // rows 0..8
inline constexpr int kMenuCols = 7;  // columns 0..6
template <typename T>
using MenuGrid = std::array<std::array<T, kMenuCols>, kMenuRows>;  // [row][column]

// The one instance of each, for the whole run.
ProgramState& State();
ColorSet& Colors();
std::array<std::string, 31>& TeamNames();  // 1..30, 13 characters each
std::array<int32_t, 22>& WeekDates();      // 0 = today, 1..21 YYMMDD
MenuGrid<std::string>& MenuTable();
MenuGrid<int16_t>& MenuDisabled();
MenuGrid<HelpTopic>& HelpTopics();

inline const std::string kEscText(1, '\x1b');

}  // namespace spw
