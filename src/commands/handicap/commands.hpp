// Commands of the handicapping: the week's games and their analysis, and the settings that
// drive it (week of games, vigorish, home-field advantage).
#pragma once

#include "ui/context.hpp"

namespace spw {

void PicksCommand(Context& ctx);
// Analysis > Board...: every game of the current week with its stored spread, both teams'
// projections, the projected total and the side play, paged and printable.
void BoardCommand(Context& ctx);
void WeekCommand(Context& ctx);
void VigorishCommand(Context& ctx);
void HomeFieldCommand(Context& ctx);

}  // namespace spw
