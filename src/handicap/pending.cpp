// Handicapping commands whose screens are not built yet: each returns to the menu at once.
#include "handicap/commands.hpp"

namespace spw {

void PicksCommand(const ColorSet&) {}

}  // namespace spw
