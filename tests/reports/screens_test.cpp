// The report screens against the headless grid, in a scratch directory of hand-made files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/records.hpp"
#include "store/state.hpp"
#include "commands/extras/colors.hpp"
#include "commands/reports/commands.hpp"
#include "data/scratch_season.hpp"
#include "reports/lines.hpp"
#include "headless_console.hpp"
#include "platform/headless.hpp"
#include "store/printer.hpp"
#include "ui/services.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;

// Builds the runs of blanks in expected text. Screen reads come back at a fixed width with
// trailing blanks kept, so expected strings have to be padded to the same length before they
// compare equal.
std::string B(size_t n) { return std::string(n, ' '); }

// Fixture for running a whole report command in one call. A test queues callbacks with Steps,
// calls a Show function that runs until the user would have left it, and then checks what the
// callbacks copied off the screen. Inside the callbacks the window is still up; after the call
// only the background is left, so anything to be seen in the window has to be captured in a step.
class ReportScreenTest : public ::testing::Test, protected HeadlessConsole {
 protected:
  ReportScreenTest() : HeadlessConsole(true, true) {}
  void SetUp() override {
    int16_t present = 0;
    ctx.screen.MouseReset(present);
    ctx.screen.MouseShow();
    ctx.colors = StartupColors(true);
    ApplyScheme(ctx.colors, 3);
    // Set after the two colour calls, because the assignment from StartupColors replaces the whole
    // colour record and would wipe a flag stored earlier.
    ctx.colors.mousePresent = present;
    ctx.settings.currentWeek = 5;
    for (int w = 1; w <= 21; ++w) ctx.season.weekDates[static_cast<size_t>(w)] = 950903 + (w - 1) * 7 - (w >= 5 ? 72 : 0);
    // Week 5 is the current week in most tests, so its date is given outright; the bets report
    // shows 951001 as 10/01/95.
    ctx.season.weekDates[5] = 951001;
    // Names are stored blank-padded to 13 characters, the width the report lines are built with.
    // The teams a test looks at get real names below; the rest share one name, and slot 0 stays
    // empty because teams count from 1.
    for (auto& name : ctx.season.teamNames) name = "Team         ";
    ctx.season.teamNames[0] = "";
    ctx.season.teamNames[2] = "Atlanta      ";
    ctx.season.teamNames[3] = "Buffalo      ";
    ctx.season.teamNames[13] = "Indianapolis ";
    ctx.season.teamNames[19] = "New Orleans  ";
    // With -1 the test printer takes every character; a count of 0 or more makes it stop after
    // that many. Calling it again also starts the collected bytes afresh.
    ctx.printer.UseTest(-1);
    // A busy background, so that a window that does not give it back shows.
    for (int r = 1; r <= 25; ++r) ctx.screen.PrintAtRowCol(std::string(80, static_cast<char>('a' + r)), r, 1, r * 5 % 128);
    // Taken after the painting and before any command runs. Each row has its own letter, 'b' to
    // 'z', and its own attribute, so a row restored to the wrong place shows up as well as one not
    // restored.
    background_ = ctx.screen.ScreenGrid();
  }
  // Each wait of the command runs the next step (which pushes keys); a wait beyond the
  // steps fails the test.
  void Steps(std::vector<std::function<void()>> steps) {
    // The handler stays in the terminal after Steps has returned, so the position cannot be a
    // local variable. Sharing it by pointer also keeps one count if the function object is copied.
    // A second call to Steps installs a new handler that starts again at step 0.
    auto next = std::make_shared<size_t>(0);
    term->onExhausted = [this, steps, next] {
      // Thrown rather than recorded, since a command waiting for a key that no step supplies would
      // otherwise never return. The 2000 characters are the full 25 by 80 screen, so the failure
      // shows which window was waiting.
      if (*next >= steps.size()) throw std::runtime_error("an unexpected wait:\n" + ctx.screen.ScreenText(1, 1, 2000));
      steps[(*next)++]();
    };
  }
  // Compares character and attribute of all cells with the painted background. The assertion
  // leaves only this helper at the first difference; the calling test goes on.
  void ExpectScreenGivenBack() {
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) ASSERT_EQ(ctx.screen.ScreenCell(r, c), background_[static_cast<size_t>(CellIndex(r, c))]) << r << "," << c;
    }
  }
  // The old file goes first because AppendBet adds to whatever is there. An empty list therefore
  // leaves no file at all, which is how the no-bets cases are set up.
  static void WriteBets(const std::vector<BetRecord>& bets) {
    fs::remove(kBetsFile);
    for (const BetRecord& b : bets) ASSERT_TRUE(AppendBet(kBetsFile, b));
  }
  // A bet on New Orleans (19) against Atlanta (2) at -3.5. Result 0 is ungraded, -1 won and 1
  // lost. The vig is in tenths of a percent, so 100 is 10% and a lost bet of 1000 costs 1100.
  static BetRecord Bet(int16_t amount, int16_t result = 0, int16_t week = 5) {
    return {.week = week, .kind = -1, .result = result, .team = 19, .otherTeam = 2, .side = -1, .lineTenths = -35, .amount = amount, .vigTenths = 100};
  }
  // Data rows 15 to 23 of the bets view, from column 6.
  std::vector<std::string> DataRows() const {
    std::vector<std::string> rows;
    for (int r = 15; r <= 23; ++r) rows.push_back(ctx.screen.ScreenText(r, 6, 69));
    return rows;
  }
  // Turns a full report line into what the view shows of it: the first 6 characters are dropped,
  // the next 69 kept and short lines padded. A title with 31 leading blanks thus appears with 25.
  // The length test is needed because substr throws when its start lies beyond the end of the
  // string.
  static std::string ShownPart(const std::string& line) {
    std::string s = line.size() > 6 ? line.substr(6, 69) : "";
    s.resize(69, ' ');
    return s;
  }
  // Returns the row of the highlight bar, 0 if no row has it and -1 if more than one does, so
  // comparing with a row number also proves that the bar was not left behind on another line. Both
  // ends are tested, columns 4 and 76, to require a bar across the full width.
  int BarRow() const {
    int found = 0;
    for (int r = 15; r <= 23; ++r) {
      if (ctx.screen.ScreenCell(r, 4).attr == 31 && ctx.screen.ScreenCell(r, 76).attr == 31) found = found == 0 ? r : -1;
    }
    return found;
  }
  Grid background_{};
  testing::ScratchSeason scratch_{testing::kNoSeason};
  // Initialised from scratch_, so it has to stay declared after it; members are constructed in
  // declaration order.
  const fs::path dir_ = scratch_.Path();
};

