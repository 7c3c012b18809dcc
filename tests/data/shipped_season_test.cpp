// The season files built from the shipped sources, read back through the record module.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "data/records.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;

class ShippedSeason : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(Path(kScheduleFile))) GTEST_SKIP() << "season files not built";
  }
  static std::string Path(const char* name) { return (fs::path(SPW_SEASON_DIR) / name).string(); }
};

// Each team: 16 games in strictly rising weeks with one bye, never itself, and the copy in
// the opponent's slots exactly alike.
void CheckSeason(const std::string& file, bool lastSeason, bool linesOpen) {
  for (int team = 1; team <= kTeamCount; ++team) {
    if (lastSeason && (team == 4 || team == 14)) continue;
    auto slots = ReadTeamSlots(file, team, lastSeason);
    std::set<int> weeks;
    int previous = 0;
    for (const GameRecord& g : slots) {
      EXPECT_GT(g.week, previous) << file << " team " << team;
      EXPECT_LE(g.week, kRegularWeeks);
      previous = g.week;
      weeks.insert(g.week);
      EXPECT_TRUE(g.homeTeam == team || g.visitorTeam == team) << "team " << team << " week " << g.week;
      EXPECT_NE(g.homeTeam, g.visitorTeam);
      int other = Opponent(g, team);
      ASSERT_GE(other, 1);
      ASSERT_LE(other, kTeamCount);
      auto theirs = ReadTeamSlots(file, other, lastSeason);
      int slot = FindSlotUp(theirs, g.week);
      ASSERT_GE(slot, 0) << "team " << other << " has no game in week " << g.week;
      EXPECT_EQ(GameToBytes(theirs[static_cast<size_t>(slot)]), GameToBytes(g)) << "week " << g.week;
      if (linesOpen) {
        EXPECT_EQ(g.lineTenths, NO_LINE);
        EXPECT_FALSE(IsPlayed(g));
      } else {
        EXPECT_TRUE(IsPlayed(g));
        EXPECT_NE(g.lineTenths, NO_LINE);
      }
    }
    EXPECT_EQ(weeks.size(), 16u);  // so exactly one of the 17 weeks is the bye
  }
}

TEST_F(ShippedSeason, ThisSeasonsScheduleAndPlayoffs) {
  EXPECT_EQ(fs::file_size(Path(kScheduleFile)), static_cast<uintmax_t>(kScheduleFileSize));
  CheckSeason(Path(kScheduleFile), false, true);
  std::array<int32_t, 22> dates{};
  ReadWeekDates(Path(kScheduleFile), dates);
  EXPECT_EQ(dates[1], 950903);
  for (int w = 2; w <= kLastWeek; ++w) EXPECT_GT(dates[static_cast<size_t>(w)], dates[static_cast<size_t>(w - 1)]) << w;
  for (int week = 18; week <= 21; ++week) {
    for (int game = 1; game <= GamesInPlayoffWeek(week); ++game) {
      GameRecord g;
      ASSERT_TRUE(ReadGame(Path(kScheduleFile), PlayoffGameRecordNumber(week, game), g));
      EXPECT_EQ(g.visitorTeam, 0);
      EXPECT_EQ(g.homeTeam, 0);
      EXPECT_FALSE(ReadPlayoffCaption(Path(kScheduleFile), week, game).empty());
    }
  }
  for (int team = 1; team <= kTeamCount; ++team) {
    int16_t points = ReadHomeField(Path(kScheduleFile), team);
    EXPECT_GE(points, 0);
    EXPECT_LE(points, 9);
  }
}

TEST_F(ShippedSeason, LastSeasonOfTheOther28Teams) {
  EXPECT_EQ(fs::file_size(Path(kLastSeasonFile)), static_cast<uintmax_t>(kLastSeasonFileSize));
  CheckSeason(Path(kLastSeasonFile), true, false);
}

TEST_F(ShippedSeason, TeamsInSixDivisions) {
  EXPECT_EQ(fs::file_size(Path(kTeamsFile)), static_cast<uintmax_t>(kTeamsFileSize));
  std::array<std::string, 31> names;
  ReadTeamNames(Path(kTeamsFile), names);
  auto divisions = ReadDivisionCodes(Path(kTeamsFile));
  std::array<int, 7> perDivision{};
  for (int t = 1; t <= kTeamCount; ++t) {
    EXPECT_EQ(names[static_cast<size_t>(t)].size(), 13u);
    EXPECT_NE(names[static_cast<size_t>(t)][0], ' ') << t;
    int d = divisions[static_cast<size_t>(t)];
    ASSERT_GE(d, 1);
    ASSERT_LE(d, 6);
    ++perDivision[static_cast<size_t>(d)];
  }
  for (int d = 1; d <= 6; ++d) EXPECT_EQ(perDivision[static_cast<size_t>(d)], 5) << d;
  EXPECT_EQ(names[8], "Dallas       ");
  EXPECT_EQ(names[4].substr(0, 8), "Carolina");
  EXPECT_EQ(names[14].substr(0, 12), "Jacksonville");
}

}  // namespace
}  // namespace spw
