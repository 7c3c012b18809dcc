// Where the program's season is when it is not started in one, and its making from the
// installed season the first time.
#include "shell/seasonhome.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "data/scratch_season.hpp"
#include "store/seasoncopy.hpp"
#include "store/seasonfiles.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

TEST(DefaultSeasonDirectory, FollowsTheEnvironmentInItsOrder) {
  testing::ScratchSeason scratch(testing::kNoSeason);
  const std::string home = scratch.Path().string() + "/home";
  fs::create_directories(home + "/spreadwise");          // kept there by run.sh so far
  std::ofstream(home + "/spreadwise-1999") << "a file";  // not a directory: not used
  const std::string xdg = scratch.Path().string() + "/data";
  struct Case {
    SeasonHomeEnv env;
    int year;
    std::string expected;
  };
  const std::string bare = scratch.Path().string() + "/bare";
  for (const Case& c : {
           Case{{"/seasons/mine", home, xdg}, 0, "/seasons/mine"},
           Case{{"/seasons/mine", home, xdg}, 2024, "/seasons/mine"},
           Case{{"", home, xdg}, 0, home + "/spreadwise"},
           Case{{"", home, xdg}, 2024, xdg + "/spreadwise-2024"},
           Case{{"", home, ""}, 1999, home + "/.local/share/spreadwise-1999"},
           Case{{"", bare, ""}, 0, bare + "/.local/share/spreadwise"},
           Case{{"", bare, "relative/data"}, 0, bare + "/.local/share/spreadwise"},
           Case{{"", "", xdg}, 0, xdg + "/spreadwise"},
           Case{{"", "", "relative/data"}, 0, ""},
           Case{{"", "", ""}, 2024, ""},
       }) {
    EXPECT_EQ(DefaultSeasonDirectory(c.env, c.year), c.expected)
        << c.env.spreadwiseDir << " | " << c.env.home << " | " << c.env.xdgDataHome << " | " << c.year;
  }
}

// An installed share directory of the shipped season (with its help and picture) and of
// the 2024 season, in a scratch directory that is current, and a home with no season yet.
class SeasonHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(SPW_SHIPPED_DIR) / "SCHED95P.DAT") ||
        !fs::exists(fs::path(SPW_SEASONS_DIR) / "2024" / "SCHED24P.DAT"))
      GTEST_SKIP() << "season files not built";
    root_ = scratch_.Path();
    share_ = root_ / "share";
    fs::create_directories(share_ / "seasons");
    fs::copy(SPW_SHIPPED_DIR, share_);
    fs::copy(fs::path(SPW_SEASONS_DIR) / "2024", share_ / "seasons" / "2024");
    fs::create_directories(root_ / "elsewhere");
    fs::current_path(root_ / "elsewhere");
    env_ = {"", (root_ / "home").string(), ""};
  }
  void TearDown() override { fs::current_path(root_); }
  SeasonHome Settle(std::vector<std::string> args = {}) {
    fs::current_path(root_ / "elsewhere");
    args_ = std::move(args);
    return SettleSeasonHome(args_, share_.string(), env_);
  }
  testing::ScratchSeason scratch_{testing::kNoSeason};
  fs::path root_, share_;
  SeasonHomeEnv env_;
  std::vector<std::string> args_;
};

