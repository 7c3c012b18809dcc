// Settings > "Date Of Games...", "Vigorish..." and "Home Field Advantage...".
#include "commands/handicap/commands.hpp"

#include <cerrno>
#include <cstring>

#include "base/text.hpp"
#include "handicap/settings.hpp"
#include "store/records.hpp"
#include "store/state.hpp"
#include "ui/VERTMENU.hpp"
#include "ui/keys.hpp"
#include "ui/services.hpp"
#include "ui/windows.hpp"

namespace spw {

void WeekCommand(Context& ctx) {
  std::vector<std::string> items = WeekListItems(ctx.season.weekDates, ctx.season.shape);
  // The list does not undo its highlight on Esc: the week changes only on Enter.
  VertMenu list(items, 8, 22, WeekListStart(ctx.settings.currentWeek, ctx.season.shape));
  ctx.screen.Locate(13, 45);
  ctx.screen.ShowCursor(false);
  if (list.Choose(ctx)) ctx.settings.currentWeek = list.Selected();
  list.Close();
}

void VigorishCommand(Context& ctx) {
  ProgramState& state = ctx.settings;
  CellBuffer saved;
  ctx.screen.SaveBox(13, 45, 17, 80, saved);
  std::array<std::string, 3> modes = VigModeItems(state.autoVig);
  std::array<std::string, 8> rates = VigRateItems();
  VertMenu modeList(modes, 12, 16, ctx.remembered.vigorishMode);
  VertMenu rateList(rates, 3, 24, VigRateStart(state.vigRate));
  bool chosen = false;
  for (;;) {
    ctx.screen.Locate(13, 45);
    ctx.screen.ShowCursor(false);
    // The mode list stays on the screen beside the rate list; the saved area takes it off.
    if (!modeList.Choose(ctx)) break;
    if (modeList.Selected() != 1) {
      chosen = true;
      break;
    }
    ctx.screen.Locate(13, 64);
    const bool rateChosen = rateList.Choose(ctx);
    rateList.Close();
    if (rateChosen) {
      chosen = true;
      break;
    }
  }
  if (chosen) {
    ctx.remembered.vigorishMode = modeList.Selected();
    if (ctx.remembered.vigorishMode == 1) {
      state.autoVig = -1;
      state.vigRate = VigRateOfItem(rateList.Selected());
    } else {
      state.autoVig = 0;
    }
  }
  ctx.screen.RestoreBox(13, 45, 17, 80, saved);
}

void HomeFieldCommand(Context& ctx) {
  ProgramState& state = ctx.settings;
  CellBuffer teamArea;
  ctx.screen.SaveBox(3, 4, 22, 23, teamArea);
  const int16_t teamBefore = state.selectedTeam;
  ctx.screen.Locate(3, 4);
  ctx.screen.ShowCursor(false);
  VertMenu teamList(ctx.season.teamNames, 13, 21, state.selectedTeam);
  const bool teamChosen = teamList.Choose(ctx);
  state.selectedTeam = teamList.Selected();
  if (!teamChosen) {
    state.selectedTeam = teamBefore;  // Esc changes nothing, the team list's selection included
    ctx.screen.RestoreBox(3, 4, 22, 23, teamArea);
    return;
  }
  const int team = state.selectedTeam;
  ReadFailure unread;
  const int16_t stored = ReadHomeField(ctx.season.files.schedule, ctx.season.shape, team, &unread);
  if (unread) {
    // The points shown, and the ones a failed write puts back, would not be the file's.
    ctx.screen.RestoreBox(3, 4, 22, 23, teamArea);
    ShowMessageWindow(unread.Message(), ctx);
    return;
  }

  std::array<std::string, 11> points = HomeFieldItems();
  VertMenu pointList(points, 1, 18, HomeFieldStart(stored));
  ctx.screen.Locate(7, 26);
  ctx.screen.ShowCursor(false);
  const bool pointsChosen = pointList.Choose(ctx);
  // Esc in the points list discards the highlighted value.
  const auto value = static_cast<int16_t>(pointList.Selected() - 1);
  if (pointsChosen && value != stored) {
    errno = 0;
    if (!WriteHomeField(ctx.season.files.schedule, ctx.season.shape, team, value)) {
      const std::string reason = WriteFailureReason(ctx.season.files.schedule);
      // A write that reached the file but not the disk is taken back.
      (void)WriteHomeField(ctx.season.files.schedule, ctx.season.shape, team, stored);
      ShowMessageWindow(std::string("Cannot write ") + ctx.season.files.schedule + ": " + reason, ctx);
    }
  }
  ctx.screen.RestoreBox(3, 4, 22, 23, teamArea);
  pointList.Close();
}

}  // namespace spw
