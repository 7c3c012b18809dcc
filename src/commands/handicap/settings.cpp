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

namespace {

// The mode list's item chosen last while the program runs; 0 (none) highlights the first.
int16_t g_vigModeChosen = 0;

}  // namespace

void ForgetVigorishMode() { g_vigModeChosen = 0; }

void WeekCommand(const ColorSet& colors) {
  std::array<std::string, kWeekCount + 1> items = WeekListItems(WeekDates());
  // The list does not undo its highlight on Esc: the week changes only on Enter.
  VertMenu list(items, 8, 22, WeekListStart(State().currentWeek));
  Locate(13, 45);
  ShowCursor(false);
  if (list.Choose(colors)) State().currentWeek = list.Selected();
  list.Close();
}

void VigorishCommand(const ColorSet& colors) {
  ProgramState& state = State();
  CellBuffer saved;
  SaveBox(13, 45, 17, 80, saved);
  std::array<std::string, 3> modes = VigModeItems(state.autoVig);
  std::array<std::string, 8> rates = VigRateItems();
  VertMenu modeList(modes, 12, 16, g_vigModeChosen);
  VertMenu rateList(rates, 3, 24, VigRateStart(state.vigRate));
  bool chosen = false;
  for (;;) {
    Locate(13, 45);
    ShowCursor(false);
    // The mode list stays on the screen beside the rate list; the saved area takes it off.
    if (!modeList.Choose(colors)) break;
    if (modeList.Selected() != 1) {
      chosen = true;
      break;
    }
    Locate(13, 64);
    const bool rateChosen = rateList.Choose(colors);
    rateList.Close();
    if (rateChosen) {
      chosen = true;
      break;
    }
  }
  if (chosen) {
    g_vigModeChosen = modeList.Selected();
    if (g_vigModeChosen == 1) {
      state.autoVig = -1;
      state.vigRate = VigRateOfItem(rateList.Selected());
    } else {
      state.autoVig = 0;
    }
  }
  RestoreBox(13, 45, 17, 80, saved);
}

void HomeFieldCommand(const ColorSet& colors) {
  ProgramState& state = State();
  CellBuffer teamArea;
  SaveBox(3, 4, 22, 23, teamArea);
  const int16_t teamBefore = state.selectedTeam;
  Locate(3, 4);
  ShowCursor(false);
  VertMenu teamList(TeamNames(), 13, 21, state.selectedTeam);
  const bool teamChosen = teamList.Choose(colors);
  state.selectedTeam = teamList.Selected();
  if (!teamChosen) {
    state.selectedTeam = teamBefore;  // Esc changes nothing, the team list's selection included
    RestoreBox(3, 4, 22, 23, teamArea);
    return;
  }
  const int team = state.selectedTeam;
  ReadFailure unread;
  const int16_t stored = ReadHomeField(kScheduleFile, team, &unread);
  if (unread) {
    // The points shown, and the ones a failed write puts back, would not be the file's.
    RestoreBox(3, 4, 22, 23, teamArea);
    ShowMessageWindow(unread.Message(), colors);
    return;
  }

  std::array<std::string, 11> points = HomeFieldItems();
  VertMenu pointList(points, 1, 18, HomeFieldStart(stored));
  Locate(7, 26);
  ShowCursor(false);
  const bool pointsChosen = pointList.Choose(colors);
  // Esc in the points list discards the highlighted value.
  const auto value = static_cast<int16_t>(pointList.Selected() - 1);
  if (pointsChosen && value != stored) {
    errno = 0;
    if (!WriteHomeField(kScheduleFile, team, value)) {
      const std::string reason = WriteFailureReason(kScheduleFile);
      // A write that reached the file but not the disk is taken back.
      (void)WriteHomeField(kScheduleFile, team, stored);
      ShowMessageWindow(std::string("Cannot write ") + kScheduleFile + ": " + reason, colors);
    }
  }
  RestoreBox(3, 4, 22, 23, teamArea);
  pointList.Close();
}

}  // namespace spw