TEST_F(SeasonHomeTest, MakesTheSeasonOnceFromItsDataFilesAndNeverOverwritesThem) {
  const fs::path made = root_ / "home/.local/share/spreadwise";
  SeasonHome first = Settle({"/B"});
  EXPECT_EQ(first.status, -1);
  EXPECT_EQ(first.directory, made.string());
  EXPECT_EQ(fs::current_path(), made);
  EXPECT_EQ(first.message, "spreadwise: made the 1995 season in " + made.string() + " from the installed one in " +
                               share_.string());
  EXPECT_EQ(args_, std::vector<std::string>{"/B"});
  // The data files only, byte for byte; the help and the picture stay installed.
  EXPECT_EQ(Names(made), (std::set<std::string>{"NAMES95P.TXT", "SCHED95P.DAT", "SPW1994.DAT", "TEAMS95P.DAT"}));
  EXPECT_EQ(Read(made / "SCHED95P.DAT"), Read(share_ / "SCHED95P.DAT"));
  // What the user entered stays, and a file gone is not put back over the season.
  std::ofstream(made / "SCHED95P.DAT", std::ios::app) << "entered";
  fs::remove(made / "TEAMS95P.DAT");
  const std::string entered = Read(made / "SCHED95P.DAT");
  SeasonHome second = Settle();
  EXPECT_EQ(second.status, -1);
  EXPECT_EQ(second.message, "");
  EXPECT_EQ(second.directory, made.string());
  EXPECT_EQ(Read(made / "SCHED95P.DAT"), entered);
  EXPECT_FALSE(fs::exists(made / "TEAMS95P.DAT"));
}

TEST_F(SeasonHomeTest, AWorkingDirectoryWithASeasonIsUsedAsItIs) {
  fs::copy_file(share_ / "SCHED95P.DAT", root_ / "elsewhere" / "SCHED95P.DAT");
  SeasonHome home = Settle();
  EXPECT_EQ(home.status, -1);
  EXPECT_EQ(home.directory, "");
  EXPECT_EQ(fs::current_path(), root_ / "elsewhere");
  EXPECT_FALSE(fs::exists(root_ / "home"));
}

TEST_F(SeasonHomeTest, AnEmptyDirectoryOfTheUsersIsFilledAndAnOldHomeIsKept) {
  // SPREADWISE_DIR named, there and empty, with a file of the user's own.
  const fs::path mine = root_ / "mine";
  fs::create_directories(mine);
  std::ofstream(mine / "SPW1994.DAT") << "mine";
  env_.spreadwiseDir = mine.string();
  EXPECT_EQ(Settle().directory, mine.string());
  EXPECT_EQ(Read(mine / "SPW1994.DAT"), "mine");
  EXPECT_TRUE(fs::exists(mine / "SCHED95P.DAT"));
  // ~/spreadwise, as run.sh made it, is used where it is.
  env_.spreadwiseDir.clear();
  fs::create_directories(root_ / "home/spreadwise");
  fs::copy_file(share_ / "SCHED95P.DAT", root_ / "home/spreadwise/SCHED95P.DAT");
  SeasonHome kept = Settle();
  EXPECT_EQ(kept.directory, (root_ / "home/spreadwise").string());
  EXPECT_EQ(kept.message, "");
  EXPECT_FALSE(fs::exists(root_ / "home/.local"));
}

TEST_F(SeasonHomeTest, AnotherYearIsMadeBesideTheShippedOneWithItsShape) {
  const fs::path made = root_ / "home/.local/share/spreadwise-2024";
  // Asked for, the year wins over a season in the working directory.
  fs::copy_file(share_ / "SCHED95P.DAT", root_ / "elsewhere" / "SCHED95P.DAT");
  SeasonHome home = Settle({"--season", "2024", "/M"});
  EXPECT_EQ(home.status, -1) << home.message;
  EXPECT_EQ(home.directory, made.string());
  EXPECT_EQ(args_, std::vector<std::string>{"/M"});
  EXPECT_EQ(Names(made), (std::set<std::string>{"NAMES24P.TXT", "SCHED24P.DAT", "SPW2023.DAT", "TEAMS24P.DAT", "SHAPE24P.TXT"}));
  EXPECT_NE(home.message.find("made the 2024 season in " + made.string()), std::string::npos) << home.message;
}

