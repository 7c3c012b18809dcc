// The league's shape: the record numbers and sizes it gives the files, and its file's text.
#include "store/shape.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spw {
namespace {

// A 32-team league whose records fall elsewhere than the built-in shape's. The playoff rounds
// follow the 18 regular weeks, so they are weeks 19 to 22. With no season before it, both
// last-season counts are 0 and all 32 teams are listed as new.
SeasonShape Shape2024() {
  SeasonShape s;
  s.year = 2024;
  s.teams = 32;
  s.gamesPerTeam = 17;
  s.regularWeeks = 18;
  s.roundGames = {6, 4, 2, 1};
  s.lastGamesPerTeam = 0;
  s.lastRegularWeeks = 0;
  s.divisions.clear();
  for (const char* name : {"AFC East", "AFC North", "AFC South", "AFC West"}) s.divisions.push_back({name, "AFC"});
  for (const char* name : {"NFC East", "NFC North", "NFC South", "NFC West"}) s.divisions.push_back({name, "NFC"});
  s.newTeams.clear();
  for (int t = 1; t <= 32; ++t) s.newTeams.push_back(t);
  // The first entry is a regular game: week 1, game 0 and two teams. The other two are playoff
  // games given by week and game number, with 0 for both teams, so they match whoever plays.
  s.neutral = {{1, 0, 9, 23}, {19, 6, 0, 0}, {22, 1, 0, 0}};
  return s;
}

// The 1995 numbers are the old layout's; those of 2024 worked by hand from 32 teams of 17
// slots after the 13-record header, then 13 captions and 13 playoff games.
TEST(SeasonShape, RecordNumbersAndSizesOfTwoShapes) {
  const SeasonShape& old = kBuiltInShape;
  // Records count from 1 and run team by team: team 30's slot 15 is 13 + 29 * 16 + 16 = 493. A
  // team or slot out of range gives 0, which is no record's number.
  EXPECT_EQ(old.GameRecordNumber(1, 0), 14);
  EXPECT_EQ(old.GameRecordNumber(30, 15), 493);
  EXPECT_EQ(old.GameRecordNumber(31, 0), 0);
  EXPECT_EQ(old.GameRecordNumber(1, 16), 0);
  EXPECT_EQ(old.LastSeasonRecordNumber(1, 0), 6);
  EXPECT_EQ(old.LastSeasonRecordNumber(30, 15), 485);
  // The 11 captions fill records 494 to 504 and the 11 games 505 to 515, with 4, 4, 2 and 1 a
  // week. Week 19's game 4 is therefore 504 + 8 = 512.
  EXPECT_EQ(old.PlayoffCaptionRecordNumber(18, 1), 494);
  EXPECT_EQ(old.PlayoffCaptionRecordNumber(21, 1), 504);
  EXPECT_EQ(old.PlayoffGameRecordNumber(19, 4), 512);
  EXPECT_EQ(old.PlayoffGameRecordNumber(21, 1), 515);
  EXPECT_EQ(old.PlayoffGameRecordNumber(20, 3), 0);
  EXPECT_EQ(old.PlayoffGameRecordNumber(17, 1), 0);
  // Dates of 6 bytes follow 30 home-field values of 2 bytes, so week 21 starts at 60 + 20 * 6 =
  // 180.
  EXPECT_EQ(old.WeekDateOffset(1), 60);
  EXPECT_EQ(old.WeekDateOffset(21), 180);
  // Game records take 24 bytes, so these sizes are the last record numbers times 24: 515 and 485.
  EXPECT_EQ(old.ScheduleFileSize(), 12360);
  EXPECT_EQ(old.LastSeasonFileSize(), 11640);
  EXPECT_EQ(old.TeamsFileSize(), 468);
  EXPECT_EQ(old.LastWeek(), 21);
  EXPECT_TRUE(old.IsNewTeam(4) && old.IsNewTeam(14) && !old.IsNewTeam(5));
  EXPECT_TRUE(old.IsNeutral(21, 1, 3, 7));
  EXPECT_FALSE(old.IsNeutral(20, 1, 3, 7));

  const SeasonShape now = Shape2024();
  EXPECT_EQ(now.GameRecordNumber(1, 0), 14);
  EXPECT_EQ(now.GameRecordNumber(2, 0), 31);
  // 13 + 31 * 17 + 17 = 557, which puts the captions from 558 and the playoff games from 571.
  EXPECT_EQ(now.GameRecordNumber(32, 16), 557);
  EXPECT_EQ(now.PlayoffCaptionRecordNumber(19, 1), 558);
  EXPECT_EQ(now.PlayoffCaptionRecordNumber(20, 1), 564);
  EXPECT_EQ(now.PlayoffCaptionRecordNumber(22, 1), 570);
  EXPECT_EQ(now.PlayoffGameRecordNumber(22, 1), 583);
  EXPECT_EQ(now.PlayoffGameRecordNumber(19, 7), 0);
  EXPECT_EQ(now.LastSeasonRecordNumber(1, 0), 0);  // no season before
  EXPECT_EQ(now.WeekDateOffset(1), 66);           // past the 64 bytes of home-field points
  EXPECT_EQ(now.ScheduleFileSize(), 583 * 24);
  // Only the 5 records of 24 bytes that precede the first slot are left.
  EXPECT_EQ(now.LastSeasonFileSize(), 120);
  EXPECT_EQ(now.TeamsFileSize(), 38 * 13);
  EXPECT_EQ(now.GamesInPlayoffWeek(19), 6);
  EXPECT_EQ(now.GamesInPlayoffWeek(18), 0);
  EXPECT_TRUE(now.IsNeutral(1, 0, 9, 23));
  // The order of the two teams counts in a regular-season entry.
  EXPECT_FALSE(now.IsNeutral(1, 0, 23, 9));
  EXPECT_TRUE(now.IsNeutral(19, 6, 12, 20));
  EXPECT_FALSE(now.IsNeutral(19, 5, 12, 20));
}

TEST(SeasonShape, ItsFileReadsBackAsWritten) {
  for (const SeasonShape& shape : {kBuiltInShape, Shape2024()}) {
    std::vector<std::string> problems;
    EXPECT_EQ(ParseShape(FormatShape(shape), problems), shape);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
  }
}

TEST(SeasonShape, ProblemsOfAFileNamedByLine) {
  const std::string good = FormatShape(Shape2024());
  struct Case {
    std::string from, to, problem;
  };
  // Each case makes one edit to a good file. A fault in a single line is reported with its number,
  // counted after the edit; a missing line or values that disagree with each other have no line
  // number to give.
  for (const Case& c : {Case{"teams,32", "teams,33", "line 3: teams '33' is not a whole number in 2..32"},
                        Case{"teams,32", "teams,x", "line 3: teams 'x' is not a whole number in 2..32"},
                        Case{"year,2024\n", "", "no year line"},
                        Case{"regular_weeks,18", "regular_weeks,18\nregular_weeks,17", "line 6: regular_weeks given twice"},
                        Case{"regular_weeks,18", "regular_weeks,16", "games_per_team 17 must be 1..16 (no more than the regular weeks)"},
                        Case{"playoff_rounds,6,4,2,1", "playoff_rounds,6,4,2,1,1", "line 6: playoff_rounds takes 1 to 4 values"},
                        Case{"division,2,", "division,3,", "line 9: division '3' is not the next division's number"},
                        Case{"neutral_playoff,19,6", "neutral_playoff,19,7", "neutral game of week 19: no playoff game 7"},
                        Case{"neutral,1,9,23", "neutral,1,9,9", "neutral game of week 1: not a regular-season week of two teams"},
                        Case{"new_teams,1,", "new_teams,33,", "line 16: new_teams '33' is not a whole number in 1..32"},
                        Case{"year,2024", "year,2024\nweeks,5", "line 3: unknown key 'weeks'"}}) {
    std::string text = good;
    const size_t at = text.find(c.from);
    // Without this a change in the written format would leave the text unedited and the case would
    // test nothing.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    std::vector<std::string> problems;
    ParseShape(text, problems);
    ASSERT_FALSE(problems.empty()) << c.to;
    // Only the first problem is compared, as one edit may lead to more than one.
    EXPECT_EQ(problems.front(), c.problem) << c.to;
  }
}

}  // namespace
}  // namespace spw
