// The general settings of the Settings menu: where the previous-games list opens, the switch
// rules and the lines of the Current Settings window.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "store/shape.hpp"

namespace spw {

// "4" .. "11" as items 1..8 (item k stands for k + 3 games).
std::array<std::string, 9> PreviousGamesItems();
// The item of the count in force; a stored count below 4 opens on "4", above 11 on "11".
int16_t PreviousGamesStart(int16_t previousGames);

// A switch flipped: on (-1) for off (0) and off for on; any non-zero value counts as on.
int16_t FlippedSwitch(int16_t value);
// The last-season switch can be turned off only from week 4 on.
bool LastYearStatsCanFlip(int16_t week);

// What Current Settings shows at rows 15..18 from column 42, each line cut to the 26 columns
// inside the window. weekDate is the stored date of the week (0 for none).
std::array<std::string, 4> CurrentSettingsLines(const SeasonShape& shape, int16_t week, int32_t weekDate, int16_t autoVig, int16_t vigRate,
                                                int16_t previousGames);

}  // namespace spw
