// The real program in a pseudo-terminal: start-up, the menu bar, help, the exit question.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "e2e/program_fixture.hpp"

namespace spw::e2e {
namespace {

namespace fs = std::filesystem;

TEST_F(ProgramTest, WelcomeWindowThenTheMenuBar) {
  auto s = Launch();
  ASSERT_TRUE(s->WaitText(13, 16, kWelcome));
  s->WaitSettled();
  EXPECT_EQ(s->Text(14, 25, 31), "\u2666  Press Any Key To Continue  \u2666");
  EXPECT_EQ(s->Attr(13, 16), 48);  // black on cyan
  EXPECT_EQ(s->Text(12, 13, 1), "\u2554");
  EXPECT_EQ(s->Attr(16, 20), 8);   // the window's shadow
  s->Send("x");
  ASSERT_TRUE(s->WaitText(1, 2, "F1=Help"));
  ASSERT_TRUE(s->WaitGone(kWelcome));
  s->WaitSettled();
  EXPECT_EQ(s->Row(1).substr(0, 60), " F1=Help  Data  Analysis  Reports  Settings  Misc  F10=Quit ");
  EXPECT_EQ(s->Attr(1, 2), 11);    // the highlighted title: light cyan on black
  EXPECT_EQ(s->Attr(1, 12), 48);
  EXPECT_EQ(s->Attr(3, 30), 0);    // the title box blanked to black
  EXPECT_EQ(s->Attr(10, 40), 39);  // desktop: light grey on green
  EXPECT_EQ(s->Attr(25, 40), 48);
}

TEST_F(ProgramTest, CurrentWeekFromTheOverrideDecidesLastYearsStats) {
  for (auto [today, mark] : {std::pair{"951001", "\u221a"}, std::pair{"951008", " "}}) {
    auto s = AtMenu({}, today);
    s->Send(keys::Alt('s'));
    ASSERT_TRUE(s->WaitText(7, 37, "Last Year's Stats   "));
    s->WaitSettled();
    EXPECT_EQ(s->Text(7, 37, 21), std::string("Last Year's Stats   ") + mark) << today;
  }
}

TEST_F(ProgramTest, MissingFileStopsWithItsNameOnTheScreen) {
  fs::remove(fs::path(dir_.Path()) / "SPW1994.DAT");
  auto s = Launch();
  EXPECT_EQ(s->WaitExit(), 1);
  EXPECT_TRUE(s->Contains("File < SPW1994.DAT > Is Not Found On Disk!")) << s->Dump();
  EXPECT_TRUE(s->Contains("ERROR:  File < SPW1994.DAT > Is Not Found On Disk!")) << s->Dump();
  EXPECT_EQ(s->Text(19, 1, 12), "spreadwise: ") << s->Dump();  // repeated on the line under the box once the terminal is back
  EXPECT_FALSE(fs::exists(fs::path(dir_.Path()) / "CONFIG.DAT"));
}

TEST_F(ProgramTest, UnwritableDirectoryStopsWithTheWriteProtectMessage) {
  std::string chattr = "chattr +i '" + dir_.Path() + "' 2>/dev/null";
  if (geteuid() == 0 ? std::system(chattr.c_str()) != 0
                     : (fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec), false)) {
    GTEST_SKIP() << "cannot make a directory unwritable here";
  }
  auto s = Launch();
  int status = s->WaitExit();
  if (geteuid() == 0) std::system(("chattr -i '" + dir_.Path() + "'").c_str());
  fs::permissions(dir_.Path(), fs::perms::owner_all);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(s->Contains("ERROR:  Disk Is Write Protected.  Please Correct ...")) << s->Dump();
}

TEST_F(ProgramTest, MenuKeysWrapSearchAndAltLetters) {
  auto s = AtMenu();
  s->Send(keys::Right);  // Data, first item highlighted
  ASSERT_TRUE(s->WaitText(3, 12, "Data Entry..."));
  s->WaitSettled();
  EXPECT_EQ(s->Attr(3, 12), 31);
  EXPECT_EQ(s->Text(2, 10, 1), "\u2552");
  s->Send(keys::Up);  // wraps to the last item past the separator
  ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.Attr(9, 12) == 31; }, kDefaultTimeoutMs, "Import Data... highlighted"));
  EXPECT_EQ(s->Text(9, 12, 14), "Import Data...");
  EXPECT_EQ(s->Attr(3, 12), 48);
  s->Send("t");  // letter search: Team Schedules..., then Turnovers...
  ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.Attr(5, 12) == 31; }, kDefaultTimeoutMs, "Team Schedules..."));
  s->Send("t");
  ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.Attr(6, 12) == 31; }, kDefaultTimeoutMs, "Turnovers..."));
  s->Send(keys::Left);
  s->Send(keys::Left);  // past F1=Help to F10=Quit: only its title, no box
  ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.Attr(1, 53) == 11; }, kDefaultTimeoutMs, "F10=Quit highlighted"));
  EXPECT_EQ(s->Attr(1, 2), 48);
  EXPECT_NE(s->Text(3, 12, 13), "Data Entry...");
  s->Send(keys::Right);  // wraps back to F1=Help
  ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.Attr(1, 2) == 11; }, kDefaultTimeoutMs, "F1=Help highlighted"));
  s->Send(keys::Alt('s'));
  ASSERT_TRUE(s->WaitText(3, 37, "Date Of Games..."));
  s->WaitSettled();
  EXPECT_EQ(s->Attr(3, 37), 31);
  EXPECT_EQ(s->Attr(1, 36), 11);
  s->Send(keys::Alt('m'));  // Alt+M: Misc
  ASSERT_TRUE(s->WaitText(3, 47, "Calculator"));
  s->WaitSettled();
  EXPECT_FALSE(s->Contains("Date Of Games..."));
}

