// spw-season's check, import, export and backtest on seasons of other shapes than 1995's:
// the season a directory holds, its shape file and the sizes, names and loops it gives.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/scratch_season.hpp"
#include "season/commands.hpp"
#include "tools/shape_fixture.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;
using season::BacktestGame;
using testing::FixtureGame;
using testing::ShapeFixture;

season::SeasonDir Loaded(const fs::path& dir) {
  season::SeasonDir s;
  season::Errors errors;
  EXPECT_TRUE(season::LoadSeason(dir, season::SeasonNeeds{true, true, true}, s, errors))
      << (errors.list.empty() ? "" : errors.list.front());
  return s;
}

std::string Checked(const fs::path& dir) {
  std::ostringstream out;
  season::CheckSeason(dir, out);
  return out.str();
}

size_t Lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

struct ShapeCase {
  const char* name;
  ShapeFixture (*make)();
};
const ShapeCase kShapes[] = {{"four teams, three weeks, a new team", testing::FourTeams},
                             {"five teams with byes", testing::FiveTeams}};

// Every command on every shape: sizes, names and weeks come from the season's own shape.
TEST(ShapeSeasons, EachCommandWorksOnEachShape) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.name);
    testing::ScratchSeason scratch(testing::kNoSeason);
    const ShapeFixture f = c.make();
    const SeasonShape& shape = f.shape;
    testing::WriteFixture("s", f);
    season::SeasonDir s = Loaded("s");
    EXPECT_EQ(FormatShape(s.shape), FormatShape(shape));
    ASSERT_EQ(s.slots.size(), static_cast<size_t>(shape.teams + 1));
    EXPECT_EQ(s.slots[1].size(), static_cast<size_t>(shape.gamesPerTeam));
    EXPECT_EQ(s.names[static_cast<size_t>(shape.teams)], f.names.back());
    EXPECT_EQ(season::RegularGames(shape, s.slots).size(), f.games.size());
    EXPECT_EQ(Checked("s"), "no problems found\n");

    // Week 1's games by name, both copies written.
    const FixtureGame& first = f.games.front();
    std::string csv =
        "week,visitor,home,visitor_points,visitor_rush,visitor_pass,visitor_turnovers,home_points,home_rush,"
        "home_pass,home_turnovers\n";
    for (const FixtureGame& g : f.games)
      if (g.week == 1) csv += "1," + f.names[g.visitor] + "," + f.names[g.home] + ",10,90,180,1,24,120,210,0\n";
    season::ImportSummary summary;
    season::Errors errors;
    ASSERT_TRUE(season::ApplyStatistics(csv, "r.csv", s, summary, errors));
    EXPECT_EQ(summary.games, 2);
    season::GamePlace place;
    ASSERT_TRUE(season::FindGame(shape, s.slots, 1, first.visitor, first.home, place));
    EXPECT_EQ(s.slots[first.visitor][place.visitorSlot].homePoints, 24);
    EXPECT_EQ(s.slots[first.home][place.homeSlot].homePoints, 24);

    // Lines for a regular game and for the first playoff week's games whose teams are known.
    const int round = shape.regularWeeks + 1;
    std::string lines = "week,visitor,home,spread\n1," + std::to_string(first.visitor) + "," +
                        std::to_string(first.home) + ",-3.5\n";
    for (const FixtureGame& g : f.playoffs)
      if (g.week == round && g.visitor != 0)
        lines += std::to_string(round) + "," + f.names[g.visitor] + "," + f.names[g.home] + ",2\n";
    ASSERT_TRUE(season::ApplyLines(lines, "l.csv", s, summary, errors)) << errors.list.front();
    EXPECT_EQ(s.slots[first.home][place.homeSlot].lineTenths, -35);
    if (f.playoffs.front().visitor != 0) {
      EXPECT_EQ(season::PlayoffGame(s, round, 1).lineTenths, 20);
    }

    // Statistics of a playoff game not paired yet and teams beyond the season's are refused by
    // its shape.
    const std::string badRows = std::to_string(round) + ",1,2,1,1,1,1,1,1,1,1\n1,1," +
                                std::to_string(shape.teams + 1) + ",1,1,1,1,1,1,1,1\n";
    season::Errors refused;
    EXPECT_FALSE(season::ApplyStatistics(csv.substr(0, csv.find('\n') + 1) + badRows, "b.csv", s, summary, refused));
    ASSERT_EQ(refused.list.size(), 2u);
    EXPECT_TRUE(refused.list[0].starts_with("b.csv:2: week " + std::to_string(round) + " has no game of "))
        << refused.list[0];
    EXPECT_NE(refused.list[0].find("(the playoff pairings are entered in Analysis, Picks)"), std::string::npos);
    EXPECT_EQ(refused.list[1], "b.csv:3: home " + std::to_string(shape.teams + 1) + " is not a team number 1.." +
                                   std::to_string(shape.teams));

    // Export: one row a game of the regular weeks, named as the season names them.
    season::Errors warnings;
    const season::FileSet files = season::ExportFiles(s, warnings);
    EXPECT_EQ(Lines(files.at("games.csv")), f.games.size() + 1);
    EXPECT_NE(files.at("games.csv").find("1," + f.names[first.visitor] + "," + f.names[first.home] + ",-3.5,10,"),
              std::string::npos);

    // The imported game is the only one with a line and statistics: the backtest from week 1
    // looks at it alone.
    season::BacktestSettings settings;
    settings.fromWeek = 1;
    const std::vector<BacktestGame> games = season::BacktestSeason(s, settings);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].place.home, first.home);
  }
}

