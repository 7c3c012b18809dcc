/*
 * Runs the program once start-up is done. MainLoop lets the menu bar work, offers the key that
 * ended it to the global keys and, on a finished choice, calls RunMenuCommand, which finds the
 * item in the menu table and calls its function. That function reaches the actual command through
 * the MenuCommands table built here.
 */
#include "shell/mainloop.hpp"

#include <string>

#include "commands/data/commands.hpp"
#include "commands/extras/commands.hpp"
#include "commands/handicap/commands.hpp"
#include "commands/reports/commands.hpp"
#include "shell/commands.hpp"
#include "shell/globalkeys.hpp"
#include "shell/menu.hpp"
#include "shell/seasonbackup.hpp"
#include "ui/help.hpp"
#include "ui/services.hpp"

namespace spw {

namespace {

void DosAccess(Context& ctx) {
  CellBuffer saved;
  ctx.screen.SaveBox(1, 1, 25, 80, saved);
  ctx.screen.ClearBox(1, 1, 25, 80, 7);
  ctx.screen.Locate(25, 1);
  const std::string message = "Type exit to return to Spreadwise...";
  ctx.screen.PrintAtCursor(message, 2);
  ctx.screen.RunShell(message);
  ctx.screen.RestoreBox(1, 1, 25, 80, saved);
}

}  // namespace

const MenuCommands& ProgramCommands() {
  // The list is positional: its order must be that of the fields of MenuCommands, and two commands
  // of the same type swapped here would still compile.
  static const MenuCommands commands = {
      ShowHelp,         ChooseTeam,          EnterGameData,     MissingData,         ShowTeamSchedule,
      ShowTurnoverStandings, ViewDatabase,   PicksCommand,      ShowWeeklyReport,    WeekCommand,
      VigorishCommand,  HomeFieldCommand,    PreviousGamesUsed, ToggleLastYearStats, ToggleDeleteImport,
      ChooseScheme,     CurrentSettings,     Calculator,        Calendar,            DosAccess,
      ExitProgram,      BoardCommand,        ImportDataCommand, ShowAtsRecords,
  };
  return commands;
}

void RunMenuCommand(Context& ctx, MenuPosition& menu, MenuTable& table, const MenuCommands& commands) {
  const MenuItem* item = table.Chosen(menu.bar.Column(), menu.bar.Row());
  if (item == nullptr || item->run == nullptr || !item->enabled) return;
  // The command may change the table it came from.
  const MenuRun run = item->run;
  MenuContext m{commands, menu, ctx, table};
  // Constructed before the command and told afterwards, so that it brackets exactly one command.
  RunBackup backup(ctx);
  run(m);
  backup.AfterCommand();
}

void MainLoop(Context& ctx, MenuTable& table, const CommandHooks& hooks) {
  MenuPosition menu;
  EscDigitKeys escDigits(ctx.screen);
  for (;;) {
    const int16_t column = menu.bar.Column();
    const int16_t row = menu.bar.Row();
    RunMenuBar(table, menu, ctx);
    Key key = menu.bar.LastKey();
    // A digit that moved the highlight found an item: it meant something.
    escDigits.Translate(key, menu.bar.Column() == column && menu.bar.Row() == row);
    // Must come before GlobalKeys, since F1 there shows the topic held in the settings.
    ctx.settings.helpTopic = table.HelpAt(menu.bar.Column(), menu.bar.Row());
    GlobalKeys(key, ctx);
    if (menu.action != Action::Finished) continue;
    // Set before the command runs, so that a command can ask for something else: ScreenColors
    // leaves Open here.
    menu.action = Action::Redraw;
    if (key == kEscKey) {
      escDigits.EscIgnored();  // Esc at the menu bar changes nothing
      continue;
    }
    if (hooks.before != nullptr) hooks.before(ctx, menu);
    RunMenuCommand(ctx, menu, table);
    if (hooks.after != nullptr) hooks.after(ctx, menu);
  }
}

}  // namespace spw
