// The lines of the database view, built from one slot of a team's season.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "store/records.hpp"

namespace spw {

// The six column texts of a slot seen from team, each exactly its width.
struct DatabaseColumns {
  std::string date;      // 5 (MM/DD) and 2 blanks
  std::string opponent;  // 13: as stored at home, in capitals away
  std::string spread;    // 7, right-aligned: the line from team's side, "NL", "Pick"
  std::string score;     // 10, right-aligned: own points-opponent's points
  std::string offense;   // 14, right-aligned: own rushing-passing yards-giveaways
  std::string defense;   // 14, right-aligned: the opponent's rushing-passing yards-turnovers
};

// names 1..30 and dates 1..21 as the program keeps them; a team or week outside them shows
// blanks or the date 0.
DatabaseColumns DatabaseLineColumns(const GameRecord& slot, int team, const std::array<std::string, 31>& names,
                                    const std::array<int32_t, 22>& dates);
std::string DatabaseLine(const DatabaseColumns& columns);

}  // namespace spw
