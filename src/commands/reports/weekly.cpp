// Reports > View... and Print...: the week's bets and picks and the year-to-date ledger.
#include <string>
#include <vector>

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

// The next key of the view, upper-cased; the right button held alone counts as Esc.
std::string ReadViewKey(const ColorSet& colors) {
  for (;;) {
    std::string key = ReadKey();
    int16_t x = 0, y = 0, buttons = 0;
    MouseState(x, y, buttons);
    if (buttons == 2) key = kEscText;
    GlobalKeys(key, colors);
    if (!key.empty()) return UpperKey(key);
  }
}

void DrawDataRows(const WeeklyReport& report, int offset, const ColorSet& colors) {
  for (int row = kFirstDataRow; row < kFirstDataRow + kReportRows; ++row) {
    const auto line = static_cast<size_t>(row - kFirstDataRow + 6 + offset);
    PrintAtRowCol(Shown(line < report.lines.size() ? report.lines[line] : ""), row, 6, colors.windowAttr);
  }
}

// The "Delete Bet? (Y/N)" box over the bar's line; true when the bet was deleted.
bool AskAndDelete(int32_t recordNumber, const ColorSet& colors) {
  CellBuffer saved;
  SaveBox(11, 30, 14, 52, saved);
  const std::string edge(19, '\xCD');
  PrintAtRowCol("\xC9" + edge + "\xBB", 11, 30, colors.alertAttr);
  PrintAtRowCol("\xBA Delete Bet? (Y/N) \xBA", 12, 30, colors.alertAttr);
  PrintAtRowCol("\xC8" + edge + "\xBC", 13, 30, colors.alertAttr);
  PaintBox(12, 51, 13, 52, kShadowAttr);
  PaintBox(14, 32, 14, 52, kShadowAttr);
  bool deleted = false;
  if (ReadViewKey(colors) == "Y") {
    BetRecord bet;
    ReadFailure unread;
    // A record that is no longer there in full is not written: that would append a new one.
    if (ReadBet(kBetsFile, recordNumber, bet, &unread) && !unread) {
      bet.kind = 0;  // a deleted bet keeps its place in the file
      deleted = WriteBet(kBetsFile, recordNumber, bet);
    }
    if (unread) {
      RestoreBox(11, 30, 14, 52, saved);
      ShowMessageWindow(unread.Message(), colors);
      return false;
    }
    if (deleted) {
      PrintAtRowCol("Bet Deleted...   ", 12, 32, colors.alertAttr);
      WaitTicks(18);
    } else {
      PrintAtRowCol("Cannot Write File", 12, 32, colors.alertAttr);
      Tone(480, 2);
      WaitKey(colors);
    }
  }
  RestoreBox(11, 30, 14, 52, saved);
  return deleted;
}

void ViewReport(WeeklyReport& report, int kind, const ColorSet& colors) {
  PopupWindow(9, 3, 24, 77, colors, -1);
  for (int m = 1; m <= 5; ++m) PrintAtRowCol(Shown(report.lines[static_cast<size_t>(m)]), 9 + m, 6, colors.windowAttr);
  const int n = report.last - 5;
  ReportPosition pos;
  int paintedRow = pos.bar;
  for (;;) {
    PaintBox(paintedRow, 4, paintedRow, 76, colors.windowAttr);
    DrawDataRows(report, pos.offset, colors);
    PaintBox(pos.bar, 4, pos.bar, 76, colors.highlightAttr);
    paintedRow = pos.bar;
    const std::string key = ReadViewKey(colors);
    if (key == kEscText) break;
    if (key == "\r") {
      if (kind != kBetsReport) continue;
      const auto line = static_cast<size_t>(pos.bar - 9 + pos.offset);
      if (line >= report.deletable.size() || report.deletable[line] == 0) continue;
      if (AskAndDelete(report.deletable[line], colors)) {
        report.deletable[line] = 0;
        report.lines[line] = std::string(report.lines[line].size(), ' ');
      }
      continue;
    }
    MoveInReport(pos, key, n);
  }
  PopupWindow(9, 3, 24, 77, colors, 0);
}

WeeklyReport BuildReport(int kind, bool printing, ReadFailure& unread) {
  const ProgramState& state = State();
  const int32_t date = state.currentWeek >= 1 && state.currentWeek <= kLastWeek
                           ? WeekDates()[static_cast<size_t>(state.currentWeek)]
                           : 0;
  if (kind == kBetsReport) {
    (void)OpenOrCreate(kBetsFile);  // a missing file is an empty one: no bets
    return BetReportLines(ReadAllBets(kBetsFile, &unread), state.currentWeek, date, TeamNames(), printing);
  }
  (void)OpenOrCreate(kPicksFile);
  return PickReportLines(ReadAllPicks(kPicksFile, &unread), state.currentWeek, date, TeamNames(), printing);
}

}  // namespace

void ShowYearToDate(int destination, const ColorSet& colors) {
  (void)OpenOrCreate(kBetsFile);
  ReadFailure unread;
  const std::vector<BetRecord> bets = ReadAllBets(kBetsFile, &unread);
  if (unread) {
    ShowMessageWindow(unread.Message(), colors);
    return;
  }
  const auto lines = YearToDateLines(bets, State().currentWeek, destination == kToPrinter);
  if (destination == kToPrinter) {
    // Printed or given up, the print's own windows have said which; nothing follows on it.
    (void)PrintReport(lines, 9, 1, colors);
    return;
  }
  PopupWindow(10, 12, 18, 69, colors, -1);
  for (int m = 3; m <= 9; ++m) PrintAtRowCol(lines[static_cast<size_t>(m)], 8 + m, 14, colors.textAttr);
  WaitKey(colors);
  PopupWindow(10, 12, 18, 69, colors, 0);
}

void ShowWeeklyReport(int destination, int kind, const ColorSet& colors) {
  if (kind != kBetsReport && kind != kPicksReport && kind != kYearToDateReport) return;
  // A pipe or a directory in the file's place is said, not read or waited on.
  if (const std::string problem = NonRegularFileMessage(kind == kPicksReport ? kPicksFile : kBetsFile);
      !problem.empty()) {
    ShowMessageWindow(problem, colors);
    return;
  }
  const bool printing = destination == kToPrinter;
  if (printing) {
    // The printing message stays at the cursor: the printer's prompts are written over it.
    PopupWindow(13, 16, 15, 64, colors, -1);
    ShowCursor(false);
    Locate(14, 18);
    PrintAtCursor(PrintingMessage(kind), colors.textAttr);
  }
  if (kind == kYearToDateReport) {
    ShowYearToDate(destination, colors);
  } else {
    ReadFailure unread;
    WeeklyReport report = BuildReport(kind, printing, unread);
    if (unread) {
      ShowMessageWindow(unread.Message(), colors);
    } else if (printing) {
      // Printed or given up, the print's own windows have said which; nothing follows on it.
      (void)PrintReport(report.lines, report.last + 1, 1, colors);
    } else {
      ViewReport(report, kind, colors);
    }
  }
  if (printing) PopupWindow(13, 16, 15, 64, colors, 0);
}

}  // namespace spw
