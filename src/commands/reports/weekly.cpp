// Reports > View... and Print...: the week's bets and picks and the year-to-date ledger.
#include <string>
#include <vector>

#include "base/keycodes.hpp"
#include "store/records.hpp"
#include "store/state.hpp"
#include "commands/reports/commands.hpp"
#include "reports/lines.hpp"
#include "commands/reports/print.hpp"
#include "ui/keys.hpp"
#include "ui/services.hpp"
#include "ui/windows.hpp"

namespace spw {

namespace {

constexpr int kFirstDataRow = 15;
constexpr int kMarginWidth = 6;   // the printer's margin, never shown on the screen
constexpr int kShownWidth = 69;   // characters 7 to 75 of a line

std::string Shown(const std::string& line) {
  std::string text = line.size() > kMarginWidth ? line.substr(kMarginWidth, kShownWidth) : "";
  text.resize(kShownWidth, ' ');
  return text;
}

std::string UpperKey(std::string key) {
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 'a' + 'A');
  return key;
}

// The next key of the view, upper-cased.
std::string ReadViewKey(Context& ctx) { return UpperKey(NextViewKey(ctx)); }

void DrawDataRows(const WeeklyReport& report, int offset, Context& ctx) {
  for (int row = kFirstDataRow; row < kFirstDataRow + kReportRows; ++row) {
    const auto line = static_cast<size_t>(row - kFirstDataRow + 6 + offset);
    ctx.screen.PrintAtRowCol(Shown(line < report.lines.size() ? report.lines[line] : ""), row, 6, ctx.colors.windowAttr);
  }
}

// The "Delete Bet? (Y/N)" box over the bar's line; true when the bet was deleted.
bool AskAndDelete(int32_t recordNumber, Context& ctx) {
  CellBuffer saved;
  ctx.screen.SaveBox(11, 30, 14, 52, saved);
  const std::string edge(19, '\xCD');
  ctx.screen.PrintAtRowCol("\xC9" + edge + "\xBB", 11, 30, ctx.colors.alertAttr);
  ctx.screen.PrintAtRowCol("\xBA Delete Bet? (Y/N) \xBA", 12, 30, ctx.colors.alertAttr);
  ctx.screen.PrintAtRowCol("\xC8" + edge + "\xBC", 13, 30, ctx.colors.alertAttr);
  ctx.screen.PaintBox(12, 51, 13, 52, kShadowAttr);
  ctx.screen.PaintBox(14, 32, 14, 52, kShadowAttr);
  bool deleted = false;
  if (ReadViewKey(ctx) == "Y") {
    BetRecord bet;
    ReadFailure unread;
    // A record that is no longer there in full is not written: that would append a new one.
    if (ReadBet(ctx.season.files.bets, recordNumber, bet, &unread) && !unread) {
      bet.kind = 0;  // a deleted bet keeps its place in the file
      deleted = WriteBet(ctx.season.files.bets, recordNumber, bet);
    }
    if (unread) {
      ctx.screen.RestoreBox(11, 30, 14, 52, saved);
      ShowMessageWindow(unread.Message(), ctx);
      return false;
    }
    if (deleted) {
      ctx.screen.PrintAtRowCol("Bet Deleted...   ", 12, 32, ctx.colors.alertAttr);
      ctx.screen.WaitTicks(18);
    } else {
      ctx.screen.PrintAtRowCol("Cannot Write File", 12, 32, ctx.colors.alertAttr);
      ctx.screen.Tone(480, 2);
      WaitKey(ctx);
    }
  }
  ctx.screen.RestoreBox(11, 30, 14, 52, saved);
  return deleted;
}

void ViewReport(WeeklyReport& report, int kind, Context& ctx) {
  PopupWindow(9, 3, 24, 77, ctx, -1);
  for (int m = 1; m <= 5; ++m) ctx.screen.PrintAtRowCol(Shown(report.lines[static_cast<size_t>(m)]), 9 + m, 6, ctx.colors.windowAttr);
  const int n = report.last - 5;
  ReportPosition pos;
  int paintedRow = pos.bar;
  for (;;) {
    ctx.screen.PaintBox(paintedRow, 4, paintedRow, 76, ctx.colors.windowAttr);
    DrawDataRows(report, pos.offset, ctx);
    ctx.screen.PaintBox(pos.bar, 4, pos.bar, 76, ctx.colors.highlightAttr);
    paintedRow = pos.bar;
    const std::string key = ReadViewKey(ctx);
    if (key == kEscText) break;
    if (key == "\r") {
      if (kind != kBetsReport) continue;
      const auto line = static_cast<size_t>(pos.bar - 9 + pos.offset);
      if (line >= report.deletable.size() || report.deletable[line] == 0) continue;
      if (AskAndDelete(report.deletable[line], ctx)) {
        report.deletable[line] = 0;
        report.lines[line] = std::string(report.lines[line].size(), ' ');
      }
      continue;
    }
    MoveInReport(pos, key, n);
  }
  PopupWindow(9, 3, 24, 77, ctx, 0);
}

WeeklyReport BuildReport(Context& ctx, int kind, bool printing, ReadFailure& unread) {
  const ProgramState& state = ctx.settings;
  const int32_t date = state.currentWeek >= 1 && static_cast<size_t>(state.currentWeek) < ctx.season.weekDates.size()
                           ? ctx.season.weekDates[static_cast<size_t>(state.currentWeek)]
                           : 0;
  if (kind == kBetsReport) {
    (void)OpenOrCreate(ctx.season.files.bets);  // a missing file is an empty one: no bets
    return BetReportLines(ReadAllBets(ctx.season.files.bets, &unread), state.currentWeek, date, ctx.season.teamNames, printing);
  }
  (void)OpenOrCreate(ctx.season.files.picks);
  return PickReportLines(ReadAllPicks(ctx.season.files.picks, &unread), state.currentWeek, date, ctx.season.teamNames, printing);
}

}  // namespace

