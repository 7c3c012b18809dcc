#include "store/seasonlock.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/lock_holder.hpp"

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
    lock_.Release();
    fs::remove_all(dir_);
  }
  fs::path dir_;
  DirectoryLock lock_;
};

// Held by another program until it ends, and that program is named by its command name and
// process id.
TEST_F(SeasonLockTest, HeldByAnotherProgramUntilItEnds) {
  testing::LockHolderProcess other(dir_.string(), "spw-season");
  ASSERT_TRUE(other.Holding());
  EXPECT_EQ(lock_.Take(dir_.string()), SeasonLock::HeldElsewhere);
  const LockHolder holder = SeasonLockHolder(dir_.string());
  EXPECT_EQ(holder.pid, other.Pid());
  EXPECT_EQ(holder.program, "spw-season");
  const std::string process = "process " + std::to_string(other.Pid());
  EXPECT_EQ(LockHolderText(holder), "spw-season (" + process + ")");
  EXPECT_EQ(LockRefusalText(holder), "This season directory is in use by spw-season (" + process + ").");
  other.End();
  EXPECT_EQ(SeasonLockHolder(dir_.string()).pid, 0);
  EXPECT_EQ(lock_.Take(dir_.string()), SeasonLock::Taken);
  // Taking it again in the same run keeps it; no file was made for it.
  EXPECT_EQ(lock_.Take(dir_.string()), SeasonLock::Taken);
  EXPECT_TRUE(fs::is_empty(dir_));
}

// The system's table of locks as /proc/locks shows it: only a lock taken with flock and held
// (not waited for) on that very file names its holder; a holder the table hides shows 0,
// and a holder not found keeps the refusal's text without a name.
TEST(LockTable, FindsTheHolderOfTheDirectorysFlockOnly) {
  const std::string table =
      "1: POSIX  ADVISORY  WRITE 111 fe:00:4242 0 EOF\n"
      "2: FLOCK  ADVISORY  WRITE 222 fe:00:4243 0 EOF\n"
      "3: FLOCK  ADVISORY  WRITE 333 fd:00:4242 0 EOF\n"
      "4: -> FLOCK  ADVISORY  WRITE 444 fe:00:4242 0 EOF\n"
      "5: FLOCK  ADVISORY  WRITE 0 fe:00:4244 0 EOF\n"
      "6: FLOCK  ADVISORY  WRITE 555 fe:00:4242 0 EOF\n"
      "7: FLOCK  ADVISORY  WRITE 666 103:0a:18446744073709551615 0 EOF\n"
      "garbage\n";
  struct Case {
    unsigned major, minor;
    unsigned long long inode;
    long pid;
  };
  for (const Case c : {Case{0xfe, 0, 4242, 555}, Case{0xfe, 0, 4243, 222}, Case{0xfd, 0, 4242, 333},
                       Case{0xfe, 0, 4244, 0}, Case{0xfe, 0, 9999, 0}, Case{0x103, 0x0a, 18446744073709551615ull, 666}}) {
    EXPECT_EQ(FindFlockHolder(table, c.major, c.minor, c.inode), c.pid) << c.major << ":" << c.minor << ":" << c.inode;
  }
  EXPECT_EQ(FindFlockHolder("", 0xfe, 0, 4242), 0);
  EXPECT_EQ(LockHolderText({}), "");
  EXPECT_EQ(LockHolderText({4242, ""}), "process 4242");
  EXPECT_EQ(LockRefusalText({}), "Spreadwise is already running in this directory.");
}

// A lock whose taker has ended, living on in a descriptor of another process: still held,
// but by nobody who can be named.
TEST_F(SeasonLockTest, AHolderThatHasEndedIsNotNamed) {
  testing::LockOfAnEndedProcess lock(dir_.string());
  ASSERT_TRUE(lock.Holding());
  EXPECT_EQ(lock_.Take(dir_.string()), SeasonLock::HeldElsewhere);
  const LockHolder holder = SeasonLockHolder(dir_.string());
  EXPECT_EQ(holder.pid, 0);
  EXPECT_EQ(LockRefusalText(holder), "Spreadwise is already running in this directory.");
}

TEST_F(SeasonLockTest, LetGoItCanBeTakenByTheNextProgram) {
  ASSERT_EQ(lock_.Take(dir_.string()), SeasonLock::Taken);
  const int other = open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(other, 0);
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
  lock_.Release();
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(lock_.Take(dir_.string()), SeasonLock::HeldElsewhere);
  close(other);
}

// Each lock is its own holder, even in one process, and its end lets the directory go.
TEST_F(SeasonLockTest, ASecondLockInTheSameRunIsRefusedUntilTheFirstEnds) {
  {
    DirectoryLock first;
    ASSERT_EQ(first.Take(dir_.string()), SeasonLock::Taken);
    EXPECT_EQ(lock_.Take(dir_.string()), SeasonLock::HeldElsewhere);
  }
  EXPECT_EQ(lock_.Take(dir_.string()), SeasonLock::Taken);
}

// A directory that cannot be opened is not a reason to refuse the run.
TEST_F(SeasonLockTest, NoDirectoryIsUnsupportedRatherThanHeld) {
  EXPECT_EQ(lock_.Take((dir_ / "missing").string()), SeasonLock::Unsupported);
}

}  // namespace
}  // namespace spw