TEST_F(ReportScreenTest, BetsViewScrollsWithItsBar) {
  std::vector<BetRecord> bets;
  for (int16_t k = 1; k <= 11; ++k) bets.push_back(Bet(static_cast<int16_t>(100 + k)));
  bets.push_back(Bet(999, 0, 6));  // another week
  WriteBets(bets);
  // The expected text comes from the same line builder the report library offers, so this test
  // checks scrolling and placement, not the wording of the lines.
  const WeeklyReport report = BetReportLines(ReadAllBets(kBetsFile), 5, 951001, ctx.season.teamNames, false);
  // The nine lines visible when line `first` of the report is at the top.
  auto shown = [&](size_t first) {
    std::vector<std::string> rows;
    for (size_t m = first; m < first + 9; ++m) rows.push_back(ShownPart(report.lines[m]));
    return rows;
  };
  std::vector<std::string> atStart, atEnd, afterPgUp, afterDown;
  int barStart = 0, barEnd = 0, barPgUp = 0, barDown = 0;
  Steps({[&] {
           EXPECT_EQ(ctx.screen.ScreenCell(9, 3).ch, 0xC9);
           EXPECT_EQ(ctx.screen.ScreenCell(24, 77).ch, 0xBC);
           EXPECT_EQ(ctx.screen.ScreenText(10, 6, 69), ShownPart(B(31) + "Spreadwise"));
           EXPECT_EQ(ctx.screen.ScreenText(11, 6, 69).substr(20, 28), "Bets For Weekend Of 10/01/95");
           EXPECT_EQ(ctx.screen.ScreenText(13, 6, 62), "Amount  Team Bet      Spread  Other Team    U/O  Spread  W/L/T");
           EXPECT_EQ(ctx.screen.ScreenCell(13, 6).attr, ctx.colors.windowAttr);
           atStart = DataRows();
           barStart = BarRow();
           term->PushKey(Ext(scan::End));
         },
         [&] {
           atEnd = DataRows();
           barEnd = BarRow();
           term->PushKey(Ext(scan::PgUp));
         },
         [&] {
           afterPgUp = DataRows();
           barPgUp = BarRow();
           term->PushKey(Ext(scan::Down));
           // Queued together with Down, so the next step runs only after both keys have been used;
           // the bar at row 16 then shows that Down moved it by one and that q did nothing.
           term->PushKey("q");  // nothing
         },
         [&] {
           afterDown = DataRows();
           barDown = BarRow();
           term->PushKey("\x1b");
         }});
  ShowWeeklyReport(kToScreen, kBetsReport, ctx);
  EXPECT_EQ(atStart, shown(6));
  EXPECT_EQ(barStart, 15);
  EXPECT_EQ(atEnd, shown(8));  // lines 8 to 16
  EXPECT_EQ(barEnd, 23);
  EXPECT_EQ(afterPgUp, shown(6));
  EXPECT_EQ(barPgUp, 15);
  EXPECT_EQ(afterDown, shown(6));
  EXPECT_EQ(barDown, 16);
  ExpectScreenGivenBack();
}

TEST_F(ReportScreenTest, NoBetsShowsTheNoBetsLineAndKeysLeaveTheBar) {
  int bar = 0;
  std::string line;
  Steps({[&] {
           // All four keys are used up before the next wait. With a single line to stand on, none
           // of the moves may shift the bar, and Enter must not open the delete box on the no-bets
           // line.
           for (const auto& key : {Ext(scan::End), Ext(scan::PgDn), Ext(scan::Down), std::string("\r")}) term->PushKey(key);
         },
         [&] {
           bar = BarRow();
           line = ctx.screen.ScreenText(15, 6, 69);
           term->PushMouse(20, 40, 2);  // the right button: out
         }});
  ShowWeeklyReport(kToScreen, kBetsReport, ctx);
  EXPECT_EQ(bar, 15);
  EXPECT_EQ(line, ShownPart(B(12) + "No Bets For This Week..."));
  EXPECT_TRUE(fs::exists(kBetsFile));  // a missing file is created empty
  EXPECT_EQ(fs::file_size(kBetsFile), 0u);
  // Lets the button go again and reads the event, so the press that closed the view is not left
  // pending in the console.
  term->PushMouse(20, 40, 0);
  (void)ctx.screen.ReadKey();
  ExpectScreenGivenBack();
}

