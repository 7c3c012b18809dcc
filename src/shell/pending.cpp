// Shell commands whose screens are not built yet: each returns to the menu at once.
#include "shell/commands.hpp"

namespace spw {

void PreviousGamesUsed(const ColorSet&) {}
void ToggleLastYearStats(const ColorSet&) {}
void ToggleDeleteImport(const ColorSet&) {}
void CurrentSettings(const ColorSet&) {}

}  // namespace spw
