// Game analysis: the ratings of a game with the two projections, the pick record rules and
// the texts of the analysis window, as pure functions (the window is AnalyseGame).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "store/records.hpp"
#include "handicap/projection.hpp"

namespace spw {

// One game of the week's list.
struct WeekGame {
  int16_t visitorTeam = 0;  // 0 for a playoff game not paired yet
  int16_t homeTeam = 0;
  int16_t lineTenths = NO_LINE;
  int playoffGame = 0;      // 1..4 within the round in weeks 18..21; 0 in the regular season
  bool notPaired = false;   // playoffs: the teams are not entered yet
  std::string listText;     // 38 characters for a paired game; the caption otherwise
};

enum class SidePlay { kNone, kHome, kVisitor };
enum class TotalsPlay { kNone, kUnder, kOver };

struct GameRating {
  SidePlay side = SidePlay::kNone;
  int16_t lineTenths = 0;  // the line of the team played, seen from it
  TotalsPlay totals = TotalsPlay::kNone;
  bool operator==(const GameRating&) const = default;
};

// Both methods must agree that the home team covers (margin + spread > 0) or that it does
// not; a projected push does not cover. The totals play needs a line that rounds to a whole
// number other than 0 and a projected total different from the line as entered.
GameRating RateGame(const MatchupProjection& p, float spread, float line);

// Where the pick of an analysed game goes.
struct PickPlan {
  bool write = false;
  int32_t recordNumber = 0;  // 1-based; count + 1 appends
  PickRecord record;
};
// One record per game and week: the first record of the week whose team or opponent is the
// team played (the home team without a play) is overwritten; a play with none is appended;
// no play and no earlier record writes nothing.
PickPlan PlanPick(const std::vector<PickRecord>& picks, int week, int homeTeam, int visitorTeam,
                  const GameRating& rating, int16_t lastYearStats, int16_t previousGames);

// A game of a new franchise (a team without a last season) is not rated before week 6, nor
// while no new team has any rushing yards entered in the weeks before the current one.
// newTeamSlots: the slots of every new team of the season.
bool ExpansionTeamsLackData(const SeasonShape& shape, int homeTeam, int visitorTeam, int week,
                            std::span<const TeamSlots> newTeamSlots);

// The sum of the week's bets that are not deleted.
int32_t WeekBetTotal(const std::vector<BetRecord>& bets, int week);

// ---- Texts ----
std::string TrimRight(const std::string& text);
std::string Capitals(const std::string& text);  // a-z only
// The stored 13-character name of a team, blanks for a number out of range.
std::string StoredName(const TeamNameTable& names, int team);

struct SideTexts {
  std::string homeSide;     // "DALLAS + 3.5"
  std::string visitorSide;  // "Giants  -3.5" (the blank before the minus is code 0)
  std::string totals;       // " 41.5", or " No Line"
};
SideTexts MakeSideTexts(const std::string& homeName, const std::string& visitorName, float spread, float line,
                        bool lineEntered);

// Analysis lines 9..16, shown at rows 13..20 from column 11.
std::array<std::string, 8> AnalysisLines(const std::string& homeStored, const std::string& visitorStored,
                                         const MatchupProjection& p, const GameRating& rating,
                                         const SideTexts& texts);
// The same rows with only a message on the fourth (row 16, column 22).
std::array<std::string, 8> MessageLines(const std::string& message);

// ---- The week's board: one line per game, with the figures its analysis shows ----
enum class BoardStatus { kRated, kNewTeam, kNoData, kNotPaired };
struct BoardGame {
  std::string visitorStored, homeStored;  // 13 characters as stored
  std::string caption;                    // a playoff game whose teams are not entered yet
  int16_t lineTenths = NO_LINE;           // the stored spread, seen from the home team
  BoardStatus status = BoardStatus::kRated;
  MatchupProjection projection;           // kRated only
};
// The two heading lines over the games.
std::array<std::string, 2> BoardHeadings();
// "Atlanta       NEW ORLEANS     -3.5  17  18  24  23   41  ATLANTA + 3.5": both teams'
// projections by points per yard and by sum and average, the projected total and the side
// play at the stored spread ("NL" without one, "None" when the methods disagree).
std::string BoardLine(const BoardGame& game);

inline const std::string kExpansionMessage = "Expansion Team Has Insufficient Data!";
inline const std::string kNoDataMessage = "Insufficient Data For A Projection!";
inline constexpr float kLargestSpread = 100.0f;  // refused from here: 1000 tenths reads as no line
inline constexpr float kLargestTotals = 999.5f;  // above it the tenths leave 16 bits

}  // namespace spw