TEST_F(ReportScreenTest, DeletingAnUngradedBetMarksItsRecordAndBlanksItsLine) {
  // The first bet is graded (result -1) and the other two are open, so one list covers both the
  // refused and the allowed deletion.
  WriteBets({Bet(110, -1), Bet(120), Bet(130)});
  const auto before = ReadAllBets(kBetsFile);
  std::string box1, box2, afterNo, graded;
  int boxAttr = 0, shadowAttr = 0;
  Steps({[&] {
           term->PushKey("\r");  // the graded bet: nothing happens
         },
         [&] {
           // Reads the place where the box would stand. Since the view has come back to waiting,
           // the missing text shows that Enter on the graded bet was ignored.
           graded = ctx.screen.ScreenText(12, 30, 21);
           term->PushKey(Ext(scan::Down));
           term->PushKey("\r");
         },
         [&] {
           box1 = ctx.screen.ScreenText(11, 30, 21);
           box2 = ctx.screen.ScreenText(12, 30, 21);
           boxAttr = ctx.screen.ScreenCell(12, 35).attr;
           shadowAttr = ctx.screen.ScreenCell(14, 40).attr;
           term->PushKey("n");
         },
         [&] {
           // Data rows start at row 15, so row 16 is the second bet, the one the bar reached with
           // Down. After the answer n its line must be back in full where the box had covered part
           // of the window.
           afterNo = ctx.screen.ScreenText(16, 6, 69);
           term->PushKey("\r");
         },
         [&] { term->PushKey("y"); },
         [&] {
           EXPECT_EQ(ctx.screen.ScreenText(16, 6, 69), B(69));
           // Read while the view is still open: the mark is in the file as soon as y is answered,
           // not when the report is closed.
           EXPECT_EQ(ReadAllBets(kBetsFile)[1].kind, 0);
           term->PushKey("\r");  // the blank line: nothing to delete
         },
         [&] { term->PushKey("\x1b"); }});
  ShowWeeklyReport(kToScreen, kBetsReport, ctx);
  EXPECT_EQ(graded.find("Delete Bet?"), std::string::npos);
  EXPECT_EQ(box1, "\xC9" + std::string(19, '\xCD') + "\xBB");
  // The box is 21 columns wide: a frame character on each side of 19 columns of text, matching the
  // 19 bars in the top edge.
  EXPECT_EQ(box2, "\xBA Delete Bet? (Y/N) \xBA");
  EXPECT_EQ(boxAttr, ctx.colors.alertAttr);
  EXPECT_EQ(shadowAttr, 8);
  EXPECT_EQ(afterNo, ShownPart(BetLine(before[1], ctx.season.teamNames)));
  auto after = ReadAllBets(kBetsFile);
  ASSERT_EQ(after.size(), 3u);  // never removed from the file
  BetRecord expected = before[1];
  // Kind 0 is the only change a deletion makes. The other fields and both neighbouring records
  // must be the same as before, which catches a write at the wrong record position.
  expected.kind = 0;
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], expected);
  EXPECT_EQ(after[2], before[2]);
  ExpectScreenGivenBack();
}

TEST_F(ReportScreenTest, DeletionThatCannotBeWrittenIsReportedAndChangesNothing) {
  WriteBets({Bet(120), Bet(130)});
  const std::string saved = (dir_ / "saved.dat").string();
  std::string message, line;
  // The first wait comes once the report has been read and drawn, so swapping the file here leaves
  // the reading intact and makes only the write of the deletion fail.
  Steps({[&] {
           // The disk is full by the time the answer comes.
           fs::rename(kBetsFile, saved);
           // Writes to /dev/full fail with a no-space error. The real file had to be moved away
           // first, both to free the name for the link and to keep its contents for the check at
           // the end.
           fs::create_symlink("/dev/full", kBetsFile);
           term->PushKey(Ext(scan::Down));
           term->PushKey("\r");
           term->PushKey("Y");
         },
         [&] {
           message = ctx.screen.ScreenText(12, 32, 17);
           term->PushKey(" ");
         },
         [&] {
           line = ctx.screen.ScreenText(16, 6, 69);
           term->PushKey("\x1b");
         }});
  const std::string shownBefore = ShownPart(BetLine(Bet(130), ctx.season.teamNames));
  ShowWeeklyReport(kToScreen, kBetsReport, ctx);
  // Removing the link leaves its target alone. The saved file then returns to its name, so that
  // the last check reads the real record and finds its kind still -1.
  fs::remove(kBetsFile);
  fs::rename(saved, kBetsFile);
  EXPECT_EQ(message, "Cannot Write File");
  EXPECT_EQ(line, shownBefore);  // the report is as it was
  EXPECT_EQ(ReadAllBets(kBetsFile)[1].kind, -1);
  ExpectScreenGivenBack();
}

TEST_F(ReportScreenTest, PicksViewListsThePlaysOfTheWeek) {
  // Atlanta loses 18 to 21 but gets 3.5 points, so 21.5 beats 21 and the play is shown as W.
  ASSERT_TRUE(AppendPick(kPicksFile, {.week = 5, .kind = 0, .team = 2, .otherTeam = 19, .lineTenths = 35, .teamScore = 18, .otherScore = 21}));
  // This pick has kind 1 and must stay out of the view, which is why row 16 is expected to be
  // blank.
  ASSERT_TRUE(AppendPick(kPicksFile, {.week = 5, .kind = 1, .team = 3, .otherTeam = 13}));
  std::string first, second, heading;
  Steps({[&] {
           heading = ctx.screen.ScreenText(13, 6, 57);
           first = ctx.screen.ScreenText(15, 6, 69);
           second = ctx.screen.ScreenText(16, 6, 69);
           term->PushKey("\r");  // no deleting picks
           term->PushKey("\x1b");
         }});
  ShowWeeklyReport(kToScreen, kPicksReport, ctx);
  EXPECT_EQ(heading, "           Pick          Spread      Other Team     W/L/T");
  EXPECT_EQ(first, ShownPart(B(17) + "Atlanta         +3.5  vs. NEW ORLEANS      W"));
  EXPECT_EQ(second, B(69));
  ExpectScreenGivenBack();
}

