// Commands reached from the menu. Those not built yet return at once, so that every menu
// item returns cleanly; each is replaced by its real routine when it arrives.
#pragma once

#include <cstdint>

#include "extras/colors.hpp"

namespace spw {

void EnterGameData(const ColorSet& colors);          // Data Entry, for State().selectedTeam
void ChooseTeam(const ColorSet& colors);             // team pick list into State().selectedTeam
void MissingData(const ColorSet& colors);
void ShowTeamSchedule(int season, const ColorSet& colors);  // season 1 this one, 2 the last
void ShowTurnoverStandings(const ColorSet& colors);
void ViewDatabase(const ColorSet& colors);
void PicksCommand(int16_t& action, const ColorSet& colors);
void ShowWeeklyReport(int kind, int destination, const ColorSet& colors);  // kind 1-3; 0 screen, 1 printer
void WeekCommand(const ColorSet& colors);
void VigorishCommand(const ColorSet& colors);
void HomeFieldCommand(const ColorSet& colors);
void PreviousGamesUsed(const ColorSet& colors);
void ToggleLastYearStats(const ColorSet& colors);
void ToggleDeleteImport(const ColorSet& colors);
void ChooseScheme(ColorSet& colors);
void CurrentSettings(const ColorSet& colors);
void Calculator(int16_t& action, const ColorSet& colors);
void Calendar(const ColorSet& colors);

}  // namespace spw
