#include "data/scratch_season.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "shell/child_process.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Contents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& f : fs::directory_iterator(dir)) {
    std::ifstream in(f.path(), std::ios::binary);
    files[f.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// TMPDIR names an empty directory of the test's own while it lives, so that what a scratch
// directory leaves behind can be seen there.
class OwnTemp {
 public:
  OwnTemp() : scratch_(testing::kNoSeason) {
    if (const char* v = std::getenv("TMPDIR")) saved_ = v;
    setenv("TMPDIR", scratch_.Path().c_str(), 1);
  }
  ~OwnTemp() {
    if (saved_)
      setenv("TMPDIR", saved_->c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  OwnTemp(const OwnTemp&) = delete;
  OwnTemp& operator=(const OwnTemp&) = delete;
  const fs::path& Path() const { return scratch_.Path(); }
  size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(Path()), {})); }

 private:
  testing::ScratchSeason scratch_;
  std::optional<std::string> saved_;
};

TEST(ScratchSeason, HoldsItsSeasonAsTheCurrentDirectoryAndLeavesNothingBehind) {
  if (!fs::exists(fs::path(SPW_SEASON_DIR) / "SCHED95P.DAT")) GTEST_SKIP() << "season files not built";
  const OwnTemp temp;
  const fs::path before = fs::current_path();
  struct Case {
    const char* what;
    fs::path season;
    std::map<std::string, std::string> files;
  };
  for (const Case& c : {Case{"no season", testing::kNoSeason, {}},
                        Case{"the made-up season", SPW_SEASON_DIR, Contents(SPW_SEASON_DIR)}}) {
    SCOPED_TRACE(c.what);
    fs::path dir;
    {
      testing::ScratchSeason scratch(c.season);
      dir = scratch.Path();
      EXPECT_EQ(dir.parent_path(), temp.Path());
      EXPECT_EQ(fs::current_path(), dir);
      EXPECT_EQ(Contents("."), c.files);
      {
        testing::ScratchSeason other(c.season);
        EXPECT_NE(other.Path(), dir);
        EXPECT_EQ(fs::current_path(), other.Path());
      }
      EXPECT_EQ(fs::current_path(), dir);
      // What a test may leave that a plain removal stops at: a read-only file in a
      // directory that can be neither written nor searched, and a file made immutable.
      fs::create_directory("locked");
      std::ofstream("locked/inside") << "x";
      fs::permissions("locked/inside", fs::perms::owner_read);
      fs::permissions("locked", fs::perms::none);
      std::ofstream("immutable") << "x";
      if (geteuid() == 0) (void)std::system("chattr +i immutable 2>/dev/null");
    }
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_FALSE(fs::exists(dir));
  }
  EXPECT_EQ(temp.Entries(), 0U);
}

TEST(ScratchSeason, ASeasonThatCannotBeCopiedThrowsAndLeavesNothing) {
  const OwnTemp temp;
  const fs::path before = fs::current_path();
  EXPECT_THROW(testing::ScratchSeason(temp.Path() / "no such season"), fs::filesystem_error);
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_EQ(temp.Entries(), 0U);
}

// A test body run in a child process ends with an exit that runs no destructors: the scratch
// directories the child made before it (its own run of the test up to the body) and in the
// body go when the parent's call returns, and the parent's own stays.
TEST(ScratchSeason, WhatAChildProcessMadeGoesWithIt) {
  const OwnTemp temp;
  const testing::ScratchSeason mine(testing::kNoSeason);
  testing::InChildProcess([] {
    const testing::ScratchSeason inBody(testing::kNoSeason);
    std::ofstream("written") << "by the child";
  });
  EXPECT_EQ(fs::current_path(), mine.Path());
  EXPECT_TRUE(fs::is_empty(mine.Path()));
  EXPECT_EQ(temp.Entries(), 1U) << "only the parent's own scratch directory";
}

}  // namespace
}  // namespace spw