TEST_F(ReportScreenTest, PrintedBetsGoOutAsLinesOneToLastPlusOne) {
  WriteBets({Bet(110), Bet(120, 1)});
  std::string message, printed;
  Steps({[&] {
           message = ctx.screen.ScreenText(14, 18, 45);
           term->PushKey(" ");
         }});
  ShowWeeklyReport(kToPrinter, kBetsReport, ctx);
  const WeeklyReport r = BetReportLines(ReadAllBets(kBetsFile), 5, 951001, ctx.season.teamNames, true);
  // The three line ends after the second line are its own, the blank line the printing adds before
  // the third line, and the third line itself, which is empty. At the end, the extra line end
  // before the form feed is the empty line after the last bet.
  std::string expected = B(30) + "Spreadwise\r\n" + r.lines[2] + "\r\n\r\n\r\n" + r.lines[4] + "\r\n" + r.lines[5] + "\r\n" +
                         BetLine(Bet(110), ctx.season.teamNames) + "\r\n" + BetLine(Bet(120, 1), ctx.season.teamNames) + "\r\n\r\n\f";
  EXPECT_EQ(ctx.printer.TestBytes(), expected);
  EXPECT_EQ(message, "Report Printed ...  Press Any Key To Continue");
  ExpectScreenGivenBack();
  // No bets: the no-bets line is the line after the last.
  WriteBets({});
  // Empties the collected bytes, so that the check below sees the second report alone.
  ctx.printer.UseTest(-1);
  Steps({[&] {
           term->PushKey(" ");
         }});
  ShowWeeklyReport(kToPrinter, kBetsReport, ctx);
  EXPECT_TRUE(ctx.printer.TestBytes().ends_with(r.lines[5] + "\r\n" + B(12) + "No Bets For This Week...\r\n\f"));
}

TEST_F(ReportScreenTest, StoppedPrinterPromptsInThePrintingWindow) {
  WriteBets({Bet(110)});
  // The printer takes nothing at all, so the prompt has to come up at the very first character.
  ctx.printer.UseTest(0);
  std::string first, prompt;
  Steps({[&] {
           prompt = ctx.screen.ScreenText(14, 18, 31);
           EXPECT_EQ(ctx.screen.ScreenCell(13, 16).ch, 0xC9);
           term->PushKey("\x1b");
         }});
  ShowWeeklyReport(kToPrinter, kBetsReport, ctx);
  EXPECT_EQ(prompt, "Printer Is Not Ready...        ");
  EXPECT_EQ(ctx.printer.TestBytes(), "");
  ExpectScreenGivenBack();
}

TEST_F(ReportScreenTest, PrintingWindowIsOnTheTerminalBeforeTheJobGoesOut) {
  WriteBets({Bet(110)});
  std::string shown;
  ctx.printer.WatchTest([&] {
    // Keeps the first sight of the screen only; later calls during the same job must not add to
    // it.
    if (!shown.empty()) return;
    // Reads what the terminal has actually been given, not the console's own grid as ScreenText
    // does. A window that was drawn but not yet sent out would pass a check on the grid and fail
    // this one.
    for (int c = 18; c < 18 + 23; ++c) shown += static_cast<char>(term->Shown()[static_cast<size_t>(CellIndex(14, c))].ch);
  });
  Steps({[&] { term->PushKey(" "); }});
  ShowWeeklyReport(kToPrinter, kBetsReport, ctx);
  EXPECT_EQ(shown, "Printing Bets Report...");
  ExpectScreenGivenBack();
}

TEST_F(ReportScreenTest, SeasonFileAsThePrinterIsRefusedWithAMessage) {
  WriteBets({Bet(110)});
  std::ifstream in(kBetsFile, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  // Leaves the test printer, so that the destination named in the environment is really looked at.
  ctx.printer.StopTest();
  const char* was = std::getenv("SPREADWISE_PRINTER");
  // The value is copied because setenv may invalidate the pointer getenv returned. Afterwards
  // `was` is used only to tell whether the variable had been set.
  const std::string saved = was != nullptr ? was : "";
  setenv("SPREADWISE_PRINTER", (dir_ / "." / kBetsFile).c_str(), 1);  // another spelling of its name
  std::string prompt, first, second;
  Steps({[&] {
    prompt = ctx.screen.ScreenText(14, 18, 31);
    first = ctx.screen.ScreenText(18, 18, 45);
    second = ctx.screen.ScreenText(19, 18, 45);
    term->PushKey(" ");
  }});
  ShowWeeklyReport(kToPrinter, kBetsReport, ctx);
  // The environment is put back before the checks, so a failing one cannot leave the variable set
  // for later tests.
  if (was != nullptr) {
    setenv("SPREADWISE_PRINTER", saved.c_str(), 1);
  } else {
    unsetenv("SPREADWISE_PRINTER");
  }
  EXPECT_EQ(prompt, "Printer Is Not Ready...        ");
  EXPECT_EQ(first, "The Printer Is The Season File BETS95P.DAT   ");
  EXPECT_EQ(second, "Not Printed.  Press Any Key To Continue      ");
  std::ifstream after(kBetsFile, std::ios::binary);
  // Compares every byte with the copy taken beforehand: the report must not have been added to, or
  // written over, the bets it was made from.
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), before);
  ExpectScreenGivenBack();
}

