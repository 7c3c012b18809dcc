// The shell's own tables: the menu texts, the disabled flags and the help topics of the menu
// bar, and the colours in force. The settings and season tables are in store/state.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "store/state.hpp"
#include "ui/colorset.hpp"

namespace spw {

inline constexpr int kMenuRows = 9;  // rows 0..8
inline constexpr int kMenuCols = 7;  // columns 0..6
template <typename T>
using MenuGrid = std::array<std::array<T, kMenuCols>, kMenuRows>;  // [row][column]

ColorSet& Colors();
MenuGrid<std::string>& MenuTable();
MenuGrid<int16_t>& MenuDisabled();
MenuGrid<HelpTopic>& HelpTopics();

}  // namespace spw
