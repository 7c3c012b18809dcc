// Bet entry: up to two bets on the game just analysed, inside the analysis window, each
// appended to BETS95P.DAT with the line and the vigorish in force.
#pragma once

#include <cstdint>
#include <string>

#include "handicap/analysis.hpp"
#include "store/records.hpp"
#include "ui/context.hpp"

namespace spw {

inline constexpr int32_t kLargestBet = 32750;

// What bet entry receives from the analysis.
struct BetGame {
  int16_t week = 0;
  int16_t homeTeam = 0;
  int16_t visitorTeam = 0;
  float spread = 0.0f;  // the home team's view
  float line = 0.0f;    // the totals line
  bool lineEntered = false;  // two bets and the kind question; otherwise one side bet
  std::string homeName;           // trimmed, in capitals
  std::string visitorStoredName;  // 13 characters as stored
  std::string homeSideText, visitorSideText, totalsText;
  int16_t vigTenths = 0;
  int32_t betsHeld = 0;  // whole records of BETS95P.DAT when the window opened
  GameRating play;       // the analysis's plays, which Enter bets; none when not rated
};

enum class BetChoice { kHomeSide, kVisitorSide, kUnder, kOver };

// The record of a confirmed bet (result and scores 0, not graded yet).
BetRecord BetFor(const BetGame& game, BetChoice choice, int16_t amount);
// The bet's text on its line and in the amount prompt.
std::string BetText(const BetGame& game, BetChoice choice);
// The bet line at row k + 9: "$" amount "   " text, padded to 31 characters.
std::string BetLine(int32_t amount, const std::string& betText);

// Runs the bet questions; btw (the week's bet total shown on row 9) grows by each bet that
// reached the disk. When the game has a play, each question but "Information Correct?" has
// a default that Enter takes, named in the prompt: a bet while a play is not yet bet here,
// the kind of the next such play, the side play's team, the amount confirmed last in this run
// (none at first: Enter is 0, as without a play).
void EnterBets(const BetGame& game, int32_t& btw, Context& ctx);

}  // namespace spw
