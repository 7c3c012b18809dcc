// The season files built from their sources, read back through the record module: the real
// season that ships and the made-up season the tests run on.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "store/records.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;

// One set of built files to run the parameterized tests on.
struct BuiltSeason {
  const char* name;
  const char* dir;
  bool lastSeasonLines;  // the made-up last season has closing lines, the real one has none
};

// GoogleTest finds this by argument lookup and prints the season's name for a parameter instead of
// its raw bytes.
void PrintTo(const BuiltSeason& season, std::ostream* out) { *out << season.name; }

class SeasonFiles : public ::testing::TestWithParam<BuiltSeason> {
 protected:
  // A skip in SetUp also keeps the test body from running, so a tree without built files reports
  // skips rather than failures.
  void SetUp() override {
    if (!fs::exists(Path(kScheduleFile))) GTEST_SKIP() << "season files not built";
  }
  static std::string Path(const char* name) { return (fs::path(GetParam().dir) / name).string(); }
};

// Each team: 16 games in strictly rising weeks with one bye, never itself, and the copy in
// the opponent's slots exactly alike. Returns the number of slots seen.
int CheckSeason(const std::string& file, bool lastSeason, bool lines) {
  // The caller compares this count with the expected total, which catches a team whose slots were
  // not read. A game counts twice, once from each side.
  int slotsSeen = 0;
  for (int team = 1; team <= kBuiltInShape.teams; ++team) {
    // Teams 4 and 14 are new in 1995 and have no games in the season before.
    if (lastSeason && (team == 4 || team == 14)) continue;
    auto slots = ReadTeamSlots(file, kBuiltInShape, team, lastSeason);
    std::set<int> weeks;
    int previous = 0;
    for (const GameRecord& g : slots) {
      ++slotsSeen;
      // As previous starts at 0, this also rejects an empty slot, whose week would be 0.
      EXPECT_GT(g.week, previous) << file << " team " << team;
      EXPECT_LE(g.week, kBuiltInShape.regularWeeks);
      previous = g.week;
      weeks.insert(g.week);
      EXPECT_TRUE(g.homeTeam == team || g.visitorTeam == team) << "team " << team << " week " << g.week;
      EXPECT_NE(g.homeTeam, g.visitorTeam);
      int other = Opponent(g, team);
      EXPECT_FALSE(lastSeason && (other == 4 || other == 14)) << "team " << team << " week " << g.week;
      // ASSERT macros return nothing and so cannot be used in a function with a result. The
      // failure is recorded by hand and the slot skipped, since the opponent's number selects the
      // slots read next.
      if (other < 1 || other > kBuiltInShape.teams) {
        ADD_FAILURE() << "team " << team << " week " << g.week << " opponent " << other;
        continue;
      }
      auto theirs = ReadTeamSlots(file, kBuiltInShape, other, lastSeason);
      int slot = FindSlotUp(theirs, kBuiltInShape.regularWeeks, g.week);
      // A slot of -1 cast to size_t would index far past the end of the list.
      if (slot < 0) {
        ADD_FAILURE() << "team " << other << " has no game in week " << g.week;
        continue;
      }
      // Comparing the bytes covers the whole stored record, so a score corrected in one team's
      // copy alone is found here.
      EXPECT_EQ(GameToBytes(theirs[static_cast<size_t>(slot)]), GameToBytes(g)) << "week " << g.week;
      EXPECT_EQ(IsPlayed(g), lastSeason) << "team " << team << " week " << g.week;
      EXPECT_EQ(g.lineTenths != NO_LINE, lines) << "team " << team << " week " << g.week;
      // A season not yet begun holds only the week and the two teams; the other values are 0 and
      // there is no line.
      if (!lastSeason) {
        EXPECT_EQ(g, (GameRecord{g.week, g.visitorTeam, 0, 0, 0, 0, g.homeTeam, 0, 0, 0, 0, NO_LINE}));
      }
    }
    // 16 different weeks, none above 17, leave exactly one free.
    EXPECT_EQ(weeks.size(), 16u) << "team " << team;  // so exactly one of the 17 weeks is the bye
  }
  return slotsSeen;
}

