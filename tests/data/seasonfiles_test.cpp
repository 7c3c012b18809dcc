/*
 * Checks how a year becomes a season's file names, and how the file names in a directory become
 * years again. The first test compares the names built from a year with the expected text and with
 * the default-constructed set. The second fills an empty scratch directory with names that match
 * or narrowly miss the form and expects just the matching years back.
 */
#include "store/seasonfiles.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/scratch_season.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;

TEST(SeasonFiles, NamesCarryTheYear) {
  const SeasonFiles ninetyFive = SeasonFilesFor(1995);
  const SeasonFiles shipped;
  EXPECT_EQ(ninetyFive.schedule, shipped.schedule);
  EXPECT_EQ(ninetyFive.teams, shipped.teams);
  EXPECT_EQ(ninetyFive.bets, shipped.bets);
  EXPECT_EQ(ninetyFive.picks, shipped.picks);
  EXPECT_EQ(ninetyFive.lastSeason, shipped.lastSeason);
  struct Case {
    int year;
    const char *schedule, *teams, *bets, *picks, *last;
  };
  // 2000 is the edge case: its own files take 00, while the season before keeps four digits as
  // SPW1999.DAT.
  for (const Case& c : {Case{2024, "SCHED24P.DAT", "TEAMS24P.DAT", "BETS24P.DAT", "PICKS24P.DAT", "SPW2023.DAT"},
                        Case{2000, "SCHED00P.DAT", "TEAMS00P.DAT", "BETS00P.DAT", "PICKS00P.DAT", "SPW1999.DAT"},
                        Case{1990, "SCHED90P.DAT", "TEAMS90P.DAT", "BETS90P.DAT", "PICKS90P.DAT", "SPW1989.DAT"}}) {
    SCOPED_TRACE(c.year);
    const SeasonFiles f = SeasonFilesFor(c.year);
    EXPECT_EQ(f.year, c.year);
    EXPECT_EQ(f.schedule, c.schedule);
    EXPECT_EQ(f.teams, c.teams);
    EXPECT_EQ(f.bets, c.bets);
    EXPECT_EQ(f.picks, c.picks);
    EXPECT_EQ(f.lastSeason, c.last);
  }
}

// Only regular files of the schedule's exact form count, in year order.
TEST(SeasonFiles, TheSeasonsOfADirectoryAreItsScheduleFiles) {
  testing::ScratchSeason dir(testing::kNoSeason);
  for (const char* name : {"SCHED24P.DAT", "SCHED95P.DAT", "SCHED9XP.DAT", "sched96p.dat", "SCHED97P.DAT.bak", "SCHED98.DAT"})
    std::ofstream(name) << "x";
  fs::create_directory("SCHED01P.DAT");
  fs::create_symlink("SCHED24P.DAT", "SCHED02P.DAT");  // a link to a file counts, as opening it reads the file
  // Year order is not name order: 02 stands for 2002 and so follows 95. The scratch directory is
  // the current one, so "." and its full path must agree.
  EXPECT_EQ(SeasonsInDirectory("."), (std::vector<int>{1995, 2002, 2024}));
  EXPECT_EQ(SeasonsInDirectory(dir.Path().string()), (std::vector<int>{1995, 2002, 2024}));
  EXPECT_TRUE(SeasonsInDirectory("no-such-directory").empty());
}

}  // namespace
}  // namespace spw
