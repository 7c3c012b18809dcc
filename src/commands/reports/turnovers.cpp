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

constexpr int kFirstTeamRow = 13;
constexpr int kLastTeamRow = 17;  // the window's bottom frame is row 18

}  // namespace

void ShowTurnoverStandings(Context& ctx) {
  std::array<std::string, 7> divisions = {"",
                                          "American East",
                                          "American Central",
                                          "American West",
                                          "National East",
                                          "National Central",
                                          "National West"};
  ReadFailure unread;
  const auto codes = ReadDivisionCodes(ctx.season.files.teams, &unread);
  if (unread) {
    ShowMessageWindow(unread.Message(), ctx);
    return;
  }
  ctx.screen.Locate(5, 34);
  ctx.screen.ShowCursor(false);
  VertMenu list(divisions, 16, 12, ctx.remembered.turnoverDivision);
  const bool chosen = list.Choose(ctx);
  ctx.remembered.turnoverDivision = list.Selected();
  list.Close();
  if (!chosen || ctx.remembered.turnoverDivision < 1 || ctx.remembered.turnoverDivision > 6) return;

  std::array<std::array<GameRecord, 16>, 31> slots{};
  for (int t = 1; t <= kTeamCount; ++t) {
    if (codes[static_cast<size_t>(t)] == ctx.remembered.turnoverDivision) slots[static_cast<size_t>(t)] = ReadTeamSlots(ctx.season.files.schedule, t, false, &unread);
  }
  if (unread) {
    ShowMessageWindow(unread.Message(), ctx);
    return;
  }
  const std::vector<std::string> rows = TurnoverRows(codes, ctx.remembered.turnoverDivision, slots, ctx.season.teamNames, ctx.settings.currentWeek);

  PopupWindow(8, 12, 18, 68, ctx, -1);
  const std::string title = divisions[static_cast<size_t>(ctx.remembered.turnoverDivision)] + " Conference";
  ctx.screen.PrintAtRowCol(title, 9, 40 - static_cast<int>(title.size()) / 2, ctx.colors.textAttr);
  ctx.screen.PrintAtRowCol("Team            GA  TA   +/-  Gms   Avg GA   Avg TA", 11, 15, ctx.colors.textAttr);
  ctx.screen.PrintAtRowCol("----            --  --   ---  ---   ------   ------", 12, 15, ctx.colors.textAttr);
  // A division of more teams than the window has rows shows the first ones.
  for (size_t k = 0; k < rows.size() && kFirstTeamRow + static_cast<int>(k) <= kLastTeamRow; ++k) {
    ctx.screen.PrintAtRowCol(rows[k], kFirstTeamRow + static_cast<int>(k), 15, ctx.colors.barAttr);
  }
  WaitKey(ctx);
  PopupWindow(8, 12, 18, 68, ctx, 0);
}

}  // namespace spw