TEST_P(SeasonFiles, ThisSeasonsScheduleAndPlayoffs) {
  EXPECT_EQ(fs::file_size(Path(kScheduleFile)), static_cast<uintmax_t>(kBuiltInShape.ScheduleFileSize()));
  // 30 teams of 16 slots make 480, which is 240 games seen from both sides.
  EXPECT_EQ(CheckSeason(Path(kScheduleFile), false, false), 30 * 16);
  // The table is indexed by week from 1, so 21 weeks need 22 entries and entry 0 is unused.
  WeekDateTable dates(22);
  dates = ReadWeekDates(Path(kScheduleFile), kBuiltInShape);
  // Dates are numbers in year, month, day order. They keep rising over New Year, as 951224 is
  // below 960128.
  EXPECT_EQ(dates[1], 950903);
  for (int w = 2; w <= kBuiltInShape.LastWeek(); ++w) EXPECT_GT(dates[static_cast<size_t>(w)], dates[static_cast<size_t>(w - 1)]) << w;
  for (int week = 18; week <= 21; ++week) {
    for (int game = 1; game <= kBuiltInShape.GamesInPlayoffWeek(week); ++game) {
      GameRecord g;
      ASSERT_TRUE(ReadGame(Path(kScheduleFile), kBuiltInShape.PlayoffGameRecordNumber(week, game), g));
      // The playoff teams are not known yet, so both are 0, but the captions are already there.
      EXPECT_EQ(g.visitorTeam, 0);
      EXPECT_EQ(g.homeTeam, 0);
      EXPECT_FALSE(ReadPlayoffCaption(Path(kScheduleFile), kBuiltInShape, week, game).empty());
    }
  }
  EXPECT_EQ(ReadPlayoffCaption(Path(kScheduleFile), kBuiltInShape, 21, 1), "Super Bowl XXX");
  for (int team = 1; team <= kBuiltInShape.teams; ++team) {
    int16_t points = ReadHomeField(Path(kScheduleFile), kBuiltInShape, team);
    EXPECT_GE(points, 0);
    EXPECT_LE(points, 9);
  }
}

TEST_P(SeasonFiles, LastSeasonOfTheOther28Teams) {
  EXPECT_EQ(fs::file_size(Path(kLastSeasonFile)), static_cast<uintmax_t>(kBuiltInShape.LastSeasonFileSize()));
  // 28 teams of 16 slots make 448, twice the 224 games.
  EXPECT_EQ(CheckSeason(Path(kLastSeasonFile), true, GetParam().lastSeasonLines), 2 * 224);
  for (int team : {4, 14}) {
    // The new teams' slots still take up room in the file, because a record's place is worked out
    // from the team number; they hold default records.
    for (const GameRecord& g : ReadTeamSlots(Path(kLastSeasonFile), kBuiltInShape, team, true)) EXPECT_EQ(g, GameRecord{}) << team;
  }
  int32_t previous = 0;
  for (int week = 1; week <= kBuiltInShape.regularWeeks; ++week) {
    // Last season's dates are the file's first 17 records of 6 bytes. They end at byte 102, ahead
    // of the first game slot at byte 120.
    Bytes six;
    ASSERT_TRUE(ReadRecord(Path(kLastSeasonFile), week, 6, six));
    int32_t date = WeekDateValue(six.data());
    EXPECT_GT(date, previous) << "week " << week;
    previous = date;
  }
}

TEST_P(SeasonFiles, TeamsInSixDivisions) {
  EXPECT_EQ(fs::file_size(Path(kTeamsFile)), static_cast<uintmax_t>(kBuiltInShape.TeamsFileSize()));
  TeamNameTable names(31);
  names = ReadTeamNames(Path(kTeamsFile), kBuiltInShape);
  auto divisions = ReadDivisionCodes(Path(kTeamsFile), kBuiltInShape);
  // Divisions count from 1 to 6, so entry 0 stays unused.
  std::array<int, 7> perDivision{};
  for (int t = 1; t <= kBuiltInShape.teams; ++t) {
    // Names are padded with blanks to 13 characters; a first character that is not blank shows
    // that a name is there at all.
    EXPECT_EQ(names[static_cast<size_t>(t)].size(), 13u);
    EXPECT_NE(names[static_cast<size_t>(t)][0], ' ') << t;
    int d = divisions[static_cast<size_t>(t)];
    // These stop the test before a bad code can index outside perDivision.
    ASSERT_GE(d, 1);
    ASSERT_LE(d, 6);
    ++perDivision[static_cast<size_t>(d)];
  }
  for (int d = 1; d <= 6; ++d) EXPECT_EQ(perDivision[static_cast<size_t>(d)], 5) << d;
  EXPECT_EQ(names[8], "Dallas       ");
  EXPECT_EQ(names[4].substr(0, 8), "Carolina");
  EXPECT_EQ(names[14].substr(0, 12), "Jacksonville");
}

// Runs each TEST_P once per season. The last argument makes the season's name the suffix of the
// test's name, so it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Built, SeasonFiles,
                         ::testing::Values(BuiltSeason{"Shipped", SPW_SHIPPED_DIR, false},
                                           BuiltSeason{"Fixture", SPW_SEASON_DIR, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// Facts of the real seasons, read where the program reads them.
class ShippedFacts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(Path(kScheduleFile))) GTEST_SKIP() << "season files not built";
  }
  static std::string Path(const char* name) { return (fs::path(SPW_SHIPPED_DIR) / name).string(); }
};

