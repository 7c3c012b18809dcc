// The week's game list of the Picks command: built from the schedule, one line per game,
// and the pairing of a playoff game's teams.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/records.hpp"
#include "commands/handicap/analysis.hpp"

namespace spw {

using SeasonSlots = std::vector<TeamSlots>;  // [team][slot], team 0 unused

// The line of a game in the list: "  NL", "  Pick" or the spread as "+###.#".
std::string LineText(int16_t lineTenths);
// Visitor's stored name, " vs. ", the home team's in capitals (31 characters).
std::string PairText(const TeamNameTable& names, int visitorTeam, int homeTeam);

// A regular week: each game of the week once, ordered by the visiting team. A record whose
// teams are not teams of the season (names has one per team) is left out.
std::vector<WeekGame> RegularWeekGames(const SeasonSlots& slots, int regularWeeks, int week,
                                       const TeamNameTable& names);
// A playoff week: the round's games; one whose record has no valid pair of teams shows its
// caption and is marked not paired.
std::vector<WeekGame> PlayoffWeekGames(const std::vector<std::string>& captions, const std::vector<GameRecord>& records,
                                       const TeamNameTable& names);

// A pairing is wrong when the teams are the same or either already plays in another paired
// game of the round.
bool PairingIsWrong(int visitorTeam, int homeTeam, size_t game, const std::vector<WeekGame>& round);

}  // namespace spw
