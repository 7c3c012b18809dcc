// The colour-scheme list of Settings > "Screen Colors...".
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace spw {

// The seven scheme names as items 1..7.
std::array<std::string, 8> SchemeListItems();
// The scheme in force, or item 1 for a stored number outside 1..7.
int16_t SchemeListStart(int16_t colorScheme);

}  // namespace spw
