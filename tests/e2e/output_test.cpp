// The program's own screen output seen from the terminal: whenever it lets go of the
// terminal (exit, Ctrl+Z, a signal) the terminal is in its default colours, and after a
// stop it draws the whole screen again.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>

#include "e2e/program_fixture.hpp"

namespace spw::e2e {
namespace {

// Whatever is written next shows in the terminal's own colours and no attributes.
::testing::AssertionResult DefaultPenInForce(PtyScreen& s) {
  ScreenPos at = s.CursorPos();
  s.Feed("x");
  if (s.Text(at.row, at.col, 1) != "x") return ::testing::AssertionFailure() << "the test character went elsewhere";
  if (!s.DefaultColors(at.row, at.col) || s.Bold(at.row, at.col) || s.Reverse(at.row, at.col) ||
      s.Blink(at.row, at.col) || s.Underline(at.row, at.col)) {
    return ::testing::AssertionFailure() << "the pen left in force is not the default (" << s.Attr(at.row, at.col)
                                         << ") at row " << at.row << ", column " << at.col;
  }
  return ::testing::AssertionSuccess();
}

// The Data drop-down with its highlight: the pen in force is a colour of the program.
void OpenDataMenu(PtyScreen& s) {
  s.Send(keys::Right);
  ASSERT_TRUE(s.WaitText(3, 12, "Data Entry..."));
  s.Send(keys::Down);
  ASSERT_TRUE(s.WaitFor([](const PtyScreen& p) { return p.Attr(4, 12) == 31; }, kDefaultTimeoutMs, "Missing Data... lit"));
  s.WaitSettled();
}

TEST_F(ProgramTest, ExitLeavesTheDefaultColours) {
  auto s = AtMenu();
  OpenDataMenu(*s);
  s->Send(keys::F(10));
  ASSERT_TRUE(s->WaitAnywhere("Exit Program? (Y/N)"));
  s->Send("y");
  ASSERT_EQ(s->WaitExit(), 0);
  EXPECT_TRUE(DefaultPenInForce(*s));
}

// The opening picture the program ends on stays on the terminal's own screen as the program
// showed it: its characters and colours, the desktop between, and the cursor shown on the
// line under it (the terminal is a row taller than the picture here, so nothing scrolls).
TEST_F(ProgramTest, ExitLeavesTheOpeningPictureAsShown) {
  LaunchSpec launch = ProgramSpec(dir_.Path());
  launch.rows = 26;
  auto s = std::make_unique<PtyScreen>(launch);
  ASSERT_TRUE(s->WaitText(13, 16, kWelcome));
  s->WaitSettled();
  struct Shown {
    std::string text;
    std::vector<int> attrs;
  };
  auto row = [&](int r) {
    Shown shown{s->Row(r), {}};
    for (int col = 1; col <= 80; ++col) shown.attrs.push_back(s->Attr(r, col));
    return shown;
  };
  // The title rows and the ruler under the desktop, as at start-up.
  std::vector<int> rows = {1, 2, 3, 4, 5, 24};
  std::vector<Shown> before;
  for (int r : rows) before.push_back(row(r));
  s->Send(" ");
  ASSERT_TRUE(s->WaitText(1, 2, "F1=Help"));
  s->WaitSettled();
  const int desktop = s->Attr(12, 40);
  s->Send(keys::F(10));
  ASSERT_TRUE(s->WaitAnywhere("Exit Program? (Y/N)"));
  s->Send("y");
  ASSERT_EQ(s->WaitExit(), 0);
  for (size_t i = 0; i < rows.size(); ++i) {
    Shown after = row(rows[i]);
    EXPECT_EQ(after.text, before[i].text) << "row " << rows[i];
    EXPECT_EQ(after.attrs, before[i].attrs) << "row " << rows[i] << "\n" << s->Dump(true);
  }
  EXPECT_EQ(s->Attr(12, 40), desktop);
  EXPECT_TRUE(s->CursorVisible());
  EXPECT_EQ(s->CursorPos(), (ScreenPos{26, 1}));
}

TEST_F(ProgramTest, SignalsLeaveTheDefaultColours) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    auto s = AtMenu();
    OpenDataMenu(*s);
    kill(s->Pid(), sig);
    EXPECT_NE(s->WaitExit(), -1) << sig;
    EXPECT_TRUE(DefaultPenInForce(*s)) << sig;
    EXPECT_TRUE(s->CursorVisible()) << sig;
  }
}

// Ctrl+Z stops the program only under a shell with job control: started from one here.
TEST_F(ProgramTest, CtrlZLeavesTheDefaultColoursAndFgRedrawsAll) {
  LaunchSpec launch;
  launch.program = "/bin/sh";
  launch.args = {"-i"};
  launch.env = {"PS1=$ ", "ENV=", "SPREADWISE_TODAY=951001"};
  launch.workDir = dir_.Path();
  PtyScreen s(launch);
  ASSERT_TRUE(s.Started()) << s.StartError();
  ASSERT_TRUE(s.WaitAnywhere("$"));
  s.Send(std::string("'") + SPW_BINARY + "'\r");
  ASSERT_TRUE(s.WaitText(13, 16, kWelcome));
  s.Send(" ");
  ASSERT_TRUE(s.WaitText(1, 2, "F1=Help"));
  OpenDataMenu(s);
  s.Send("\x1a");
  ASSERT_TRUE(s.WaitAnywhere("Stopped"));
  s.WaitSettled();
  EXPECT_EQ(s.MouseMode(), 0);
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_TRUE(DefaultPenInForce(s));
  s.Send("clear; echo the shell was here; fg\r");
  ASSERT_TRUE(s.WaitText(4, 12, "Missing Data..."));
  s.WaitSettled();
  EXPECT_FALSE(s.Contains("the shell was here"));
  EXPECT_EQ(s.Attr(4, 12), 31);
  EXPECT_EQ(s.Attr(3, 12), 48);
  EXPECT_EQ(s.Attr(10, 40), 39);
  EXPECT_EQ(s.Text(1, 2, 7), "F1=Help");
  EXPECT_NE(s.MouseMode(), 0);
  s.Send(keys::Down);  // and the program goes on from there
  ASSERT_TRUE(s.WaitFor([](const PtyScreen& p) { return p.Attr(5, 12) == 31; }, kDefaultTimeoutMs, "Team Schedules... lit"));
  EXPECT_EQ(s.Attr(4, 12), 48);
}

}  // namespace
}  // namespace spw::e2e
