#include "handicap/projection.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/scratch_season.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;

// A team's figures in one game: points, rushing yards, passing yards, turnovers committed.
struct Side {
  int16_t points, rush, pass, turnovers;
};
// One game as the team saw it: the week, its own figures and its opponent's.
struct Seen {
  int week;
  Side own, opp;
};
// Figures that change every result if a record that must not be taken is taken.
constexpr Side kPoison{99, 999, 999, 9};

// The team plays at home in odd slots and away in even ones, so both blocks are exercised.
GameRecord Record(int team, int slot, int week, Side own, Side opp) {
  const bool home = slot % 2 == 1;
  const Side& h = home ? own : opp;
  const Side& v = home ? opp : own;
  return GameRecord{static_cast<int16_t>(week), static_cast<int16_t>(home ? 29 : team), v.points, v.rush, v.pass,
                    v.turnovers, static_cast<int16_t>(home ? team : 29), h.points, h.rush, h.pass, h.turnovers, 0};
}

std::vector<Seen> Weeks(std::initializer_list<int> weeks, Side own, Side opp) {
  std::vector<Seen> out;
  for (int w : weeks) out.push_back({w, own, opp});
  return out;
}
std::vector<Seen> Range(int from, int to, Side own, Side opp) {  // weeks from..to
  std::vector<Seen> out;
  for (int w = from; w <= to; ++w) out.push_back({w, own, opp});
  return out;
}
std::vector<Seen> Poison(int from, int to) { return Range(from, to, kPoison, kPoison); }
std::vector<Seen> operator+(std::vector<Seen> a, const std::vector<Seen>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// This season's slots in order, padded with games of a later week that are never taken;
// last season's games from the 16th slot backwards, the rest poison.
TeamSeasons Seasons(int team, const std::vector<Seen>& thisSeason, const std::vector<Seen>& lastFromEnd = {}) {
  TeamSeasons s{TeamSlots(16), TeamSlots(16), team == 4 || team == 14};
  for (int slot = 0; slot < 16; ++slot) {
    const Seen g = slot < static_cast<int>(thisSeason.size()) ? thisSeason[static_cast<size_t>(slot)]
                                                              : Seen{30, kPoison, kPoison};
    s.thisSeason[static_cast<size_t>(slot)] = Record(team, slot, g.week, g.own, g.opp);
  }
  for (int k = 0; k < 16; ++k) {
    const Seen g = k < static_cast<int>(lastFromEnd.size()) ? lastFromEnd[static_cast<size_t>(k)]
                                                            : Seen{0, kPoison, kPoison};
    s.lastSeason[static_cast<size_t>(15 - k)] = Record(team, 15 - k, 17 - k, g.own, g.opp);
  }
  return s;
}

MatchupProjection Expect(int16_t homeYards, int16_t visitorYards, int16_t homeRatio, int16_t visitorRatio,
                         int16_t total, int16_t homeGames, int16_t visitorGames, int16_t homeNet,
                         int16_t visitorNet, int16_t hfp) {
  return MatchupProjection{false, homeYards, visitorYards, homeRatio, visitorRatio, total,
                           homeGames, visitorGames, homeNet, visitorNet, hfp};
}
MatchupProjection NoProjection(int16_t homeGames, int16_t visitorGames, int16_t homeNet, int16_t visitorNet,
                               int16_t hfp) {
  MatchupProjection p;
  p.insufficientData = true;
  p.homeGames = homeGames;
  p.visitorGames = visitorGames;
  p.homeNetTurnovers = homeNet;
  p.visitorNetTurnovers = visitorNet;
  p.homeFieldPoints = hfp;
  return p;
}

struct Case {
  const char* name;
  int week, previousGames;
  bool lastYear;
  int homeTeam, visitorTeam;
  int16_t homeField;
  TeamSeasons home, visitor;
  MatchupProjection expected;
};

TEST(ProjectMatchup, HandWorkedGames) {
  // Two games each of weeks 1 and 2, and four games of last season at the end.
  const TeamSeasons homeB = Seasons(8, Weeks({1, 2}, {20, 100, 150, 1}, {17, 90, 160, 2}) + Poison(3, 16),
                                    Weeks({0, 0, 0, 0}, {27, 130, 220, 0}, {10, 80, 140, 3}));
  auto visitorOfB = [](int team) {
    return Seasons(team, Weeks({1, 2}, {13, 80, 180, 2}, {24, 140, 200, 1}) + Poison(3, 16),
                   Weeks({0, 0, 0, 0}, {16, 100, 170, 1}, {23, 120, 240, 1}));
  };
  const TeamSeasons visitorB = visitorOfB(1);
  const std::vector<Case> cases = {
      // Weeks 6..9 taken (4 x): H for 96/480/800/4 against 68/400/720/8, V for 80/440/760/8
      // against 84/520/840/4, n = 8. hT 2 hG 1 vT 1 vG 2: E = (1 - -1) x 4 = 8, W = 1 x 4.
      // Yv = (1120 + 1200)/8 = 290, 290 x 80/1200 + .5 = 19.83 -> 20. Yh = 330,
      // 330 x 96/1280 + .5 = 25.25 -> 25, + 3 + 8 = 36. Visitor F = (1.1 + 1.0556 + 1.1765)/3,
      // 148/8 x F = 20.55 -> 21. Home F = 1.0061, 180/8 x F + 3 = 25.64 -> 26, + 8 = 34.
      // Total (8 x 4 + 3 + 328)/8 = 45.375 -> 45. Last season is never touched.
      {"N = 4 in week 10: weeks 6..9, last season untouched", 10, 4, true, 8, 1, 3,
       Seasons(8, Poison(1, 5) + Range(6, 9, {24, 120, 200, 1}, {17, 100, 180, 2}) + Poison(10, 16)),
       Seasons(1, Poison(1, 5) + Range(6, 9, {20, 110, 190, 2}, {21, 130, 210, 1}) + Poison(10, 16)),
       Expect(36, 20, 34, 21, 45, 4, 4, 4, -4, 3)},
      {"week 3, N = 6, switch on: two games then last season's slots 16..13", 3, 6, true, 8, 1, 3, homeB, visitorB,
       Expect(42, 14, 38, 16, 44, 6, 6, 14, -2, 3)},
      {"the same with the switch off: averages over two games", 3, 6, false, 8, 1, 3, homeB, visitorB,
       Expect(35, 13, 28, 14, 50, 2, 2, 2, -2, 3)},
      {"a new team takes only this season's games", 3, 6, true, 8, 4, 3, homeB, visitorOfB(4),
       Expect(45, 12, 89, 5, 49, 6, 2, 14, -2, 3)},
      {"a bye in the window reaches one game further back", 10, 4, true, 8, 1, 3,
       Seasons(8, Poison(1, 4) +
                      std::vector<Seen>{{5, {10, 100, 100, 0}, {20, 100, 100, 1}},
                                        {6, {17, 120, 130, 1}, {14, 90, 170, 2}},
                                        {8, {24, 140, 160, 2}, {21, 110, 210, 1}},
                                        {9, {31, 150, 230, 0}, {7, 60, 150, 3}}} +
                      Poison(10, 17)),
       Seasons(1, Poison(1, 5) + Range(6, 9, {21, 120, 180, 1}, {20, 110, 190, 1}) + Poison(10, 16)),
       Expect(29, 20, 27, 23, 41, 4, 4, 4, 0, 3)},
      {"a past game never entered counts as zeros", 6, 4, false, 8, 1, 3,
       Seasons(8, Poison(1, 1) +
                      std::vector<Seen>{{2, {24, 120, 200, 1}, {17, 100, 180, 2}},
                                        {3, {21, 110, 190, 0}, {10, 90, 150, 1}},
                                        {4, {0, 0, 0, 0}, {0, 0, 0, 0}},
                                        {5, {28, 140, 210, 1}, {24, 120, 230, 2}}} +
                      Poison(6, 16)),
       Seasons(1, Poison(1, 1) + Range(2, 5, {20, 110, 190, 1}, {20, 110, 190, 1}) + Poison(6, 16)),
       Expect(28, 18, 23, 24, 38, 4, 4, 3, 0, 3)},
      {"a neutral site (the final): no home-field points whatever the table says", 21, 4, false, 8, 1, 5,
       Seasons(8, Poison(1, 12) + Weeks({13, 14, 16, 17}, {23, 120, 210, 1}, {18, 100, 190, 2})),
       Seasons(1, Poison(1, 12) + Weeks({14, 15, 16, 17}, {19, 100, 200, 2}, {22, 130, 220, 1})),
       Expect(32, 19, 30, 19, 45, 4, 4, 4, -4, 0)},
      // Every ratio is 1 (F = 1): the plain average. Visitor (41 + 41)/4 = 20.5 -> 20 (to even).
      // Home 20.5 + 3 = 23.5 -> 24: the home-field points go in before rounding (20 + 3 = 23
      // otherwise). Points per yard: 300 x 41/600 = 20.5, + .5 = 21.
      {"F = 1, an exact half in the ratio score, home field before rounding", 3, 2, false, 8, 1, 3,
       Seasons(8, std::vector<Seen>{{1, {21, 150, 150, 1}, {21, 100, 200, 1}}, {2, {20, 150, 150, 1}, {20, 100, 200, 1}}} +
                      Poison(3, 16)),
       Seasons(1, std::vector<Seen>{{1, {21, 100, 200, 1}, {21, 150, 150, 1}}, {2, {20, 100, 200, 1}, {20, 150, 150, 1}}} +
                      Poison(3, 16)),
       Expect(24, 21, 24, 20, 42, 2, 2, 0, 0, 3)},
      // Points per yard exactly whole before the half point: visitor 300 x 42/600 = 21, 21.5 -> 22;
      // home 300 x 40/600 = 20, 20.5 -> 20, + 2 = 22. Total 166/4 = 41.5 -> 42.
      {"the half point of the points-per-yard score, both parities", 3, 2, false, 8, 1, 2,
       Seasons(8, Weeks({1, 2}, {20, 150, 150, 1}, {21, 150, 150, 1}) + Poison(3, 16)),
       Seasons(1, Weeks({1, 2}, {21, 150, 150, 1}, {20, 150, 150, 1}) + Poison(3, 16)),
       Expect(22, 22, 22, 21, 42, 2, 2, 0, 0, 2)},
      // The home team allowed no rushing yards: the visitor's r1 is its 180 rushing yards,
      // F = (180 + .84 + 1.214)/3 = 60.68, 62/4 x F = 940.6 -> 941.
      {"a zero divisor in a ratio falls back to the numerator", 3, 2, false, 8, 1, 3,
       Seasons(8, Weeks({1, 2}, {24, 100, 200, 1}, {14, 0, 250, 1}) + Poison(3, 16)),
       Seasons(1, Weeks({1, 2}, {17, 90, 210, 2}, {20, 120, 180, 1}) + Poison(3, 16)),
       Expect(31, 16, 30, 941, 40, 2, 2, 0, -2, 3)},
      // The visitor gained no yards: 14 points x Yv 140 = 1960.
      {"no yards: the points-per-yard score is a product", 3, 2, false, 8, 1, 3,
       Seasons(8, Weeks({1, 2}, {24, 120, 200, 1}, {17, 100, 180, 1}) + Poison(3, 16)),
       Seasons(1, Weeks({1, 2}, {7, 0, 0, 0}, {10, 0, 0, 0}) + Poison(3, 16)),
       Expect(15, 1960, 3643, 2, 30, 2, 2, 0, 0, 3)},
      // Averages 10/4 -> 2, 18/4 -> 4, 14/4 -> 4, 2/4 -> 0 (halves to even): E = (-2 - 4) x 4 = -24.
      // W = (10 \ 9 + 1) x N = 12 with N = 6, though each team has only 4 games.
      // Total (24 x 12 + 3 + 54 + 92 + 103 + 44)/8 = 73.
      {"negative margins, halves in the averages, |E| x W with W from N", 5, 6, false, 8, 1, 3,
       Seasons(8, std::vector<Seen>{{1, {10, 90, 150, 5}, {24, 130, 220, 3}}, {2, {14, 100, 170, 5}, {20, 120, 200, 2}},
                                    {3, {17, 110, 190, 4}, {27, 140, 240, 3}}, {4, {13, 95, 160, 4}, {21, 125, 210, 2}}} +
                      Poison(5, 16)),
       Seasons(1, std::vector<Seen>{{1, {27, 140, 230, 1}, {10, 80, 150, 4}}, {2, {24, 130, 210, 0}, {13, 90, 160, 4}},
                                    {3, {31, 150, 250, 1}, {7, 70, 140, 3}}, {4, {21, 120, 200, 0}, {14, 100, 170, 3}}} +
                      Poison(5, 16)),
       Expect(-8, 26, -7, 26, 73, 4, 4, -8, 12, 3)},
      {"the same rounded margin gives no edge, whatever the totals", 5, 4, false, 8, 1, 3,
       Seasons(8, std::vector<Seen>{{1, {20, 110, 200, 1}, {17, 100, 180, 2}}, {2, {23, 120, 210, 0}, {20, 110, 190, 1}},
                                    {3, {17, 100, 190, 0}, {14, 90, 170, 1}}, {4, {24, 130, 220, 0}, {21, 120, 200, 1}}} +
                      Poison(5, 16)),
       Seasons(1, std::vector<Seen>{{1, {21, 120, 210, 2}, {20, 110, 200, 3}}, {2, {24, 130, 220, 2}, {17, 100, 190, 3}},
                                    {3, {14, 90, 180, 1}, {23, 120, 210, 3}}, {4, {20, 110, 200, 2}, {21, 110, 200, 3}}} +
                      Poison(5, 16)),
       Expect(24, 19, 24, 21, 40, 4, 4, 4, 5, 3)},
      {"N = 11 in week 12 with a bye: ten games and last season's 16th slot", 12, 11, true, 8, 1, 3,
       Seasons(8, Range(1, 4, {22, 115, 205, 1}, {19, 105, 195, 1}) + Range(6, 11, {22, 115, 205, 1}, {19, 105, 195, 1}) +
                      Poison(12, 17),
               Weeks({0}, {30, 150, 250, 0}, {10, 80, 120, 4})),
       Seasons(1, Range(1, 11, {18, 100, 190, 2}, {23, 125, 215, 1}) + Poison(12, 16)),
       Expect(31, 18, 29, 18, 43, 11, 11, 4, -11, 3)},
      {"N = 200: last season's 16 slots and never beyond", 5, 200, true, 8, 14, 3,
       Seasons(8, Range(1, 4, {22, 115, 205, 1}, {19, 105, 195, 1}) + Poison(5, 16),
               Range(1, 16, {20, 110, 200, 1}, {20, 110, 200, 1})),
       Seasons(14, Range(1, 4, {18, 100, 190, 2}, {23, 125, 215, 1}) + Poison(5, 16)),
       Expect(28, 19, 101, 4, 74, 20, 4, 0, -4, 3)},
      {"week 1 with the switch off: no game to draw on", 1, 6, false, 8, 1, 3, homeB, visitorB,
       NoProjection(0, 0, 0, 0, 3)},
      {"the only earlier week was the bye", 2, 6, false, 8, 1, 3,
       Seasons(8, Range(2, 17, {22, 115, 205, 1}, {19, 105, 195, 1})), visitorB, NoProjection(0, 1, 0, -1, 3)},
      {"N = 0", 3, 0, true, 8, 1, 3, homeB, visitorB, NoProjection(0, 0, 0, 0, 3)},
      {"N negative", 3, -3, true, 8, 1, 3, homeB, visitorB, NoProjection(0, 0, 0, 0, 3)},
  };
  for (const Case& c : cases) {
    const ProjectionSettings settings{c.week, c.previousGames, c.lastYear, c.week == 21};
    EXPECT_EQ(ProjectMatchup(c.homeTeam, c.visitorTeam, settings, c.home, c.visitor, c.homeField), c.expected)
        << c.name;
  }
}

// ---- A whole made-up season through the calculation ----

struct MadeUpSeason {
  std::vector<TeamSlots> thisSeason = std::vector<TeamSlots>(31, TeamSlots(16));
  std::vector<TeamSlots> lastSeason = std::vector<TeamSlots>(31, TeamSlots(16));
  std::array<int16_t, 31> homeField{};
  std::array<int, 31> bye{};
  std::vector<std::array<int, 3>> games;  // week, visitor, home
};

// A round-robin-like schedule: each week pairs the teams that are not on their bye; byes in
// weeks 1 (team 30 only) and 4..11, so some team has nothing before week 2.
MadeUpSeason MakeSeason(unsigned seed) {
  MadeUpSeason s;
  std::mt19937 rng(seed);
  auto figure = [&](int lo, int hi) { return static_cast<int16_t>(std::uniform_int_distribution<int>(lo, hi)(rng)); };
  std::array<int, 31> slotOf{};
  for (int t = 1; t <= 30; ++t) {
    s.bye[static_cast<size_t>(t)] = t == 30 ? 1 : 4 + (t - 1) % 8;
    s.homeField[static_cast<size_t>(t)] = figure(0, 9);
  }
  for (int week = 1; week <= 17; ++week) {
    std::vector<int> playing;
    for (int t = 1; t <= 30; ++t)
      if (s.bye[static_cast<size_t>(t)] != week) playing.push_back(t);
    std::shuffle(playing.begin(), playing.end(), rng);
    if (playing.size() % 2 == 1) playing.pop_back();  // an odd team out has a second bye-like gap
    for (size_t k = 0; k + 1 < playing.size(); k += 2) {
      const int v = playing[k], h = playing[k + 1];
      if (slotOf[static_cast<size_t>(v)] >= 16 || slotOf[static_cast<size_t>(h)] >= 16) continue;
      const GameRecord g{static_cast<int16_t>(week), static_cast<int16_t>(v), figure(0, 45), figure(0, 250),
                         figure(0, 400), figure(0, 6), static_cast<int16_t>(h), figure(0, 45), figure(0, 250),
                         figure(0, 400), figure(0, 6), NO_LINE};
      s.thisSeason[static_cast<size_t>(v)][static_cast<size_t>(slotOf[static_cast<size_t>(v)]++)] = g;
      s.thisSeason[static_cast<size_t>(h)][static_cast<size_t>(slotOf[static_cast<size_t>(h)]++)] = g;
      s.games.push_back({week, v, h});
    }
  }
  for (int t = 1; t <= 30; ++t) {
    for (int slot = slotOf[static_cast<size_t>(t)]; slot < 16; ++slot)  // unused slots: a late week
      s.thisSeason[static_cast<size_t>(t)][static_cast<size_t>(slot)].week = 99;
    for (int slot = 0; slot < 16; ++slot)
      s.lastSeason[static_cast<size_t>(t)][static_cast<size_t>(slot)] =
          GameRecord{static_cast<int16_t>(slot + 1), static_cast<int16_t>(t), figure(0, 45), figure(0, 250),
                     figure(0, 400), figure(0, 6), 31, figure(0, 45), figure(0, 250), figure(0, 400), figure(0, 6), 0};
  }
  return s;
}

// What a team's figures rest on, counted straight from the slots: this season's games before
// the week, the latest first up to N, then last season's from the end up to N.
TeamTotals Expected(const MadeUpSeason& s, int team, const ProjectionSettings& set) {
  TeamTotals t;
  const auto& slots = s.thisSeason[static_cast<size_t>(team)];
  for (int slot = 15; slot >= 0 && t.games < set.previousGames; --slot)
    if (slots[static_cast<size_t>(slot)].week < set.week) AddGame(t, slots[static_cast<size_t>(slot)], team);
  if (set.lastYearStats && team != 4 && team != 14)
    for (int slot = 15; slot >= 0 && t.games < set.previousGames; --slot)
      AddGame(t, s.lastSeason[static_cast<size_t>(team)][static_cast<size_t>(slot)], team);
  return t;
}

TEST(ProjectMatchup, WholeSeasonInvariants) {
  const MadeUpSeason s = MakeSeason(1995);
  int projected = 0, insufficient = 0;
  for (int n : {1, 4, 11, 16, 17}) {
    for (bool lastYear : {false, true}) {
      for (int week = 1; week <= 21; ++week) {
        const ProjectionSettings set{week, n, lastYear, week == 21};
        // Every game of the season, as if it were played in this week.
        for (const auto& [gameWeek, v, h] : s.games) {
          if (week <= 17 && gameWeek != week) continue;
          TeamSeasons home{s.thisSeason[static_cast<size_t>(h)], s.lastSeason[static_cast<size_t>(h)], h == 4 || h == 14};
          TeamSeasons visitor{s.thisSeason[static_cast<size_t>(v)], s.lastSeason[static_cast<size_t>(v)], v == 4 || v == 14};
          const MatchupProjection p = ProjectMatchup(h, v, set, home, visitor, s.homeField[static_cast<size_t>(h)]);
          const TeamTotals eh = Expected(s, h, set), ev = Expected(s, v, set);
          SCOPED_TRACE("N " + std::to_string(n) + " switch " + std::to_string(lastYear) + " week " +
                       std::to_string(week) + " " + std::to_string(v) + " at " + std::to_string(h));
          ASSERT_EQ(p.homeGames, eh.games);
          ASSERT_EQ(p.visitorGames, ev.games);
          ASSERT_LE(p.homeGames, n);
          ASSERT_EQ(p.homeNetTurnovers, eh.takeaways - eh.giveaways);
          ASSERT_EQ(p.visitorNetTurnovers, ev.takeaways - ev.giveaways);
          ASSERT_EQ(p.homeFieldPoints, week == 21 ? 0 : s.homeField[static_cast<size_t>(h)]);
          ASSERT_EQ(p.insufficientData, eh.games == 0 || ev.games == 0);
          if (p.insufficientData) {
            ++insufficient;
            continue;
          }
          ++projected;
          // Figures of 0 and up: the visitor's scores and the total cannot be negative, and
          // the total is at least the average combined score of the games taken.
          ASSERT_GE(p.visitorYardsScore, 0);
          ASSERT_GE(p.visitorRatioScore, 0);
          const double average = static_cast<double>(eh.pointsFor + eh.pointsAgainst + ev.pointsFor + ev.pointsAgainst) /
                                 (eh.games + ev.games);
          ASSERT_GE(p.projectedTotal, static_cast<int>(average) - 1);
        }
      }
    }
  }
  EXPECT_GT(projected, 1000);
  EXPECT_GT(insufficient, 0);  // week 1 with the switch off, and team 30 in week 2
}

// ---- The files: only what the calculation takes is read ----

class ProjectionFiles : public ::testing::Test {
 protected:
  static void Put(std::vector<uint8_t>& file, int32_t record, const GameRecord& g) {
    auto bytes = GameToBytes(g);
    std::copy(bytes.begin(), bytes.end(), file.begin() + (record - 1) * 24);
  }
  static void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
  }
  testing::ScratchSeason scratch_{testing::kNoSeason};
};

