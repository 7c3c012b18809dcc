#include "shell/menu.hpp"

#include <algorithm>
#include <array>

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
const std::string kBanner =
    " Spreadwise   1995 Season   Against The Line                 F1=Help  F10=Quit  ";

const std::string kNoText;

HelpTopic ReportTopic(int16_t report) { return static_cast<HelpTopic>(240 + 5 * report); }

void HelpTitle(MenuContext& ctx) { ctx.commands.showHelp(State().helpTopic, ctx.colors); }

void DataEntry(MenuContext& ctx) {
  Locate(3, 34);
  ShowCursor(false);
  ctx.commands.chooseTeam(TeamNames(), ctx.colors);
  if (State().selectedTeam != 0) ctx.commands.enterGameData(ctx.colors);
}

void Missing(MenuContext& ctx) {
  // Nothing missing this week: the item rests until the week changes.
  if (ctx.commands.missingData(ctx.colors)) SetMissingDataEnabled(ctx.table, false);
}

void TeamSchedules(MenuContext& ctx) {
  std::array<std::string, 3> seasons = {"", "1995 Schedules", "1994 Schedules"};
  Locate(13, 6);
  CellBuffer saved;
  SaveBox(13, 6, 17, 25, saved);
  VertMenu seasonList(seasons, 14, 16, kThisSeason);
  if (seasonList.Choose(ctx.colors)) {
    const int16_t season = seasonList.Selected();
    for (;;) {
      Locate(3, 34);
      ShowCursor(false);
      VertMenu teamList(TeamNames(), 13, 21, State().selectedTeam);
      const bool chosen = teamList.Choose(ctx.colors);
      State().selectedTeam = teamList.Selected();
      teamList.Close();
      if (!chosen) break;
      ctx.commands.showTeamSchedule(season, ctx.colors);
    }
  }
  RestoreBox(13, 6, 17, 25, saved);
}

void Turnovers(MenuContext& ctx) { ctx.commands.showTurnoverStandings(ctx.colors); }
void Database(MenuContext& ctx) { ctx.commands.viewDatabase(ctx.colors); }
void ImportData(MenuContext& ctx) { ctx.commands.showHelp(150, ctx.colors); }
void Picks(MenuContext& ctx) { ctx.commands.picksCommand(ctx.colors); }

void Report(MenuContext& ctx, int destination) {
  std::array<std::string, 4> kinds = {"", "Bets", "Picks", "YTD Bets"};
  VertMenu list(kinds, 8, 7, 1);
  Locate(3, 43);
  // F1 before the first key shows the highlighted report's topic, not the menu item's.
  State().helpTopic = ReportTopic(list.Selected());
  const bool chosen = list.Choose(ctx.colors, [](int16_t selected, const Key&) {
    State().helpTopic = ReportTopic(selected);
  });
  if (chosen) ctx.commands.showWeeklyReport(destination, list.Selected(), ctx.colors);
  list.Close();
}

void ViewReport(MenuContext& ctx) { Report(ctx, kToScreen); }
void PrintReport(MenuContext& ctx) { Report(ctx, kToPrinter); }

void DateOfGames(MenuContext& ctx) {
  ProgramState& state = State();
  const int16_t before = state.currentWeek;
  ctx.commands.weekCommand(ctx.colors);
  if (state.currentWeek != before) SetMissingDataEnabled(ctx.table, state.currentWeek <= 18);
  if (LastYearStatsForcedOn(state.currentWeek)) {
    state.lastYearStats = -1;
    SetSwitchMark(ctx.table, MenuSwitch::LastYearStats, true);
  }
}

void Vigorish(MenuContext& ctx) { ctx.commands.vigorishCommand(ctx.colors); }
void HomeField(MenuContext& ctx) { ctx.commands.homeFieldCommand(ctx.colors); }
void GamesUsed(MenuContext& ctx) { ctx.commands.previousGamesUsed(ctx.colors); }
void LastYear(MenuContext& ctx) { ctx.commands.toggleLastYearStats(ctx.colors); }
void DeleteImport(MenuContext& ctx) { ctx.commands.toggleDeleteImport(ctx.colors); }

void ScreenColors(MenuContext& ctx) {
  ctx.commands.chooseScheme(ctx.colors);
  MenuPosition& menu = ctx.menu;
  menu.action = Action::Close;
  RunMenuBar(ctx.table, menu, ctx.colors);
  PaintBox(6, 1, 23, 80, ctx.colors.desktopAttr);
  Locate(25, 1);
  PrintAtCursor(kBanner, ctx.colors.barAttr);
  menu.action = Action::Open;
}

void Settings(MenuContext& ctx) { ctx.commands.currentSettings(ctx.colors); }

void CalculatorItem(MenuContext& ctx) {
  NumLockOn();
  ctx.commands.calculator(ctx.colors);
  NumLockOff();
}

void CalendarItem(MenuContext& ctx) { ctx.commands.calendar(ctx.colors); }
void Shell(MenuContext& ctx) { ctx.commands.dosAccess(); }
void QuitTitle(MenuContext& ctx) { ctx.commands.exitProgram(ctx.colors); }

void SetEnabled(MenuTable& table, MenuRun run, bool enabled) {
  if (MenuItem* item = table.Find(run)) item->enabled = enabled;
}

}  // namespace

const MenuItem* MenuTable::At(int column, int row) const {
  if (column < 0 || column >= static_cast<int>(columns.size()) || row < 0) return nullptr;
  const MenuColumn& c = columns[static_cast<size_t>(column)];
  if (row == 0) return &c.title;
  return row <= static_cast<int>(c.items.size()) ? &c.items[static_cast<size_t>(row - 1)] : nullptr;
}

const MenuItem* MenuTable::Chosen(int column, int row) const {
  if (const MenuItem* item = row > 0 ? At(column, row) : nullptr) return item;
  return At(column, 0);
}

HelpTopic MenuTable::HelpAt(int column, int row) const {
  const MenuItem* item = Chosen(column, row);
  return item != nullptr ? item->help : 0;
}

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
  for (const MenuColumn& c : columns) view.lastRow = std::max(view.lastRow, static_cast<int>(c.items.size()));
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

MenuTable ProgramMenu() {
  MenuTable table;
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
      {{"Analysis", 10, Picks}, {{"Picks...", 220, Picks}}},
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
  std::string text = item->text.substr(0, 20);
  text.resize(20, ' ');
  item->text = text + (on ? '\xFB' : '\0');
}

void SetMissingDataEnabled(MenuTable& table, bool enabled) { SetEnabled(table, Missing, enabled); }
void SetScreenColorsEnabled(MenuTable& table, bool enabled) { SetEnabled(table, ScreenColors, enabled); }

void RunMenuBar(const MenuTable& table, MenuPosition& menu, const ColorSet& colors) {
  menu.action = menu.bar.Run(table.View(), menu.action, colors);
}

}  // namespace spw