TEST_F(ProgramTest, MouseClickAndDragAcrossTheBar) {
  auto s = AtMenu();
  s->Click(1, 29);  // Reports: stays open with its first item
  ASSERT_TRUE(s->WaitText(3, 28, "View..."));
  ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.Attr(3, 28) == 31; }, kDefaultTimeoutMs, "View... highlighted"));
  // Press on Data, drag along the bar to Analysis, down onto Picks..., release: chosen.
  s->SendMouse(1, 12, MouseButton::Left, MouseAction::Press);
  ASSERT_TRUE(s->WaitText(3, 12, "Data Entry..."));
  s->SendMouse(1, 15, MouseButton::Left, MouseAction::Drag);
  s->SendMouse(1, 19, MouseButton::Left, MouseAction::Drag);
  ASSERT_TRUE(s->WaitText(3, 18, "Picks..."));
  s->SendMouse(3, 20, MouseButton::Left, MouseAction::Drag);
  ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.Attr(3, 18) == 31; }, kDefaultTimeoutMs, "Picks... highlighted"));
  s->SendMouse(3, 20, MouseButton::Left, MouseAction::Release);
  s->WaitSettled();
  EXPECT_TRUE(s->WaitText(3, 18, "Picks..."));  // the command ran and the menu came back
  s->Click(15, 40, MouseButton::Right);  // Esc: the menu stays
  s->WaitSettled();
  EXPECT_EQ(s->Text(3, 18, 8), "Picks...");
}

TEST_F(ProgramTest, HelpFromTheMenuAndFromAPickList) {
  auto s = AtMenu();
  s->Send(keys::F(1));
  ASSERT_TRUE(s->WaitText(9, 6, "Spreadwise handicaps the pro football season"));
  EXPECT_TRUE(s->WaitText(20, 74, "\u2193"));  // more text below
  s->WaitSettled();
  EXPECT_EQ(s->Text(8, 4, 1), "\u2554");
  s->Send(keys::PgDn);
  ASSERT_TRUE(s->WaitGone("Spreadwise handicaps the pro football season"));
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.Text(8, 4, 1) != "\u2554"; }, kDefaultTimeoutMs, "help closed"));
  // Reports > View... opens the report list; F1 there shows the help of its entry.
  s->Send(keys::Alt('r'));
  ASSERT_TRUE(s->WaitText(3, 28, "View..."));
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(4, 45, "Bets"));
  s->WaitSettled();  // F1 in the list's very first cycle would show the menu item's help
  s->Send(keys::EscDigit(1));  // Escape and 1 together, Alt+1: F1 for terminals that keep F1
  ASSERT_TRUE(s->WaitText(9, 6, "One line for each bet of the current week"));
  s->Send("q");
  ASSERT_TRUE(s->WaitGone("One line for each bet of the current week"));
  s->WaitSettled();
  EXPECT_EQ(s->Text(4, 45, 4), "Bets");
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.Text(4, 45, 4) != "Bets"; }, kDefaultTimeoutMs, "list closed"));
}

