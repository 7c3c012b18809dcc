// Settings > "Date Of Games...", "Vigorish..." and "Home Field Advantage...".
#include "handicap/settings.hpp"

#include <cerrno>
#include <cstring>

#include "data/records.hpp"
#include "data/state.hpp"
#include "handicap/commands.hpp"
#include "ui/VERTMENU.hpp"
#include "ui/keys.hpp"
#include "ui/services.hpp"
#include "ui/text.hpp"
#include "ui/windows.hpp"

namespace spw {

namespace {

constexpr char kCheckMark = '\xFB';
constexpr char kBlankMark = '\0';

// The mode list's item chosen last while the program runs; 0 (none) highlights the first.
int16_t g_vigModeChosen = 0;

}  // namespace

bool LastYearStatsOnAtStartUp(int week) { return week < 6; }
bool LastYearStatsForcedOn(int week) { return week < 4; }

std::array<std::string, kWeekCount + 1> WeekListItems(const std::array<int32_t, 22>& dates) {
  std::array<std::string, kWeekCount + 1> items;
  for (size_t w = 1; w <= 17; ++w) items[w] = DateText(dates[w], true);
  items[18] = "Wild Cd.";
  items[19] = "Div. Ch.";
  items[20] = "Con. Ch.";
  items[21] = "Super B.";
  return items;
}

int16_t WeekListStart(int16_t week) { return week >= 1 && week <= kWeekCount ? week : 1; }

std::array<std::string, 3> VigModeItems(int16_t autoVig) {
  const bool automatic = autoVig != 0;
  return {"", std::string("Auto Vig   ") + (automatic ? kCheckMark : kBlankMark),
          std::string("Manual Vig ") + (automatic ? kBlankMark : kCheckMark)};
}

std::array<std::string, 8> VigRateItems() { return {"", "10%", " 9%", " 8%", " 7%", " 6%", " 5%", " 0%"}; }

int16_t VigRateStart(int16_t vigRate) {
  const int32_t percent = DivTrunc(vigRate, 10);
  return percent >= 5 && percent <= 10 ? static_cast<int16_t>(11 - percent) : int16_t{7};
}

int16_t VigRateOfItem(int16_t item) {
  return item >= 1 && item <= 6 ? static_cast<int16_t>(110 - 10 * item) : int16_t{0};
}

void ForgetVigorishMode() { g_vigModeChosen = 0; }

std::array<std::string, 11> HomeFieldItems() { return {"", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}; }

int16_t HomeFieldStart(int16_t points) {
  return points >= 0 && points <= 9 ? static_cast<int16_t>(points + 1) : int16_t{1};
}

void WeekCommand(const ColorSet& colors) {
  std::array<std::string, kWeekCount + 1> items = WeekListItems(WeekDates());
  // The list does not undo its highlight on Esc: the week changes only on Enter.
  int16_t week = WeekListStart(State().currentWeek);
  Locate(13, 45);
  ShowCursor(false);
  if (RunPickList(items, week, 8, 22, colors)) State().currentWeek = week;
  ClosePickList(items, week, 8, colors);
}

void VigorishCommand(const ColorSet& colors) {
  ProgramState& state = State();
  CellBuffer saved;
  SaveBox(13, 45, 17, 80, saved);
  std::array<std::string, 3> modes = VigModeItems(state.autoVig);
  std::array<std::string, 8> rates = VigRateItems();
  int16_t mode = g_vigModeChosen;
  int16_t rate = VigRateStart(state.vigRate);
  bool chosen = false;
  for (;;) {
    Locate(13, 45);
    ShowCursor(false);
    // The mode list stays on the screen beside the rate list; the saved area takes it off.
    if (!RunPickList(modes, mode, 12, 16, colors)) break;
    if (mode != 1) {
      chosen = true;
      break;
    }
    Locate(13, 64);
    const bool rateChosen = RunPickList(rates, rate, 3, 24, colors);
    ClosePickList(rates, rate, 3, colors);
    if (rateChosen) {
      chosen = true;
      break;
    }
  }
  if (chosen) {
    g_vigModeChosen = mode;
    if (mode == 1) {
      state.autoVig = -1;
      state.vigRate = VigRateOfItem(rate);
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
  if (!RunPickList(TeamNames(), state.selectedTeam, 13, 21, colors)) {
    state.selectedTeam = teamBefore;  // Esc changes nothing, the team list's selection included
    RestoreBox(3, 4, 22, 23, teamArea);
    return;
  }
  const int team = state.selectedTeam;
  const int16_t stored = ReadHomeField(kScheduleFile, team);

  std::array<std::string, 11> points = HomeFieldItems();
  int16_t choice = HomeFieldStart(stored);
  Locate(7, 26);
  ShowCursor(false);
  const bool pointsChosen = RunPickList(points, choice, 1, 18, colors);
  // Esc in the points list discards the highlighted value.
  const auto value = static_cast<int16_t>(choice - 1);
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
  ClosePickList(points, choice, 1, colors);
}

}  // namespace spw
