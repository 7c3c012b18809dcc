// The shell's own commands: the missing-data and database views of the Data menu and the
// general settings of the Settings menu.
#pragma once

#include "ui/colorset.hpp"

namespace spw {

// Lists the teams whose game of the week before has no data yet and enters the chosen one;
// true when there is none, after saying so.
bool MissingData(const ColorSet& colors);
void ViewDatabase(const ColorSet& colors);
void PreviousGamesUsed(const ColorSet& colors);
void ToggleLastYearStats(const ColorSet& colors);
void ToggleDeleteImport(const ColorSet& colors);
void CurrentSettings(const ColorSet& colors);

}  // namespace spw
