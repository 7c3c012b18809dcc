#include "shell/mainloop.hpp"

#include <array>
#include <string>

#include "commands/data/commands.hpp"
#include "commands/extras/commands.hpp"
#include "commands/handicap/commands.hpp"
#include "handicap/settings.hpp"
#include "commands/reports/commands.hpp"
#include "shell/commands.hpp"
#include "shell/globalkeys.hpp"
#include "shell/startup.hpp"
#include "shell/state.hpp"
#include "ui/PULLDOWN.hpp"
#include "ui/VERTMENU.hpp"
#include "ui/help.hpp"
#include "ui/keys.hpp"
#include "ui/services.hpp"

namespace spw {

namespace {

// Written on row 25 when the colours change.
const std::string kBanner =
    " Spreadwise   1995 Season   Against The Line                 F1=Help  F10=Quit  ";

HelpTopic ReportTopic(int16_t report) { return static_cast<HelpTopic>(240 + 5 * report); }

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

void HelpTitle(const MenuCommands& c, MenuPosition&, ColorSet& colors) { c.showHelp(State().helpTopic, colors); }

void DataEntry(const MenuCommands& c, MenuPosition&, ColorSet& colors) {
  Locate(3, 34);
  ShowCursor(false);
  c.chooseTeam(TeamNames(), colors);
  if (State().selectedTeam != 0) c.enterGameData(colors);
}

void Missing(const MenuCommands& c, MenuPosition&, ColorSet& colors) { c.missingData(colors); }

void TeamSchedules(const MenuCommands& c, MenuPosition&, ColorSet& colors) {
  std::array<std::string, 3> seasons = {"", "1995 Schedules", "1994 Schedules"};
  int16_t season = kThisSeason;
  Locate(13, 6);
  CellBuffer saved;
  SaveBox(13, 6, 17, 25, saved);
  if (RunPickList(seasons, season, 14, 16, colors)) {
    for (;;) {
      Locate(3, 34);
      ShowCursor(false);
      const bool chosen = RunPickList(TeamNames(), State().selectedTeam, 13, 21, colors);
      ClosePickList(TeamNames(), State().selectedTeam, 13, colors);
      if (!chosen) break;
      c.showTeamSchedule(season, colors);
    }
  }
  RestoreBox(13, 6, 17, 25, saved);
}

void Turnovers(const MenuCommands& c, MenuPosition&, ColorSet& colors) { c.showTurnoverStandings(colors); }
void Database(const MenuCommands& c, MenuPosition&, ColorSet& colors) { c.viewDatabase(colors); }
void ImportData(const MenuCommands& c, MenuPosition&, ColorSet& colors) { c.showHelp(150, colors); }
void Picks(const MenuCommands& c, MenuPosition&, ColorSet& colors) { c.picksCommand(colors); }

// View... (row 1) shows the chosen report, Print... (row 2) prints it.
void Reports(const MenuCommands& c, MenuPosition& menu, ColorSet& colors) {
  std::array<std::string, 4> kinds = {"", "Bets", "Picks", "YTD Bets"};
  int16_t report = 1;
  Locate(3, 43);
  // F1 before the first key shows the highlighted report's topic, not the menu item's.
  State().helpTopic = ReportTopic(report);
  const bool chosen = RunPickList(kinds, report, 8, 7, colors, [](int16_t selected, const std::string&) {
    State().helpTopic = ReportTopic(selected);
  });
  if (chosen) c.showWeeklyReport(menu.row == 1 ? kToScreen : kToPrinter, report, colors);
  ClosePickList(kinds, report, 8, colors);
}

void DateOfGames(const MenuCommands& c, MenuPosition&, ColorSet& colors) {
  ProgramState& state = State();
  const int16_t before = state.currentWeek;
  c.weekCommand(colors);
  if (state.currentWeek != before) MenuDisabled()[2][1] = state.currentWeek > 18 ? -1 : 0;
  if (LastYearStatsForcedOn(state.currentWeek)) {
    state.lastYearStats = -1;
    SetSwitchMark(5, -1);
  }
}

void Vigorish(const MenuCommands& c, MenuPosition&, ColorSet& colors) { c.vigorishCommand(colors); }
void HomeField(const MenuCommands& c, MenuPosition&, ColorSet& colors) { c.homeFieldCommand(colors); }
void GamesUsed(const MenuCommands& c, MenuPosition&, ColorSet& colors) { c.previousGamesUsed(colors); }
void LastYear(const MenuCommands& c, MenuPosition&, ColorSet& colors) { c.toggleLastYearStats(colors); }
void DeleteImport(const MenuCommands& c, MenuPosition&, ColorSet& colors) { c.toggleDeleteImport(colors); }

void ScreenColors(const MenuCommands& c, MenuPosition& menu, ColorSet& colors) {
  if (MenuDisabled()[7][4] != 0) return;
  c.chooseScheme(colors);
  menu.action = act::kClose;
  PullDown(MenuTable(), MenuDisabled(), menu.column, menu.row, menu.key, menu.action, colors);
  PaintBox(6, 1, 23, 80, colors.desktopAttr);
  Locate(25, 1);
  PrintAtCursor(kBanner, colors.barAttr);
  menu.action = act::kOpen;
}

void Settings(const MenuCommands& c, MenuPosition&, ColorSet& colors) { c.currentSettings(colors); }

void CalculatorItem(const MenuCommands& c, MenuPosition& menu, ColorSet& colors) {
  NumLockOn();
  c.calculator(menu.action, colors);
  NumLockOff();
}

void CalendarItem(const MenuCommands& c, MenuPosition&, ColorSet& colors) { c.calendar(colors); }
void Shell(const MenuCommands& c, MenuPosition&, ColorSet&) { c.dosAccess(); }
void QuitTitle(const MenuCommands& c, MenuPosition&, ColorSet& colors) { c.exitProgram(colors); }

constexpr std::array<MenuEntry, 22> kDispatch = {{
    {0, -1, HelpTitle},
    {1, 1, DataEntry},
    {1, 2, Missing},
    {1, 3, TeamSchedules},
    {1, 4, Turnovers},
    {1, 5, Database},
    {1, 7, ImportData},
    {2, -1, Picks},
    {3, 1, Reports},
    {3, 2, Reports},
    {4, 1, DateOfGames},
    {4, 2, Vigorish},
    {4, 3, HomeField},
    {4, 4, GamesUsed},
    {4, 5, LastYear},
    {4, 6, DeleteImport},
    {4, 7, ScreenColors},
    {4, 8, Settings},
    {5, 1, CalculatorItem},
    {5, 2, CalendarItem},
    {5, 3, Shell},
    {6, -1, QuitTitle},
}};

CommandHook g_beforeCommand = nullptr;
CommandHook g_afterCommand = nullptr;

}  // namespace

void SetCommandHooks(CommandHook before, CommandHook after) {
  g_beforeCommand = before;
  g_afterCommand = after;
}

const MenuCommands& ProgramCommands() {
  static const MenuCommands commands = {
      ShowHelp,         ChooseTeam,          EnterGameData,     MissingData,         ShowTeamSchedule,
      ShowTurnoverStandings, ViewDatabase,   PicksCommand,      ShowWeeklyReport,    WeekCommand,
      VigorishCommand,  HomeFieldCommand,    PreviousGamesUsed, ToggleLastYearStats, ToggleDeleteImport,
      ChooseScheme,     CurrentSettings,     Calculator,        Calendar,            DosAccess,
      ExitProgram,
  };
  return commands;
}

std::span<const MenuEntry> MenuDispatch() { return kDispatch; }

void RunMenuCommand(MenuPosition& menu, const MenuCommands& commands) {
  for (const MenuEntry& entry : kDispatch) {
    if (entry.column == menu.column && (entry.row == -1 || entry.row == menu.row)) {
      entry.run(commands, menu, Colors());
      return;
    }
  }
}

void MainLoop() {
  MenuPosition menu;
  EscDigitKeys escDigits;
  for (;;) {
    const int16_t column = menu.column;
    const int16_t row = menu.row;
    PullDown(MenuTable(), MenuDisabled(), menu.column, menu.row, menu.key, menu.action, Colors());
    // A digit that moved the highlight found an item: it meant something.
    escDigits.Translate(menu.key, menu.column == column && menu.row == row);
    if (menu.row >= 0 && menu.row < kMenuRows && menu.column >= 0 && menu.column < kMenuCols) {
      State().helpTopic = HelpTopics()[static_cast<size_t>(menu.row)][static_cast<size_t>(menu.column)];
    }
    GlobalKeys(menu.key, Colors());
    if (menu.action != act::kFinished) continue;
    menu.action = act::kRedraw;
    if (menu.key == kEscText) {
      escDigits.EscIgnored();  // Esc at the menu bar changes nothing
      continue;
    }
    if (g_beforeCommand != nullptr) g_beforeCommand(menu);
    RunMenuCommand(menu);
    if (g_afterCommand != nullptr) g_afterCommand(menu);
  }
}

}  // namespace spw