TEST_F(ShippedFacts, TeamsOf1995) {
  TeamNameTable names(31);
  names = ReadTeamNames(Path(kTeamsFile), kBuiltInShape);
  auto divisions = ReadDivisionCodes(Path(kTeamsFile), kBuiltInShape);
  // Team number, padded name and division code. The list is a sample, with both New York teams and
  // the two new ones in it.
  const std::vector<std::tuple<int, const char*, int>> teams = {
      {1, "Arizona      ", 4},  {4, "Carolina     ", 6},  {14, "Jacksonville ", 2}, {20, "NY Giants    ", 4},
      {21, "NY Jets      ", 1}, {22, "Oakland      ", 3}, {25, "St. Louis    ", 6}, {26, "San Diego    ", 3},
      {27, "San Francisco", 6}, {30, "Washington   ", 4}};
  for (const auto& [team, name, division] : teams) {
    EXPECT_EQ(names[static_cast<size_t>(team)], name);
    EXPECT_EQ(divisions[static_cast<size_t>(team)], division) << name;
  }
  // The shipped file gives all teams the same 3 points, where the test for both seasons accepts 0
  // to 9.
  for (int team = 1; team <= kBuiltInShape.teams; ++team) EXPECT_EQ(ReadHomeField(Path(kScheduleFile), kBuiltInShape, team), 3) << team;
}

TEST_F(ShippedFacts, WeekOneOf1995AndTheByes) {
  // Every team plays in week 1, so slot 0 of each holds its week-1 game; Dallas at the NY
  // Giants was played on the Monday.
  const std::set<std::pair<int, int>> expected = {
      {4, 2},   {17, 5},  {3, 9},   {25, 11}, {6, 13},  {12, 14}, {21, 16}, {7, 18},
      {27, 19}, {26, 22}, {29, 23}, {10, 24}, {15, 28}, {1, 30},  {8, 20}};
  // Both teams of a game insert the same visitor and home pair, so 30 inserts must shrink to the
  // 15 expected games.
  std::set<std::pair<int, int>> games;
  for (int team = 1; team <= kBuiltInShape.teams; ++team) {
    const GameRecord g = ReadTeamSlots(Path(kScheduleFile), kBuiltInShape, team, false)[0];
    EXPECT_EQ(g.week, 1) << team;
    games.insert({g.visitorTeam, g.homeTeam});
  }
  EXPECT_EQ(games, expected);
  // -1 means that the team has no game in that week: week 8 for team 8, week 10 for team 14.
  EXPECT_EQ(FindSlotUp(Path(kScheduleFile), kBuiltInShape, 8, 8), -1);   // Dallas's bye
  EXPECT_EQ(FindSlotUp(Path(kScheduleFile), kBuiltInShape, 14, 10), -1); // Jacksonville's bye
  WeekDateTable dates(22);
  dates = ReadWeekDates(Path(kScheduleFile), kBuiltInShape);
  EXPECT_EQ(dates[13], 951126);  // Thanksgiving's week has its Sunday's date
  EXPECT_EQ(dates[17], 951224);
  EXPECT_EQ(dates[21], 960128);
}

TEST_F(ShippedFacts, ResultsOf1994) {
  const std::string file = Path(kLastSeasonFile);
  auto dallas = ReadTeamSlots(file, kBuiltInShape, 8, true);
  // Week 1: Dallas won 26-9 at Pittsburgh; no closing lines are shipped.
  EXPECT_EQ(dallas[0], (GameRecord{1, 8, 26, 197, 245, 1, 24, 9, 55, 71, 0, NO_LINE}));
  // Slots skip the bye. Dallas was free in week 4, as checked below, so week 17 is in slot 15
  // rather than 16. The game was lost 10-15 at team 20.
  EXPECT_EQ(dallas[15], (GameRecord{17, 8, 10, 90, 93, 1, 20, 15, 127, 122, 0, NO_LINE}));
  EXPECT_EQ(FindSlotUp(dallas, kBuiltInShape.regularWeeks, 4), -1);
  // The Los Angeles Rams' week 1 is St. Louis's: Arizona lost 12-14 there.
  auto stLouis = ReadTeamSlots(file, kBuiltInShape, 25, true);
  // The visitors' number and score come before the home team's: team 1 with 12, then team 25 with
  // 14.
  EXPECT_EQ(stLouis[0], (GameRecord{1, 1, 12, 106, 128, 3, 25, 14, 50, 102, 2, NO_LINE}));
  Bytes six;
  ASSERT_TRUE(ReadRecord(file, 1, 6, six));
  EXPECT_EQ(WeekDateValue(six.data()), 940904);
  ASSERT_TRUE(ReadRecord(file, 17, 6, six));
  EXPECT_EQ(WeekDateValue(six.data()), 941225);  // most of week 17 was played on the Saturday
}

}  // namespace
}  // namespace spw