TEST_F(ReportScreenTest, YearToDateOnTheScreenAndOnPaper) {
  // The bet of 500 lies in week 6, past the current week 5, and must not count. What remains is
  // 110 won, 110 lost and 11 of vig, hence the -$11.00 in the Team row.
  WriteBets({Bet(110, -1), Bet(110, 1), Bet(500, -1, 6)});
  std::vector<std::string> rows;
  Steps({[&] {
           for (int r = 11; r <= 17; ++r) rows.push_back(ctx.screen.ScreenText(r, 14, 54));
           EXPECT_EQ(ctx.screen.ScreenCell(11, 14).attr, ctx.colors.textAttr);
           EXPECT_EQ(ctx.screen.ScreenCell(10, 12).ch, 0xC9);
           EXPECT_EQ(ctx.screen.ScreenCell(19, 69).ch, 0xBC);
           term->PushKey(" ");
         }});
  ShowWeeklyReport(kToScreen, kYearToDateReport, ctx);
  const auto lines = YearToDateLines(ReadAllBets(kBetsFile), 5, false);
  ASSERT_EQ(rows.size(), 7u);
  for (size_t k = 0; k < 7; ++k) {
    std::string line = lines[k + 3];
    line.resize(54, ' ');
    EXPECT_EQ(rows[k], line) << k + 3;
  }
  EXPECT_EQ(rows[2], "Team       110.00      110.00       11.00      -$11.00");
  ExpectScreenGivenBack();

  std::string message;
  Steps({[&] {
           message = ctx.screen.ScreenText(14, 18, 45);
           term->PushKey(" ");
         }});
  ShowWeeklyReport(kToPrinter, kYearToDateReport, ctx);
  std::string expected = B(31) + "Spreadwise\r\n" + B(26) + "Year To Date Betting Results\r\n\r\n";
  // On paper each ledger line is indented by 12 blanks. The extra line end in the heading above is
  // the blank line added before the third printed line.
  for (size_t m = 3; m <= 9; ++m) expected += B(12) + lines[m] + "\r\n";
  EXPECT_EQ(ctx.printer.TestBytes(), expected + "\f");
  EXPECT_EQ(message, "Report Printed ...  Press Any Key To Continue");
  ExpectScreenGivenBack();
}

