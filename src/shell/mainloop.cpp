#include "shell/mainloop.hpp"

#include <string>

#include "commands/data/commands.hpp"
#include "commands/extras/commands.hpp"
#include "commands/handicap/commands.hpp"
#include "commands/reports/commands.hpp"
#include "shell/commands.hpp"
#include "shell/globalkeys.hpp"
#include "shell/state.hpp"
#include "ui/help.hpp"
#include "ui/services.hpp"

namespace spw {

namespace {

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

void RunMenuCommand(MenuPosition& menu, MenuTable& table, const MenuCommands& commands) {
  const MenuItem* item = table.Chosen(menu.bar.Column(), menu.bar.Row());
  if (item == nullptr || item->run == nullptr || !item->enabled) return;
  // The command may change the table it came from.
  const MenuRun run = item->run;
  MenuContext ctx{commands, menu, Colors(), table};
  run(ctx);
}

void MainLoop() {
  MenuPosition menu;
  EscDigitKeys escDigits;
  for (;;) {
    const int16_t column = menu.bar.Column();
    const int16_t row = menu.bar.Row();
    RunMenuBar(Menu(), menu, Colors());
    Key key = menu.bar.LastKey();
    // A digit that moved the highlight found an item: it meant something.
    escDigits.Translate(key, menu.bar.Column() == column && menu.bar.Row() == row);
    State().helpTopic = Menu().HelpAt(menu.bar.Column(), menu.bar.Row());
    GlobalKeys(key, Colors());
    if (menu.action != Action::Finished) continue;
    menu.action = Action::Redraw;
    if (key == kEscKey) {
      escDigits.EscIgnored();  // Esc at the menu bar changes nothing
      continue;
    }
    if (g_beforeCommand != nullptr) g_beforeCommand(menu);
    RunMenuCommand(menu, Menu());
    if (g_afterCommand != nullptr) g_afterCommand(menu);
  }
}

}  // namespace spw
