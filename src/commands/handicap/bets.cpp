#include "commands/handicap/bets.hpp"

#include <cerrno>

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

void EnterBets(const BetGame& g, int32_t& btw, Context& ctx) {
  const int limit = g.lineEntered ? 2 : 1;
  int k = 1;
  while (k <= limit) {
    const std::string word = k == 1 ? "Place A" : "Another";
    if (AskKey(word + " Bet?  (Y/N)" + Blanks(34), " YN", ctx) != "Y") return;
    BetChoice choice = BetChoice::kHomeSide;
    bool side = true;
    if (g.lineEntered) {
      const std::string kind = AskKey("Enter Bet Type:  1=Team  2=Under  3=Over", " 123", ctx);
      if (kind == kEscText) continue;
      side = kind == "1";
      if (kind == "2") choice = BetChoice::kUnder;
      if (kind == "3") choice = BetChoice::kOver;
    }
    if (side) {
      const std::string team =
          AskKey("Select Your Team:  1=" + g.homeName + "  2=" + g.visitorStoredName, " 12", ctx);
      if (team == kEscText) continue;
      choice = team == "1" ? BetChoice::kHomeSide : BetChoice::kVisitorSide;
    }
    const std::string text = BetText(g, choice);
    const int len = static_cast<int>(text.size());
    int32_t amount = 0;
    bool dropped = false;
    for (;;) {
      ctx.screen.PrintAtRowCol("Enter Amount Bet On " + text + ":  $" + Blanks(42 - len), 23, 8, ctx.colors.textAttr);
      ctx.screen.Locate(23, len + 32);
      float value = 0.0f;
      int16_t mode = numfield::kDigits;
      NumField(value, 5, ctx, mode);
      if (mode == numfield::kEscaped) {
        dropped = true;
        break;
      }
      amount = static_cast<int32_t>(value);
      if (amount <= kLargestBet) break;
    }
    if (dropped) continue;
    const int row = k + 9;
    ctx.screen.PrintAtRowCol(BetLine(amount, text), row, 19, ctx.colors.textAttr);
    bool recorded = false;
    if (AskKey("Information Correct?  (Y/N)" + Blanks(26), " YN", ctx) == "Y") {
      errno = 0;
      recorded = WriteBet(ctx.season.files.bets, g.betsHeld + k, BetFor(g, choice, static_cast<int16_t>(amount)));
      if (!recorded) ShowMessageWindow(std::string("Cannot write ") + ctx.season.files.bets + ": " + WriteFailureReason(ctx.season.files.bets), ctx);
    }
    if (recorded) {
      btw += amount;
      std::string figure = NumberText(btw);  // wide enough to cover the figure before
      if (figure.size() < 16) figure += Blanks(16 - static_cast<int>(figure.size()));
      ctx.screen.PrintAtRowCol(figure, 9, 8 + 49, ctx.colors.textAttr);
      ++k;
    } else {
      // Wiped with the window's own text of that row.
      ctx.screen.PrintAtRowCol(row == 10 ? "  Bet(s):  " + Blanks(34) : Blanks(45), row, 8, ctx.colors.textAttr);
    }
  }
}

}  // namespace spw
