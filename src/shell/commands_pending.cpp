// Commands whose screens are not built yet: each returns to the menu at once.
#include "shell/commands.hpp"

#include "shell/state.hpp"

namespace spw {

void EnterGameData(const ColorSet&) {}
// Zero stands for no team chosen. A caller that tests selectedTeam after the choice, as DataEntry
// in the menu does, then stops there instead of going on with a team left over from an earlier
// command, so the reset must stay although nothing is shown.
void ChooseTeam(const ColorSet&) { State().selectedTeam = 0; }
void MissingData(const ColorSet&) {}
void ShowTeamSchedule(int, const ColorSet&) {}
void ShowTurnoverStandings(const ColorSet&) {}
void ViewDatabase(const ColorSet&) {}
void PicksCommand(int16_t&, const ColorSet&) {}
void ShowWeeklyReport(int, int, const ColorSet&) {}
void WeekCommand(const ColorSet&) {}
void VigorishCommand(const ColorSet&) {}
void HomeFieldCommand(const ColorSet&) {}
void PreviousGamesUsed(const ColorSet&) {}
void ToggleLastYearStats(const ColorSet&) {}
void ToggleDeleteImport(const ColorSet&) {}
void ChooseScheme(ColorSet&) {}
void CurrentSettings(const ColorSet&) {}
void Calculator(int16_t&, const ColorSet&) {}
void Calendar(const ColorSet&) {}

}  // namespace spw
