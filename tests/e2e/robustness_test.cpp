// The real program in a pseudo-terminal where things go wrong: a directory that is no
// season, files that cannot be written, keys in bursts, slow key pairs, a terminal that is
// too small or of an unusable type.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e/program_fixture.hpp"

namespace spw::e2e {
namespace {

namespace fs = std::filesystem;

TEST_F(ProgramTest, StartedOutsideASeasonItSaysWhereItLookedAndPointsToRunSh) {
  TempDir empty;
  ASSERT_TRUE(empty.Ok());
  // No default season to fall back on: nowhere named to keep one.
  LaunchSpec launch = ProgramSpec(empty.Path());
  launch.env.insert(launch.env.end(), {"HOME=", "XDG_DATA_HOME=", "SPREADWISE_DIR="});
  PtyScreen s(launch);
  EXPECT_EQ(s.WaitExit(), 1);
  EXPECT_TRUE(s.Contains("ERROR:  File < SCHED95P.DAT > Is Not Found On Disk!")) << s.Dump();
  EXPECT_TRUE(s.Contains("SCHED95P.DAT is not there in " + empty.Path())) << s.Dump();
  EXPECT_TRUE(s.Contains("start it in a season directory; ./run.sh prepares one")) << s.Dump();
}

TEST_F(ProgramTest, ReadOnlySettingsAreUsedAndTheUserIsToldTheyWillNotBeSaved) {
  const fs::path config = fs::path(dir_.Path()) / "CONFIG.DAT";
  {
    std::ofstream out(config, std::ios::binary);
    out.write("\x01\0\x46\0\xff\xff\x04\0\0\0", 10);  // scheme 1 (monochrome look), vigorish 7 %
  }
  // Root writes through permissions: an immutable file is read-only for root too.
  const bool root = geteuid() == 0;
  struct Writable {  // given back however the test ends, so the directory can go
    fs::path file;
    bool root;
    ~Writable() {
      if (root) std::system(("chattr -i '" + file.string() + "' 2>/dev/null").c_str());
      std::error_code ec;
      fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
    }
  } giveBack{config, root};
  if (root ? std::system(("chattr +i '" + config.string() + "' 2>/dev/null").c_str()) != 0
           : (fs::permissions(config, fs::perms::owner_read), false)) {
    GTEST_SKIP() << "cannot make a file read-only here";
  }
  auto s = Launch();
  ASSERT_TRUE(s->WaitText(13, 16, kWelcome));
  s->Send(" ");
  ASSERT_TRUE(s->WaitText(13, 12, "Settings changed in this run will not be saved."));
  s->WaitSettled();
  EXPECT_EQ(s->Text(12, 12, 30), "CONFIG.DAT cannot be written: ");
  s->Send(" ");
  ASSERT_TRUE(s->WaitGone("will not be saved"));
  ASSERT_TRUE(s->WaitText(1, 2, "F1=Help"));
  s->WaitSettled();
  EXPECT_EQ(s->Attr(25, 40), 112);  // the stored scheme 1 applies
  s->Send(keys::F(10));
  ASSERT_TRUE(s->WaitText(16, 31, "Exit Program? (Y/N)"));
  s->Send("y");
  EXPECT_EQ(s->WaitExit(), 0);
  EXPECT_EQ(File("CONFIG.DAT"), std::string("\x01\0\x46\0\xff\xff\x04\0\0\0", 10));
}

TEST_F(ProgramTest, APlainLetterTypedRightAfterAnAltLetterRunsNothing) {
  auto launch = ProgramSpec(dir_.Path());
  launch.env.push_back("SHELL=/bin/sh");  // were DOS Access chosen, the shell would stay
  PtyScreen s(launch);
  ASSERT_TRUE(s.WaitText(13, 16, kWelcome));
  s.Send(" ");
  ASSERT_TRUE(s.WaitText(1, 2, "F1=Help"));
  s.WaitSettled();
  s.Send("\x1bmd");  // Alt+M and d in one burst: Misc opens, d highlights DOS Access
  ASSERT_TRUE(s.WaitFor([](const PtyScreen& p) { return p.Attr(5, 47) == 31; }, kDefaultTimeoutMs, "DOS Access highlighted"));
  s.Send(keys::Up);  // still in the menu: Up reaches Calendar
  ASSERT_TRUE(s.WaitFor([](const PtyScreen& p) { return p.Attr(4, 47) == 31; }, kDefaultTimeoutMs, "Calendar highlighted"));
  EXPECT_FALSE(s.Contains("Type exit")) << s.Dump();
}

TEST_F(ProgramTest, EscapeAndADigitAtHumanSpeedAreF1AndF10) {
  auto s = AtMenu();
  s->Send(keys::Right);
  ASSERT_TRUE(s->WaitText(3, 12, "Data Entry..."));
  s->WaitSettled();
  // Escape acts at once (at the menu bar it changes nothing); the digit follows 300 ms on.
  s->Send(keys::Esc);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  s->Send("1");
  ASSERT_TRUE(s->WaitText(9, 6, "Data Entry stores the statistics of one game"));
  s->Send("q");
  ASSERT_TRUE(s->WaitGone("Data Entry stores the statistics"));
  s->WaitSettled();
  EXPECT_EQ(s->Attr(3, 12), 31);  // the menu as it was
  s->Send(keys::Esc);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  s->Send("0");
  ASSERT_TRUE(s->WaitText(16, 31, "Exit Program? (Y/N)"));
  s->Send("y");
  EXPECT_EQ(s->WaitExit(), 0);
}

TEST_F(ProgramTest, NoKeyActsWhileTheTerminalIsTooSmall) {
  auto s = AtMenu();
  ASSERT_TRUE(s->SetSize(24, 80));
  ASSERT_TRUE(s->WaitAnywhere("Spreadwise needs a terminal"));
  s->WaitSettled();
  s->MarkBytes();
  // Left to F10=Quit and Enter would end the program unseen; F10 would ask unseen.
  s->Send(keys::Left);
  s->Send(keys::Enter);
  s->Send(keys::F(10));
  s->Send("y");
  s->Send("\x0c");  // Ctrl+L repaints the message once every key before it has been read
  ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.BytesReceived() > 0; }, kDefaultTimeoutMs, "repaint"));
  s->WaitSettled();
  EXPECT_FALSE(s->Exited());
  ASSERT_TRUE(s->SetSize(25, 80));
  ASSERT_TRUE(s->WaitText(1, 2, "F1=Help"));
  s->WaitSettled();
  EXPECT_FALSE(s->Contains("Exit Program?"));
  EXPECT_EQ(s->Attr(1, 2), 11);  // F1=Help still highlighted
  s->Send(keys::Right);          // and keys act again
  ASSERT_TRUE(s->WaitText(3, 12, "Data Entry..."));
}

TEST_F(ProgramTest, AnUnusableTerminalTypeIsNamed) {
  struct Case {
    const char* term;
    const char* message;
  };
  for (Case c : {Case{"TERM=spw-no-such-terminal", "spreadwise: unknown terminal type 'spw-no-such-terminal'"},
                 Case{"TERM=", "spreadwise: the terminal type is unknown: TERM is not set"},
                 Case{"TERM=dumb", "spreadwise: this terminal cannot address the cursor (TERM=dumb)"}}) {
    SCOPED_TRACE(c.term);
    auto launch = ProgramSpec(dir_.Path());
    launch.env.push_back(c.term);
    PtyScreen s(launch);
    EXPECT_EQ(s.WaitExit(), 2);
    EXPECT_TRUE(s.Contains(c.message)) << s.Dump();
    EXPECT_FALSE(s.Contains("must be a terminal")) << s.Dump();
    EXPECT_FALSE(fs::exists(fs::path(dir_.Path()) / "CONFIG.DAT"));
  }
}

}  // namespace
}  // namespace spw::e2e
