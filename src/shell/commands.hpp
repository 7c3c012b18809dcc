// The shell's own commands: the missing-data and database views of the Data menu and the
// general settings of the Settings menu.
#pragma once

#include "ui/context.hpp"

namespace spw {

// Lists the teams whose game of the week before has no data yet and enters the chosen one;
// true when there is none, after saying so.
bool MissingData(Context& ctx);
void ViewDatabase(Context& ctx);
void PreviousGamesUsed(Context& ctx);
void ToggleLastYearStats(Context& ctx);
void ToggleDeleteImport(Context& ctx);
void CurrentSettings(Context& ctx);

}  // namespace spw