TEST_F(ProjectionFiles, ReadsTheSlotsTheHomeFieldAndOnlyTheLastSeasonTail) {
  const MadeUpSeason s = MakeSeason(7);
  std::vector<uint8_t> schedule(kBuiltInShape.ScheduleFileSize(), 0), last(kBuiltInShape.LastSeasonFileSize(), 0);
  for (int t = 1; t <= 30; ++t) {
    PutInt16(schedule.data() + (t - 1) * 2, s.homeField[static_cast<size_t>(t)]);
    for (int slot = 0; slot < 16; ++slot) {
      Put(schedule, kBuiltInShape.GameRecordNumber(t, slot), s.thisSeason[static_cast<size_t>(t)][static_cast<size_t>(slot)]);
      Put(last, kBuiltInShape.LastSeasonRecordNumber(t, slot), s.lastSeason[static_cast<size_t>(t)][static_cast<size_t>(slot)]);
    }
  }
  Write(kScheduleFile, schedule);
  Write(kLastSeasonFile, last);
  for (const auto& [week, v, h] : s.games) {
    for (int n : {4, 11, 200}) {
      const ProjectionSettings set{week, n, true};
      TeamSeasons home{s.thisSeason[static_cast<size_t>(h)], s.lastSeason[static_cast<size_t>(h)], h == 4 || h == 14};
      TeamSeasons visitor{s.thisSeason[static_cast<size_t>(v)], s.lastSeason[static_cast<size_t>(v)], v == 4 || v == 14};
      ASSERT_EQ(ProjectMatchupFromFiles(SeasonFiles{}, kBuiltInShape, h, v, set),
                ProjectMatchup(h, v, set, home, visitor, s.homeField[static_cast<size_t>(h)]))
          << week << " " << v << " at " << h << " N " << n;
    }
  }
  // Without last season's file a full team is projected all the same.
  fs::remove(kLastSeasonFile);
  const MatchupProjection late = ProjectMatchupFromFiles(SeasonFiles{}, kBuiltInShape, 2, 3, ProjectionSettings{12, 4, true});
  EXPECT_FALSE(late.insufficientData);
  EXPECT_EQ(late.homeGames, 4);
}

}  // namespace
}  // namespace spw