// F2 on the Year-To-Date screen: the bankroll by week over it, paged, printed with P; Esc
// goes back to the ledger, whose any other key closes it as before.
TEST_F(ReportScreenTest, YearToDateF2ShowsTheBankrollByWeek) {
  // Week 1 +$250; week 2 lost $1,000 with 10% = -$1,100, the widest week: week 1's bar is
  // 250 / 1100 of 20 cells, 9 half cells (4 whole and the half hugging the bar's end).
  WriteBets({Bet(250, -1, 1), Bet(1000, 1, 2), Bet(75, 0, 3)});
  std::string keyLine, title, keys, week1, week2, back;
  std::vector<int> chars1, attrs1, chars2, attrs2;
  Steps({[&] {
           keyLine = ctx.screen.ScreenText(18, 14, 43);
           term->PushKey(Ext(scan::F2));
         },
         [&] {
           title = ctx.screen.ScreenText(4, 4, 75);
           keys = ctx.screen.ScreenText(23, 4, 21);
           week1 = ctx.screen.ScreenText(7, 4, 31);
           week2 = ctx.screen.ScreenText(8, 4, 31);
           // Columns 35 to 54 hold the bars of losing weeks, 55 the axis and 56 to 75 the bars of
           // winning weeks. These eight cells take in the blank before the axis, the whole short
           // bar and the blank after it.
           for (int c = 54; c <= 61; ++c) {
             chars1.push_back(ctx.screen.ScreenCell(7, c).ch);
             attrs1.push_back(ctx.screen.ScreenCell(7, c).attr);
           }
           // A losing bar grows to the left from the axis. This is the widest week, so it fills
           // all 20 cells: 34 is still blank, 35 and 54 are its two ends and 55 is the axis.
           for (int c : {34, 35, 54, 55}) {
             chars2.push_back(ctx.screen.ScreenCell(8, c).ch);
             attrs2.push_back(ctx.screen.ScreenCell(8, c).attr);
           }
           EXPECT_EQ(ctx.screen.ScreenText(9, 4, 75), B(75));  // week 3 has no graded bet
           term->PushKey("\x1b");
         },
         [&] {
           back = ctx.screen.ScreenText(13, 14, 54);
           term->PushKey("x");
         }});
  ShowWeeklyReport(kToScreen, kYearToDateReport, ctx);
  EXPECT_EQ(keyLine, "F2: Bankroll By Week   Any Other Key: Close");
  EXPECT_EQ(title, B(22) + "Bankroll By Week Through Week 5" + B(22));
  EXPECT_EQ(keys, "P: Print   Esc: Close");
  EXPECT_EQ(week1, "   1     +$250.00     +$250.00 ");
  EXPECT_EQ(week2, "   2   -$1,100.00     -$850.00 ");
  const int t = ctx.colors.textAttr, h = ctx.colors.highlightAttr, a = ctx.colors.alertAttr;
  EXPECT_EQ(chars1, (std::vector<int>{' ', 0xB3, 0xDB, 0xDB, 0xDB, 0xDB, 0xDD, ' '}));
  EXPECT_EQ(attrs1, (std::vector<int>{t, t, h, h, h, h, h, t}));
  EXPECT_EQ(chars2, (std::vector<int>{' ', 0xDB, 0xDB, 0xB3}));
  EXPECT_EQ(attrs2, (std::vector<int>{t, a, a, t}));
  // Esc returned to the ledger with its totals intact: 250 won, 1,000 lost and 100 of vig make
  // -850. The ungraded 75 of week 3 is in none of them.
  EXPECT_EQ(back, "Team       250.00    1,000.00      100.00     -$850.00");
  ExpectScreenGivenBack();

  // P prints the same picture in ASCII through the report printing.
  Steps({[&] { term->PushKey(Ext(scan::F2)); }, [&] { term->PushKey("P"); }, [&] { term->PushKey(" "); },
         [&] { term->PushKey("\x1b"); }, [&] { term->PushKey(" "); }});
  ShowWeeklyReport(kToScreen, kYearToDateReport, ctx);
  const std::string printed = ctx.printer.TestBytes();
  // The same bar as on the screen, with # for a whole cell and + for the half one. Its 5
  // characters and 15 blanks make up the 20 cells of that side.
  EXPECT_NE(printed.find(B(4) + "   1     +$250.00     +$250.00 " + B(20) + "|####+" + B(15) + "\r\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find(B(4) + "   2   -$1,100.00     -$850.00 " + std::string(20, '#') + "|" + B(20) + "\r\n"), std::string::npos);
  EXPECT_TRUE(printed.ends_with("\f"));
  ExpectScreenGivenBack();
}

TEST_F(ReportScreenTest, BankrollOfMoreWeeksThanRowsPages) {
  std::vector<BetRecord> bets;
  for (int16_t w = 1; w <= 20; ++w) bets.push_back(Bet(static_cast<int16_t>(10 * w), -1, w));
  WriteBets(bets);
  // Set past the last bet so that all 20 weeks are counted. Rows 7 to 22 show 16 of them, which
  // makes week 5 the top of the last page (20 - 16 + 1).
  ctx.settings.currentWeek = 21;
  std::string keys, top, last, afterLast;
  Steps({[&] { term->PushKey(Ext(scan::F2)); },
         [&] {
           keys = ctx.screen.ScreenText(23, 4, 39);
           term->PushKey(Ext(scan::PgDn));
         },
         [&] {
           top = ctx.screen.ScreenText(7, 4, 4);
           last = ctx.screen.ScreenText(22, 4, 4);
           term->PushKey(Ext(scan::PgDn));  // already at the end
         },
         [&] {
           // The second PgDn must leave week 5 at the top instead of running past the end and
           // leaving empty rows.
           afterLast = ctx.screen.ScreenText(7, 4, 4);
           term->PushKey(Ext(scan::Home));
         },
         [&] {
           EXPECT_EQ(ctx.screen.ScreenText(7, 4, 4), "   1");
           term->PushKey("\r");
         },
         [&] { term->PushKey(" "); }});
  ShowWeeklyReport(kToScreen, kYearToDateReport, ctx);
  EXPECT_EQ(keys, "PgUp/PgDn: More   P: Print   Esc: Close");
  EXPECT_EQ(top, "   5");
  EXPECT_EQ(last, "  20");
  EXPECT_EQ(afterLast, "   5");
  ExpectScreenGivenBack();
}

// A named pipe or a directory in the place of the file a report reads: the report says so,
// naming the file, instead of waiting on the pipe, prints nothing and leaves it there.
TEST_F(ReportScreenTest, AReportOfAFileThatIsAPipeSaysSoAndWaitsOnNothing) {
  struct Case {
    int kind, destination;
    const char* file;
    bool pipe;
  };
  // The cases cover all three report kinds and both destinations. The year-to-date report reads
  // the bets file, so it is tried with that name.
  for (const Case c : {Case{kBetsReport, kToScreen, kBetsFile, true}, Case{kPicksReport, kToPrinter, kPicksFile, true},
                       Case{kYearToDateReport, kToScreen, kBetsFile, true},
                       Case{kBetsReport, kToPrinter, kBetsFile, false}}) {
    SCOPED_TRACE(std::string(c.file) + " report " + std::to_string(c.kind));
    fs::remove_all(c.file);
    // Opening a named pipe for reading normally blocks until something opens it for writing, and
    // nothing does here. A report that opened it without looking at its type first would hang the
    // test.
    ASSERT_EQ(c.pipe ? mkfifo(c.file, 0644) : mkdir(c.file, 0755), 0);
    std::string shown;
    Steps({[&] {
      // Takes the whole width of the row, so the check does not depend on the column where the
      // message starts.
      shown = ctx.screen.ScreenText(12, 1, 80);
      term->PushKey(" ");
    }});
    ShowWeeklyReport(c.destination, c.kind, ctx);
    const std::string message =
        std::string(c.file) + " is " + (c.pipe ? "a named pipe" : "a directory") + ", not a regular file";
    EXPECT_NE(shown.find(message), std::string::npos) << shown;
    EXPECT_EQ(ctx.printer.TestBytes(), "");
    ExpectScreenGivenBack();
    EXPECT_EQ(fs::status(c.file).type(), c.pipe ? fs::file_type::fifo : fs::file_type::directory);
    fs::remove_all(c.file);
  }
}

// A schedule file of zero records with the games given written into team slots.
void MakeSeasonFiles(const std::vector<std::pair<int32_t, GameRecord>>& games, const std::vector<std::pair<int32_t, GameRecord>>& lastSeason) {
  // The temporary stream is closed at the end of the statement, so the full-size file is on disk
  // before WriteGame puts records into it.
  std::ofstream(kScheduleFile, std::ios::binary) << std::string(kBuiltInShape.ScheduleFileSize(), '\0');
  std::string last(kBuiltInShape.LastSeasonFileSize(), '\0');
  for (int w = 1; w <= 17; ++w) {
    const std::string date = std::to_string(940904 + (w - 1) * 7 - (w >= 5 ? 72 : 0));
    // The last-season file starts with one six-digit date for each week: week 1 at byte 0, week 2
    // at byte 6. Replacing six characters by six keeps the size of the file unchanged.
    last.replace(static_cast<size_t>(w - 1) * 6, 6, date);
  }
  std::ofstream(kLastSeasonFile, std::ios::binary) << last;
  for (const auto& [n, g] : games) ASSERT_TRUE(WriteGame(kScheduleFile, n, g));
  for (const auto& [n, g] : lastSeason) ASSERT_TRUE(WriteGame(kLastSeasonFile, n, g));
}

// The line is given from the home team's side in tenths: -35 means the home team gives 3.5 points.
GameRecord Game(int16_t week, int16_t visitor, int16_t vPoints, int16_t home, int16_t hPoints, int16_t line) {
  return {.week = week, .visitorTeam = visitor, .visitorPoints = vPoints, .homeTeam = home, .homePoints = hPoints, .lineTenths = line};
}

TEST_F(ReportScreenTest, TeamScheduleOfEitherSeason) {
  // New Orleans wins both games, at home by 4 giving 3.5 and at Buffalo by 3 with no line. The
  // second counts in the record (2-0-0) and the points (24 + 17 = 41) but not against the spread
  // (1-0-0).
  MakeSeasonFiles({{kBuiltInShape.GameRecordNumber(19, 0), Game(1, 2, 20, 19, 24, -35)}, {kBuiltInShape.GameRecordNumber(19, 1), Game(2, 19, 17, 3, 14, NO_LINE)}},
                  {{kBuiltInShape.LastSeasonRecordNumber(19, 0), Game(1, 19, 10, 13, 31, -30)}});
  ctx.settings.selectedTeam = 19;
  std::vector<std::string> rows;
  std::string title, frame;
  int titleAttr = 0;
  Steps({[&] {
           frame = ctx.screen.ScreenText(3, 34, 36);
           title = ctx.screen.ScreenText(3, 38, 29);
           titleAttr = ctx.screen.ScreenCell(3, 40).attr;
           for (int r = 4; r <= 10; ++r) rows.push_back(ctx.screen.ScreenText(r, 29, 46));
           term->PushKey("x");
         }});
  ShowTeamSchedule(kThisSeason, ctx);
  EXPECT_EQ(frame, "\xB5   1995 Schedule For New Orleans  \xC6");
  EXPECT_EQ(title, "1995 Schedule For New Orleans");
  EXPECT_EQ(titleAttr, ctx.colors.windowAttr);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0], "  Record:  2- 0- 0  (100%)     Total PF:  41  ");
  EXPECT_EQ(rows[1], "  A.T.S.:  1- 0- 0  (100%)     Total PA:  34  ");
  EXPECT_EQ(rows[2], " Date    Opponent      PF   PA   Spread   ATS ");
  EXPECT_EQ(rows[4], "09/03  Atlanta         24   20    -3.5    W   ");
  // The opponent is in capitals when it is the home team, so Atlanta above is in mixed case.
  // Points for the chosen team come first whichever side it played on.
  EXPECT_EQ(rows[5], "09/10  BUFFALO         17   14      NL        ");
  EXPECT_EQ(rows[6].substr(0, 7), B(7));  // an empty slot: no week, no date
  ExpectScreenGivenBack();

  // The next step appends to the same vector, so the rows of the first schedule have to go.
  rows.clear();
  Steps({[&] {
           title = ctx.screen.ScreenText(3, 38, 29);
           rows.push_back(ctx.screen.ScreenText(4, 29, 46));
           rows.push_back(ctx.screen.ScreenText(5, 29, 46));
           rows.push_back(ctx.screen.ScreenText(8, 29, 46));
           term->PushKey("x");
         }});
  ShowTeamSchedule(kLastSeason, ctx);
  EXPECT_EQ(title, "1994 Schedule For New Orleans");
  EXPECT_EQ(rows[0], "  Record:  0- 1- 0  (0%)       Total PF:  10  ");
  EXPECT_EQ(rows[1], "  A.T.S.:  0- 1- 0  (0%)       Total PA:  31  ");
  // The stored line of -30 belongs to the home team, so for New Orleans as the visitor it is shown
  // as 3. Losing by 21 is far more than that, hence the L.
  EXPECT_EQ(rows[2], "09/04  INDIANAPOLIS    10   31       3      L ");  // last season's own dates
  ExpectScreenGivenBack();
}

