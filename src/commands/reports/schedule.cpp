// Data > Team Schedules...: one team's season game by game with its records.
#include <array>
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

// Dates of weeks 1 to 17 of the season (element 0 unused).
std::array<int32_t, 18> SeasonDates(int season, ReadFailure& unread) {
  std::array<int32_t, 18> dates{};
  for (int w = 1; w <= kRegularWeeks; ++w) {
    if (season == kLastSeason) {
      Bytes six;
      dates[static_cast<size_t>(w)] = ReadRecord(kLastSeasonFile, w, 6, six, &unread) ? WeekDateValue(six.data()) : 0;
    } else {
      dates[static_cast<size_t>(w)] = WeekDates()[static_cast<size_t>(w)];
    }
  }
  return dates;
}

}  // namespace

void ShowTeamSchedule(int season, const ColorSet& colors) {
  const int team = State().selectedTeam;
  const bool last = season == kLastSeason;
  ReadFailure unread;
  const std::array<GameRecord, 16> slots = ReadTeamSlots(last ? kLastSeasonFile : kScheduleFile, team, last, &unread);
  const std::array<int32_t, 18> dates = SeasonDates(season, unread);
  if (unread) {
    ShowMessageWindow(unread.Message(), colors);
    return;
  }
  const ScheduleView view = ScheduleLines(slots, team, season, dates, TeamNames());
  PopupWindow(3, 27, 24, 75, colors, -1);
  PrintAtRowCol("\xB5" + std::string(34, ' ') + "\xC6", 3, 34, colors.windowAttr);
  PrintAtRowCol(view.title, 3, 52 - static_cast<int>(view.title.size()) / 2, colors.windowAttr);
  PrintAtRowCol("Record:", 4, 31, colors.textAttr);
  PrintAtRowCol("A.T.S.:", 5, 31, colors.textAttr);
  PrintAtRowCol("Date    Opponent      PF   PA   Spread   ATS", 6, 30, colors.textAttr);
  PrintAtRowCol("----    --------      --   --   ------   ---", 7, 30, colors.textAttr);
  for (size_t s = 0; s < view.games.size(); ++s) PrintAtRowCol(view.games[s], 8 + static_cast<int>(s), 29, colors.textAttr);
  PrintAtRowCol(view.record, 4, 39, colors.textAttr);
  PrintAtRowCol(view.ats, 5, 39, colors.textAttr);
  PrintAtRowCol(view.totalPF, 4, view.totalsColumn, colors.textAttr);
  PrintAtRowCol(view.totalPA, 5, view.totalsColumn, colors.textAttr);
  WaitKey(colors);
  PopupWindow(3, 27, 24, 75, colors, 0);
}

}  // namespace spw
