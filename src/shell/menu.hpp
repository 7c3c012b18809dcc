// The menu bar's table: each item carries its text, its help topic, its command and whether it
// may be chosen, so that the bar, the help key and the dispatch all read one place.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/PULLDOWN.hpp"
#include "ui/context.hpp"
#include "ui/help.hpp"

namespace spw {

// The routines the menu reaches. A test replaces them with recording stand-ins.
struct MenuCommands {
  void (*showHelp)(HelpTopic topic, Context& ctx);
  void (*chooseTeam)(std::span<std::string> teams, Context& ctx);
  void (*enterGameData)(Context& ctx);
  bool (*missingData)(Context& ctx);  // true: nothing is missing this week
  void (*showTeamSchedule)(int season, Context& ctx);
  void (*showTurnoverStandings)(Context& ctx);
  void (*viewDatabase)(Context& ctx);
  void (*picksCommand)(Context& ctx);
  void (*showWeeklyReport)(int destination, int kind, Context& ctx);
  void (*weekCommand)(Context& ctx);
  void (*vigorishCommand)(Context& ctx);
  void (*homeFieldCommand)(Context& ctx);
  void (*previousGamesUsed)(Context& ctx);
  void (*toggleLastYearStats)(Context& ctx);
  void (*toggleDeleteImport)(Context& ctx);
  void (*chooseScheme)(Context& ctx);
  void (*currentSettings)(Context& ctx);
  void (*calculator)(Context& ctx);
  void (*calendar)(Context& ctx);
  void (*dosAccess)(Context& ctx);
  void (*exitProgram)(Context& ctx);
  void (*boardCommand)(Context& ctx);
  void (*importData)(Context& ctx);
  void (*showAtsRecords)(int season, int team, Context& ctx);
};

// Where the menu stands: the bar with its highlight, and the action for its next call.
struct MenuPosition {
  PullDown bar;
  Action action = Action::Open;
};

struct MenuTable;

// What a menu command works with.
struct MenuContext {
  const MenuCommands& commands;
  MenuPosition& menu;
  Context& ctx;
  MenuTable& table;
};

using MenuRun = void (*)(MenuContext& ctx);

struct MenuItem {
  std::string text;        // "-": a separator
  HelpTopic help = 0;
  MenuRun run = nullptr;   // nullptr: choosing it does nothing
  bool enabled = true;     // a disabled item is drawn dimmed and cannot be chosen
};

// One title of the bar and the drop-down under it. The title's command runs for a title
// without items, and for any row past the items.
struct MenuColumn {
  MenuItem title;
  std::vector<MenuItem> items;  // rows 1..
};

struct MenuTable {
  std::vector<MenuColumn> columns;

  // Row 0 is the title; nullptr outside the table.
  const MenuItem* At(int column, int row) const;
  // The command chosen at (column, row): the item's, or the title's past the items.
  const MenuItem* Chosen(int column, int row) const;
  // The help topic while the highlight stands at (column, row).
  HelpTopic HelpAt(int column, int row) const;
  // The first item running this command, nullptr when the table has none.
  MenuItem* Find(MenuRun run);
  // The menu bar's view of the table, valid while the table is neither moved nor resized.
  MenuView View() const;
};

// The program's menus as start-up builds them (both switch marks off, everything enabled).
MenuTable ProgramMenu();

// The status row: the season, and the week when start-up chose it from the games entered
// rather than from today's date.
std::string StatusRowText(const Context& ctx);

// The items the program changes while it runs, found by their commands.
enum class MenuSwitch { LastYearStats, DeleteImport };
// Rewrites a Settings switch's check mark: the item's first 20 characters followed by 251
// when on, 0 (a blank cell) when off.
void SetSwitchMark(MenuTable& table, MenuSwitch which, bool on);
void SetMissingDataEnabled(MenuTable& table, bool enabled);
void SetScreenColorsEnabled(MenuTable& table, bool enabled);

// Draws the bar over the table and handles one event (see PullDown::Run), keeping what the
// bar did with the action for the next call.
void RunMenuBar(const MenuTable& table, MenuPosition& menu, Context& ctx);

}  // namespace spw
