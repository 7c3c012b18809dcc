// Handicapping commands whose screens are not built yet: each returns to the menu at once.
#include "handicap/commands.hpp"

namespace spw {

void WeekCommand(const ColorSet&) {}
void VigorishCommand(const ColorSet&) {}
void HomeFieldCommand(const ColorSet&) {}

}  // namespace spw
