// The journal's edge cases beyond what the kill and disk-fault tests reach: a journal that
// does not read whole to its last byte is torn, and its replacement undone, whatever else it
// says; and none, however whole, moves a file that is not one of the replacement's own.
#include "store/replace.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/disk_faults.hpp"
#include "data/interrupted_replacement.hpp"
#include "season/files.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Files Listing(const fs::path& dir) {
  Files files;
  for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename().string()] = Read(entry.path());
  return files;
}

// A journal of the given lines, ended as the format has it.
std::string Journal(const std::string& lines) {
  const std::string body = "spw-journal 1\n" + lines;
  char checksum[17];
  std::snprintf(checksum, sizeof checksum, "%016llx", static_cast<unsigned long long>(testing::JournalChecksum(body)));
  return body + "end " + std::to_string(std::count(lines.begin(), lines.end(), '\n')) + " " + checksum + "\n";
}

class ReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("spw-replace-" + std::to_string(getpid()));
    fs::remove_all(root_);
    dir_ = root_ / "season";
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  fs::path root_, dir_;
};

TEST_F(ReplaceTest, AJournalThatDoesNotReadWholeOrNamesFilesNotItsOwnIsUndone) {
  const std::string line = "24:.spw-new.BETS95P.DAT.7.1 11:BETS95P.DAT\n";
  const std::string whole = Journal(line);
  ASSERT_EQ(whole.substr(0, 14 + line.size() + 6), "spw-journal 1\n" + line + "end 1 ");
  Put(".spw-new.BETS95P.DAT.7.1", "new bets");
  Put(".spw-journal", whole);
  ASSERT_TRUE(FindLeftovers(dir_.string()).whole) << "the journal the cases spoil";
  struct Case {
    const char* what;
    std::string journal;
  };
  std::string flipped = whole;
  flipped[flipped.find(" 11:B") + 4] = 'C';  // the target: CETS95P.DAT, were the checksum not read
  const std::vector<Case> cases = {
      {"a byte of a name changed", flipped},
      {"zeros after its end, as a crash can leave them", whole + std::string(512, '\0')},
      {"its end counting a file more", whole.substr(0, whole.find("end 1")) + "end 2" + whole.substr(whole.find("end 1") + 5)},
      {"no end", whole.substr(0, whole.find("end 1"))},
      {"a length longer than the name", Journal("40:.spw-new.BETS95P.DAT.7.1 11:BETS95P.DAT\n")},
      {"empty", ""},
      {"a target outside the directory", Journal("24:.spw-new.BETS95P.DAT.7.1 11:../BETS.DAT\n")},
      {"a user's file as the temporary", Journal("11:PICKS95P.DAT 11:BETS95P.DAT\n")},
      {"the journal as the target", Journal("24:.spw-new.BETS95P.DAT.7.1 12:.spw-journal\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(root_ / "BETS.DAT") << "outside";
    Put("BETS95P.DAT", "earlier bets");
    Put("PICKS95P.DAT", "the user's picks");
    Put(".spw-new.BETS95P.DAT.7.1", "new bets");
    Put(".spw-journal", c.journal);
    const Leftovers left = FindLeftovers(dir_.string());
    EXPECT_TRUE(left.journal);
    EXPECT_FALSE(left.whole);
    EXPECT_EQ(left.names, (std::vector<std::string>{".spw-journal", ".spw-new.BETS95P.DAT.7.1"}));
    std::string path, why;
    EXPECT_TRUE(RecoverReplacement(dir_.string(), path, why)) << path << ": " << why;
    EXPECT_EQ(Listing(dir_), (Files{{"BETS95P.DAT", "earlier bets"}, {"PICKS95P.DAT", "the user's picks"}}));
    EXPECT_EQ(Read(root_ / "BETS.DAT"), "outside");
  }
  // The whole one, for contrast, is taken forward.
  Put(".spw-new.BETS95P.DAT.7.1", "new bets");
  Put(".spw-journal", whole);
  std::string path, why;
  EXPECT_TRUE(FindLeftovers(dir_.string()).whole);
  EXPECT_TRUE(RecoverReplacement(dir_.string(), path, why));
  EXPECT_EQ(Listing(dir_), (Files{{"BETS95P.DAT", "new bets"}, {"PICKS95P.DAT", "the user's picks"}}));
}

// A whole journal that the disk fails to read may still call for renames: undoing it as a
// torn one would leave half of the new set in place. Recovery leaves everything and says why;
// once the journal reads, it finishes forward.
TEST_F(ReplaceTest, AJournalTheDiskFailsToReadIsLeftForTheNextTry) {
  const Files news = {{"BETS95P.DAT", "new bets"}, {"PICKS95P.DAT", "new picks"}};
  for (testing::Stopped stopped : {testing::Stopped::kBeforeRenames, testing::Stopped::kHalfRenamed}) {
    for (testing::Fault fault : {testing::Fault::ReadFails, testing::Fault::ShortRead}) {
      SCOPED_TRACE(std::string(testing::FaultName(fault)) + (stopped == testing::Stopped::kHalfRenamed ? ", half renamed" : ""));
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      Put("BETS95P.DAT", "earlier bets");
      Put("PICKS95P.DAT", "earlier picks");
      ASSERT_TRUE(testing::LayOutStoppedReplacement(dir_, news, stopped));
      const Files left = Listing(dir_);
      std::string path, why;
      {
        testing::FaultyDisk disk(fault, 1);
        EXPECT_FALSE(RecoverReplacement(dir_.string(), path, why));
        EXPECT_EQ(disk.failedRead, (dir_ / ".spw-journal").string());
      }
      EXPECT_EQ(path, (dir_ / ".spw-journal").string());
      EXPECT_EQ(why, "Input/output error");
      EXPECT_EQ(Listing(dir_), left);
      EXPECT_TRUE(RecoverReplacement(dir_.string(), path, why)) << path << ": " << why;
      EXPECT_EQ(Listing(dir_), news);
    }
  }
}

// A replacement that finds an earlier one unfinished (its journal still there) changes
// nothing: the earlier one is to be finished first.
TEST_F(ReplaceTest, AnUnfinishedEarlierReplacementIsNotWrittenOver) {
  Put("BETS95P.DAT", "earlier bets");
  Put(".spw-new.BETS95P.DAT.7.1", "its new bets");
  Put(".spw-journal", Journal("24:.spw-new.BETS95P.DAT.7.1 11:BETS95P.DAT\n"));
  const Files before = Listing(dir_);
  const ReplaceOutcome o = ReplaceFiles(dir_.string(), {{"BETS95P.DAT", "other bets", 0}});
  EXPECT_EQ(o.result, Replaced::kNone);
  EXPECT_EQ(o.path, (dir_ / ".spw-journal").string());
  EXPECT_EQ(o.reason, "File exists");
  EXPECT_EQ(Listing(dir_), before);
}

// The season tool's update of files the user keeps (an import): each new file keeps the
// permissions of the one it replaces, and one with none before gets what any new file gets.
// A build takes the files' place whatever their permissions were.
TEST_F(ReplaceTest, AnUpdateKeepsEachFilesPermissions) {
  const mode_t umask = ::umask(022);
  auto mode = [&](const char* name) {
    struct stat info {};
    EXPECT_EQ(::stat((dir_ / name).c_str(), &info), 0) << name;
    return info.st_mode & 07777;
  };
  Put("SCHED95P.DAT", "schedule");
  Put("BETS95P.DAT", "bets");
  fs::permissions(dir_ / "SCHED95P.DAT", fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(dir_ / "BETS95P.DAT", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_TRUE(season::WriteFiles(dir_, {{"SCHED95P.DAT", "new schedule"}, {"BETS95P.DAT", "new bets"}, {"PICKS95P.DAT", "picks"}},
                                 season::Replace::kInPlace));
  EXPECT_EQ(mode("SCHED95P.DAT"), 0600u);
  EXPECT_EQ(mode("BETS95P.DAT"), 0640u);
  EXPECT_EQ(mode("PICKS95P.DAT"), 0644u);
  EXPECT_TRUE(season::WriteFiles(dir_, {{"SCHED95P.DAT", "built"}}));
  EXPECT_EQ(mode("SCHED95P.DAT"), 0644u);
  EXPECT_EQ(Listing(dir_), (Files{{"SCHED95P.DAT", "built"}, {"BETS95P.DAT", "new bets"}, {"PICKS95P.DAT", "picks"}}));
  ::umask(umask);
}

}  // namespace
}  // namespace spw
