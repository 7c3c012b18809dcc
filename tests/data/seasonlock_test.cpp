#include "data/seasonlock.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace spw {
namespace {

namespace fs = std::filesystem;

class SeasonLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("spw-lock-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    UnlockSeasonDirectory();
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(SeasonLockTest, HeldByAnotherProgramUntilItEnds) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const bool taken = LockSeasonDirectory(dir_.string()) == SeasonLock::Taken;
    const char byte = taken ? 'y' : 'n';
    (void)!write(ready[1], &byte, 1);
    pause();  // holds the lock until it is killed
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  EXPECT_EQ(LockSeasonDirectory(dir_.string()), SeasonLock::HeldElsewhere);
  kill(child, SIGKILL);  // however it ends, the lock goes with it
  waitpid(child, nullptr, 0);
  EXPECT_EQ(LockSeasonDirectory(dir_.string()), SeasonLock::Taken);
  // Taking it again in the same run keeps it; no file was made for it.
  EXPECT_EQ(LockSeasonDirectory(dir_.string()), SeasonLock::Taken);
  EXPECT_TRUE(fs::is_empty(dir_));
  close(ready[0]);
  close(ready[1]);
}

TEST_F(SeasonLockTest, LetGoItCanBeTakenByTheNextProgram) {
  ASSERT_EQ(LockSeasonDirectory(dir_.string()), SeasonLock::Taken);
  const int other = open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(other, 0);
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
  UnlockSeasonDirectory();
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(LockSeasonDirectory(dir_.string()), SeasonLock::HeldElsewhere);
  close(other);
}

// A directory that cannot be opened is not a reason to refuse the run.
TEST_F(SeasonLockTest, NoDirectoryIsUnsupportedRatherThanHeld) {
  EXPECT_EQ(LockSeasonDirectory((dir_ / "missing").string()), SeasonLock::Unsupported);
}

}  // namespace
}  // namespace spw
