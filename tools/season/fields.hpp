// The fields of the CSV files that people write and read: teams by number or name, points
// in plain decimal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace spw::season {

// A team given as its number 1..teams or its name as the season's teams file holds it
// (UTF-8, any case, blanks around it allowed); names holds the season's teams 1.. (element
// 0 unused), from the file teamsFile. false and a message starting with what otherwise.
bool ReadTeam(const std::string& text, const std::vector<std::string>& names, const std::string& what, int& team,
              std::string& message, const std::string& teamsFile = "TEAMS95P.DAT");

// A number of points in whole or half points ("-3.5", "+7", "44", ".5") in tenths, within
// lo..hi tenths; false and a message starting with what otherwise.
bool ReadHalfPoints(const std::string& text, int32_t lo, int32_t hi, const std::string& what, int32_t& tenths,
                    std::string& message);

// Tenths of a point in plain decimal: -35 "-3.5", 70 "7", 5 "0.5", 0 "0".
std::string PointsText(int32_t tenths);

}  // namespace spw::season