void WriteText(const fs::path& path, const std::string& text) { testing::WriteBytes(path, text); }

// The season a directory holds and its shape, or a clear error.
TEST(ShapeSeasons, FindsTheOneSeasonOfADirectoryAndItsShape) {
  testing::ScratchSeason scratch(testing::kNoSeason);
  testing::WriteFixture("two", testing::FourTeams());
  testing::WriteFixture("two", testing::FiveTeams());
  testing::WriteFixture("noshape", testing::FourTeams());
  fs::remove("noshape/SHAPE31P.TXT");
  testing::WriteFixture("badshape", testing::FourTeams());
  WriteText("badshape/SHAPE31P.TXT", "year,2031\nteams,four\n");
  testing::WriteFixture("otheryear", testing::FourTeams());
  ShapeFixture other = testing::FourTeams();
  other.shape.year = 2030;
  WriteText("otheryear/SHAPE31P.TXT", FormatShape(other.shape));
  fs::create_directory("none");
  const struct {
    const char* dir;
    std::string error;
  } cases[] = {
      {"none", "none: no season here (no SCHEDyyP.DAT)"},
      {"two", "two: more than one season here: 2031, 2032"},
      {"noshape", "noshape/SHAPE31P.TXT: file is missing (every season but 1995 carries its shape)"},
      {"badshape", "badshape/SHAPE31P.TXT:2: teams 'four' is not a whole number in 2..32"},
      {"otheryear", "otheryear/SHAPE31P.TXT: the shape is of the 2030 season, the files are of 2031"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    season::SeasonDir s;
    season::Errors errors;
    EXPECT_FALSE(season::LoadSeason(c.dir, season::SeasonNeeds{}, s, errors));
    ASSERT_FALSE(errors.list.empty());
    EXPECT_EQ(errors.list.front(), c.error);
    // check says the same, as its own error lines.
    const std::string checked = Checked(c.dir);
    const std::string message = c.error.substr(c.error.find(": ") + 2);
    EXPECT_NE(checked.find(message), std::string::npos) << checked;
  }
}

// check reads the files by the shape: their sizes, division codes within the shape's
// divisions, the neutral games it names, last season's empty trailing slots.
TEST(ShapeSeasons, CheckFindsWhatDoesNotFitTheShape) {
  const struct {
    const char* name;
    void (*damage)(ShapeFixture& f);
    const char* file;      // replaced by a copy this many bytes short, when not empty
    std::string expected;  // a line of the output
  } cases[] = {
      {"teams file short", [](ShapeFixture&) {}, "TEAMS31P.DAT",
       "TEAMS31P.DAT: error: is 129 bytes, needs 130 (10 records of 13); not a whole number of records: its "
       "content is not checked"},
      {"division beyond the shape's", [](ShapeFixture& f) { f.divisions[3] = 3; }, "",
       "TEAMS31P.DAT: error: team 3 (Carrow): division 3 out of range 1..2"},
      {"neutral game not played", [](ShapeFixture& f) { f.shape.neutral.push_back({2, 0, 2, 1}); }, "",
       "SHAPE31P.TXT: error: the neutral-site game week 2 Bexley at Ashford is not in SCHED31P.DAT"},
      {"last season's game of a week beyond its weeks",
       [](ShapeFixture& f) { f.lastGames[2].week = 4; }, "",
       "SPW2030.DAT: error: team 2 (Bexley) slot 2 (record 10): week 4 is not a week 1..3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchSeason scratch(testing::kNoSeason);
    ShapeFixture f = testing::FourTeams();
    c.damage(f);
    testing::WriteFixture("s", f);
    if (*c.file != '\0') {
      const fs::path path = fs::path("s") / c.file;
      fs::resize_file(path, fs::file_size(path) - 1);
    }
    const std::string out = Checked("s");
    EXPECT_NE(out.find(c.expected + "\n"), std::string::npos) << out;
  }
}

// A season whose playoffs fall in the January of 2000: its dates are in order as the full
// dates they stand for.
TEST(ShapeSeasons, CheckTakesDatesIntoTheNextCentury) {
  testing::ScratchSeason scratch(testing::kNoSeason);
  ShapeFixture f = testing::FourTeams();
  f.shape.year = 1999;
  testing::WriteFixture("s", f);
  std::string schedule;
  {
    std::ifstream in("s/SCHED99P.DAT", std::ios::binary);
    schedule.assign(std::istreambuf_iterator<char>(in), {});
  }
  schedule.replace(static_cast<size_t>(f.shape.WeekDateOffset(4)), 6, "991226");
  schedule.replace(static_cast<size_t>(f.shape.WeekDateOffset(5)), 6, "000109");
  testing::WriteBytes("s/SCHED99P.DAT", schedule);
  EXPECT_EQ(Checked("s"), "no problems found\n");
  schedule.replace(static_cast<size_t>(f.shape.WeekDateOffset(5)), 6, "991219");
  testing::WriteBytes("s/SCHED99P.DAT", schedule);
  EXPECT_NE(Checked("s").find("SCHED99P.DAT: error: date of week 5"), std::string::npos);
}

// Teams 1 and 2 of the five-team season before week 4 (two games each, lines off); their
// week-4 game, Alder at Birch, worked by hand from the projection's formulas:
//   Birch (home): 60 points for, 40 against, 300+300 yards for, 200+400 against,
//     2 takeaways, 4 giveaways; Alder: 40 for, 20 against, 200+400 for, 200+200 against,
//     2 takeaways, 2 giveaways; 4 games taken.
//   turnovers a game 1, 2 against 1, 1: edge (1-2 - 0) x 4 = -4, weight (5/9 + 1) x 4 = 4.
//   yards: Alder expects (600+600)/4 = 300 yards at 40/600 a yard, 20 (20.5 rounds to
//     even); Birch (400+600)/4 = 250 at 60/600, 26 (25.5 to even), + home field + edge.
//   ratios: Alder 1 x (40+40)/4 = 20; Birch (1.5+1.5+3)/3 x (20+60)/4 = 40, + home field,
//     + edge. Total (16 + home field + 160)/4.
// At Birch (3 points): yards 25-20, ratio 39-20, total 179/4 = 45; both cover -4.5: Birch.
// At a neutral site: yards 22-20 does not cover, ratio 36-20 does: no side play; total 44.
TEST(ShapeBacktest, HandWorkedGameAtHomeAndAtANeutralSite) {
  const struct {
    const char* name;
    bool neutral;
    MatchupProjection projection;
    SidePlay side;
  } cases[] = {
      {"at Birch", false, {false, 25, 20, 39, 20, 45, 2, 2, -2, 0, 3}, SidePlay::kHome},
      {"neutral site", true, {false, 22, 20, 36, 20, 44, 2, 2, -2, 0, 0}, SidePlay::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchSeason scratch(testing::kNoSeason);
    ShapeFixture f = testing::FiveTeams();
    for (FixtureGame& g : f.games) {
      if (g.week >= 4) continue;
      if (g.visitor == 1) g.stats = {20, 100, 200, 1, 10, 100, 100, 1};
      if (g.visitor == 2) g.stats = {30, 150, 150, 2, 20, 100, 200, 1};
    }
    FixtureGame& game = f.games[6];  // week 4, Alder at Birch
    ASSERT_EQ(game.week * 100 + game.visitor * 10 + game.home, 412);
    game.lineTenths = -45;
    game.stats = {10, 90, 200, 1, 17, 120, 230, 2};
    if (c.neutral) f.shape.neutral = {{4, 0, 1, 2}};
    testing::WriteFixture("s", f);
    const season::SeasonDir s = Loaded("s");
    season::BacktestSettings settings;
    settings.previousGames = 4;
    settings.lastYear = season::LastYear::kOff;
    settings.totals[{4, 1, 2}] = 405;
    const std::vector<BacktestGame> games = season::BacktestSeason(s, settings);
    ASSERT_EQ(games.size(), 1u);
    const BacktestGame& g = games[0];
    EXPECT_EQ(g.outcome, BacktestGame::kRated);
    EXPECT_EQ(g.projection, c.projection);
    EXPECT_EQ(g.rating.side, c.side);
    // 27 points against a totals line of 40.5: the over on a projected 44 or 45 loses.
    EXPECT_EQ(g.rating.totals, TotalsPlay::kOver);
    EXPECT_EQ(g.totalsBet.result, 1);
    // Birch won 17-10, by more than the 4.5 it gave.
    if (c.side == SidePlay::kHome) {
      EXPECT_EQ(g.sideBet.result, -1);
    }
  }
}

// The four-team season with every game played and lined: a game of the new team is not
// rated before week 6; the others draw on last season, whose slots of Ashford and Carrow
// end in an empty one (Dunmore was not in the league): in week 2 each has one game of this
// season and tops up with its two of last season, three games and not four.
TEST(ShapeBacktest, NewTeamsRuleAndLastSeasonsEmptySlots) {
  testing::ScratchSeason scratch(testing::kNoSeason);
  ShapeFixture f = testing::FourTeams();
  for (FixtureGame& g : f.games) {
    g.lineTenths = -20;
    g.stats = {13, 100, 180, 1, 20, 110, 200, 2};
  }
  testing::WriteFixture("s", f);
  const std::vector<BacktestGame> games = season::BacktestSeason(Loaded("s"), season::BacktestSettings{});
  ASSERT_EQ(games.size(), 4u);  // weeks 2 and 3
  const std::array<std::array<int, 3>, 4> expected = {{{2, 1, 3}, {2, 2, 4}, {3, 3, 2}, {3, 4, 1}}};
  const std::array<BacktestGame::Outcome, 4> outcomes = {BacktestGame::kRated, BacktestGame::kExpansionTeam,
                                                         BacktestGame::kRated, BacktestGame::kExpansionTeam};
  for (size_t k = 0; k < games.size(); ++k) {
    EXPECT_EQ(games[k].place.week * 100 + games[k].place.visitor * 10 + games[k].place.home,
              expected[k][0] * 100 + expected[k][1] * 10 + expected[k][2]);
    EXPECT_EQ(games[k].outcome, outcomes[k]);
  }
  EXPECT_EQ(games[0].projection.homeGames, 3);
  EXPECT_EQ(games[0].projection.visitorGames, 3);
}

// Several seasons: a row each and a total that is their sum, the table on standard output
// and the same rows as CSV.
TEST(ShapeBacktest, SeveralSeasonsGiveARowEachAndTheirSum) {
  testing::ScratchSeason scratch(testing::kNoSeason);
  ShapeFixture four = testing::FourTeams();
  for (FixtureGame& g : four.games) {
    g.lineTenths = -20;
    g.stats = {13, 100, 180, 1, 20, 110, 200, 2};
  }
  ShapeFixture five = testing::FiveTeams();
  for (size_t k = 0; k < five.games.size(); ++k) {
    five.games[k].lineTenths = static_cast<int16_t>(k % 2 == 0 ? -30 : 25);
    five.games[k].stats = {static_cast<int16_t>(10 + k), 100, 150, 1, 17, 120, 160, static_cast<int16_t>(k % 3)};
  }
  five.lastGames = five.games;
  testing::WriteFixture("all/a", four);
  testing::WriteFixture("all/b", five);
  WriteText("all/a/totals.csv", "week,visitor,home,total\n2,1,3,30\n3,3,2,40\n");
  season::BacktestOptions o;
  o.under = "all";
  o.totalsEach = "totals.csv";
  o.seasonCsv = "seasons.csv";
  ::testing::internal::CaptureStdout();
  const int status = season::Backtest({}, o);
  const std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(status, 0);
  EXPECT_EQ(out.rfind("Backtest of 2 seasons: ", 0), 0u) << out;
  EXPECT_NE(out.find("  2031"), std::string::npos);
  EXPECT_NE(out.find("  2032"), std::string::npos);

  // Sum the rows' counts and nets (exact thousandths) and compare with the total row.
  std::ifstream in("seasons.csv");
  std::string line;
  std::getline(in, line);
  std::vector<std::vector<std::string>> rows;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
    rows.push_back(fields);
  }
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][0], "2031");
  EXPECT_EQ(rows[2][0], "total");
  auto thousandths = [](const std::string& text) {
    const size_t point = text.find('.');
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    fraction.resize(3, '0');
    const int64_t whole = std::stoll(text.substr(0, point));
    const int64_t part = std::stoll(fraction);
    return whole * 1000 + (text[0] == '-' ? -part : part);
  };
  for (size_t column = 1; column < rows[0].size(); ++column) {
    if (column == 6 || column == 12) continue;  // the percentages
    const bool net = column == 7 || column == 13;
    int64_t sum = 0;
    for (size_t r = 0; r < 2; ++r) sum += net ? thousandths(rows[r][column]) : std::stoll(rows[r][column]);
    EXPECT_EQ(net ? thousandths(rows[2][column]) : std::stoll(rows[2][column]), sum) << "column " << column;
  }
  // The seasons had plays to add up.
  EXPECT_GT(std::stoi(rows[2][2]), 0);
  EXPECT_GT(std::stoi(rows[0][8]), 0);
}

}  // namespace
}  // namespace spw
