// The command line and the environment seen from the terminal: the monochrome display, an
// argument that is no switch, the line the shell's prompt gets at exit, and a key whose
// bytes come apart over ssh.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e/program_fixture.hpp"

namespace spw::e2e {
namespace {

// What a monochrome display shows in a cell.
struct Look {
  bool bold, reverse, underline;
};

::testing::AssertionResult Shows(const PtyScreen& s, int row, int col, Look look) {
  if (s.Bold(row, col) == look.bold && s.Reverse(row, col) == look.reverse && s.Underline(row, col) == look.underline)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "row " << row << ", column " << col << " '" << s.Text(row, col, 1)
                                       << "': bold " << s.Bold(row, col) << ", reverse " << s.Reverse(row, col)
                                       << ", underline " << s.Underline(row, col);
}

::testing::AssertionResult OnlyDefaultColours(const PtyScreen& s) {
  for (int row = 1; row <= s.Rows(); ++row) {
    for (int col = 1; col <= s.Cols(); ++col) {
      if (!s.DefaultColors(row, col))
        return ::testing::AssertionFailure() << "a colour at row " << row << ", column " << col << "\n" << s.Dump(true);
    }
  }
  return ::testing::AssertionSuccess();
}

constexpr Look kNormal{false, false, false}, kReverse{false, true, false}, kBright{true, false, false};

// The colours of the stored scheme 3 as a monochrome display shows them, each worked out
// from its colour byte: dark text on a lighter background is reverse, the intensity bit
// bright, dark grey on black (the shadows, the picture's rule) not shown at all.
TEST_F(ProgramTest, MonochromeDrawsEveryScreenInAttributesAlone) {
  for (const std::vector<std::string>& how : {std::vector<std::string>{"NO_COLOR=1"}, {"--mono"}, {"-b"}}) {
    SCOPED_TRACE(how[0]);
    LaunchSpec launch = ProgramSpec(dir_.Path(), how[0][0] == '-' ? how : std::vector<std::string>{});
    if (how[0][0] != '-') launch.env.push_back(how[0]);
    PtyScreen s(launch);
    ASSERT_TRUE(s.WaitText(13, 16, kWelcome));
    s.WaitSettled();
    // The opening picture and the welcome window.
    EXPECT_TRUE(Shows(s, 3, 26, kBright));         // "S P R E A D W I S E": white on blue
    EXPECT_TRUE(Shows(s, 1, 1, kBright));          // the hatching: light green on green
    EXPECT_EQ(s.Text(5, 30, 4), "    ");           // the rule under the title: dark grey on black
    EXPECT_TRUE(Shows(s, 5, 30, kNormal));
    EXPECT_TRUE(Shows(s, 24, 2, kBright));         // "SPREAD": white on red
    EXPECT_TRUE(Shows(s, 25, 2, kReverse));        // the status row: black on cyan
    EXPECT_TRUE(Shows(s, 12, 13, kReverse));       // the window's frame: blue on cyan
    EXPECT_TRUE(Shows(s, 13, 16, kReverse));       // its text: black on cyan
    EXPECT_TRUE(Shows(s, 20, 5, kNormal));         // the desktop: light grey on green
    EXPECT_TRUE(Shows(s, 16, 20, kNormal));        // the window's shadow
    EXPECT_TRUE(OnlyDefaultColours(s));
    s.Send(" ");
    ASSERT_TRUE(s.WaitText(1, 2, "F1=Help"));
    // The menu bar with the Data drop-down open, its first item lit.
    s.Send(keys::Right);
    ASSERT_TRUE(s.WaitText(3, 12, "Data Entry..."));
    s.WaitSettled();
    EXPECT_TRUE(Shows(s, 1, 2, kReverse));         // the bar: black on cyan
    EXPECT_TRUE(Shows(s, 1, 12, kBright));         // its lit title: light cyan on black
    EXPECT_TRUE(Shows(s, 2, 10, kReverse));        // the drop-down's frame
    EXPECT_TRUE(Shows(s, 3, 12, kBright));         // the lit item: white on blue
    EXPECT_TRUE(Shows(s, 4, 12, kReverse));        // the next one: black on cyan
    EXPECT_TRUE(OnlyDefaultColours(s));
    // Screen Colors is not to be had: light grey on cyan, lighter than its background.
    s.Send(keys::Esc);
    s.Send(keys::Alt('s'));
    ASSERT_TRUE(s.WaitText(9, 37, "Screen Colors..."));
    s.WaitSettled();
    EXPECT_TRUE(Shows(s, 9, 37, kNormal));
    EXPECT_TRUE(Shows(s, 8, 37, kReverse));
    s.Send(keys::F(10));
    ASSERT_TRUE(s.WaitAnywhere("Exit Program? (Y/N)"));
    s.WaitSettled();
    const ScreenPos question = s.Find("Exit Program?");
    EXPECT_TRUE(Shows(s, question.row, question.col, kReverse));  // black on light grey
    s.Send("y");
    ASSERT_EQ(s.WaitExit(), 0);
    EXPECT_TRUE(OnlyDefaultColours(s));
  }
}

// A path is no switch: "/mnt/season" once held "/m" and turned scheme 1 on, and stored it.
TEST_F(ProgramTest, AnUnknownArgumentEndsWithStatus2AndTouchesNothing) {
  const bool hadConfig = std::filesystem::exists(std::filesystem::path(dir_.Path()) / "CONFIG.DAT");
  const std::string config = File("CONFIG.DAT");
  auto s = Launch({"/mnt/season"});
  EXPECT_EQ(s->WaitExit(), 2);
  EXPECT_TRUE(s->Contains("spreadwise: unknown option '/mnt/season'")) << s->Dump();
  EXPECT_TRUE(s->Contains("Usage: spreadwise")) << s->Dump();
  EXPECT_FALSE(s->AltScreen());
  EXPECT_EQ(std::filesystem::exists(std::filesystem::path(dir_.Path()) / "CONFIG.DAT"), hadConfig);
  EXPECT_EQ(File("CONFIG.DAT"), config);
}

// The picture fills the 25 rows of the terminal: the newline after it scrolls it up a row,
// and the prompt gets the blank line under it.
TEST_F(ProgramTest, ExitLeavesTheCursorOnACleanLineUnderThePicture) {
  auto s = Launch();
  ASSERT_TRUE(s->WaitText(13, 16, kWelcome));
  s->WaitSettled();
  // The title's rows and the ruler under the desktop, which the last screen shows again.
  std::vector<std::string> before;
  for (int row : {2, 3, 4, 5, 24}) before.push_back(s->Row(row));
  s->Send(" ");
  ASSERT_TRUE(s->WaitText(1, 2, "F1=Help"));
  s->Send(keys::F(10));
  ASSERT_TRUE(s->WaitAnywhere("Exit Program? (Y/N)"));
  s->Send("y");
  ASSERT_EQ(s->WaitExit(), 0);
  std::vector<std::string> after;
  for (int row : {1, 2, 3, 4, 23}) after.push_back(s->Row(row));
  EXPECT_EQ(after, before) << s->Dump();
  EXPECT_EQ(s->Row(25), std::string(80, ' '));
  for (int col = 1; col <= 80; ++col) ASSERT_TRUE(s->DefaultColors(25, col)) << col;
  EXPECT_EQ(s->CursorPos(), (ScreenPos{25, 1}));
  EXPECT_TRUE(s->CursorVisible());
}

// Over ssh F1's bytes may come 60 ms apart; without ESCDELAY the program waits long enough
// for the rest of the key.
TEST_F(ProgramTest, OverSshASplitF1IsStillF1) {
  LaunchSpec launch = ProgramSpec(dir_.Path());
  launch.env.push_back("SSH_CONNECTION=192.0.2.7 52114 192.0.2.1 22");
  PtyScreen s(launch);
  ASSERT_TRUE(s.WaitText(13, 16, kWelcome));
  s.Send(" ");
  ASSERT_TRUE(s.WaitText(1, 2, "F1=Help"));
  s.WaitSettled();
  const std::string f1 = keys::F(1);
  s.Send(f1.substr(0, 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(60));  // the gap under test
  s.Send(f1.substr(1));
  ASSERT_TRUE(s.WaitText(9, 6, "Spreadwise handicaps the pro football season"));
}

}  // namespace
}  // namespace spw::e2e
