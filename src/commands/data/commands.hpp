// Commands of the season database: the team pick list and the weekly entry of a game's
// statistics with the grading of its bets and picks.
#pragma once

#include <span>
#include <string>

#include "ui/context.hpp"
#include "ui/services.hpp"

namespace spw {

// The team list (items from 1) at the cursor, on ctx.settings.selectedTeam; 0 there after Esc. On
// Enter the list stays on the screen, whose rows 3-22, columns 34-53 are in ctx.remembered.pickerScreen.
void ChooseTeam(std::span<std::string> teams, Context& ctx);
// The week choice, entry form, save and grading for team ctx.settings.selectedTeam.
void EnterGameData(Context& ctx);
// Data > Import Data...: the CSV files of the season directory listed (the help of the
// import when there are none), the chosen one imported through the season tool's checked,
// all-or-nothing import (statistics or spreads, as its header says), its summary or every
// problem with its line shown in a window that pages.
void ImportDataCommand(Context& ctx);
// What saving says when the other team's copy of the game has figures of its own that differ
// from those saved: "NY Giants' copy differs: enter it again from NY Giants to change it",
// shorter when a long name leaves it no room in the message window.
std::string CopyDiffersMessage(const std::string& storedName);

}  // namespace spw
