/*
 * Builds the program's menu and holds the small functions behind its items. Such a function gets a
 * MenuContext, prepares the screen or the help topic where needed, calls the command through the
 * MenuCommands table and then brings the menu in line with the new settings: switch marks, resting
 * items, the status row. The function's address also identifies its item, which is how Find and
 * the setters at the end locate it. RunMenuBar shows the table through the callbacks of View and
 * leaves the resulting action in the MenuPosition.
 */
#include "shell/menu.hpp"

#include <algorithm>
#include <array>

#include "base/text.hpp"
#include "commands/reports/commands.hpp"
#include "handicap/settings.hpp"
#include "reports/lines.hpp"
#include "shell/startup.hpp"
#include "store/state.hpp"
#include "ui/VERTMENU.hpp"
#include "ui/keys.hpp"
#include "ui/services.hpp"

namespace spw {

namespace {

// Written on row 25 when the colours change.

const std::string kNoText;

// Topics lie five apart from 245: Bets (1) gives 245, Picks (2) 250 and YTD Bets (3) 255.
HelpTopic ReportTopic(int16_t report) { return static_cast<HelpTopic>(240 + 5 * report); }

// MainLoop has already set the topic to that of this title, so the current one is the right one.
void HelpTitle(MenuContext& m) { m.commands.showHelp(m.ctx.settings.helpTopic, m.ctx); }

void DataEntry(MenuContext& m) {
  m.ctx.screen.Locate(3, 34);
  m.ctx.screen.ShowCursor(false);
  m.commands.chooseTeam(m.ctx.season.teamNames, m.ctx);
  // Zero means that no team was chosen, and the entry screen is skipped.
  if (m.ctx.settings.selectedTeam != 0) m.commands.enterGameData(m.ctx);
}

void Missing(MenuContext& m) {
  // Nothing missing this week: the item rests until the week changes.
  if (m.commands.missingData(m.ctx)) SetMissingDataEnabled(m.table, false);
}

// The label of the F2 key in the bottom frame of the Team Schedules list.
const std::string kAtsKeyLabel = "\xB5" "F2: A.T.S." "\xC6";

// The bottom frame of the team list opened at row 3 with its bottom at row 21.
int TeamListFrameRow(const Context& ctx) {
  const std::span<const std::string> names = ctx.season.teamNames;
  const int teams = LastNonEmpty(names, static_cast<int>(names.size()) - 1);
  // The list takes at least one row and its frame stops at row 21: 5 teams give 3 + 5 + 1 = 9,
  // none gives 5, and 28 give min(31, 20) + 1 = 21.
  return std::min(3 + std::max(teams, 1), 20) + 1;
}

void TeamSchedules(MenuContext& m) {
  const int year = m.ctx.season.files.year;
  // Element 0 is unused. For 1995 the choices are "1995 Schedules" at 1 and "1994 Schedules" at 2,
  // and that index is what the commands receive as the season.
  std::array<std::string, 3> seasons = {"", std::to_string(year) + " Schedules", std::to_string(year - 1) + " Schedules"};
  m.ctx.screen.Locate(13, 6);
  CellBuffer saved;
  // Kept from before the season list is drawn; the restore at the end is reached whether or not a
  // season is chosen.
  m.ctx.screen.SaveBox(13, 6, 17, 25, saved);
  VertMenu seasonList(seasons, 14, 16, kThisSeason);
  if (seasonList.Choose(m.ctx)) {
    const int16_t season = seasonList.Selected();
    for (;;) {
      m.ctx.screen.Locate(3, 34);
      m.ctx.screen.ShowCursor(false);
      // A new list is made on each round and starts at the stored team, so coming back from a
      // schedule finds the highlight where it was.
      VertMenu teamList(m.ctx.season.teamNames, 13, 21, m.ctx.settings.selectedTeam);
      // F2 opens the records against the spread of the highlighted team's conference over
      // the list; the key is named in the list's bottom frame. Letters and digits still search.
      const bool chosen = teamList.Choose(m.ctx, [&](int16_t selected, const Key& key) {
        if (key == Key::Extended(scan::F2) && m.commands.showAtsRecords != nullptr) {
          m.commands.showAtsRecords(season, selected, m.ctx);
        }
        // Drawn at the end of the callback, so that the label is put back after the records have
        // been shown over the list.
        m.ctx.screen.PrintAtRowCol(kAtsKeyLabel, TeamListFrameRow(m.ctx), 36, m.ctx.colors.windowAttr);
      });
      // Stored before the test of chosen, so leaving the list without a choice updates the
      // selected team too.
      m.ctx.settings.selectedTeam = teamList.Selected();
      teamList.Close();
      if (!chosen) break;
      m.commands.showTeamSchedule(season, m.ctx);
    }
  }
  m.ctx.screen.RestoreBox(13, 6, 17, 25, saved);
}

void Turnovers(MenuContext& m) { m.commands.showTurnoverStandings(m.ctx); }
void Database(MenuContext& m) { m.commands.viewDatabase(m.ctx); }
void ImportData(MenuContext& m) { m.commands.importData(m.ctx); }
void Picks(MenuContext& m) { m.commands.picksCommand(m.ctx); }
void Board(MenuContext& m) { m.commands.boardCommand(m.ctx); }

void Report(MenuContext& m, int destination) {
  // The index in this list is the report number handed to showWeeklyReport and to ReportTopic; a
  // new kind needs its help topic at the matching number.
  std::array<std::string, 4> kinds = {"", "Bets", "Picks", "YTD Bets"};
  VertMenu list(kinds, 8, 7, 1);
  m.ctx.screen.Locate(3, 43);
  // F1 before the first key shows the highlighted report's topic, not the menu item's.
  m.ctx.settings.helpTopic = ReportTopic(list.Selected());
  // Keeps the topic in step with the highlight, so that F1 explains the report under it.
  const bool chosen = list.Choose(m.ctx, [&m](int16_t selected, const Key&) {
    m.ctx.settings.helpTopic = ReportTopic(selected);
  });
  if (chosen) m.commands.showWeeklyReport(destination, list.Selected(), m.ctx);
  list.Close();
}

void ViewReport(MenuContext& m) { Report(m, kToScreen); }
void PrintReport(MenuContext& m) { Report(m, kToPrinter); }

void DateOfGames(MenuContext& m) {
  ProgramState& state = m.ctx.settings;
  const int16_t before = state.currentWeek;
  m.commands.weekCommand(m.ctx);
  // Missing data concerns the week before, so the item stays available one week past the regular
  // season: with 17 regular weeks it is enabled in week 18 and rests from week 19.
  if (state.currentWeek != before) SetMissingDataEnabled(m.table, state.currentWeek <= m.ctx.season.shape.regularWeeks + 1);
  if (state.currentWeek != before && state.weekOnStatusRow)
    m.ctx.screen.PrintAtRowCol(StatusRowText(m.ctx), kScreenRows, 1, kCharsOnly);
  // Tested even when the week is unchanged. The setting and its mark are changed together, or the
  // menu would show the switch off while it is on.
  if (LastYearStatsForcedOn(state.currentWeek)) {
    state.lastYearStats = -1;
    SetSwitchMark(m.table, MenuSwitch::LastYearStats, true);
  }
}

void Vigorish(MenuContext& m) { m.commands.vigorishCommand(m.ctx); }
void HomeField(MenuContext& m) { m.commands.homeFieldCommand(m.ctx); }
void GamesUsed(MenuContext& m) { m.commands.previousGamesUsed(m.ctx); }
void LastYear(MenuContext& m) {
  m.commands.toggleLastYearStats(m.ctx);
  // The mark is taken from the setting after the command, not flipped, so it stays right if the
  // command changes nothing.
  SetSwitchMark(m.table, MenuSwitch::LastYearStats, m.ctx.settings.lastYearStats != 0);
}
void DeleteImport(MenuContext& m) {
  m.commands.toggleDeleteImport(m.ctx);
  SetSwitchMark(m.table, MenuSwitch::DeleteImport, m.ctx.settings.deleteImport != 0);
}

void ScreenColors(MenuContext& m) {
  m.commands.chooseScheme(m.ctx);
  MenuPosition& menu = m.menu;
  // Close takes the bar down before the desktop and the status row are repainted in the new
  // colours. RunMenuBar overwrites the action, so Open can be set only at the end; it replaces the
  // Redraw of MainLoop for the next round.
  menu.action = Action::Close;
  RunMenuBar(m.table, menu, m.ctx);
  m.ctx.screen.PaintBox(6, 1, 23, 80, m.ctx.colors.desktopAttr);
  m.ctx.screen.Locate(25, 1);
  m.ctx.screen.PrintAtCursor(StatusRowText(m.ctx), m.ctx.colors.barAttr);
  menu.action = Action::Open;
}

void Settings(MenuContext& m) { m.commands.currentSettings(m.ctx); }

void CalculatorItem(MenuContext& m) {
  m.ctx.screen.NumLockOn();
  m.commands.calculator(m.ctx);
  m.ctx.screen.NumLockOff();
}

void CalendarItem(MenuContext& m) { m.commands.calendar(m.ctx); }
void Shell(MenuContext& m) { m.commands.dosAccess(m.ctx); }
void QuitTitle(MenuContext& m) { m.commands.exitProgram(m.ctx); }

void SetEnabled(MenuTable& table, MenuRun run, bool enabled) {
  if (MenuItem* item = table.Find(run)) item->enabled = enabled;
}

}  // namespace

// Row 0 is the column's title and row n is items[n - 1]. In the Reports column row 2 is "Print..."
// and row 3 gives nullptr, as does a column outside the table.
const MenuItem* MenuTable::At(int column, int row) const {
  if (column < 0 || column >= static_cast<int>(columns.size()) || row < 0) return nullptr;
  const MenuColumn& c = columns[static_cast<size_t>(column)];
  if (row == 0) return &c.title;
  return row <= static_cast<int>(c.items.size()) ? &c.items[static_cast<size_t>(row - 1)] : nullptr;
}

const MenuItem* MenuTable::Chosen(int column, int row) const {
  // A row without an item falls back to the title, which lets a column with no items, such as
  // F10=Quit, run its title's function.
  if (const MenuItem* item = row > 0 ? At(column, row) : nullptr) return item;
  return At(column, 0);
}

HelpTopic MenuTable::HelpAt(int column, int row) const {
  const MenuItem* item = Chosen(column, row);
  return item != nullptr ? item->help : 0;
}

// Returns the first match, a title before its items: Picks stands behind both the Analysis title
// and its first item, and a search for it gives the title. The pointer leads into the table's
// vectors and does not outlast a change to them.
MenuItem* MenuTable::Find(MenuRun run) {
  for (MenuColumn& c : columns) {
    if (c.title.run == run) return &c.title;
    for (MenuItem& item : c.items)
      if (item.run == run) return &item;
  }
  return nullptr;
}

MenuView MenuTable::View() const {
  MenuView view;
  view.lastCol = std::max(static_cast<int>(columns.size()) - 1, 0);
  // The longest column sets the last row, so shorter columns are asked for rows they lack; the
  // callbacks answer those with an empty text and not disabled.
  for (const MenuColumn& c : columns) view.lastRow = std::max(view.lastRow, static_cast<int>(c.items.size()));
  // The callbacks take row before column, the reverse of At. They hold this, so the table must
  // outlive the view, and the text is returned by reference, which is why kNoText is a lasting
  // object.
  view.text = [this](int row, int col) -> const std::string& {
    const MenuItem* item = At(col, row);
    return item != nullptr ? item->text : kNoText;
  };
  view.disabled = [this](int row, int col) {
    const MenuItem* item = At(col, row);
    return item != nullptr && !item->enabled;
  };
  return view;
}

std::string StatusRowText(const Context& ctx) {
  std::string text = " Spreadwise   " + std::to_string(ctx.season.files.year) + " Season";
  if (ctx.settings.weekOnStatusRow) text += "  Week " + std::to_string(ctx.settings.currentWeek);
  text += "   Against The Line";
  // Pads or cuts the left part so that the 19 characters of the key hints end exactly at the right
  // edge.
  text.resize(kScreenCols - 19, ' ');
  return text + "F1=Help  F10=Quit  ";
}

MenuTable ProgramMenu() {
  MenuTable table;
  // A title without a function does nothing when chosen, as RunMenuCommand skips it. The two
  // switch items are 20 characters and a mark cell, '\0' while off; SetSwitchMark relies on that
  // width.
  table.columns = {
      {{"F1=Help", 10, HelpTitle}, {}},
      {{"Data", 10},
       {{"Data Entry...", 20, DataEntry},
        {"Missing Data...", 30, Missing},
        {"Team Schedules...", 40, TeamSchedules},
        {"Turnovers...", 50, Turnovers},
        {"View Database...", 60, Database},
        {"-"},
        {"Import Data...", 150, ImportData}}},
      {{"Analysis", 10, Picks}, {{"Picks...", 220, Picks}, {"Board...", 229, Board}}},
      {{"Reports", 10}, {{"View...", 230, ViewReport}, {"Print...", 240, PrintReport}}},
      {{"Settings", 10},
       {{"Date Of Games...", 80, DateOfGames},
        {"Vigorish...", 90, Vigorish},
        {"Home Field Advantage...", 100, HomeField},
        {"Previous Games Used...", 105, GamesUsed},
        {std::string("Last Year's Stats   ") + '\0', 107, LastYear},
        {std::string("Delete Import File  ") + '\0', 106, DeleteImport},
        {"Screen Colors...", 108, ScreenColors},
        {"Current Settings", 109, Settings}}},
      {{"Misc", 10}, {{"Calculator", 110, CalculatorItem}, {"Calendar", 120, CalendarItem}, {"DOS Access", 130, Shell}}},
      {{"F10=Quit", 260, QuitTitle}, {}},
  };
  return table;
}

void SetSwitchMark(MenuTable& table, MenuSwitch which, bool on) {
  MenuItem* item = table.Find(which == MenuSwitch::LastYearStats ? LastYear : DeleteImport);
  if (item == nullptr) return;
  // Cutting to 20 characters drops the old mark, so repeated calls do not pile marks up. The text
  // is 21 characters long on or off; 0xFB is the root sign of code page 437, which serves as a
  // tick.
  std::string text = item->text.substr(0, 20);
  text.resize(20, ' ');
  item->text = text + (on ? '\xFB' : '\0');
}

void SetMissingDataEnabled(MenuTable& table, bool enabled) { SetEnabled(table, Missing, enabled); }
void SetScreenColorsEnabled(MenuTable& table, bool enabled) { SetEnabled(table, ScreenColors, enabled); }

void RunMenuBar(const MenuTable& table, MenuPosition& menu, Context& ctx) {
  menu.action = menu.bar.Run(table.View(), menu.action, ctx);
}

}  // namespace spw
