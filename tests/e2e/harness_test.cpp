// The pty harness itself, on programs every machine has.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "e2e/pty_screen.hpp"

namespace spw::e2e {
namespace {

// Runs small shell scripts on a pseudo-terminal and checks that what they print, receive and exit
// with comes back correctly through PtyScreen. Shell hands the script to sh -c as one argument,
// and constructing a PtyScreen from the result starts it. A test then checks Started, waits for a
// known text and only then reads cells, because output arrives asynchronously. Scripts that must
// outlive the checks end in a sleep, a loop or cat, and those that take raw input print "ready"
// once the terminal mode is set.
LaunchSpec Shell(const std::string& script) {
  LaunchSpec launch;
  launch.program = "/bin/sh";
  launch.args = {"-c", script};
  return launch;
}

TEST(PtyHarness, TextAndColoursComeBackAsTextModeCells) {
  // ANSI blue (34) is text-mode 1, ANSI white background (47) text-mode 7; 91 is bright red
  // (text-mode 12), 46 cyan (3), 43 yellow/brown (6).
  PtyScreen s(Shell("printf '\\033[2;5H\\033[34;47mhello\\033[0m\\033[3;1H\\033[91;46;1;5mX"
                    "\\033[0;7;33;44mR\\033[0m\\033[4;1H\\342\\225\\224\\342\\225\\220ok'; sleep 5"));
  ASSERT_TRUE(s.Started()) << s.StartError();
  // "ok" is the last thing printed, so once it shows, the cells checked below have been drawn too.
  ASSERT_TRUE(s.WaitText(4, 3, "ok"));
  EXPECT_EQ(s.Text(2, 5, 5), "hello");
  EXPECT_EQ(s.Fg(2, 5), 1);
  EXPECT_EQ(s.Bg(2, 5), 7);
  // The background is the high digit and the foreground the low one: 7 * 16 + 1 = 0x71. Column 9
  // holds the last letter of "hello", column 10 was never written.
  EXPECT_EQ(s.Attr(2, 9), 0x71);
  EXPECT_EQ(s.Attr(2, 10), 0x07) << "default colours read as light grey on black";
  EXPECT_EQ(s.Fg(3, 1), 12);
  EXPECT_EQ(s.Bg(3, 1), 3);
  EXPECT_TRUE(s.Bold(3, 1));
  EXPECT_TRUE(s.Blink(3, 1));
  // Blink adds 0x80 to background 3 and foreground 12 (0x3C), giving 0xBC.
  EXPECT_EQ(s.Attr(3, 1), 0x80 + 0x3C);
  // A reversed cell reads as displayed: yellow-on-blue reversed shows blue on yellow.
  EXPECT_TRUE(s.Reverse(3, 2));
  EXPECT_EQ(s.Fg(3, 2), 1);
  EXPECT_EQ(s.Bg(3, 2), 6);
  EXPECT_FALSE(s.Bold(2, 5));
  // Box-drawing characters are one cell each; columns count cells, not bytes.
  EXPECT_EQ(s.Text(4, 1, 2), "╔═");
  EXPECT_EQ(s.Find("ok"), (ScreenPos{4, 3}));
  EXPECT_EQ(s.Find("═ok"), (ScreenPos{4, 2}));
  // Rows and columns count from 1, so {0, 0} can't be mistaken for a real position.
  EXPECT_EQ(s.Find("absent"), (ScreenPos{0, 0}));
  EXPECT_EQ(s.CursorPos(), (ScreenPos{4, 5}));
  // Rows come back padded with blanks to the full width. Size counts bytes, so this equals the
  // columns only because row 2 is plain ASCII.
  EXPECT_EQ(s.Row(2).size(), 80u);
}

TEST(PtyHarness, BlocksAndVanishingText) {
  // The read holds the script until Enter arrives, so "going" stays up for the checks before it.
  // The five blanks then overwrite it.
  PtyScreen s(Shell("printf '\\033[3;10H+--+\\033[4;10H|ab|\\033[5;10H+--+\\033[1;1Hgoing'; "
                    "read x; printf '\\033[1;1H     '; sleep 5"));
  ASSERT_TRUE(s.Started());
  EXPECT_TRUE(s.WaitBlock(3, 10, {"+--+", "|ab|", "+--+"}));
  s.SetReportTimeouts(false);
  // The first row matches and the second differs in one cell, so a partial match must not count.
  EXPECT_FALSE(s.WaitBlock(3, 10, {"+--+", "|ax|"}, 100));
  EXPECT_FALSE(s.WaitGone("going", 100));
  ASSERT_TRUE(s.Send("\r"));
  EXPECT_TRUE(s.WaitGone("going"));
}

TEST(PtyHarness, TempDirCopiesAndCleansUp) {
  std::string path;
  {
    TempDir from("spw-e2e-from"), to;
    ASSERT_TRUE(from.Ok() && to.Ok());
    FILE* f = std::fopen((from.Path() + "/TEAMS95P.DAT").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);
    ASSERT_TRUE(to.CopyFrom(from.Path()));
    EXPECT_EQ(access((to.Path() + "/TEAMS95P.DAT").c_str(), R_OK), 0);
    EXPECT_FALSE(to.CopyFrom("/nonexistent-season"));
    // The path is copied out because the TempDir objects end with this block, and the check after
    // it needs the name.
    path = to.Path();
  }
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST(PtyHarness, AnsiToTextModeSwapsRedAndBlue) {
  // Red and blue trade places as bits 0 and 2, while green and brightness stay: 3 (binary 011)
  // becomes 6 (110), and 11 becomes 14.
  const int table[16][2] = {{0, 0},  {1, 4},  {2, 2},  {3, 6},   {4, 1},   {5, 5},
                            {6, 3},  {7, 7},  {8, 8},  {9, 12},  {10, 10}, {11, 14},
                            {12, 9}, {13, 13}, {14, 11}, {15, 15}};
  for (const auto& [ansi, textMode] : table) EXPECT_EQ(AnsiToTextMode(ansi), textMode) << ansi;
}

TEST(PtyHarness, KeysReachTheProgramAsRawBytes) {
  // od shows exactly what arrived, whatever the line discipline would have echoed.
  PtyScreen s(Shell("stty raw -echo; printf 'ready\\r\\n'; head -c 12 | od -An -tx1 | tr -s ' ' | tr -d '\\n'; "
                    "printf '|done'; sleep 5"));
  ASSERT_TRUE(s.Started()) << s.StartError();
  ASSERT_TRUE(s.WaitText(1, 1, "ready"));  // raw mode is on
  ASSERT_TRUE(s.Send(keys::Up));                          // 1b 5b 41
  ASSERT_TRUE(s.Send(keys::F(1) + keys::F(10)));          // 1b 4f 50 1b 5b 32 31 7e
  ASSERT_TRUE(s.Send(keys::Alt('d')));                    // 1b 64 -> 13 bytes; head stops at 12
  ASSERT_TRUE(s.WaitAnywhere("|done"));
  // Twelve bytes at three characters each, a blank and two hex digits, make 36 columns.
  EXPECT_EQ(s.Text(2, 1, 36), " 1b 5b 41 1b 4f 50 1b 5b 32 31 7e 1b");
}

TEST(PtyHarness, KeyHelpersMatchXterm) {
  EXPECT_EQ(keys::F(1), "\x1bOP");
  EXPECT_EQ(keys::F(4), "\x1bOS");
  // F1 to F4 use the Esc O form; from F5 on it is a numbered sequence, and the numbers have gaps.
  EXPECT_EQ(keys::F(5), "\x1b[15~");
  EXPECT_EQ(keys::F(10), "\x1b[21~");
  EXPECT_EQ(keys::F(12), "\x1b[24~");
  EXPECT_EQ(keys::FCsi(1), "\x1b[11~");
  EXPECT_EQ(keys::EscDigit(1), "\x1b" "1");
  EXPECT_EQ(keys::EscDigit(10), "\x1b" "0");
  // A key number outside the supported range gives an empty string.
  EXPECT_EQ(keys::F(13), "");
}

TEST(PtyHarness, MouseReportsAreSgrWithColumnThenRow) {
  // The three reports are 10, 11 and 10 bytes long, so head ends after exactly 31. A longer or
  // shorter report would shift the dump or leave the script waiting.
  PtyScreen s(Shell("stty raw -echo; printf 'ready\\r\\n'; head -c 31 | od -c -An | tr -s ' ' | tr -d '\\n'; "
                    "printf '|done'; sleep 5"));
  ASSERT_TRUE(s.Started()) << s.StartError();
  ASSERT_TRUE(s.WaitText(1, 1, "ready"));  // raw mode is on
  ASSERT_TRUE(s.SendMouse(3, 12, MouseButton::Left, MouseAction::Press));    // \e[<0;12;3M
  // Dragging adds 32 to the button number, so the left button's 0 is sent as 32.
  ASSERT_TRUE(s.SendMouse(4, 12, MouseButton::Left, MouseAction::Drag));     // \e[<32;12;4M
  ASSERT_TRUE(s.SendMouse(4, 12, MouseButton::Right, MouseAction::Release)); // \e[<2;12;4m
  ASSERT_TRUE(s.WaitAnywhere("|done"));
  // Joining the rows keeps the match intact if the dump wraps at column 80.
  std::string got = s.Row(2) + s.Row(3);
  EXPECT_NE(got.find("033 [ < 0 ; 1 2 ; 3 M 033 [ < 3 2 ; 1 2 ; 4 M 033 [ < 2 ; 1 2 ; 4 m"),
            std::string::npos)
      << got;
}

TEST(PtyHarness, EchoedKeysAndByteCounts) {
  // With terminal echo off, only cat returns the keys. Echo left on would double the three bytes
  // counted below.
  PtyScreen s(Shell("stty raw -echo; printf 'ready\\r\\n'; exec cat"));
  ASSERT_TRUE(s.Started()) << s.StartError();
  ASSERT_TRUE(s.WaitText(1, 1, "ready"));  // raw mode is on
  s.MarkBytes();
  ASSERT_TRUE(s.Send("abc"));
  ASSERT_TRUE(s.WaitText(2, 1, "abc"));
  // Waiting for quiet lets surplus output arrive before the count is taken.
  EXPECT_TRUE(s.WaitSettled(30));
  EXPECT_EQ(s.BytesReceived(), 3u);
  EXPECT_GE(s.LastOutputTime(), s.SpawnTime());
  s.MarkBytes();
  EXPECT_EQ(s.BytesReceived(), 0u);
}

TEST(PtyHarness, TerminalQueriesAreAnswered) {
  // A cursor position report: the program reads the reply that libvterm produces.
  PtyScreen s(Shell("stty raw -echo; printf '\\033[7;9H\\033[6n'; "
                    "r=$(dd bs=1 count=6 2>/dev/null | od -c -An | tr -d ' \\n'); "
                    "printf '\\033[1;1H<%s>' \"$r\"; sleep 5"));
  ASSERT_TRUE(s.Started()) << s.StartError();
  // The test sends nothing itself: the harness must write the six-byte reply, whose Esc od prints
  // as 033.
  ASSERT_TRUE(s.WaitText(1, 1, "<033[7;9R>"));
}

TEST(PtyHarness, ResizeChangesTheScreenAndReachesTheProgram) {
  // The shell runs a trap only after its current command ends, so the loop sleeps in short steps
  // to answer a resize promptly.
  PtyScreen s(Shell("trap 'printf \"\\033[H%s\" \"$(stty size)\"' WINCH; stty size; "
                    "while :; do sleep 0.05; done"));
  ASSERT_TRUE(s.Started()) << s.StartError();
  ASSERT_TRUE(s.WaitText(1, 1, "25 80"));
  ASSERT_TRUE(s.SetSize(30, 100));
  EXPECT_EQ(s.Rows(), 30);
  EXPECT_EQ(s.Cols(), 100);
  ASSERT_TRUE(s.WaitText(1, 1, "30 100"));
  EXPECT_EQ(s.Row(30).size(), 100u);
  ASSERT_TRUE(s.SetSize(20, 60));
  // This text is one character shorter than "30 100", whose last 0 stays on screen; the wait
  // compares just the cells it names.
  ASSERT_TRUE(s.WaitText(1, 1, "20 60"));
}

TEST(PtyHarness, ExitStatusEnvironmentAndDirectory) {
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  LaunchSpec launch = Shell("printf '%s|%s|%s|%s|%s' \"$TERM\" \"$LC_ALL\" \"$PWD\" \"$FOO\" "
                          "\"${LINES:-none}\"; exit 3");
  launch.env = {"FOO=bar", "LC_ALL=C.UTF-8"};
  launch.workDir = dir.Path();
  setenv("LINES", "99", 1);  // inherited LINES would override the pty's size in curses
  PtyScreen s(launch);
  // The child already has its environment by now. Removing the variable keeps it from reaching
  // later tests in this process.
  unsetenv("LINES");
  ASSERT_TRUE(s.Started()) << s.StartError();
  EXPECT_EQ(s.WaitExit(), 3);
  EXPECT_TRUE(s.Exited());
  // Row 1 is padded with blanks, which are cut off before comparing. The final "none" shows that
  // LINES did not reach the child.
  EXPECT_EQ(s.Row(1).substr(0, s.Row(1).find_last_not_of(' ') + 1),
            HarnessTerm() + "|C.UTF-8|" + dir.Path() + "|bar|none");
}

TEST(PtyHarness, FailuresAreReportedNotHidden) {
  PtyScreen missing(LaunchSpec{"/nonexistent/spreadwise", {}, {}, "", 25, 80});
  EXPECT_FALSE(missing.Started());
  EXPECT_NE(missing.StartError().find("No such file"), std::string::npos) << missing.StartError();
  EXPECT_FALSE(missing.Send("x"));
  // WaitExit gives -1 when there is no exit status, both for a program that never started and for
  // one still running, as below.
  EXPECT_EQ(missing.WaitExit(100), -1);

  PtyScreen s(Shell("printf 'there'; sleep 5"));
  ASSERT_TRUE(s.Started());
  s.SetReportTimeouts(false);
  auto start = Clock::now();
  EXPECT_FALSE(s.WaitText(1, 1, "never", 200));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(s.WaitExit(100), -1) << "still running";
  EXPECT_NE(s.Dump().find(" 1|there"), std::string::npos) << s.Dump();
}

TEST(PtyHarness, SignalDeathAndOutputAfterExit) {
  // Output written just before the end is still read; a signal shows as 128 + its number.
  PtyScreen s(Shell("printf 'last words'; kill -TERM $$"));
  ASSERT_TRUE(s.Started());
  // SIGTERM is signal 15, so the result is 143.
  EXPECT_EQ(s.WaitExit(), 128 + 15);
  EXPECT_EQ(s.Text(1, 1, 10), "last words");
  // After the end, waits return at once instead of spinning to the deadline.
  s.SetReportTimeouts(false);
  auto start = Clock::now();
  EXPECT_FALSE(s.WaitText(2, 1, "more", 3000));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
}

TEST(PtyHarness, DestructorEndsAProgramThatIgnoresHangUp) {
  pid_t pid;
  {
    // "ready" is printed after the trap is set, so seeing it proves that HUP and TERM are already
    // ignored.
    PtyScreen s(Shell("trap '' HUP TERM; printf ready; while :; do sleep 0.05; done"));
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitText(1, 1, "ready"));
    pid = s.Pid();
  }
  // Signal 0 delivers nothing and only tests whether the process exists. An unreaped child would
  // still count, so the destructor must also collect it.
  EXPECT_NE(kill(pid, 0), 0) << "child still exists";
}

TEST(PtyHarness, AltScreenAndCursorVisibilityAreTracked) {
  PtyScreen s(Shell("printf 'main'; printf '\\033[?1049h\\033[?25l\\033[?1002h\\033[?1006h\\033[Halt'; "
                    "read x; printf '\\033[?1002l\\033[?1049l\\033[?25h'; sleep 5"));
  ASSERT_TRUE(s.Started());
  // The mode switches are sent before "alt", so they have taken effect once it shows.
  ASSERT_TRUE(s.WaitText(1, 1, "alt"));
  EXPECT_TRUE(s.AltScreen());
  EXPECT_FALSE(s.CursorVisible());
  EXPECT_EQ(s.MouseMode(), 2);
  ASSERT_TRUE(s.Send("\r"));
  // The script prints "main" just once, so it can reappear only from the main screen kept while
  // the alternate one was up.
  ASSERT_TRUE(s.WaitText(1, 1, "main"));
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_EQ(s.MouseMode(), 0);
}

}  // namespace
}  // namespace spw::e2e