TEST_F(ProgramTest, ExitQuestionNoThenYesWritesTheSettings) {
  auto s = AtMenu({"/m"});
  s->Send(keys::Right);
  ASSERT_TRUE(s->WaitText(3, 12, "Data Entry..."));
  std::string before = s->Text(15, 29, 23);
  s->Send(keys::F(10));
  ASSERT_TRUE(s->WaitText(16, 31, "Exit Program? (Y/N)"));
  s->WaitSettled();
  EXPECT_EQ(s->Attr(16, 31), 112);
  s->Send("x");
  s->Send(keys::F(1));  // ignored by the question, like every key but Y and N
  s->Send("N");
  ASSERT_TRUE(s->WaitGone("Exit Program? (Y/N)"));
  s->WaitSettled();
  EXPECT_EQ(s->Text(15, 29, 23), before);
  // From inside a pick list too.
  s->Send(keys::Alt('r'));
  ASSERT_TRUE(s->WaitText(3, 28, "View..."));
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(4, 45, "Bets"));
  s->Send(keys::FCsi(10));
  ASSERT_TRUE(s->WaitText(16, 31, "Exit Program? (Y/N)"));
  s->Send("y");
  EXPECT_EQ(s->WaitExit(), 0);
  EXPECT_EQ(File("CONFIG.DAT"), std::string("\x01\0\x64\0\0\0\x0b\0\0\0", 10));
  EXPECT_TRUE(s->Contains("Football Handicapping")) << s->Dump();  // the opening screen stays
}

TEST_F(ProgramTest, TeamSchedulesChoosesASeasonThenTeams) {
  auto s = AtMenu();
  s->Send(keys::Right);
  ASSERT_TRUE(s->WaitText(3, 12, "Data Entry..."));
  s->Send("t");
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitBlock(13, 6, {"\u2554", "\u2551 1995 Schedules", "\u2551 1994 Schedules"}));
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(4, 36, "Arizona"));
  s->WaitSettled();
  EXPECT_EQ(s->Text(20, 36, 13), "Minnesota    ");  // 17 lines, then the scroll bar
  EXPECT_EQ(s->Text(4, 50, 1), "\u2191");
  EXPECT_EQ(s->Attr(4, 36), 31);
  s->Send(keys::End);
  ASSERT_TRUE(s->WaitText(20, 36, "Washington"));
  s->Send(keys::Enter);  // the schedule; a key closes it and the list opens again
  ASSERT_TRUE(s->WaitAnywhere("1995 Schedule For Washington"));
  s->Send(" ");
  ASSERT_TRUE(s->WaitGone("1995 Schedule For Washington"));
  ASSERT_TRUE(s->WaitText(20, 36, "Washington"));
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitGone("Washington"));
  ASSERT_TRUE(s->WaitGone("1995 Schedules"));
  s->WaitSettled();
  EXPECT_EQ(s->Text(5, 12, 17), "Team Schedules...");
}

TEST_F(ProgramTest, AltAndAnItemLetterChoosesTheItem) {
  auto s = AtMenu();
  s->Send(keys::Alt('r'));
  ASSERT_TRUE(s->WaitText(3, 28, "View..."));
  s->WaitSettled();
  s->Send(keys::Alt('p'));  // Alt held while P is typed, then let go: "Print..." runs
  ASSERT_TRUE(s->WaitText(4, 45, "Bets"));
  s->WaitSettled();
  EXPECT_EQ(s->Attr(4, 28), 31);
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitGone("YTD Bets"));
}

TEST_F(ProgramTest, QuitTitleEndsAtOnce) {
  auto s = AtMenu();
  s->Send(keys::Left);
  ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.Attr(1, 53) == 11; }, kDefaultTimeoutMs, "F10=Quit highlighted"));
  s->Send(keys::Enter);
  EXPECT_EQ(s->WaitExit(), 0);
  EXPECT_EQ(File("CONFIG.DAT").size(), 10u);
}

// /B is the black-and-white display of old: the stored colours are still sent.
TEST_F(ProgramTest, UsageAndTheBlackAndWhiteSwitch) {
  LaunchSpec tall = ProgramSpec(dir_.Path(), {"--help"});
  tall.rows = 40;  // the whole text, which is longer than 25 lines
  auto help = std::make_unique<PtyScreen>(tall);
  EXPECT_EQ(help->WaitExit(), 0);
  for (const char* text : {"Usage: spreadwise [/B] [/M] [-b | --mono]", "SPREADWISE_TODAY", "SPREADWISE_PRINTER",
                           "PRINTER.TXT", "SSH_CONNECTION"}) {
    EXPECT_TRUE(help->Contains(text)) << text << "\n" << help->Dump();
  }
  auto launch = ProgramSpec(dir_.Path(), {"/B"});
  PtyScreen mono(launch);
  ASSERT_TRUE(mono.WaitText(13, 16, kWelcome));
  mono.WaitSettled();
  EXPECT_EQ(mono.Attr(13, 16), 48);  // the stored scheme (3, from empty settings) still applies
  mono.Send(" ");
  ASSERT_TRUE(mono.WaitText(1, 2, "F1=Help"));
  mono.WaitSettled();
  mono.Send(keys::Alt('s'));
  ASSERT_TRUE(mono.WaitText(9, 37, "Screen Colors..."));
  mono.WaitSettled();
  EXPECT_EQ(mono.Attr(9, 37), 55);  // disabled on a monochrome display
}

