// The main menu loop and the table of commands behind the menu items.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ui/colorset.hpp"
#include "ui/help.hpp"

namespace spw {

[[noreturn]] void MainLoop();

// The routines the menu reaches. A test replaces them with recording stand-ins.
struct MenuCommands {
  void (*showHelp)(HelpTopic topic, const ColorSet& colors);
  void (*chooseTeam)(std::span<std::string> teams, const ColorSet& colors);
  void (*enterGameData)(const ColorSet& colors);
  void (*missingData)(const ColorSet& colors);
  void (*showTeamSchedule)(int season, const ColorSet& colors);
  void (*showTurnoverStandings)(const ColorSet& colors);
  void (*viewDatabase)(const ColorSet& colors);
  void (*picksCommand)(const ColorSet& colors);
  void (*showWeeklyReport)(int destination, int kind, const ColorSet& colors);
  void (*weekCommand)(const ColorSet& colors);
  void (*vigorishCommand)(const ColorSet& colors);
  void (*homeFieldCommand)(const ColorSet& colors);
  void (*previousGamesUsed)(const ColorSet& colors);
  void (*toggleLastYearStats)(const ColorSet& colors);
  void (*toggleDeleteImport)(const ColorSet& colors);
  void (*chooseScheme)(ColorSet& colors);
  void (*currentSettings)(const ColorSet& colors);
  void (*calculator)(int16_t& action, const ColorSet& colors);
  void (*calendar)(const ColorSet& colors);
  void (*dosAccess)();
  void (*exitProgram)(const ColorSet& colors);
};
const MenuCommands& ProgramCommands();

// Where the menu stands: what PullDown reads and updates.
struct MenuPosition {
  int16_t column = 0;
  int16_t row = 1;
  int16_t action = 1;
  std::string key;
};

// One line of the dispatch: the item at (column, row), row -1 standing for any row.
struct MenuEntry {
  int16_t column;
  int16_t row;
  void (*run)(const MenuCommands& commands, MenuPosition& menu, ColorSet& colors);
};
std::span<const MenuEntry> MenuDispatch();

// Called by the main loop just before and just after each command it runs; a test looks at
// the program between commands through them (nullptr: nothing).
using CommandHook = void (*)(const MenuPosition& menu);
void SetCommandHooks(CommandHook before, CommandHook after);

// Runs the command of the item the menu reports chosen; nothing for an item without one.
void RunMenuCommand(MenuPosition& menu, const MenuCommands& commands = ProgramCommands());

}  // namespace spw
