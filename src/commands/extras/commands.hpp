// The desk accessories of the Misc menu and the colour command.
#pragma once

#include <cstdint>

#include "ui/colorset.hpp"

namespace spw {

// Lets the user pick a colour scheme; on Enter sets State().colorScheme and applies it.
void ChooseScheme(ColorSet& colors);
void Calculator(const ColorSet& colors);
void Calendar(const ColorSet& colors);

}  // namespace spw
