// Data > Team Schedules...: one team's season game by game with its records.
#include <array>
#include <vector>
#include <string>

#include "store/records.hpp"
#include "store/state.hpp"
#include "commands/reports/commands.hpp"
#include "reports/lines.hpp"
#include "ui/keys.hpp"
#include "ui/services.hpp"
#include "ui/windows.hpp"

namespace spw {

namespace {

// Dates of the regular weeks of the season (element 0 unused).
std::vector<int32_t> SeasonDates(Context& ctx, int season, ReadFailure& unread) {
  const SeasonShape& shape = ctx.season.shape;
  const int weeks = season == kLastSeason ? shape.lastRegularWeeks : shape.regularWeeks;
  // Each week starts at 0 and stays so where this season's list of dates is too short to hold it.
  std::vector<int32_t> dates(static_cast<size_t>(weeks) + 1);
  for (int w = 1; w <= weeks; ++w) {
    // Last season's dates are read from its file, one record a week, while this season's are
    // already in memory. A read that fails gives 0 and the loop goes on; the caller looks at
    // unread once it is over.
    if (season == kLastSeason) {
      Bytes six;
      dates[static_cast<size_t>(w)] = ReadRecord(ctx.season.files.lastSeason, w, 6, six, &unread) ? WeekDateValue(six.data()) : 0;
    } else if (static_cast<size_t>(w) < ctx.season.weekDates.size()) {
      dates[static_cast<size_t>(w)] = ctx.season.weekDates[static_cast<size_t>(w)];
    }
  }
  return dates;
}

}  // namespace

void ShowTeamSchedule(int season, Context& ctx) {
  const int team = ctx.settings.selectedTeam;
  const bool last = season == kLastSeason;
  ReadFailure unread;
  const TeamSlots slots =
      ReadTeamSlots(last ? ctx.season.files.lastSeason : ctx.season.files.schedule, ctx.season.shape, team, last, &unread);
  const std::vector<int32_t> dates = SeasonDates(ctx, season, unread);
  // One check serves both the games and the dates. It comes before the window opens, so a failure
  // shows its message and leaves no window to close.
  if (unread) {
    ShowMessageWindow(unread.Message(), ctx);
    return;
  }
  const ScheduleView view = ScheduleLines(slots, team, last ? ctx.season.files.year - 1 : ctx.season.files.year, dates, ctx.season.teamNames);
  PopupWindow(3, 27, 24, 75, ctx, -1);
  // Takes columns 34 to 69 of the top frame for the title, which the next line centres on column
  // 52: a title of 20 characters starts at 52 - 10 = 42.
  ctx.screen.PrintAtRowCol("\xB5" + std::string(34, ' ') + "\xC6", 3, 34, ctx.colors.windowAttr);
  ctx.screen.PrintAtRowCol(view.title, 3, 52 - static_cast<int>(view.title.size()) / 2, ctx.colors.windowAttr);
  ctx.screen.PrintAtRowCol("Record:", 4, 31, ctx.colors.textAttr);
  ctx.screen.PrintAtRowCol("A.T.S.:", 5, 31, ctx.colors.textAttr);
  ctx.screen.PrintAtRowCol("Date    Opponent      PF   PA   Spread   ATS", 6, 30, ctx.colors.textAttr);
  // Seventeen games take the row of the underlines.
  const bool roomy = view.games.size() <= 16;
  if (roomy) ctx.screen.PrintAtRowCol("----    --------      --   --   ------   ---", 7, 30, ctx.colors.textAttr);
  // Both layouts end on row 23, just above the frame at 24: 16 games fill rows 8 to 23, and 17
  // fill rows 7 to 23.
  const int firstRow = roomy ? 8 : 7;
  for (size_t s = 0; s < view.games.size(); ++s)
    ctx.screen.PrintAtRowCol(view.games[s], firstRow + static_cast<int>(s), 29, ctx.colors.textAttr);
  ctx.screen.PrintAtRowCol(view.record, 4, 39, ctx.colors.textAttr);
  ctx.screen.PrintAtRowCol(view.ats, 5, 39, ctx.colors.textAttr);
  // The column of the totals comes with the view, since ScheduleLines also lays out the game lines
  // they belong to.
  ctx.screen.PrintAtRowCol(view.totalPF, 4, view.totalsColumn, ctx.colors.textAttr);
  ctx.screen.PrintAtRowCol(view.totalPA, 5, view.totalsColumn, ctx.colors.textAttr);
  WaitKey(ctx);
  PopupWindow(3, 27, 24, 75, ctx, 0);
}

}  // namespace spw
