// Reports whose screens are not built yet: each returns to the menu at once.
#include "reports/commands.hpp"

namespace spw {

void ShowWeeklyReport(int, int, const ColorSet&) {}
void ShowTeamSchedule(int, const ColorSet&) {}
void ShowTurnoverStandings(const ColorSet&) {}

}  // namespace spw
