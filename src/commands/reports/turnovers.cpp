// Data > Turnovers...: giveaways and takeaways of the teams of one division.
#include <array>
#include <string>
#include <vector>

#include "store/records.hpp"
#include "store/state.hpp"
#include "commands/reports/commands.hpp"
#include "reports/lines.hpp"
#include "ui/VERTMENU.hpp"
#include "ui/keys.hpp"
#include "ui/services.hpp"
#include "ui/windows.hpp"

namespace spw {

namespace {

// The last division chosen, kept between calls (0: the list opens on its first entry).
int16_t g_division = 0;

constexpr int kFirstTeamRow = 13;
constexpr int kLastTeamRow = 17;  // the window's bottom frame is row 18

}  // namespace

void ShowTurnoverStandings(const ColorSet& colors) {
  std::array<std::string, 7> divisions = {"",
                                          "American East",
                                          "American Central",
                                          "American West",
                                          "National East",
                                          "National Central",
                                          "National West"};
  ReadFailure unread;
  const auto codes = ReadDivisionCodes(kTeamsFile, &unread);
  if (unread) {
    ShowMessageWindow(unread.Message(), colors);
    return;
  }
  Locate(5, 34);
  ShowCursor(false);
  VertMenu list(divisions, 16, 12, g_division);
  const bool chosen = list.Choose(colors);
  g_division = list.Selected();
  list.Close();
  if (!chosen || g_division < 1 || g_division > 6) return;

  std::array<std::array<GameRecord, 16>, 31> slots{};
  for (int t = 1; t <= kTeamCount; ++t) {
    if (codes[static_cast<size_t>(t)] == g_division) slots[static_cast<size_t>(t)] = ReadTeamSlots(kScheduleFile, t, false, &unread);
  }
  if (unread) {
    ShowMessageWindow(unread.Message(), colors);
    return;
  }
  const std::vector<std::string> rows = TurnoverRows(codes, g_division, slots, TeamNames(), State().currentWeek);

  PopupWindow(8, 12, 18, 68, colors, -1);
  const std::string title = divisions[static_cast<size_t>(g_division)] + " Conference";
  PrintAtRowCol(title, 9, 40 - static_cast<int>(title.size()) / 2, colors.textAttr);
  PrintAtRowCol("Team            GA  TA   +/-  Gms   Avg GA   Avg TA", 11, 15, colors.textAttr);
  PrintAtRowCol("----            --  --   ---  ---   ------   ------", 12, 15, colors.textAttr);
  // A division of more teams than the window has rows shows the first ones.
  for (size_t k = 0; k < rows.size() && kFirstTeamRow + static_cast<int>(k) <= kLastTeamRow; ++k) {
    PrintAtRowCol(rows[k], kFirstTeamRow + static_cast<int>(k), 15, colors.barAttr);
  }
  WaitKey(colors);
  PopupWindow(8, 12, 18, 68, colors, 0);
}

}  // namespace spw
