// One program per season directory: a second one started beside a running one says so, names
// the first, and ends with status 1, leaving every file, and the directory itself, as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "e2e/program_fixture.hpp"

namespace spw::e2e {
namespace {

namespace fs = std::filesystem;

// Every file's bytes, by name, and the directory's change time: a file made and removed
// again (the disk test's scratch file) changes the latter.
struct DirectoryState {
  std::map<std::string, std::string> files;
  struct timespec changed {};
  bool operator==(const DirectoryState& o) const {
    return files == o.files && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
  }
};

DirectoryState StateOf(const std::string& dir) {
  DirectoryState s;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    s.files[entry.path().filename().string()] =
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  struct stat st {};
  if (stat(dir.c_str(), &st) == 0) s.changed = st.st_ctim;
  return s;
}

TEST_F(ProgramTest, ASecondProgramInTheSameDirectorySaysSoAndTouchesNothing) {
  auto first = AtMenu();
  const DirectoryState before = StateOf(dir_.Path());
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto second = Launch();
    EXPECT_EQ(second->WaitExit(), 1);
    EXPECT_TRUE(second->Contains("Spreadwise is already running in this directory.")) << second->Dump();
    EXPECT_TRUE(second->Contains("spreadwise: the other one is spreadwise (process " + std::to_string(first->Pid()) + "),"))
        << second->Dump();
    EXPECT_FALSE(second->Contains(kWelcome));
  }
  EXPECT_TRUE(StateOf(dir_.Path()) == before) << "a file or the directory changed";

  // The first goes on, and once it has ended the next start works.
  first->Send(keys::Right);
  ASSERT_TRUE(first->WaitText(3, 12, "Data Entry..."));
  first->Send(keys::F(10));
  ASSERT_TRUE(first->WaitText(16, 31, "Exit Program? (Y/N)"));
  first->Send("y");
  EXPECT_EQ(first->WaitExit(), 0);
  auto next = AtMenu();
  EXPECT_FALSE(next->Contains("already running"));
}

// Another season directory is another season: both run side by side.
TEST_F(ProgramTest, ProgramsInTwoSeasonDirectoriesRunSideBySide) {
  TempDir other;
  ASSERT_TRUE(other.Ok());
  ASSERT_TRUE(other.CopyFrom(SPW_SEASON_DIR));
  auto first = AtMenu();
  PtyScreen second(ProgramSpec(other.Path(), {}, "951001"));
  EXPECT_TRUE(second.WaitText(13, 16, kWelcome)) << second.Dump();
}

}  // namespace
}  // namespace spw::e2e