void ShowYearToDate(int destination, Context& ctx) {
  (void)OpenOrCreate(ctx.season.files.bets);
  ReadFailure unread;
  const std::vector<BetRecord> bets = ReadAllBets(ctx.season.files.bets, &unread);
  if (unread) {
    ShowMessageWindow(unread.Message(), ctx);
    return;
  }
  const auto lines = YearToDateLines(bets, ctx.settings.currentWeek, destination == kToPrinter);
  if (destination == kToPrinter) {
    // Printed or given up, the print's own windows have said which; nothing follows on it.
    (void)PrintReport(lines, 9, 1, ctx);
    return;
  }
  // A row more than the ledger for the key of the bankroll picture.
  PopupWindow(10, 12, 19, 69, ctx, -1);
  for (int m = 3; m <= 9; ++m) ctx.screen.PrintAtRowCol(lines[static_cast<size_t>(m)], 8 + m, 14, ctx.colors.textAttr);
  ctx.screen.PrintAtRowCol("F2: Bankroll By Week   Any Other Key: Close", 18, 14, ctx.colors.textAttr);
  for (;;) {
    std::string key = ctx.screen.ReadKey();
    int16_t x = 0, y = 0, buttons = 0;
    ctx.screen.MouseState(x, y, buttons);
    GlobalKeys(key, ctx);
    if (key == Ext(scan::F2)) {
      ShowBankroll(bets, ctx);
      continue;
    }
    if (buttons != 0 || !key.empty()) break;
  }
  PopupWindow(10, 12, 19, 69, ctx, 0);
}

void ShowWeeklyReport(int destination, int kind, Context& ctx) {
  if (kind != kBetsReport && kind != kPicksReport && kind != kYearToDateReport) return;
  // A pipe or a directory in the file's place is said, not read or waited on.
  if (const std::string problem = NonRegularFileMessage(kind == kPicksReport ? ctx.season.files.picks : ctx.season.files.bets);
      !problem.empty()) {
    ShowMessageWindow(problem, ctx);
    return;
  }
  const bool printing = destination == kToPrinter;
  if (printing) {
    // The printing message stays at the cursor: the printer's prompts are written over it.
    PopupWindow(13, 16, 15, 64, ctx, -1);
    ctx.screen.ShowCursor(false);
    ctx.screen.Locate(14, 18);
    ctx.screen.PrintAtCursor(PrintingMessage(kind), ctx.colors.textAttr);
  }
  if (kind == kYearToDateReport) {
    ShowYearToDate(destination, ctx);
  } else {
    ReadFailure unread;
    WeeklyReport report = BuildReport(ctx, kind, printing, unread);
    if (unread) {
      ShowMessageWindow(unread.Message(), ctx);
    } else if (printing) {
      // Printed or given up, the print's own windows have said which; nothing follows on it.
      (void)PrintReport(report.lines, report.last + 1, 1, ctx);
    } else {
      ViewReport(report, kind, ctx);
    }
  }
  if (printing) PopupWindow(13, 16, 15, 64, ctx, 0);
}

}  // namespace spw
