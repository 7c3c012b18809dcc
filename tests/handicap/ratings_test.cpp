// The calculations behind the analysis screen and the week's list: ratings, pick records,
// bet records, the texts and the list itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handicap/analysis.hpp"
#include "commands/handicap/bets.hpp"
#include "commands/handicap/picks.hpp"

namespace spw {
namespace {

// A literal "\0" would end at its first character and give an empty string, so the
// count-and-character constructor is needed to get a string that really holds one zero character.
// The side texts carry this character before a minus sign and before "Pick 'em", and std::string
// comparison counts it.
const std::string kZero(1, '\0');

// Fills in just the four scores and the total. The game counts, net turnovers and home-field
// points keep their defaults, so a test that prints them must set them afterwards.
MatchupProjection Projected(int16_t homeYards, int16_t visitorYards, int16_t homeRatio, int16_t visitorRatio,
                            int16_t total) {
  MatchupProjection p;
  p.homeYardsScore = homeYards;
  p.visitorYardsScore = visitorYards;
  p.homeRatioScore = homeRatio;
  p.visitorRatioScore = visitorRatio;
  p.projectedTotal = total;
  return p;
}

// In these cases a method covers for the home team when its home score less its visitor score,
// plus the spread, is above 0. For the first case that is 27 - 20 - 3.5 = 3.5 and 26 - 20 - 3.5 =
// 2.5, so both cover. In the push case 23 - 20 - 3 = 0 is not above 0, and the visitor gets the
// play. In the disagreeing case the results are 1 and -1, and there is no play.
TEST(RateGame, SidePlayNeedsBothMethodsAndTotalsNeedALine) {
  struct Case {
    const char* name;
    MatchupProjection p;
    float spread, line;
    // The side, its line in tenths as seen from that side, and the totals play. A spread of -3.5
    // is therefore -35 on a home play and 35 on a visitor play.
    GameRating expected;
  };
  const std::vector<Case> cases = {
      {"both cover: the home team at its line", Projected(27, 20, 26, 20, 44), -3.5f, 41.5f,
       {SidePlay::kHome, -35, TotalsPlay::kOver}},
      {"neither covers: the visitor at the negated line", Projected(21, 20, 22, 20, 41), -3.5f, 41.5f,
       {SidePlay::kVisitor, 35, TotalsPlay::kUnder}},
      {"a projected push on both goes to the visitor", Projected(23, 20, 24, 21, 40), -3.0f, 0.0f,
       {SidePlay::kVisitor, 30, TotalsPlay::kNone}},
      {"the methods disagree: no side play", Projected(24, 20, 22, 20, 40), -3.0f, 0.0f,
       {SidePlay::kNone, 0, TotalsPlay::kNone}},
      {"a home underdog covering on both", Projected(17, 20, 18, 20, 40), 7.0f, 0.0f,
       {SidePlay::kHome, 70, TotalsPlay::kNone}},
      {"pick 'em: a win covers", Projected(21, 20, 21, 20, 40), 0.0f, 0.0f, {SidePlay::kHome, 0, TotalsPlay::kNone}},
      {"a line that rounds to 0 (.5 to even) gives no totals play", Projected(21, 20, 21, 20, 3), 0.0f, 0.5f,
       {SidePlay::kHome, 0, TotalsPlay::kNone}},
      {"1.5 rounds to 2: a play, compared with 1.5 itself", Projected(21, 20, 21, 20, 1), 0.0f, 1.5f,
       {SidePlay::kHome, 0, TotalsPlay::kUnder}},
      {"41.5 rounds to 42, but 42 is above 41.5: Over", Projected(21, 20, 21, 20, 42), 0.0f, 41.5f,
       {SidePlay::kHome, 0, TotalsPlay::kOver}},
      {"a projected total equal to the line: no play", Projected(21, 20, 21, 20, 41), 0.0f, 41.0f,
       {SidePlay::kHome, 0, TotalsPlay::kNone}},
  };
  for (const Case& c : cases) EXPECT_EQ(RateGame(c.p, c.spread, c.line), c.expected) << c.name;
}

// The second field of a record is -1 for a home play, 0 for a visitor play and 1 for no play. The
// picked team comes third and its opponent fourth; with no play the home team stands third.
TEST(PlanPick, OneRecordPerGameAndWeek) {
  const GameRating home{SidePlay::kHome, -35, TotalsPlay::kNone};
  const GameRating visitor{SidePlay::kVisitor, 35, TotalsPlay::kNone};
  // A default rating has no side play, so the planned record gets 1 in its second field and a line
  // of 0.
  const GameRating none{};
  // Record numbers count from 1, so the pick for this game, at index 2, is record 3. Its eighth
  // field is 11 where the plans below pass 4, which shows that an overwrite replaces the whole
  // record.
  const std::vector<PickRecord> file = {
      {5, 0, 20, 30, 70, 0, 0, 11, 0, 0},    // another game of the week
      {4, -1, 8, 1, -30, 0, -1, 11, 21, 17},  // the same teams a week earlier
      {5, -1, 8, 1, -35, 0, -1, 11, 0, 0},    // this game: Dallas (8) over Arizona (1)
      {99, 1, 45, -3, 0, 7, 7, 7, 7, 7},      // out of range: never matches, never harms
  };
  struct Case {
    const char* name;
    std::vector<PickRecord> picks;
    GameRating rating;
    bool write;
    int32_t recordNumber;
    PickRecord record;
  };
  // The first two cases leave out file[2], so the near matches, one with another pair of teams and
  // one with another week, must not be taken for this game. Two records then make 3 the next
  // number. When nothing is to be written, the plan still carries that number and a filled-in
  // record, so a caller has to look at the write flag first.
  const std::vector<Case> cases = {
      {"a play with no earlier record is appended", {file[0], file[1]}, home, true, 3, {5, -1, 8, 1, -35, 0, -1, 4, 0, 0}},
      {"a play on the other side overwrites the earlier pick", file, visitor, true, 3, {5, 0, 1, 8, 35, 0, -1, 4, 0, 0}},
      {"no play withdraws the earlier pick in place", file, none, true, 3, {5, 1, 8, 1, 0, 0, -1, 4, 0, 0}},
      {"no play and no earlier record writes nothing", {file[0], file[1]}, none, false, 3, {5, 1, 8, 1, 0, 0, -1, 4, 0, 0}},
      {"an empty file", {}, visitor, true, 1, {5, 0, 1, 8, 35, 0, -1, 4, 0, 0}},
  };
  for (const Case& c : cases) {
    // The last two arguments, -1 and 4, end up in the seventh and eighth fields of the record.
    const PickPlan plan = PlanPick(c.picks, 5, 8, 1, c.rating, -1, 4);
    EXPECT_EQ(plan.write, c.write) << c.name;
    EXPECT_EQ(plan.recordNumber, c.recordNumber) << c.name;
    EXPECT_EQ(plan.record, c.record) << c.name;
  }
  // A withdrawn pick is found again by the home team, and the next play replaces it.
  std::vector<PickRecord> withdrawn = {{5, 1, 8, 1, 0, 0, -1, 4, 0, 0}};
  // The stored record has team 8 third, while the new visitor play puts team 1 there. The search
  // must match the pair of teams in either order, or this pick would be appended as record 2.
  EXPECT_EQ(PlanPick(withdrawn, 5, 8, 1, visitor, 0, 11).recordNumber, 1);
  EXPECT_EQ(PlanPick(withdrawn, 5, 8, 1, visitor, 0, 11).record, (PickRecord{5, 0, 1, 8, 35, 0, 0, 11, 0, 0}));
}

// Teams 4 and 14 are the new teams here. Their slots start at different weeks, so that a slot's
// index cannot stand in for its week: slot 6 is week 7 for team 4 but week 8 for team 14.
TEST(ExpansionTeams, NotRatedBeforeWeekSixOrWithoutRushingYards) {
  TeamSlots four(16), fourteen(16);
  for (int s = 0; s < 16; ++s) {
    four[static_cast<size_t>(s)].week = static_cast<int16_t>(s + 1);
    fourteen[static_cast<size_t>(s)].week = static_cast<int16_t>(s + 2);
  }
  EXPECT_FALSE(ExpansionTeamsLackData(kBuiltInShape, 8, 1, 3, std::vector<TeamSlots>{four, fourteen}));  // neither team is new
  EXPECT_TRUE(ExpansionTeamsLackData(kBuiltInShape, 8, 14, 5, std::vector<TeamSlots>{four, fourteen}));
  EXPECT_TRUE(ExpansionTeamsLackData(kBuiltInShape, 4, 8, 8, std::vector<TeamSlots>{four, fourteen}));  // nobody entered rushing yards
  fourteen[6].homeRushYards = 90;                                // team 14's game of week 8
  EXPECT_TRUE(ExpansionTeamsLackData(kBuiltInShape, 4, 8, 8, std::vector<TeamSlots>{four, fourteen}));  // the current week does not count
  // The game is between teams 4 and 8, yet the yards were entered for team 14. Figures in either
  // new team's slots can thus lift the block, not only those of the team that plays.
  EXPECT_FALSE(ExpansionTeamsLackData(kBuiltInShape, 4, 8, 9, std::vector<TeamSlots>{four, fourteen}));
  EXPECT_TRUE(ExpansionTeamsLackData(kBuiltInShape, 14, 4, 5, std::vector<TeamSlots>{four, fourteen}));  // before week 6 whatever the data
}

// The visitor's bet turns the spread round, from -7.0 to 70 tenths. Both totals bets keep the home
// team first and store the line itself, 41.5 as 415; the second field tells them apart, 1 for
// Under and 2 for Over.
TEST(BetEntry, RecordFieldsAndTextsForEachChoice) {
  BetGame g;
  g.week = 5;
  g.homeTeam = 8;
  g.visitorTeam = 20;
  g.spread = -7.0f;
  g.line = 41.5f;
  g.lineEntered = true;
  const SideTexts texts = MakeSideTexts("DALLAS", "NY Giants", g.spread, g.line, true);
  g.homeSideText = texts.homeSide;
  g.visitorSideText = texts.visitorSide;
  g.totalsText = texts.totals;
  g.vigTenths = 90;
  struct Case {
    BetChoice choice;
    BetRecord record;
    std::string text;
  };
  const std::vector<Case> cases = {
      {BetChoice::kHomeSide, {5, -1, 0, 8, 0, 20, 0, -1, -70, 100, 90}, "DALLAS " + kZero + "-7"},
      {BetChoice::kVisitorSide, {5, -1, 0, 20, 0, 8, 0, 0, 70, 100, 90}, "NY Giants + 7"},
      {BetChoice::kUnder, {5, 1, 0, 8, 0, 20, 0, 1, 415, 100, 90}, "Under  41.5"},
      {BetChoice::kOver, {5, 2, 0, 8, 0, 20, 0, 1, 415, 100, 90}, "Over  41.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BetFor(g, c.choice, 100), c.record) << c.text;
    EXPECT_EQ(BetText(g, c.choice), c.text);
  }
  // The line is filled up with spaces to 31 characters: "$ 100", three spaces and the 12
  // characters of the side text make 20, so 11 are added. The next text comes to 10 + 22 = 32 and
  // gets no padding.
  EXPECT_EQ(BetLine(100, "DALLAS + 3.5"), "$ 100   DALLAS + 3.5" + std::string(11, ' '));
  const std::string longText = "Jacksonville " + kZero + "Pick 'em";
  EXPECT_EQ(BetLine(32750, longText), "$ 32750   " + longText);  // longer than 31: as it is
}

TEST(AnalysisTexts, SideTextsAndTheAnalysisLines) {
  // The last argument says whether a line was entered. The number 0 cannot tell that by itself, as
  // the second call shows with the same 0.0f.
  SideTexts t = MakeSideTexts("DALLAS", "Giants", 3.5f, 0.0f, false);
  EXPECT_EQ(t.homeSide, "DALLAS + 3.5");
  EXPECT_EQ(t.visitorSide, "Giants " + kZero + "-3.5");
  EXPECT_EQ(t.totals, " No Line");
  t = MakeSideTexts("DALLAS", "Giants", 0.0f, 0.0f, true);
  EXPECT_EQ(t.homeSide, "DALLAS " + kZero + "Pick 'em");
  EXPECT_EQ(t.visitorSide, "Giants " + kZero + "Pick 'em");
  EXPECT_EQ(t.totals, " 0");  // a typed 0 is a line

  MatchupProjection p = Projected(36, 20, 34, 21, 45);
  p.homeGames = p.visitorGames = 4;
  p.homeNetTurnovers = 4;
  p.visitorNetTurnovers = -4;
  p.homeFieldPoints = 3;
  t = MakeSideTexts("DALLAS", "Arizona", -3.5f, 41.5f, true);
  // The names come in padded to 13 characters, in visitor and home rows that put the visitor
  // first. The home team is shown in capitals, which marks it in the table.
  auto lines = AnalysisLines("Dallas       ", "Arizona      ", p, {SidePlay::kHome, -35, TotalsPlay::kOver}, t);
  EXPECT_EQ(lines[0], "  Team           Pts/Yd     Sum/Avg       #GMS       Net TO");
  EXPECT_EQ(lines[1], "  ----           ------     -------       ----       ------");
  EXPECT_EQ(lines[2], "Arizona           20          21           4          -4");
  EXPECT_EQ(lines[3], "DALLAS            36          34           4           4");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "Play:  DALLAS " + kZero + "-3.5" + std::string(20, ' ') + "PSR: ???");
  // The zero character counts as a column: 7 for "Play:  ", 12 for the side text with it, and 20
  // spaces make 39, the same column as HFA two lines down.
  EXPECT_EQ(lines[5].find("PSR"), 39u);
  EXPECT_EQ(lines[7], " U/O:  45    (Play Over)               HFA:  3");
  EXPECT_EQ(lines[7].find("HFA"), 39u);
  lines = AnalysisLines("Dallas       ", "Arizona      ", p, {SidePlay::kVisitor, 35, TotalsPlay::kUnder}, t);
  EXPECT_EQ(lines[5].substr(0, 20), "Play:  Arizona + 3.5");
  EXPECT_EQ(lines[7].substr(0, 23), " U/O:  45    (Play Unde");
  lines = AnalysisLines("Dallas       ", "Arizona      ", p, {}, t);
  EXPECT_EQ(lines[5], "Play:  None                            PSR:  0");
  EXPECT_EQ(lines[7], " U/O:  45    (No Play)                 HFA:  3");

  const auto message = MessageLines(kNoDataMessage);
  // All eight lines start with 11 spaces, and the message stands on the fourth.
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(message[i], i == 3 ? std::string(11, ' ') + kNoDataMessage : std::string(11, ' '));
}

TEST(WeekList, LineTexts) {
  struct Case {
    int16_t tenths;
    const char* text;
  };
  // Both 1000 and -1000 mean that there is no line. Other values fill six columns with their sign
  // and one decimal, even when it is 0, unlike the side texts, which write 7 without a decimal.
  for (const Case& c : {Case{1000, "  NL"}, Case{-1000, "  NL"}, Case{0, "  Pick"}, Case{-35, "  -3.5"},
                        Case{70, "  +7.0"}, Case{-105, " -10.5"}, Case{995, " +99.5"}})
    EXPECT_EQ(LineText(c.tenths), c.text) << c.tenths;
}

// Index 0 stays empty so that a team's number is its index. Names are padded to 13 characters, the
// width the list texts are built on.
TeamNameTable Names() {
  TeamNameTable names(31);
  for (int t = 1; t <= 30; ++t) {
    std::string name = "team" + std::to_string(t);
    names[static_cast<size_t>(t)] = name + std::string(13 - name.size(), ' ');
  }
  return names;
}

TEST(WeekList, EachGameOnceByTheVisitor) {
  // Week 6: the teams pair up as t and 31 - t, the higher number visiting; 3 and 17 (hence
  // 28 and 14) have their bye. Team 5's record is damaged (a visitor of 45).
  SeasonSlots slots(31, TeamSlots(16));
  for (int t = 1; t <= 30; ++t) {
    for (int s = 0; s < 16; ++s) {
      GameRecord& g = slots[static_cast<size_t>(t)][static_cast<size_t>(s)];
      // Slots 0 to 4 hold weeks 1 to 5 and slots 5 to 15 hold weeks 7 to 17, so a team left like
      // this has no game in week 6.
      g.week = static_cast<int16_t>(s < 5 ? s + 1 : s + 2);  // no week 6 ...
      g.visitorTeam = 1;
      g.homeTeam = 2;
    }
    if (t == 3 || t == 28 || t == 17 || t == 14) continue;  // ... for the teams on their bye
    GameRecord& g = slots[static_cast<size_t>(t)][5];
    g.week = 6;
    g.visitorTeam = static_cast<int16_t>(std::max(t, 31 - t));
    g.homeTeam = static_cast<int16_t>(std::min(t, 31 - t));
    g.lineTenths = t == 30 || t == 1 ? int16_t{-35} : NO_LINE;  // both copies of 30 at 1
    for (int s = 6; s < 16; ++s) slots[static_cast<size_t>(t)][static_cast<size_t>(s)].week = static_cast<int16_t>(s + 2);
  }
  // The game of 26 at 5 is stored under both teams, so both copies have to be damaged. The number
  // 45 lies outside the 31 entries of the name table, and the game must be left out of the list.
  slots[5][5].visitorTeam = 45;
  slots[26][5].visitorTeam = 45;
  const auto games = RegularWeekGames(slots, 17, 6, Names());
  ASSERT_EQ(games.size(), 12u);  // 15 pairs less the two byes and the damaged game
  for (size_t i = 1; i < games.size(); ++i) EXPECT_LT(games[i - 1].visitorTeam, games[i].visitorTeam);
  EXPECT_EQ(games.front().visitorTeam, 16);
  EXPECT_EQ(games.front().listText, "team16        vs. TEAM15          NL");
  EXPECT_EQ(games.back().visitorTeam, 30);
  EXPECT_EQ(games.back().listText, "team30        vs. TEAM1           -3.5");
  // Two names of 13 with " vs. " between them make 31, then come a space and the six columns of
  // the line text. A game without a line is two characters shorter.
  EXPECT_EQ(games.back().listText.size(), 38u);
  EXPECT_TRUE(RegularWeekGames(slots, 17, 0, Names()).empty());
  EXPECT_TRUE(RegularWeekGames(slots, 17, 18, Names()).empty());
}

TEST(WeekList, PlayoffRoundAndPairingErrors) {
  const std::vector<std::string> captions = {"AFC Wild Card Game 1", "AFC Wild Card Game 2", "NFC Wild Card Game 1",
                                             "NFC Wild Card Game 2"};
  // Records and captions go together by index. The third record keeps its default teams, so its
  // list text falls back to the caption.
  std::vector<GameRecord> records(4);
  records[0].visitorTeam = 3, records[0].homeTeam = 16, records[0].lineTenths = 0;
  records[1].visitorTeam = 9, records[1].homeTeam = 22, records[1].lineTenths = NO_LINE;
  records[3].visitorTeam = 77, records[3].homeTeam = 5;  // damaged: shown as not paired
  const auto round = PlayoffWeekGames(captions, records, Names());
  ASSERT_EQ(round.size(), 4u);
  EXPECT_EQ(round[0].listText, "team3         vs. TEAM16          Pick");
  // A missing line does not make a game unpaired; the teams decide that.
  EXPECT_FALSE(round[1].notPaired);
  EXPECT_TRUE(round[2].notPaired);
  EXPECT_EQ(round[2].listText, "NFC Wild Card Game 1");
  EXPECT_TRUE(round[3].notPaired);
  // playoffGame counts from 1, whereas the third argument of PairingIsWrong below is an index from
  // 0.
  EXPECT_EQ(round[3].playoffGame, 4);

  EXPECT_TRUE(PairingIsWrong(7, 7, 2, round));    // the same team twice
  EXPECT_TRUE(PairingIsWrong(3, 8, 2, round));    // a visitor of another game
  EXPECT_TRUE(PairingIsWrong(8, 22, 2, round));   // a home team of another game
  EXPECT_FALSE(PairingIsWrong(5, 8, 2, round));   // the damaged game pairs nobody
  EXPECT_FALSE(PairingIsWrong(3, 16, 0, round));  // a game's own teams do not count against it
  EXPECT_EQ(PairText(Names(), 3, 16).size(), 31u);
}

// The second field is 0 for a deleted bet, a value that BetFor gives to none of its four choices.
// The 999 is left out for that reason and the 50 for its week, which leaves 200 + 25 = 225.
TEST(WeekBetTotal, ThisWeeksBetsThatAreNotDeleted) {
  const std::vector<BetRecord> bets = {{5, -1, 0, 8, 0, 1, 0, -1, -35, 200, 100},
                                       {5, 0, 0, 8, 0, 1, 0, -1, -35, 999, 100},
                                       {4, 2, 0, 8, 0, 1, 0, 1, 415, 50, 100},
                                       {5, 1, 1, 8, 0, 1, 0, 1, 415, 25, 100}};
  EXPECT_EQ(WeekBetTotal(bets, 5), 225);
  EXPECT_EQ(WeekBetTotal(bets, 6), 0);
}

}  // namespace
}  // namespace spw
