// Data > Turnovers...: giveaways and takeaways of the teams of one division.
#include <algorithm>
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
constexpr int kBottomRow = 18;     // the window's bottom frame for a division of five teams
constexpr int kLowestBottom = 23;  // above the status row

}  // namespace

void ShowTurnoverStandings(Context& ctx) {
  const SeasonShape& shape = ctx.season.shape;
  std::vector<std::string> divisions = {""};
  for (const Division& division : shape.divisions) divisions.push_back(division.name);
  ReadFailure unread;
  const auto codes = ReadDivisionCodes(ctx.season.files.teams, shape, &unread);
  if (unread) {
    ShowMessageWindow(unread.Message(), ctx);
    return;
  }
  ctx.screen.Locate(5, 34);
  ctx.screen.ShowCursor(false);
  // Room for every division: eight from 2002 take the list two rows lower.
  const auto listBottom = static_cast<int16_t>(std::max(12, 6 + shape.DivisionCount()));
  VertMenu list(divisions, 16, listBottom, ctx.remembered.turnoverDivision);
  const bool chosen = list.Choose(ctx);
  ctx.remembered.turnoverDivision = list.Selected();
  list.Close();
  if (!chosen || ctx.remembered.turnoverDivision < 1 || ctx.remembered.turnoverDivision > shape.DivisionCount()) return;

  std::vector<TeamSlots> slots(static_cast<size_t>(shape.teams) + 1);
  for (int t = 1; t <= shape.teams; ++t) {
    if (codes[static_cast<size_t>(t)] == ctx.remembered.turnoverDivision)
      slots[static_cast<size_t>(t)] = ReadTeamSlots(ctx.season.files.schedule, shape, t, false, &unread);
  }
  if (unread) {
    ShowMessageWindow(unread.Message(), ctx);
    return;
  }
  const std::vector<std::string> rows = TurnoverRows(codes, ctx.remembered.turnoverDivision, slots, ctx.season.teamNames, ctx.settings.currentWeek);

  // A division of six teams (1999 to 2001) takes a row more.
  const int bottom = std::clamp(kFirstTeamRow + static_cast<int>(rows.size()), kBottomRow, kLowestBottom);
  PopupWindow(8, 12, bottom, 68, ctx, -1);
  // "American East Conference" as the 1995 league named it; "AFC East Division" once the
  // division's name starts with its conference's.
  const Division& division = shape.divisions[static_cast<size_t>(ctx.remembered.turnoverDivision - 1)];
  const bool named = !division.conference.empty() && division.name.starts_with(division.conference);
  const std::string title = division.name + (named ? " Division" : " Conference");
  ctx.screen.PrintAtRowCol(title, 9, 40 - static_cast<int>(title.size()) / 2, ctx.colors.textAttr);
  ctx.screen.PrintAtRowCol("Team            GA  TA   +/-  Gms   Avg GA   Avg TA", 11, 15, ctx.colors.textAttr);
  ctx.screen.PrintAtRowCol("----            --  --   ---  ---   ------   ------", 12, 15, ctx.colors.textAttr);
  // A division of more teams than the window has rows shows the first ones.
  for (size_t k = 0; k < rows.size() && kFirstTeamRow + static_cast<int>(k) < bottom; ++k) {
    ctx.screen.PrintAtRowCol(rows[k], kFirstTeamRow + static_cast<int>(k), 15, ctx.colors.barAttr);
  }
  WaitKey(ctx);
  PopupWindow(8, 12, bottom, 68, ctx, 0);
}

}  // namespace spw
