// The analysis window: the spread, the totals line and the vigorish entered, the game rated,
// its pick stored and its bets taken.
#include "commands/handicap/analysis.hpp"

#include <cerrno>
#include <cmath>

#include "base/text.hpp"
#include "commands/handicap/askkey.hpp"
#include "commands/handicap/bets.hpp"
#include "store/state.hpp"
#include "ui/numfield.hpp"
#include "ui/services.hpp"
#include "ui/windows.hpp"

namespace spw {

namespace {

constexpr HelpTopic kEntryTopic = 170;
constexpr HelpTopic kPlayTopic = 190;

std::string Blanks(int count) { return std::string(static_cast<size_t>(count > 0 ? count : 0), ' '); }
int16_t Tenths(float value) { return static_cast<int16_t>(RoundHalfEven(value * 10.0f)); }

std::string SpreadRow() { return "  Spread:" + Blanks(33) + "Vig:" + Blanks(19); }
std::string TotalsRow(int32_t btw) { return "U/O Line:  " + Blanks(31) + "BTW:  $" + NumberText(btw); }

// A numeric entry at row 23 after its prompt; false on Esc. value is 0 on an empty entry.
bool Entry(const std::string& prompt, int col, int width, int16_t mode, float& value, const ColorSet& colors) {
  PrintAtRowCol(prompt, 23, 8, colors.textAttr);
  Locate(23, col);
  value = 0.0f;
  NumField(value, width, colors, mode);
  return mode != numfield::kEscaped;
}

// Refused entries sound the alarm and ask again with the field cleared.
void Refuse(int col, int width, const ColorSet& colors) {
  SoundEffect(6);
  PrintAtRowCol(Blanks(width), 23, col, colors.windowAttr);
}

// The spread into both copies of a regular-season game, or into the playoff record.
bool StoreSpread(const WeekGame& game, int week, int16_t tenths) {
  errno = 0;
  if (week <= kRegularWeeks) return WriteGameLine(kScheduleFile, week, game.visitorTeam, game.homeTeam, tenths);
  const int32_t number = PlayoffGameRecordNumber(week, game.playoffGame);
  GameRecord record;
  if (number <= 0 || !ReadGame(kScheduleFile, number, record)) return false;
  record.lineTenths = tenths;
  return WriteGame(kScheduleFile, number, record);
}

}  // namespace

AnalysisOutcome AnalyseGame(const WeekGame& game, const ColorSet& colors) {
  ProgramState& state = State();
  const int week = state.currentWeek;
  const std::string homeStored = StoredName(TeamNames(), game.homeTeam);
  const std::string visitorStored = StoredName(TeamNames(), game.visitorTeam);
  const std::string homeName = Capitals(TrimRight(homeStored));
  const std::string visitorName = TrimRight(visitorStored);

  // 1. Window.
  PopupWindow(4, 6, 24, 74, colors, -1);
  PrintAtRowCol(game.listText, 5, 24, colors.textAttr);
  const std::string rule = "\xC7" + std::string(67, '\xC4') + "\xB6";
  PrintAtRowCol(rule, 6, 6, colors.windowAttr);
  PrintAtRowCol(rule, 22, 6, colors.windowAttr);

  // 2. Header.
  int32_t btw = WeekBetTotal(ReadAllBets(kBetsFile), week);
  const auto betsHeld = static_cast<int32_t>(RecordCount(kBetsFile, kBetRecordLength));  // at most 65535
  std::string date;
  if (week <= kRegularWeeks) {
    date = DateText(week >= 1 ? WeekDates()[static_cast<size_t>(week)] : 0, true) + Blanks(20);
  } else {
    const std::string caption = ReadPlayoffCaption(kScheduleFile, week, game.playoffGame);
    date = caption + Blanks(28 - static_cast<int>(caption.size()));
  }
  PrintAtRowCol(" Gm Date:  " + date + "Week #: " + NumberText(week), 7, 8, colors.textAttr);
  PrintAtRowCol(SpreadRow(), 8, 8, colors.textAttr);
  PrintAtRowCol(TotalsRow(btw), 9, 8, colors.textAttr);
  PrintAtRowCol("  Bet(s):  " + Blanks(34), 10, 8, colors.textAttr);

  // 3. Entry, until confirmed.
  state.helpTopic = kEntryTopic;
  const int spreadCol = static_cast<int>(homeName.size()) + 31;
  float spread = 0.0f, line = 0.0f;
  bool lineEntered = false;
  int16_t vig = 0;
  auto endCommand = [&] {
    PopupWindow(4, 6, 24, 74, colors, 0);
    return AnalysisOutcome{true, false, spread};
  };
  for (;;) {
    PrintAtRowCol(SpreadRow(), 8, 8, colors.textAttr);
    PrintAtRowCol(TotalsRow(btw), 9, 8, colors.textAttr);
    for (;;) {
      if (!Entry("Enter The Spread For " + homeName + ":  ", spreadCol, 5, numfield::kHalves, spread, colors))
        return endCommand();
      if (std::fabs(spread) < kLargestSpread) break;
      Refuse(spreadCol, 5, colors);
    }
    const SideTexts shownSpread = MakeSideTexts(homeName, visitorName, spread, 0.0f, false);
    PrintAtRowCol(shownSpread.homeSide, 8, 19, colors.textAttr);
    for (;;) {
      float value = 0.0f;
      int16_t mode = numfield::kHalves;
      PrintAtRowCol("Enter The Under/Over (Totals) Line:       ", 23, 8, colors.textAttr);
      Locate(23, 44);
      NumField(value, 4, colors, mode);
      if (mode == numfield::kEscaped) return endCommand();
      line = value;
      lineEntered = mode != numfield::kEmpty;
      if (line <= kLargestTotals) break;
      Refuse(44, 4, colors);
    }
    PrintAtRowCol(MakeSideTexts(homeName, visitorName, spread, line, lineEntered).totals, 9, 18, colors.textAttr);
    std::string label;
    if (state.autoVig != 0) {
      vig = state.vigRate;
      label = "%  (Auto Vig)";
    } else {
      label = "%  (Manual Vig)";
      float entry = 0.0f;
      if (!Entry("Enter Vigorish:" + Blanks(29), 26, 2, numfield::kDigits, entry, colors)) return endCommand();
      vig = static_cast<int16_t>(RoundHalfEven(entry * 10.0f));
    }
    PrintAtRowCol(NumberText(DivTrunc(vig, 10)) + label, 8, 55, colors.textAttr);
    if (AskKey("Information Correct?  (Y/N)" + Blanks(26), " YN", colors) == "Y") break;
  }

  // 4. The spread into the schedule.
  state.helpTopic = kPlayTopic;
  if (!StoreSpread(game, week, Tenths(spread))) {
    ShowMessageWindow(std::string("Cannot write ") + kScheduleFile + ": " + WriteFailureReason(kScheduleFile), colors);
    PopupWindow(4, 6, 24, 74, colors, 0);
    return AnalysisOutcome{false, false, spread};
  }

  // 5.-8. The rating and the pick, or the message that there is none.
  const SideTexts texts = MakeSideTexts(homeName, visitorName, spread, line, lineEntered);
  std::array<std::string, 8> lines;
  bool rated = false;
  GameRating rating;
  if (ExpansionTeamsLackData(game.homeTeam, game.visitorTeam, week, ReadTeamSlots(kScheduleFile, kExpansionTeamA, false),
                             ReadTeamSlots(kScheduleFile, kExpansionTeamB, false))) {
    lines = MessageLines(kExpansionMessage);
  } else {
    const ProjectionSettings settings{week, state.previousGames, state.lastYearStats != 0};
    const MatchupProjection p = ProjectMatchupFromFiles(game.homeTeam, game.visitorTeam, settings);
    if (p.insufficientData) {
      lines = MessageLines(kNoDataMessage);
    } else {
      rating = RateGame(p, spread, line);
      lines = AnalysisLines(homeStored, visitorStored, p, rating, texts);
      rated = true;
    }
  }
  for (size_t i = 0; i < lines.size(); ++i)
    PrintAtRowCol(lines[i], static_cast<int>(i) + 13, 11, colors.textAttr);
  if (rated) {
    const PickPlan plan = PlanPick(ReadAllPicks(kPicksFile), week, game.homeTeam, game.visitorTeam, rating,
                                   state.lastYearStats, state.previousGames);
    errno = 0;
    if (plan.write && !WritePick(kPicksFile, plan.recordNumber, plan.record))
      ShowMessageWindow(std::string("Cannot write ") + kPicksFile + ": " + WriteFailureReason(kPicksFile), colors);
  }

  // 9. Bets, then close.
  BetGame bet;
  bet.week = static_cast<int16_t>(week);
  bet.homeTeam = game.homeTeam;
  bet.visitorTeam = game.visitorTeam;
  bet.spread = spread;
  bet.line = line;
  bet.lineEntered = lineEntered;
  bet.homeName = homeName;
  bet.visitorStoredName = visitorStored;
  bet.homeSideText = texts.homeSide;
  bet.visitorSideText = texts.visitorSide;
  bet.totalsText = texts.totals;
  bet.vigTenths = vig;
  bet.betsHeld = betsHeld;
  EnterBets(bet, btw, colors);
  PopupWindow(4, 6, 24, 74, colors, 0);
  return AnalysisOutcome{false, true, spread};
}

}  // namespace spw
