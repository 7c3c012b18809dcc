/*
 * Turns the answers to a few short questions into bet records and adds them to the bet file.
 * EnterBets asks in order: whether to bet, the kind when a totals line was entered, the team for a
 * side bet, the amount and the confirmation. The answers settle one BetChoice, from which BetText
 * makes the screen wording and BetFor the stored record, so both describe the same bet. PlaysOf
 * supplies the defaults that Ask names in its prompts. The week's total and the remembered amount
 * change only after WriteBet reports success.
 */
#include "commands/handicap/bets.hpp"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "store/state.hpp"
#include "commands/handicap/askkey.hpp"
#include "ui/numfield.hpp"
#include "ui/services.hpp"
#include "ui/windows.hpp"
#include "base/text.hpp"

namespace spw {

namespace {

std::string Blanks(int count) { return std::string(static_cast<size_t>(count > 0 ? count : 0), ' '); }
int16_t Tenths(float value) { return static_cast<int16_t>(RoundHalfEven(value * 10.0f)); }

}  // namespace

BetRecord BetFor(const BetGame& g, BetChoice choice, int16_t amount) {
  BetRecord b;
  b.week = g.week;
  b.amount = amount;
  b.vigTenths = g.vigTenths;
  b.team = g.homeTeam;
  b.otherTeam = g.visitorTeam;
  switch (choice) {
    case BetChoice::kHomeSide:
      b.kind = -1;
      b.side = -1;
      b.lineTenths = Tenths(g.spread);
      break;
    case BetChoice::kVisitorSide:
      b.kind = -1;
      b.team = g.visitorTeam;
      b.otherTeam = g.homeTeam;
      b.side = 0;
      b.lineTenths = Tenths(-g.spread);
      break;
    case BetChoice::kUnder:
    case BetChoice::kOver:
      b.kind = choice == BetChoice::kUnder ? 1 : 2;
      b.side = 1;
      b.lineTenths = Tenths(g.line);
      break;
  }
  return b;
}

std::string BetText(const BetGame& g, BetChoice choice) {
  switch (choice) {
    case BetChoice::kHomeSide: return g.homeSideText;
    case BetChoice::kVisitorSide: return g.visitorSideText;
    case BetChoice::kUnder: return "Under " + g.totalsText;
    case BetChoice::kOver: return "Over " + g.totalsText;
  }
  return "";
}

std::string BetLine(int32_t amount, const std::string& betText) {
  std::string line = "$" + NumberText(amount) + "   " + betText;
  if (line.size() < 31) line += Blanks(31 - static_cast<int>(line.size()));
  return line;
}

namespace {

// The plays of the analysis as bets, the side play first.
std::vector<BetChoice> PlaysOf(const GameRating& play) {
  std::vector<BetChoice> plays;
  if (play.side == SidePlay::kHome) plays.push_back(BetChoice::kHomeSide);
  if (play.side == SidePlay::kVisitor) plays.push_back(BetChoice::kVisitorSide);
  if (play.totals == TotalsPlay::kUnder) plays.push_back(BetChoice::kUnder);
  if (play.totals == TotalsPlay::kOver) plays.push_back(BetChoice::kOver);
  return plays;
}

// A one-key question whose Enter gives fallback when there is one; its prompt then names it
// ("  (Enter=Y)"), the whole prompt kept to width characters.
std::string Ask(const std::string& prompt, const std::string& allowed, const std::string& fallback, size_t width,
                Context& ctx) {
  std::string text = prompt;
  // Trailing blanks go first so the hint sits two blanks after the question: "Place A Bet?  (Y/N)
  // (Enter=Y)".
  if (!fallback.empty()) text = text.substr(0, text.find_last_not_of(' ') + 1) + "  (Enter=" + fallback + ")";
  // As wide as the prompt without it, which covers the question before.
  width = std::max(width, prompt.size());
  if (text.size() < width) text += Blanks(static_cast<int>(width - text.size()));
  // Enter is added at the end, so the placeholder stays at index 0, which AskKey skips. Without a
  // fallback Enter is not accepted.
  const std::string key = AskKey(text, fallback.empty() ? allowed : allowed + "\r", ctx);
  return key == "\r" ? fallback : key;
}

}  // namespace

// k advances only when a bet is recorded. Esc at the kind, team or amount, an unconfirmed bet and
// a failed write all return to the first question with the same k, and so the same screen row and
// record number. An answer other than Y there ends the entry.
void EnterBets(const BetGame& g, int32_t& btw, Context& ctx) {
  const int limit = g.lineEntered ? 2 : 1;
  std::vector<BetChoice> open = PlaysOf(g.play);  // the plays not bet yet in this window
  const bool hasPlay = !open.empty();
  int k = 1;
  while (k <= limit) {
    const std::string word = k == 1 ? "Place A" : "Another";
    if (Ask(word + " Bet?  (Y/N)", " YN", open.empty() ? "" : "Y", 53, ctx) != "Y") return;
    BetChoice choice = BetChoice::kHomeSide;
    bool side = true;
    if (g.lineEntered) {
      std::string fallback;
      if (!open.empty())
        fallback = open.front() == BetChoice::kUnder ? "2" : open.front() == BetChoice::kOver ? "3" : "1";
      const std::string kind = Ask("Enter Bet Type:  1=Team  2=Under  3=Over", " 123", fallback, 53, ctx);
      if (kind == kEscText) continue;
      side = kind == "1";
      if (kind == "2") choice = BetChoice::kUnder;
      if (kind == "3") choice = BetChoice::kOver;
    }
    if (side) {
      const std::string fallback = g.play.side == SidePlay::kHome ? "1" : g.play.side == SidePlay::kVisitor ? "2" : "";
      const std::string team =
          Ask("Select Your Team:  1=" + g.homeName + "  2=" + g.visitorStoredName, " 12", fallback, 53, ctx);
      if (team == kEscText) continue;
      choice = team == "1" ? BetChoice::kHomeSide : BetChoice::kVisitorSide;
    }
    const std::string text = BetText(g, choice);
    const int32_t fallbackAmount = hasPlay ? ctx.remembered.betAmount : 0;
    const std::string named = fallbackAmount > 0 ? " (Enter=$" + std::to_string(fallbackAmount) + ")" : "";
    const std::string prompt = "Enter Amount Bet On " + text + named + ":  $";
    int32_t amount = 0;
    bool dropped = false;
    for (;;) {
      // The blanks wipe what a longer question left on the row; the cursor then goes back to just
      // after the "$", where the number is typed.
      ctx.screen.PrintAtRowCol(prompt + Blanks(66 - static_cast<int>(prompt.size())), 23, 8, ctx.colors.textAttr);
      ctx.screen.Locate(23, 8 + static_cast<int>(prompt.size()));
      float value = 0.0f;
      int16_t mode = numfield::kDigits;
      NumField(value, 5, ctx, mode);
      if (mode == numfield::kEscaped) {
        dropped = true;
        break;
      }
      amount = mode == numfield::kEmpty && fallbackAmount > 0 ? fallbackAmount : static_cast<int32_t>(value);
      // An amount above the limit asks again. The limit also keeps the later cast to int16_t in
      // range, since five digits could reach 99999.
      if (amount <= kLargestBet) break;
    }
    if (dropped) continue;
    const int row = k + 9;
    ctx.screen.PrintAtRowCol(BetLine(amount, text), row, 19, ctx.colors.textAttr);
    bool recorded = false;
    if (AskKey("Information Correct?  (Y/N)" + Blanks(26), " YN", ctx) == "Y") {
      errno = 0;
      // Records count from 1, so with 12 bets held the first bet becomes record 13 and the second
      // 14.
      recorded = WriteBet(ctx.season.files.bets, g.betsHeld + k, BetFor(g, choice, static_cast<int16_t>(amount)));
      if (!recorded) ShowMessageWindow(std::string("Cannot write ") + ctx.season.files.bets + ": " + WriteFailureReason(ctx.season.files.bets), ctx);
    }
    if (recorded) {
      btw += amount;
      std::string figure = NumberText(btw);  // wide enough to cover the figure before
      if (figure.size() < 16) figure += Blanks(16 - static_cast<int>(figure.size()));
      ctx.screen.PrintAtRowCol(figure, 9, 8 + 49, ctx.colors.textAttr);
      // A bet of 0 leaves the remembered amount as it was, so it does not take away the Enter
      // default.
      if (amount > 0) ctx.remembered.betAmount = amount;
      // A play that has been bet stops being offered, and the next one left in the list sets the
      // following defaults.
      std::erase(open, choice);
      ++k;
    } else {
      // Wiped with the window's own text of that row.
      ctx.screen.PrintAtRowCol(row == 10 ? "  Bet(s):  " + Blanks(34) : Blanks(45), row, 8, ctx.colors.textAttr);
    }
  }
}

}  // namespace spw
