#include "shell/arguments.hpp"

#include <gtest/gtest.h>

namespace spw {
namespace {

using Action = Arguments::Action;

// Each switch is a whole argument: a path that holds "/m" or "/B" is no switch.
TEST(Arguments, WholeArgumentsOnly) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    bool blackAndWhite, schemeOne, mono;
    std::string unknown;
  };
  const std::vector<Case> cases = {
      {{}, Action::Run, false, false, false, ""},
      {{"/B"}, Action::Run, true, false, false, ""},
      {{"/b", "/m"}, Action::Run, true, true, false, ""},
      {{"/M"}, Action::Run, false, true, false, ""},
      {{"-b"}, Action::Run, false, false, true, ""},
      {{"--mono", "/B"}, Action::Run, true, false, true, ""},
      {{"--help"}, Action::Help, false, false, false, ""},
      {{"/M", "--version", "--help"}, Action::Version, false, true, false, ""},
      {{"/mnt/season"}, Action::Unknown, false, false, false, "/mnt/season"},
      {{"x/Bm"}, Action::Unknown, false, false, false, "x/Bm"},
      {{"/m/b"}, Action::Unknown, false, false, false, "/m/b"},
      {{"/BM"}, Action::Unknown, false, false, false, "/BM"},
      {{"-B"}, Action::Unknown, false, false, false, "-B"},
      {{"--MONO"}, Action::Unknown, false, false, false, "--MONO"},
      {{""}, Action::Unknown, false, false, false, ""},
      // The season's year is the season home's to check; the switch takes it along.
      {{"--season", "1996", "/M"}, Action::Run, false, true, false, ""},
      {{"--season", "/B"}, Action::Run, false, false, false, ""},
      // The first stranger is named, and it wins over --help wherever it stands.
      {{"--help", "one", "two"}, Action::Unknown, false, false, false, "one"},
  };
  for (const Case& c : cases) {
    const Arguments a = ParseArguments(c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(a.action, c.action) << shown;
    EXPECT_EQ(a.blackAndWhite, c.blackAndWhite) << shown;
    EXPECT_EQ(a.schemeOne, c.schemeOne) << shown;
    EXPECT_EQ(a.mono, c.mono) << shown;
    EXPECT_EQ(a.unknown, c.unknown) << shown;
  }
}

TEST(Arguments, UnknownOptionIsNamedWithItsControlsEscaped) {
  EXPECT_EQ(UnknownOptionMessage("/mnt/season"), "spreadwise: unknown option '/mnt/season'\n");
  EXPECT_EQ(UnknownOptionMessage("a\x1b[2Jb\tc"), "spreadwise: unknown option 'a\\x1b[2Jb\\tc'\n");
}

// NO_COLOR counts when it is set and not empty; -b and --mono whatever it holds.
TEST(Arguments, MonochromeFromTheSwitchOrNoColor) {
  const Arguments plain = ParseArguments({});
  const Arguments mono = ParseArguments({"--mono"});
  const Arguments blackAndWhite = ParseArguments({"/B"});
  EXPECT_FALSE(MonochromeWanted(plain, nullptr));
  EXPECT_FALSE(MonochromeWanted(plain, ""));
  EXPECT_TRUE(MonochromeWanted(plain, "1"));
  EXPECT_TRUE(MonochromeWanted(mono, nullptr));
  EXPECT_FALSE(MonochromeWanted(blackAndWhite, nullptr));
}

}  // namespace
}  // namespace spw
