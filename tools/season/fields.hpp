// The fields of the CSV files that people write and read: teams by number or name, points
// in plain decimal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/teamnames.hpp"

namespace spw::season {

// A team given as its number 1..teams, or by a name MatchTeam reads (UTF-8, any case,
// blanks around it allowed): names holds the stored names of the season's teams 1..
// (element 0 unused), code page 437, and aliases its names file's table. false and a message
// starting with what otherwise: a name that fits several teams names them, an unknown one
// gives the nearest names.
bool ReadTeam(const std::string& text, const std::vector<std::string>& names, const NamesTable& aliases,
              const std::string& what, int& team, std::string& message);

// A number of points in whole or half points ("-3.5", "+7", "44", ".5") in tenths, within
// lo..hi tenths; false and a message starting with what otherwise.
bool ReadHalfPoints(const std::string& text, int32_t lo, int32_t hi, const std::string& what, int32_t& tenths,
                    std::string& message);

// Tenths of a point in plain decimal: -35 "-3.5", 70 "7", 5 "0.5", 0 "0".
std::string PointsText(int32_t tenths);

}  // namespace spw::season
