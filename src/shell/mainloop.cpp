#include "shell/mainloop.hpp"

#include <array>
#include <string>

#include "shell/commands.hpp"
#include "shell/globalkeys.hpp"
#include "shell/startup.hpp"
#include "shell/state.hpp"
#include "ui/PULLDOWN.hpp"
#include "ui/VERTMENU.hpp"
#include "ui/help.hpp"
#include "ui/services.hpp"

namespace spw {

namespace {

// Written on row 25 when the colours change.
const std::string kBanner =
    " Spreadwise   1995 Season   Against The Line                 F1=Help  F10=Quit  ";

// Runs a pick list from the cursor until Enter or Esc; true when it ended with Enter.
bool RunList(std::span<std::string> items, int16_t& selected, int16_t width, int16_t bottomRow, const ColorSet& colors) {
  std::string key;
  int16_t action = 1;
  do {
    int16_t bottom = bottomRow;
    VertMenu(items, selected, width, bottom, key, action, colors);
  } while (action != 4);
  return key != kEscText;
}

void CloseList(std::span<std::string> items, int16_t& selected, int16_t width, const ColorSet& colors) {
  std::string key;
  int16_t action = 5;
  int16_t bottom = 0;
  VertMenu(items, selected, width, bottom, key, action, colors);
}

void TeamSchedules(const ColorSet& colors) {
  std::array<std::string, 3> seasons = {"", "1995 Schedules", "1994 Schedules"};
  int16_t season = 1;
  Locate(13, 6);
  CellBuffer saved;
  SaveBox(13, 6, 17, 25, saved);
  if (RunList(seasons, season, 14, 16, colors)) {
    for (;;) {
      Locate(3, 34);
      ShowCursor(false);
      bool chosen = RunList(TeamNames(), State().selectedTeam, 13, 21, colors);
      CloseList(TeamNames(), State().selectedTeam, 13, colors);
      if (!chosen) break;
      ShowTeamSchedule(season, colors);
    }
  }
  RestoreBox(13, 6, 17, 25, saved);
}

void Reports(int16_t menuRow, const ColorSet& colors) {
  std::array<std::string, 4> kinds = {"", "Bets", "Picks", "YTD Bets"};
  int16_t report = 1;
  Locate(3, 43);
  std::string key;
  int16_t action = 1;
  do {
    int16_t bottom = 7;
    VertMenu(kinds, report, 8, bottom, key, action, colors);
    GlobalKeys(key, colors);
    State().helpTopic = static_cast<HelpTopic>(240 + 5 * report);
  } while (action != 4);
  if (key != kEscText) ShowWeeklyReport(report, menuRow - 1, colors);
  CloseList(kinds, report, 8, colors);
}

void DateOfGames(const ColorSet& colors) {
  ProgramState& state = State();
  int16_t before = state.currentWeek;
  WeekCommand(colors);
  if (state.currentWeek != before) MenuDisabled()[2][1] = state.currentWeek > 18 ? -1 : 0;
  if (state.currentWeek < 4) {
    state.lastYearStats = -1;
    SetSwitchMark(5, -1);
  }
}

void ScreenColors(int16_t& action, ColorSet& colors) {
  if (MenuDisabled()[7][4] != 0) return;
  ChooseScheme(colors);
  action = 5;
  int16_t column = 0, row = 0;
  std::string key;
  PullDown(MenuTable(), MenuDisabled(), column, row, key, action, colors);
  PaintBox(6, 1, 23, 80, colors.desktopAttr);
  Locate(25, 1);
  PrintAtCursor(kBanner, colors.barAttr);
  action = 1;
}

void DosAccess() {
  CellBuffer saved;
  SaveBox(1, 1, 25, 80, saved);
  ClearBox(1, 1, 25, 80, 7);
  Locate(25, 1);
  const std::string message = "Type EXIT to return to Spreadwise...";
  PrintAtCursor(message, 2);
  RunShell(message);
  RestoreBox(1, 1, 25, 80, saved);
}

}  // namespace

void RunMenuCommand(int16_t column, int16_t row, int16_t& action) {
  ColorSet& colors = Colors();
  switch (column) {
    case 0:
      ShowHelp(State().helpTopic, colors);
      return;
    case 1:
      switch (row) {
        case 1:
          Locate(3, 34);
          ShowCursor(false);
          ChooseTeam(colors);
          if (State().selectedTeam != 0) EnterGameData(colors);
          return;
        case 2: MissingData(colors); return;
        case 3: TeamSchedules(colors); return;
        case 4: ShowTurnoverStandings(colors); return;
        case 5: ViewDatabase(colors); return;
        case 7: ShowHelp(150, colors); return;
        default: return;
      }
    case 2:
      PicksCommand(action, colors);
      return;
    case 3:
      if (row == 1 || row == 2) Reports(row, colors);
      return;
    case 4:
      switch (row) {
        case 1: DateOfGames(colors); return;
        case 2: VigorishCommand(colors); return;
        case 3: HomeFieldCommand(colors); return;
        case 4: PreviousGamesUsed(colors); return;
        case 5: ToggleLastYearStats(colors); return;
        case 6: ToggleDeleteImport(colors); return;
        case 7: ScreenColors(action, colors); return;
        case 8: CurrentSettings(colors); return;
        default: return;
      }
    case 5:
      switch (row) {
        case 1:
          NumLockOn();
          Calculator(action, colors);
          NumLockOff();
          return;
        case 2: Calendar(colors); return;
        case 3: DosAccess(); return;
        default: return;
      }
    case 6:
      ExitProgram(colors);
    default:
      return;
  }
}

void MainLoop() {
  int16_t column = 0;
  int16_t row = 1;
  int16_t action = 1;
  std::string key;
  for (;;) {
    PullDown(MenuTable(), MenuDisabled(), column, row, key, action, Colors());
    if (row >= 0 && row < kMenuRows && column >= 0 && column < kMenuCols) {
      State().helpTopic = HelpTopics()[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    GlobalKeys(key, Colors());
    if (action != 4) continue;
    action = 2;
    if (key == kEscText) continue;
    RunMenuCommand(column, row, action);
  }
}

}  // namespace spw
