#include "shell/mainloop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/extras/colors.hpp"
#include "shell/startup.hpp"
#include "shell/menu.hpp"
#include "ui/PULLDOWN.hpp"
#include "ui/keys.hpp"
#include "headless_console.hpp"
#include "platform/headless.hpp"
#include "ui/services.hpp"

namespace spw {
namespace {

// What the stand-ins were called with, in order.
std::vector<std::string> g_calls;
int16_t g_weekAfter = 0;        // the week the stand-in week command leaves
bool g_nothingMissing = false;  // what the stand-in missing-data view reports
void Record(const std::string& what) { g_calls.push_back(what); }

MenuCommands Recorders() {
  MenuCommands c{};
  c.showHelp = [](HelpTopic t, Context&) { Record("ShowHelp " + std::to_string(t)); };
  c.chooseTeam = [](std::span<std::string> teams, Context& ctx) {
    // Entry 0 is left out of the count: a span of 31 strings is recorded as 30.
    Record("ChooseTeam " + std::to_string(teams.size() - 1));
    ctx.settings.selectedTeam = 7;
  };
  c.enterGameData = [](Context& ctx) { Record("EnterGameData " + std::to_string(ctx.settings.selectedTeam)); };
  // True means that nothing is missing, and the dispatcher answers it by disabling the menu item.
  c.missingData = [](Context&) {
    Record("MissingData");
    return g_nothingMissing;
  };
  c.showTeamSchedule = [](int season, Context&) { Record("ShowTeamSchedule " + std::to_string(season)); };
  c.showTurnoverStandings = [](Context&) { Record("ShowTurnoverStandings"); };
  c.viewDatabase = [](Context&) { Record("ViewDatabase"); };
  c.picksCommand = [](Context&) { Record("PicksCommand"); };
  c.boardCommand = [](Context&) { Record("BoardCommand"); };
  c.importData = [](Context&) { Record("ImportData"); };
  c.showAtsRecords = [](int season, int team, Context&) {
    Record("ShowAtsRecords " + std::to_string(season) + " " + std::to_string(team));
  };
  c.showWeeklyReport = [](int destination, int kind, Context&) {
    Record("ShowWeeklyReport " + std::to_string(destination) + " " + std::to_string(kind));
  };
  c.weekCommand = [](Context& ctx) {
    Record("WeekCommand");
    // Writing the week here gives the dispatcher a before and an after to compare; with
    // g_weekAfter equal to the current week it sees no change.
    ctx.settings.currentWeek = g_weekAfter;
  };
  c.vigorishCommand = [](Context&) { Record("VigorishCommand"); };
  c.homeFieldCommand = [](Context&) { Record("HomeFieldCommand"); };
  c.previousGamesUsed = [](Context&) { Record("PreviousGamesUsed"); };
  c.toggleLastYearStats = [](Context&) { Record("ToggleLastYearStats"); };
  c.toggleDeleteImport = [](Context&) { Record("ToggleDeleteImport"); };
  c.chooseScheme = [](Context& ctx) {
    Record("ChooseScheme");
    // Scheme 5 differs from the fixture's scheme 3, so a repaint in the new colours shows in the
    // cell attributes.
    ApplyScheme(ctx.colors, 5);
  };
  c.currentSettings = [](Context&) { Record("CurrentSettings"); };
  c.calculator = [](Context&) { Record("Calculator"); };
  c.calendar = [](Context&) { Record("Calendar"); };
  c.dosAccess = [](Context&) { Record("DosAccess"); };
  c.exitProgram = [](Context&) { Record("ExitProgram"); };
  return c;
}

// The context and the terminal come from HeadlessConsole. GoogleTest builds a new fixture for each
// test, so changes to the table or settings don't reach the next test, but the file's globals
// outlive it. The constructor resets the call list and g_nothingMissing, not g_weekAfter, so a
// test that runs the week command has to set that itself.
class DispatchTest : public ::testing::Test, protected HeadlessConsole {
 protected:
  DispatchTest() : HeadlessConsole() {
    g_calls.clear();
    ctx.settings.currentWeek = 8;
    ctx.settings.helpTopic = 10;
    std::fill(ctx.season.teamNames.begin(), ctx.season.teamNames.end(), "Team         ");
    ctx.colors = StartupColors(true);
    ApplyScheme(ctx.colors, 3);
    g_nothingMissing = false;
  }
  MenuTable table = ProgramMenu();
  // Row 0 is the column's title and rows from 1 are its items. The position is local, so a test
  // that needs the menu's state afterwards calls RunMenuCommand itself.
  std::vector<std::string> Run(int16_t column, int16_t row) {
    g_calls.clear();
    MenuPosition menu;
    menu.bar.MoveTo(column, row);
    menu.action = Action::Redraw;
    RunMenuCommand(ctx, menu, table, Recorders());
    return g_calls;
  }
};

TEST_F(DispatchTest, EveryMenuItemReachesItsRoutine) {
  using Calls = std::vector<std::string>;
  struct Case {
    int16_t column, row;
    std::vector<std::string> keys;  // for the choosers on the way
    Calls calls;
  };
  const std::string enter = "\r", esc = "\x1b", down = Ext(scan::Down), f2 = Ext(scan::F2);
  // Equal to the fixture's current week, so the week command's case changes no week and sets off
  // no follow-up in the cases after it.
  g_weekAfter = 8;
  // The order matters because all cases share one context. Data entry's case leaves team 7
  // selected; a later case moves Down to team 8, and the case after it presses F2 without moving
  // and still gets 8.
  const std::vector<Case> cases = {
      {0, 0, {}, {"ShowHelp 10"}},
      {0, 3, {}, {"ShowHelp 10"}},
      {1, 1, {}, {"ChooseTeam 30", "EnterGameData 7"}},
      {1, 2, {}, {"MissingData"}},
      {1, 3, {down, enter, enter, esc}, {"ShowTeamSchedule 2"}},  // 1994, one team, then Esc
      {1, 3, {esc}, {}},
      // F2 in the team list: the records against the spread of the highlighted team's
      // conference for the season chosen, and the list goes on after it (the list opens on
      // team 7, which data entry's stand-in chose above).
      {1, 3, {down, enter, down, f2, enter, esc}, {"ShowAtsRecords 2 8", "ShowTeamSchedule 2"}},
      {1, 3, {enter, f2, esc}, {"ShowAtsRecords 1 8"}},
      {1, 4, {}, {"ShowTurnoverStandings"}},
      {1, 5, {}, {"ViewDatabase"}},
      {1, 6, {}, {}},  // the separator
      {1, 7, {}, {"ImportData"}},
      {2, 1, {}, {"PicksCommand"}},
      {2, 2, {}, {"BoardCommand"}},
      {2, 5, {}, {"PicksCommand"}},
      {3, 1, {down, enter}, {"ShowWeeklyReport 0 2"}},
      {3, 2, {down, down, enter}, {"ShowWeeklyReport 1 3"}},
      {3, 2, {esc}, {}},
      {4, 1, {}, {"WeekCommand"}},
      {4, 2, {}, {"VigorishCommand"}},
      {4, 3, {}, {"HomeFieldCommand"}},
      {4, 4, {}, {"PreviousGamesUsed"}},
      {4, 5, {}, {"ToggleLastYearStats"}},
      {4, 6, {}, {"ToggleDeleteImport"}},
      {4, 7, {}, {"ChooseScheme"}},
      {4, 8, {}, {"CurrentSettings"}},
      {5, 1, {}, {"Calculator"}},
      {5, 2, {}, {"Calendar"}},
      {5, 3, {}, {"DosAccess"}},
      {5, 4, {}, {}},
      {6, 0, {}, {"ExitProgram"}},
  };
  for (const Case& c : cases) {
    for (const std::string& k : c.keys) term->PushKey(k);
    EXPECT_EQ(Run(c.column, c.row), c.calls) << c.column << "," << c.row;
    // A leftover key would mean that a chooser closed early, and the next case would read it as
    // its own.
    EXPECT_TRUE(term->ScriptEmpty()) << c.column << "," << c.row;
  }
}

TEST_F(DispatchTest, ChoosersGiveBackTheScreen) {
  // Each row gets its own letter, from b on row 1 to z on row 25, so a row put back in the wrong
  // place or left blank makes the grids differ.
  for (int r = 1; r <= 25; ++r) ctx.screen.PrintAtRowCol(std::string(80, static_cast<char>('a' + r)), r, 1, r);
  const Grid before = ctx.screen.ScreenGrid();
  // Enter takes the highlighted season and Esc leaves the team list that follows, so two nested
  // choosers must both restore what they covered.
  term->PushKey("\r");
  term->PushKey("\x1b");
  Run(1, 3);
  EXPECT_EQ(ctx.screen.ScreenGrid(), before);
  term->PushKey("\r");
  Run(3, 1);
  EXPECT_EQ(ctx.screen.ScreenGrid(), before);
}

TEST_F(DispatchTest, NumLockIsOnOnlyWhileTheCalculatorRuns) {
  MenuCommands c = Recorders();
  static HeadlessTerminal* t;
  t = term;
  c.calculator = [](Context&) { Record(t->numLock ? "on" : "off"); };
  MenuPosition menu;
  menu.bar.MoveTo(5, 1);
  g_calls.clear();
  RunMenuCommand(ctx, menu, table, c);
  EXPECT_EQ(g_calls, std::vector<std::string>{"on"});
  EXPECT_FALSE(term->numLock);
}

TEST_F(DispatchTest, ReportChooserHelpFollowsTheHighlightFromTheStart) {
  static std::vector<HelpTopic> topics;
  topics.clear();
  // The hook notes the help topic in force at each F1 and then empties the key, so no help window
  // opens to take the keys that follow.
  ctx.keyHook = [](std::string& key, Context& run) {
    if (key == Ext(scan::F1)) {
      topics.push_back(run.settings.helpTopic);
      key.clear();
    }
  };
  for (const std::string& k : {Ext(scan::F1), Ext(scan::Down), Ext(scan::F1), Ext(scan::Down), Ext(scan::F1),
                               std::string("\x1b")})
    term->PushKey(k);
  Run(3, 2);
  // The fixture's topic is 10, so 245 at the first F1 shows that the topic was set before the
  // highlight moved. Each Down then adds 5.
  EXPECT_EQ(topics, (std::vector<HelpTopic>{245, 250, 255}));
}

TEST_F(DispatchTest, DateOfGamesFollowUps) {
  struct Case {
    int16_t before, after;
    // In both of these fields -1 means the missing-data item is disabled and 0 that it is enabled.
    int16_t missingDisabledBefore;
    int16_t missingDisabled;
    bool lastYearForced;
  };
  // Going from week 5 to 19 disables the item, while 19 to 5 and 12 to 18 enable it. Last year's
  // statistics are forced on for weeks 3 and 2, the latter even though the week did not change,
  // but not for week 5.
  for (Case c : {Case{5, 19, 0, -1, false}, Case{19, 5, -1, 0, false}, Case{12, 18, -1, 0, false},
                 Case{20, 20, -1, -1, false},  // unchanged: the item stays as it was
                 Case{9, 3, 0, 0, true}, Case{2, 2, -1, -1, true}}) {
    ctx.settings.currentWeek = c.before;
    ctx.settings.lastYearStats = 0;
    // A new table drops the tick and the enabled state that the case before left behind.
    table = ProgramMenu();
    SetMissingDataEnabled(table, c.missingDisabledBefore == 0);
    g_weekAfter = c.after;
    Run(4, 1);
    EXPECT_EQ(table.At(1, 2)->enabled, c.missingDisabled == 0) << c.before << "->" << c.after;
    EXPECT_EQ(ctx.settings.lastYearStats, c.lastYearForced ? -1 : 0) << c.after;
    // Adding a char appends it even when it is NUL, so both texts are 21 characters long: 20 of
    // label and padding, then the tick (FB in code page 437) or a NUL.
    EXPECT_EQ(table.At(4, 5)->text, std::string("Last Year's Stats   ") + (c.lastYearForced ? '\xFB' : '\0'))
        << c.after;
  }
}

// A week that start-up took from the games entered is on the status row: a new week there
// replaces it, keeping the row's colours; a week taken from today's date is never shown.
TEST_F(DispatchTest, DateOfGamesKeepsTheWeekOnTheStatusRow) {
  // The row is painted in attribute 48 without text, so the first check can tell an untouched row
  // from one that was written.
  ctx.screen.PaintBox(25, 1, 25, 80, 48);
  ctx.settings.currentWeek = 7;
  g_weekAfter = 9;
  Run(4, 1);
  EXPECT_EQ(ctx.screen.ScreenText(25, 1, 80), std::string(80, ' '));
  ctx.settings.weekOnStatusRow = true;
  g_weekAfter = 12;
  Run(4, 1);
  EXPECT_EQ(ctx.screen.ScreenText(25, 1, 80),
            " Spreadwise   1995 Season  Week 12   Against The Line        F1=Help  F10=Quit  ");
  // Column 28 holds the W of "Week 12", a cell the new text has just overwritten.
  EXPECT_EQ(ctx.screen.ScreenCell(25, 28).attr, 48);
}

TEST_F(DispatchTest, ScreenColorsRepaintsInTheNewSchemeAndReopensTheBar) {
  MenuPosition menu;
  menu.bar.MoveTo(4, 7);
  menu.action = Action::Open;
  // With no keys waiting, the bar draws its open menu and returns StillOpen, which is the state a
  // command is started from in this test.
  RunMenuBar(table, menu, ctx);
  ASSERT_EQ(menu.action, Action::StillOpen);
  menu.action = Action::Redraw;
  RunMenuCommand(ctx, menu, table, Recorders());
  EXPECT_EQ(menu.action, Action::Open);
  EXPECT_EQ(menu.bar.Column(), 4);  // the loop's own position, not a made-up one
  EXPECT_EQ(menu.bar.Row(), 7);
  // An attribute is the background times 16 plus the foreground: 87 is 5 * 16 + 7, and 72 is 4 *
  // 16 + 8.
  EXPECT_EQ(ctx.screen.ScreenCell(10, 40).attr, 87);  // "Gray / Red": light grey on magenta
  EXPECT_EQ(ctx.screen.ScreenCell(25, 1).attr, 72);   // dark grey on red
  EXPECT_EQ(ctx.screen.ScreenText(25, 1, 11), " Spreadwise");

  SetScreenColorsEnabled(table, false);  // monochrome: nothing happens
  EXPECT_EQ(Run(4, 7), std::vector<std::string>{});
}

TEST_F(DispatchTest, MissingDataRestsOnceNothingIsMissing) {
  Run(1, 2);
  EXPECT_TRUE(table.At(1, 2)->enabled) << "teams were listed";
  g_nothingMissing = true;
  EXPECT_EQ(Run(1, 2), std::vector<std::string>{"MissingData"});
  EXPECT_FALSE(table.At(1, 2)->enabled);
  EXPECT_EQ(Run(1, 2), std::vector<std::string>{}) << "a disabled item is not run";
  // The week has to differ from the fixture's 8, since an unchanged week leaves the item as it
  // was.
  g_weekAfter = 9;  // a new week brings it back
  Run(4, 1);
  EXPECT_TRUE(table.At(1, 2)->enabled);
}

// A table of the test's own: the bar draws its texts and dims its disabled item, the loop's
// help topic and the dispatch come from the item the highlight stands on.
TEST_F(DispatchTest, ASwappedTableIsDrawnHelpedAndRunFromItsItems) {
  static std::vector<std::string> ran;
  ran.clear();
  // The first entry of a column is its title and the rest are its items. "Go" has no items, so its
  // command sits on the title itself. The separator counts as a row, which makes Hammer 1, Saw 2
  // and Drill 4.
  table.columns = {
      {{"Go", 31, [](MenuContext&) { ran.push_back("Go"); }}, {}},
      {{"Tools", 32},
       {{"Hammer", 41, [](MenuContext&) { ran.push_back("Hammer"); }},
        {"Saw", 42, [](MenuContext&) { ran.push_back("Saw"); }, false},
        {"-"},
        {"Drill", 43, [](MenuContext& m) { ran.push_back("Drill " + std::to_string(m.menu.bar.Row())); }}}},
  };
  MenuPosition menu;
  menu.bar.MoveTo(1, 1);
  menu.action = Action::Open;
  RunMenuBar(table, menu, ctx);
  EXPECT_EQ(ctx.screen.ScreenText(1, 1, 14), " Go  Tools    ");
  // Item row r is drawn on screen row r + 2: Hammer on 3, the disabled Saw on 4 and Drill on 6.
  // The border stands in column 5 and the text starts in column 7.
  EXPECT_EQ(ctx.screen.ScreenText(3, 5, 8), "\xB3 Hammer");
  EXPECT_EQ(ctx.screen.ScreenText(6, 7, 5), "Drill");
  EXPECT_EQ(ctx.screen.ScreenCell(4, 7).attr, ctx.colors.disabledAttr) << "Saw";
  EXPECT_EQ(table.HelpAt(menu.bar.Column(), menu.bar.Row()), 41);

  term->PushKey(Ext(scan::Down));  // past the disabled item and the separator
  RunMenuBar(table, menu, ctx);
  EXPECT_EQ(menu.bar.Row(), 4);
  EXPECT_EQ(table.HelpAt(menu.bar.Column(), menu.bar.Row()), 43);
  term->PushKey("\r");
  RunMenuBar(table, menu, ctx);
  ASSERT_EQ(menu.action, Action::Finished);
  RunMenuCommand(ctx, menu, table, Recorders());
  // RunMenuCommand does not take the open menu down here; the bar is run once more with Close to
  // do that.
  menu.action = Action::Close;
  RunMenuBar(table, menu, ctx);

  // The position is set directly because the Down key skips Saw, so this checks that the
  // dispatcher refuses a disabled item by itself.
  menu.bar.MoveTo(menu.bar.Column(), 2);
  RunMenuCommand(ctx, menu, table, Recorders());  // disabled: nothing
  menu.bar.MoveTo(0, 0);
  RunMenuCommand(ctx, menu, table, Recorders());
  EXPECT_EQ(table.HelpAt(0, 0), 31);
  EXPECT_EQ(ran, (std::vector<std::string>{"Drill 4", "Go"}));
  EXPECT_TRUE(g_calls.empty()) << "none of the program's commands";
}

}  // namespace
}  // namespace spw
