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

// names and dates as the program keeps them (element 0 unused; dates[0] is today); a team or
// week outside them shows blanks or the date 0.
DatabaseColumns DatabaseLineColumns(const GameRecord& slot, int team, const TeamNameTable& names,
                                    const WeekDateTable& dates);
std::string DatabaseLine(const DatabaseColumns& columns);

}  // namespace spw
