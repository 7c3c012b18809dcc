// Commands of the handicapping: the week's games and their analysis, and the settings that
// drive it (week of games, vigorish, home-field advantage).
#pragma once

#include "ui/colorset.hpp"

namespace spw {

void PicksCommand(const ColorSet& colors);
void WeekCommand(const ColorSet& colors);
void VigorishCommand(const ColorSet& colors);
void HomeFieldCommand(const ColorSet& colors);
// The vigorish mode list opens where it was last chosen; this forgets it, as a new run does.
void ForgetVigorishMode();

}  // namespace spw