// A damaged record with points of five digits: cut to their columns, and the window's frame
// at column 75 stays whole on every row of the games.
TEST_F(ReportScreenTest, TeamScheduleCutsPointsOutOfRangeInsideItsFrame) {
  // The extremes of a 16-bit value in all three places. The margin is 32767 + 32768 = 65535, which
  // no longer fits in 16 bits, and the game must still come out as a W.
  MakeSeasonFiles({{kBuiltInShape.GameRecordNumber(19, 0), Game(1, 2, -32768, 19, 32767, -32768)}}, {});
  ctx.settings.selectedTeam = 19;
  std::string row;
  std::vector<int> frame;
  Steps({[&] {
    row = ctx.screen.ScreenText(8, 29, 46);
    for (int r = 4; r <= 23; ++r) frame.push_back(ctx.screen.ScreenCell(r, 75).ch);
    term->PushKey("x");
  }});
  ShowTeamSchedule(kThisSeason, ctx);
  // A number too wide for its five columns keeps its last four digits behind a %, so 32767 becomes
  // %2767. The columns after it stay where they belong.
  EXPECT_EQ(row, "09/03  Atlanta      %2767%2768 -3276.8    W   ");
  EXPECT_EQ(frame, std::vector<int>(20, 0xBA));
  ExpectScreenGivenBack();
}