TEST_F(SeasonHomeTest, WhatStopsItAndWhatLeavesItWhereItWas) {
  struct Case {
    std::vector<std::string> args;
    SeasonHomeEnv env;
    int status;
    std::string message;
  };
  const SeasonHomeEnv none{"", "", ""};
  std::ofstream(root_ / "a-file") << "x";
  for (const Case& c : {
           Case{{"--season"}, env_, 2, "spreadwise: --season takes the year of a shipped season, as --season 2024"},
           Case{{"--season", "24"}, env_, 2, "spreadwise: --season takes the year"},
           Case{{"--season", "2024", "--season", "1999"}, env_, 2, "spreadwise: --season is given twice"},
           Case{{"--season", "2010"}, env_, 1, "spreadwise: no season of 2010 is installed in " + share_.string() + "/seasons/2010"},
           Case{{"--season", "2024"}, none, 1, "spreadwise: --season 2024 has nowhere to keep the season"},
           Case{{}, {(root_ / "a-file/season").string(), "", ""}, 1,
                "spreadwise: cannot make the 1995 season in " + (root_ / "a-file/season").string()},
           // Nowhere to keep a season: start-up names what the working directory misses.
           Case{{}, none, -1, ""},
       }) {
    env_ = c.env;
    const SeasonHome home = Settle(c.args);
    EXPECT_EQ(home.status, c.status) << home.message;
    EXPECT_EQ(home.message.substr(0, c.message.size()), c.message);
    EXPECT_EQ(fs::current_path(), root_ / "elsewhere") << home.message;
  }
  // Nothing installed to make it from: the same.
  env_ = {"", (root_ / "home").string(), ""};
  share_ = root_ / "nothing-installed";
  const SeasonHome home = Settle();
  EXPECT_EQ(home.status, -1);
  EXPECT_EQ(home.message, "");
  EXPECT_FALSE(fs::exists(root_ / "home"));
}

TEST(InstalledFiles, TheSeasonsOwnCopyOnlyWhileItIsNewer) {
  testing::ScratchSeason scratch(testing::kNoSeason);
  const fs::path share = scratch.Path() / "share";
  fs::create_directories(share / "seasons/2024");
  for (const char* name : {"SPW.IDX", "SPW.TXT", "SPW-OPN.DAT"}) {
    std::ofstream(share / name) << "installed";
    std::ofstream(share / "seasons/2024" / name) << "installed 2024";
  }
  auto chosen = [&](int year) {
    SeasonFiles files = SeasonFilesFor(year);
    ChooseInstalledFiles(files, share.string());
    return files.helpIndex + " " + files.helpText + " " + files.opening;
  };
  const std::string root = share.string() + "/";
  const std::string y2024 = share.string() + "/seasons/2024/";
  // None here: the installed ones, the year's own first.
  EXPECT_EQ(chosen(1995), root + "SPW.IDX " + root + "SPW.TXT " + root + "SPW-OPN.DAT");
  EXPECT_EQ(chosen(2024), y2024 + "SPW.IDX " + y2024 + "SPW.TXT " + y2024 + "SPW-OPN.DAT");
  EXPECT_EQ(chosen(1999), root + "SPW.IDX " + root + "SPW.TXT " + root + "SPW-OPN.DAT");
  // A copy here newer than the installed one is read; an older one (help copied before an
  // upgrade) is not. The index decides for its text.
  const auto now = fs::file_time_type::clock::now();
  for (const char* name : {"SPW.IDX", "SPW.TXT", "SPW-OPN.DAT"}) {
    std::ofstream(name) << "here";
    fs::last_write_time(share / name, now - std::chrono::hours(1));
  }
  fs::last_write_time("SPW.IDX", now);
  fs::last_write_time("SPW.TXT", now - std::chrono::hours(2));
  fs::last_write_time("SPW-OPN.DAT", now - std::chrono::hours(2));
  EXPECT_EQ(chosen(1995), "SPW.IDX SPW.TXT " + root + "SPW-OPN.DAT");
  // Nothing installed: the season directory's names, as ever.
  EXPECT_EQ([&] {
    SeasonFiles files = SeasonFilesFor(1995);
    ChooseInstalledFiles(files, (scratch.Path() / "none").string());
    return files.helpIndex + " " + files.helpText + " " + files.opening;
  }(), "SPW.IDX SPW.TXT SPW-OPN.DAT");
}

}  // namespace
}  // namespace spw
