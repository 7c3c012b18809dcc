// The seven colour schemes and how one fills the program's ColorSet.
#pragma once

#include <array>
#include <string_view>

#include "ui/colorset.hpp"

namespace spw {

inline constexpr std::array<std::string_view, 7> kSchemeNames = {
    "Monochrome", "Reverse Monochrome", "Navy / Azure", "White / Navy",
    "Gray / Red", "Purple / White", "Yellow / Green"};

// The attributes in force before a stored scheme is applied.
ColorSet StartupColors(bool isColor);
// Fills the seven attributes from scheme 1..7; any other number changes nothing.
void ApplyScheme(ColorSet& colors, int scheme);

}  // namespace spw
