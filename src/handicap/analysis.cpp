#include "handicap/analysis.hpp"

#include <cerrno>
#include <cmath>

#include "data/state.hpp"
#include "handicap/askkey.hpp"
#include "handicap/bets.hpp"
#include "ui/numfield.hpp"
#include "ui/services.hpp"
#include "ui/text.hpp"
#include "ui/windows.hpp"

namespace spw {

namespace {

constexpr HelpTopic kEntryTopic = 170;
constexpr HelpTopic kPlayTopic = 190;
const std::string kCodeZero(1, '\0');  // shows as a blank

std::string Blanks(int count) { return std::string(static_cast<size_t>(count > 0 ? count : 0), ' '); }
std::string PadTo(std::string text, size_t width) {
  if (text.size() < width) text += std::string(width - text.size(), ' ');
  return text;
}
std::string RightIn(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}
int16_t Tenths(float value) { return static_cast<int16_t>(RoundHalfEven(value * 10.0f)); }
bool IsExpansionTeam(int team) { return team == kExpansionTeamA || team == kExpansionTeamB; }

// The sign character and the number, or "Pick 'em".
std::string SignedSpread(float value) {
  if (value == 0.0f) return kCodeZero + "Pick 'em";
  return (value > 0.0f ? std::string("+") : kCodeZero) + NumberText(value);
}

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

GameRating RateGame(const MatchupProjection& p, float spread, float line) {
  GameRating r;
  const bool yardsCover = static_cast<float>(p.homeYardsScore - p.visitorYardsScore) + spread > 0.0f;
  const bool ratioCover = static_cast<float>(p.homeRatioScore - p.visitorRatioScore) + spread > 0.0f;
  if (yardsCover && ratioCover) {
    r.side = SidePlay::kHome;
    r.lineTenths = Tenths(spread);
  } else if (!yardsCover && !ratioCover) {
    r.side = SidePlay::kVisitor;
    r.lineTenths = Tenths(-spread);
  }
  const float total = static_cast<float>(p.projectedTotal);
  if (RoundHalfEven(line) != 0 && total != line) r.totals = total < line ? TotalsPlay::kUnder : TotalsPlay::kOver;
  return r;
}

PickPlan PlanPick(const std::vector<PickRecord>& picks, int week, int homeTeam, int visitorTeam,
                  const GameRating& rating, int16_t lastYearStats, int16_t previousGames) {
  const bool play = rating.side != SidePlay::kNone;
  const int key = rating.side == SidePlay::kVisitor ? visitorTeam : homeTeam;
  PickPlan plan;
  plan.recordNumber = static_cast<int32_t>(picks.size()) + 1;
  bool earlier = false;
  for (size_t i = 0; i < picks.size(); ++i) {
    const PickRecord& p = picks[i];
    if (p.week == week && (p.team == key || p.otherTeam == key)) {
      plan.recordNumber = static_cast<int32_t>(i) + 1;
      earlier = true;
      break;
    }
  }
  plan.write = play || earlier;
  PickRecord& r = plan.record;
  r.week = static_cast<int16_t>(week);
  r.kind = rating.side == SidePlay::kHome ? -1 : rating.side == SidePlay::kVisitor ? 0 : 1;
  r.team = static_cast<int16_t>(key);
  r.otherTeam = static_cast<int16_t>(key == homeTeam ? visitorTeam : homeTeam);
  r.lineTenths = rating.lineTenths;
  r.reserved = 0;
  r.lastYearStats = lastYearStats;
  r.gamesUsed = previousGames;
  return plan;
}

bool ExpansionTeamsLackData(int homeTeam, int visitorTeam, int week, const std::array<GameRecord, 16>& slots4,
                            const std::array<GameRecord, 16>& slots14) {
  if (!IsExpansionTeam(homeTeam) && !IsExpansionTeam(visitorTeam)) return false;
  if (week < 6) return true;
  int64_t rushing = 0;
  for (const auto* slots : {&slots4, &slots14})
    for (const GameRecord& g : *slots)
      if (g.week < week) rushing += g.visitorRushYards + g.homeRushYards;
  return rushing == 0;
}

int32_t WeekBetTotal(const std::vector<BetRecord>& bets, int week) {
  int32_t total = 0;
  for (const BetRecord& b : bets)
    if (b.week == week && b.kind != 0) total += b.amount;
  return total;
}

std::string TrimRight(const std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

std::string Capitals(const std::string& text) {
  std::string out = text;
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return out;
}

std::string StoredName(const std::array<std::string, 31>& names, int team) {
  if (team < 1 || team > kTeamCount) return std::string(kTeamNameLength, ' ');
  return PadTo(names[static_cast<size_t>(team)], kTeamNameLength).substr(0, kTeamNameLength);
}

SideTexts MakeSideTexts(const std::string& homeName, const std::string& visitorName, float spread, float line,
                        bool lineEntered) {
  SideTexts t;
  t.homeSide = homeName + " " + SignedSpread(spread);
  t.visitorSide = visitorName + " " + SignedSpread(-spread);
  t.totals = lineEntered ? NumberText(line) : " No Line";
  return t;
}

std::array<std::string, 8> AnalysisLines(const std::string& homeStored, const std::string& visitorStored,
                                         const MatchupProjection& p, const GameRating& rating,
                                         const SideTexts& texts) {
  auto team = [](const std::string& name, int yards, int ratio, int games, int net) {
    return name + RightIn(NumberText(yards), 7) + RightIn(NumberText(ratio), 12) + RightIn(NumberText(games), 12) +
           RightIn(NumberText(net), 12);
  };
  std::array<std::string, 8> lines;
  lines[0] = "  Team           Pts/Yd     Sum/Avg       #GMS       Net TO";
  lines[1] = "  ----           ------     -------       ----       ------";
  lines[2] = team(visitorStored, p.visitorYardsScore, p.visitorRatioScore, p.visitorGames, p.visitorNetTurnovers);
  lines[3] = team(Capitals(homeStored), p.homeYardsScore, p.homeRatioScore, p.homeGames, p.homeNetTurnovers);
  if (rating.side == SidePlay::kNone) {
    lines[5] = "Play:  None                            PSR:  0";
  } else {
    const std::string& side = rating.side == SidePlay::kHome ? texts.homeSide : texts.visitorSide;
    lines[5] = PadTo("Play:  " + side, 39) + "PSR: ???";
  }
  std::string total = " U/O: " + NumberText(p.projectedTotal);
  total += rating.totals == TotalsPlay::kUnder  ? "    (Play Under)"
           : rating.totals == TotalsPlay::kOver ? "    (Play Over) "
                                                : "    (No Play)";
  lines[7] = PadTo(total, 39) + "HFA: " + NumberText(p.homeFieldPoints);
  return lines;
}

std::array<std::string, 8> MessageLines(const std::string& message) {
  std::array<std::string, 8> lines;
  lines.fill(Blanks(11));
  lines[3] += message;
  return lines;
}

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
