// The season's backups: the set written whole or not at all, ten kept, distinct names in one
// second, and the run's backup made after the first command that changes the data files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/disk_faults.hpp"
#include "data/season_fixture.hpp"
#include "shell/seasonbackup.hpp"
#include "store/backup.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;
using testing::Fault;
using testing::FaultyDisk;

const SeasonSnapshot kSnapshot = {{"SCHED95P.DAT", "schedule"}, {"BETS95P.DAT", "bets"}, {"PICKS95P.DAT", ""}};

// Every name under backup/, hidden ones too, sorted.
std::vector<std::string> Entries() {
  std::vector<std::string> names;
  if (fs::exists(kBackupDirectory))
    for (const auto& entry : fs::directory_iterator(kBackupDirectory)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class BackupTest : public testing::SeasonTest {};

TEST_F(BackupTest, KeepsTheNewestTenUnderDistinctNames) {
  // Twelve backups, three of them in one second; the two oldest go.
  const std::vector<std::string> stamps = {"20261225-221501", "20261225-221502", "20261225-221503",
                                           "20261225-221504", "20261225-221505", "20261225-221506",
                                           "20261225-221507", "20261225-221508", "20261225-221509",
                                           "20261225-221510", "20261225-221510", "20261225-221510"};
  std::vector<std::string> names;
  for (const std::string& stamp : stamps) {
    const BackupOutcome made = WriteBackup(".", kSnapshot, stamp);
    ASSERT_TRUE(made.made) << made.path << ": " << made.reason;
    names.push_back(made.name);
  }
  EXPECT_EQ(names[10], "20261225-221510-2");
  EXPECT_EQ(names[11], "20261225-221510-3");
  const std::vector<std::string> expected = {"20261225-221510-3", "20261225-221510-2", "20261225-221510",
                                             "20261225-221509",   "20261225-221508",   "20261225-221507",
                                             "20261225-221506",   "20261225-221505",   "20261225-221504",
                                             "20261225-221503"};
  EXPECT_EQ(ListBackups("."), expected);
  EXPECT_EQ(Entries().size(), 10u) << "nothing else is left under backup/";
  EXPECT_EQ(Bytes("backup/20261225-221510-3/BETS95P.DAT"), "bets");
  EXPECT_TRUE(fs::exists("backup/20261225-221510-3/PICKS95P.DAT"));
}

TEST_F(BackupTest, BackupNamesAreReadStrictly) {
  struct Case {
    const char* name;
    bool backup;
  } cases[] = {{"20261225-221530", true},  {"20261225-221530-2", true}, {"20261225-221530-12", true},
               {"20261225-221530-1", false}, {"20261225-221530-02", false}, {"20261225-22153", false},
               {"20261225_221530", false}, {".new-20261225-221530.7.1", false}, {"2026122x-221530", false}};
  for (const Case& c : cases) EXPECT_EQ(IsBackupName(c.name), c.backup) << c.name;
}

// Each writing call of a backup failed in turn: no backup counts, nothing half made is
// left, and the backups there before are all kept (none pruned).
TEST_F(BackupTest, ABackupThatFailsLeavesNoneAndPrunesNothing) {
  for (int k = 1; k <= 10; ++k)
    ASSERT_TRUE(WriteBackup(".", kSnapshot, "20261225-2215" + std::to_string(10 + k)).made);
  FaultyDisk::Counts clean;
  {
    FaultyDisk count(Fault::None, 0);
    ASSERT_TRUE(WriteBackup(".", kSnapshot, "20261225-230000").made);
    clean = count.counts;
  }
  fs::remove_all("backup/20261225-230000");
  ASSERT_EQ(ListBackups(".").size(), 9u);
  ASSERT_TRUE(WriteBackup(".", kSnapshot, "20261225-221510").made);  // ten again, the oldest
  const std::vector<std::string> ten = Entries();
  int injected = 0;
  for (Fault fault : {Fault::NoSpace, Fault::ShortWrite, Fault::SyncFails, Fault::OpenRefused, Fault::RenameFails}) {
    // The last flush is of backup/ after the rename: the backup is whole under its name by
    // then and counts.
    const int calls = FaultyDisk::CallsOfKind(fault, clean) - (fault == Fault::SyncFails ? 1 : 0);
    for (int at = 1; at <= calls; ++at) {
      SCOPED_TRACE(std::string(testing::FaultName(fault)) + " at " + std::to_string(at));
      BackupOutcome made;
      {
        FaultyDisk disk(fault, at);
        made = WriteBackup(".", kSnapshot, "20261225-230000");
        EXPECT_TRUE(disk.fired);
      }
      EXPECT_FALSE(made.made);
      EXPECT_EQ(made.reason, testing::FaultReason(fault));
      EXPECT_EQ(Entries(), ten);
      ++injected;
    }
  }
  EXPECT_GE(injected, 8);
}

// The run's backup: none for a command that writes nothing, the files as they were before
// the first change, and no second one in the same run.
TEST_F(BackupTest, TheRunBacksUpOnceBeforeItsFirstChange) {
  const std::string scheduleBefore = Bytes(kScheduleFile);
  {
    RunBackup backup(ctx);
    backup.AfterCommand("20261225-221530");
  }
  EXPECT_TRUE(ListBackups(".").empty()) << "nothing was written";
  EXPECT_FALSE(ctx.seasonBackedUp);
  {
    RunBackup backup(ctx);
    ASSERT_TRUE(AppendBet(kBetsFile, {1, -1, 0, 19, 0, 2, 0, -1, -35, 100, 100}));
    backup.AfterCommand("20261225-221531");
  }
  ASSERT_EQ(ListBackups("."), std::vector<std::string>{"20261225-221531"});
  EXPECT_EQ(Bytes("backup/20261225-221531/BETS95P.DAT"), "") << "the bets as they were: none";
  EXPECT_EQ(Bytes("backup/20261225-221531/SCHED95P.DAT"), scheduleBefore);
  EXPECT_TRUE(ctx.seasonBackedUp);
  {
    RunBackup backup(ctx);
    ASSERT_TRUE(AppendBet(kBetsFile, {1, 1, 0, 19, 0, 2, 0, 1, 445, 50, 100}));
    backup.AfterCommand("20261225-221532");
  }
  EXPECT_EQ(ListBackups(".").size(), 1u) << "one backup a run";
}

// A backup that cannot be made is told, and the bet just saved stays; the next change
// tries again.
TEST_F(BackupTest, ABackupTheDiskRefusesIsShownAndTheWriteStays) {
  std::string shown;
  {
    RunBackup backup(ctx);
    ASSERT_TRUE(AppendBet(kBetsFile, {1, -1, 0, 19, 0, 2, 0, -1, -35, 100, 100}));
    FaultyDisk disk(Fault::NoSpace, 1, true);
    Then([&] {
      shown = ctx.screen.ScreenText(12, 1, 80);
      Keys({" "});
    });
    backup.AfterCommand("20261225-221530");
  }
  EXPECT_NE(shown.find("Saved, but no backup could be made: No space left on device"), std::string::npos) << shown;
  EXPECT_TRUE(StepsDone());
  EXPECT_EQ(RecordCount(kBetsFile, kBetRecordLength), 1);
  EXPECT_TRUE(ListBackups(".").empty());
  EXPECT_FALSE(ctx.seasonBackedUp);
  {
    RunBackup backup(ctx);
    ASSERT_TRUE(AppendBet(kBetsFile, {1, 1, 0, 19, 0, 2, 0, 1, 445, 50, 100}));
    backup.AfterCommand("20261225-221531");
  }
  EXPECT_EQ(ListBackups(".").size(), 1u);
  EXPECT_EQ(RecordCount("backup/20261225-221531/BETS95P.DAT", kBetRecordLength), 1);
}

}  // namespace
}  // namespace spw