// Every team of the highlighted team's conference, by division, with its bar of the margin
// over .500; Left and Right turn to the other conference; last season's games for 1994.
TEST_F(ReportScreenTest, RecordsAgainstTheSpreadOfAConference) {
  std::string teams(kBuiltInShape.TeamsFileSize(), '\0');
  // Each team has two bytes in the file and the first gets the division, five teams to each: teams
  // 1 to 5 are in division 1, teams 16 to 20 in division 4. That puts team 16 on the first row, 7,
  // and New Orleans three rows below on 10.
  for (int t = 1; t <= 30; ++t) teams[static_cast<size_t>(2 * (t - 1))] = static_cast<char>((t - 1) / 5 + 1);
  std::ofstream(kTeamsFile, std::ios::binary) << teams;
  // New Orleans (19) covers at home against team 16, giving 3.5 and winning by 4.
  const GameRecord g = Game(1, 16, 20, 19, 24, -35);
  // The game is written into a slot of both teams, so that each of them has it in its own
  // schedule: a cover for New Orleans and a loss against the spread for team 16.
  MakeSeasonFiles({{kBuiltInShape.GameRecordNumber(19, 0), g}, {kBuiltInShape.GameRecordNumber(16, 0), g}},
                  {{kBuiltInShape.LastSeasonRecordNumber(19, 0), Game(1, 19, 10, 13, 31, -30)}});
  std::string title, keys, first, saints, afc;
  std::vector<int> chars, attrs;
  Steps({[&] {
           title = ctx.screen.ScreenText(4, 4, 75);
           keys = ctx.screen.ScreenText(23, 4, 46);
           first = ctx.screen.ScreenText(7, 4, 74);
           saints = ctx.screen.ScreenText(10, 4, 74);
           // Columns up to 54 are read from row 7, the losing team's bar, and the others from row
           // 10, the winner's. The samples are the ends of both 12-cell bars, the blank beyond
           // each end and the axis at 55 between them.
           for (int c : {42, 43, 54, 55, 56, 67, 68}) {
             chars.push_back(ctx.screen.ScreenCell(c < 55 ? 7 : 10, c).ch);
             attrs.push_back(ctx.screen.ScreenCell(c < 55 ? 7 : 10, c).attr);
           }
           term->PushKey(Ext(scan::Right));
         },
         [&] {
           afc = ctx.screen.ScreenText(4, 4, 75);
           term->PushKey("\x1b");
         }});
  ShowAtsRecords(kThisSeason, 19, ctx);
  EXPECT_EQ(title, B(20) + "1995 NFC Records Against The Spread" + B(20));
  EXPECT_EQ(afc, B(20) + "1995 AFC Records Against The Spread" + B(20));
  EXPECT_EQ(keys, "Left/Right: Conference   P: Print   Esc: Close");
  EXPECT_EQ(first, "East     Team         " + std::string("  0- 1- 0     0% ") + std::string(12, '\xDB') + "\xB3" + B(12) + "   0- 1- 0");
  EXPECT_EQ(saints, "         New Orleans  " + std::string("  1- 0- 0   100% ") + B(12) + "\xB3" + std::string(12, '\xDB') + "   1- 0- 0");
  const int t = ctx.colors.textAttr, h = ctx.colors.highlightAttr, a = ctx.colors.alertAttr;
  EXPECT_EQ(chars, (std::vector<int>{' ', 0xDB, 0xDB, 0xB3, 0xDB, 0xDB, ' '}));
  EXPECT_EQ(attrs, (std::vector<int>{t, a, a, t, h, h, t}));
  ExpectScreenGivenBack();

  std::string lastTitle, lastRow;
  Steps({[&] {
    lastTitle = ctx.screen.ScreenText(4, 24, 35);
    lastRow = ctx.screen.ScreenText(10, 4, 74);
    term->PushKey("\r");
  }});
  ShowAtsRecords(kLastSeason, 19, ctx);
  EXPECT_EQ(lastTitle, "1994 NFC Records Against The Spread");
  EXPECT_EQ(lastRow, "         New Orleans  " + std::string("  0- 1- 0     0% ") + std::string(12, '\xDB') + "\xB3" + B(12) + "   0- 1- 0");
  ExpectScreenGivenBack();
}

TEST_F(ReportScreenTest, TurnoverStandingsOfTheChosenDivision) {
  std::string teams(kBuiltInShape.TeamsFileSize(), '\0');
  // Only Buffalo (3) and Indianapolis (13) are in division 2, so the table must have exactly two
  // rows with a blank one after them.
  for (int t = 1; t <= 30; ++t) teams[static_cast<size_t>(2 * (t - 1))] = static_cast<char>(t == 3 || t == 13 ? 2 : 1);
  std::ofstream(kTeamsFile, std::ios::binary) << teams;
  GameRecord g = Game(1, 3, 10, 13, 14, -30);
  g.visitorTurnovers = 3;
  g.homeTurnovers = 1;
  // Week 6 is past the current week 5 and must be left out. If it counted, Buffalo would show 2
  // games and 5 turnovers taken instead of 1 and 1.
  GameRecord later = Game(6, 13, 10, 3, 14, -30);
  later.visitorTurnovers = 4;
  MakeSeasonFiles({{kBuiltInShape.GameRecordNumber(3, 0), g}, {kBuiltInShape.GameRecordNumber(13, 0), g}, {kBuiltInShape.GameRecordNumber(3, 4), later}}, {});
  std::vector<std::string> rows;
  std::string title;
  int rowAttr = 0;
  Steps({[&] {
           EXPECT_EQ(ctx.screen.ScreenText(6, 36, 13), "American East");  // the list opens on its first entry
           term->PushKey(Ext(scan::Down));
           term->PushKey("\r");
         },
         [&] {
           title = ctx.screen.ScreenText(9, 27, 27);
           for (int r = 11; r <= 15; ++r) rows.push_back(ctx.screen.ScreenText(r, 15, 51));
           rowAttr = ctx.screen.ScreenCell(13, 20).attr;
           term->PushKey(" ");
         }});
  ShowTurnoverStandings(ctx);
  EXPECT_EQ(title, "American Central Conference");
  EXPECT_EQ(rows[0], "Team            GA  TA   +/-  Gms   Avg GA   Avg TA");
  EXPECT_EQ(rows[1], "----            --  --   ---  ---   ------   ------");
  // Buffalo gave the ball away 3 times and took it once, which makes -2; the Indianapolis row
  // mirrors it. Buffalo comes first all the same, so the rows are not ordered with the best margin
  // on top.
  EXPECT_EQ(rows[2], "Buffalo          3   1    -2    1     3.0      1.0 ");
  EXPECT_EQ(rows[3], "Indianapolis     1   3    +2    1     1.0      3.0 ");
  EXPECT_EQ(rows[4], B(51));
  EXPECT_EQ(rowAttr, ctx.colors.barAttr);
  ExpectScreenGivenBack();
  // The division chosen is kept for the next call; Esc in the list shows nothing.
  Steps({[&] {
           // The list opened on row 6 the first time; now the highlight is on row 7, the entry
           // chosen before.
           EXPECT_EQ(ctx.screen.ScreenCell(7, 36).attr, ctx.colors.highlightAttr);  // American Central
           term->PushKey("\x1b");
         }});
  ShowTurnoverStandings(ctx);
  ExpectScreenGivenBack();
}

}  // namespace
}  // namespace spw