TEST_F(ProgramTest, SmallTerminalShowsAMessageUntilItIsBigEnough) {
  auto s = AtMenu();
  s->Send(keys::Right);
  ASSERT_TRUE(s->WaitText(3, 12, "Data Entry..."));
  ASSERT_TRUE(s->SetSize(20, 70));
  ASSERT_TRUE(s->WaitAnywhere("Spreadwise needs a terminal"));
  s->WaitSettled();
  s->MarkBytes();
  s->Send(keys::Down);  // ignored while the screen is too small to show what it does
  s->Send("\x0c");      // Ctrl+L repaints the message: the Down has been read by then
  ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.BytesReceived() > 0; }, kDefaultTimeoutMs, "repaint"));
  s->WaitSettled();
  ASSERT_TRUE(s->SetSize(30, 100));
  ASSERT_TRUE(s->WaitText(4, 12, "Missing Data..."));
  s->WaitSettled();
  EXPECT_EQ(s->Attr(3, 12), 31);
  EXPECT_EQ(s->Attr(4, 12), 48);
  EXPECT_EQ(s->Text(1, 2, 7), "F1=Help");
  EXPECT_FALSE(s->Contains("needs a terminal"));
  EXPECT_EQ(s->Text(26, 1, 20), std::string(20, ' '));  // the area stays at the top left
  s->Click(1, 29);  // mouse positions still land on the right cells
  ASSERT_TRUE(s->WaitText(3, 28, "View..."));
}

TEST_F(ProgramTest, SignalsGiveTheTerminalBack) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    auto s = AtMenu();
    if (s->Term() != "linux") {  // the console has no alternate screen
      ASSERT_TRUE(s->AltScreen());
    }
    ASSERT_NE(s->MouseMode(), 0);
    kill(s->Pid(), sig);
    EXPECT_EQ(s->WaitExit(), 128 + sig);
    EXPECT_FALSE(s->AltScreen()) << sig;
    EXPECT_EQ(s->MouseMode(), 0) << sig;
    EXPECT_TRUE(s->CursorVisible()) << sig;
  }
}

TEST_F(ProgramTest, DosAccessRunsTheShellAndGivesTheScreenBack) {
  auto launch = ProgramSpec(dir_.Path());
  launch.env.push_back("SHELL=/bin/sh");
  launch.env.push_back("PS1=$ ");
  auto s = std::make_unique<PtyScreen>(launch);
  ASSERT_TRUE(s->WaitText(13, 16, kWelcome));
  s->Send(" ");
  ASSERT_TRUE(s->WaitText(1, 2, "F1=Help"));
  s->Send(keys::Alt('m'));
  ASSERT_TRUE(s->WaitText(5, 47, "DOS Access"));
  s->Send("d");
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitAnywhere("Type exit to return to Spreadwise..."));
  // The program shows the line on its own screen first, and keys typed before the shell's
  // prompt may still meet the program's raw mode, so wait for the prompt itself.
  ASSERT_TRUE(s->WaitFor(
      [](const PtyScreen& p) {
        for (int row = 1; row <= 25; ++row) {
          if (p.Text(row, 1, 2) == "$ ") return true;
        }
        return false;
      },
      kDefaultTimeoutMs, "the shell's prompt"));
  EXPECT_EQ(s->MouseMode(), 0);
  s->Send("echo hello-$((6*7))\r");
  ASSERT_TRUE(s->WaitAnywhere("hello-42"));
  s->Send("exit\r");
  ASSERT_TRUE(s->WaitText(5, 47, "DOS Access"));
  s->WaitSettled();
  EXPECT_FALSE(s->Contains("hello-42"));
  EXPECT_EQ(s->Attr(5, 47), 31);
  EXPECT_EQ(s->Text(1, 2, 7), "F1=Help");
  EXPECT_NE(s->MouseMode(), 0);
}

}  // namespace
}  // namespace spw::e2e
