// Commands of the season database: the team pick list and the weekly entry of a game's
// statistics with the grading of its bets and picks.
#pragma once

#include <span>
#include <string>

#include "ui/colorset.hpp"
#include "ui/services.hpp"

namespace spw {

// The screen under a team list (rows 3-22, columns 34-53), saved by ChooseTeam and given
// back by whoever is done with the list.
CellBuffer& PickerSaveBuffer();

// The team list (items from 1) at the cursor, on State().selectedTeam; 0 there after Esc. On
// Enter the list stays on the screen, whose rows 3-22, columns 34-53 are in PickerSaveBuffer.
void ChooseTeam(std::span<std::string> teams, const ColorSet& colors);
// The week choice, entry form, save and grading for team State().selectedTeam.
void EnterGameData(const ColorSet& colors);

}  // namespace spw
