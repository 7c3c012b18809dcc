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

// A numeric entry at row 23 after its prompt, the field showing shown (right-aligned) until
// the first key. Returns how the field ended: numfield::kEscaped on Esc, kEmpty on Enter
// alone (value 0).
int16_t Entry(const std::string& prompt, int col, int width, int16_t mode, float& value, Context& ctx,
              const std::string& shown = "") {
  ctx.screen.PrintAtRowCol(prompt, 23, 8, ctx.colors.textAttr);
  if (!shown.empty()) {
    const auto w = static_cast<size_t>(width);
    ctx.screen.PrintAtRowCol(std::string(w - std::min(w, shown.size()), ' ') + shown.substr(0, w), 23, col,
                             ctx.colors.windowAttr);
  }
  ctx.screen.Locate(23, col);
  value = 0.0f;
  NumField(value, width, ctx, mode);
  return mode;
}

// Refused entries sound the alarm and ask again with the field cleared.
void Refuse(int col, int width, Context& ctx) {
  ctx.screen.SoundEffect(6);
  ctx.screen.PrintAtRowCol(Blanks(width), 23, col, ctx.colors.windowAttr);
}

// The spread into both copies of a regular-season game, or into the playoff record.
// halfChanged: the copies may disagree, as the disk refused putting the first one back;
// unread: a record the spread goes into could not be read, and nothing was written.
bool StoreSpread(Context& ctx, const WeekGame& game, int week, int16_t tenths, bool& halfChanged, ReadFailure& unread) {
  errno = 0;
  const SeasonShape& shape = ctx.season.shape;
  if (week <= shape.regularWeeks)
    return WriteGameLine(ctx.season.files.schedule, shape, week, game.visitorTeam, game.homeTeam, tenths, &halfChanged,
                         &unread);
  const int32_t number = shape.PlayoffGameRecordNumber(week, game.playoffGame);
  GameRecord record;
  if (number <= 0 || !ReadGame(ctx.season.files.schedule, number, record, &unread) || unread) return false;
  record.lineTenths = tenths;
  return WriteGame(ctx.season.files.schedule, number, record);
}

// ---- The window's steps, in the order AnalyseGame takes them ----

// A team's name as stored (padded to 13) for the analysis lines, and trimmed for the
// prompts and plays, the home team's in capitals.
struct GameNames {
  std::string homeStored, visitorStored;
  std::string home, visitor;
};

GameNames NamesOf(Context& ctx, const WeekGame& game) {
  GameNames names;
  names.homeStored = StoredName(ctx.season.teamNames, game.homeTeam);
  names.visitorStored = StoredName(ctx.season.teamNames, game.visitorTeam);
  names.home = Capitals(TrimRight(names.homeStored));
  names.visitor = TrimRight(names.visitorStored);
  return names;
}

void CloseWindow(Context& ctx) { PopupWindow(4, 6, 24, 74, ctx, 0); }

void ShowFrame(const WeekGame& game, Context& ctx) {
  PopupWindow(4, 6, 24, 74, ctx, -1);
  ctx.screen.PrintAtRowCol(game.listText, 5, 24, ctx.colors.textAttr);
  const std::string rule = "\xC7" + std::string(67, '\xC4') + "\xB6";
  ctx.screen.PrintAtRowCol(rule, 6, 6, ctx.colors.windowAttr);
  ctx.screen.PrintAtRowCol(rule, 22, 6, ctx.colors.windowAttr);
}

// The bets file as the window opens: the week's total, shown beside the totals line, and
// the whole records it holds.
struct BetsSoFar {
  int32_t weekTotal = 0;
  int32_t held = 0;
};

BetsSoFar ReadBetsSoFar(Context& ctx, int week, ReadFailure& unread) {
  BetsSoFar bets;
  bets.weekTotal = WeekBetTotal(ReadAllBets(ctx.season.files.bets, &unread), week);
  bets.held = static_cast<int32_t>(RecordCount(ctx.season.files.bets, kBetRecordLength));  // at most 65535
  return bets;
}

// The game's date (a playoff game's caption instead), the week, and the empty rows the
// entries fill in.
void ShowHeader(const WeekGame& game, int week, int32_t btw, ReadFailure& unread, Context& ctx) {
  std::string date;
  if (week <= ctx.season.shape.regularWeeks) {
    const bool dated = week >= 1 && static_cast<size_t>(week) < ctx.season.weekDates.size();
    date = DateText(dated ? ctx.season.weekDates[static_cast<size_t>(week)] : 0, true) + Blanks(20);
  } else {
    const std::string caption =
        ReadPlayoffCaption(ctx.season.files.schedule, ctx.season.shape, week, game.playoffGame, &unread);
    date = caption + Blanks(28 - static_cast<int>(caption.size()));
  }
  ctx.screen.PrintAtRowCol(" Gm Date:  " + date + "Week #: " + NumberText(week), 7, 8, ctx.colors.textAttr);
  ctx.screen.PrintAtRowCol(SpreadRow(), 8, 8, ctx.colors.textAttr);
  ctx.screen.PrintAtRowCol(TotalsRow(btw), 9, 8, ctx.colors.textAttr);
  ctx.screen.PrintAtRowCol("  Bet(s):  " + Blanks(34), 10, 8, ctx.colors.textAttr);
}

struct EnteredLines {
  float spread = 0.0f;
  float line = 0.0f;
  bool lineEntered = false;  // an empty totals entry is no line, not a line of 0
  int16_t vigTenths = 0;
};

// The field sits just after the home team's name in the prompt. A spread already stored for
// the game stands in the field, and Enter alone keeps it; the first key typed replaces it.
// Without one, Enter alone is pick 'em. False on Esc.
bool EnterSpread(const std::string& homeName, int16_t storedTenths, float& spread, Context& ctx) {
  constexpr int kWidth = 5;
  const int col = static_cast<int>(homeName.size()) + 31;
  const bool stored = storedTenths != NO_LINE;
  const std::string shown = stored ? NumberText(static_cast<float>(storedTenths) / 10.0f) : "";
  for (;;) {
    const std::string prompt = "Enter The Spread For " + homeName + ":  ";
    const int16_t mode = Entry(prompt, col, kWidth, numfield::kHalves, spread, ctx, shown);
    if (mode == numfield::kEscaped) return false;
    if (mode == numfield::kEmpty && stored) spread = static_cast<float>(storedTenths) / 10.0f;
    if (std::fabs(spread) < kLargestSpread) return true;
    Refuse(col, kWidth, ctx);
  }
}

// Read by hand rather than through Entry: an empty field has to be told from a 0. False on Esc.
bool EnterTotalsLine(EnteredLines& entered, Context& ctx) {
  for (;;) {
    float value = 0.0f;
    int16_t mode = numfield::kHalves;
    ctx.screen.PrintAtRowCol("Enter The Under/Over (Totals) Line:       ", 23, 8, ctx.colors.textAttr);
    ctx.screen.Locate(23, 44);
    NumField(value, 4, ctx, mode);
    if (mode == numfield::kEscaped) return false;
    entered.line = value;
    entered.lineEntered = mode != numfield::kEmpty;
    if (entered.line <= kLargestTotals) return true;
    Refuse(44, 4, ctx);
  }
}

// With Auto Vig the setting's rate is taken without asking; otherwise a whole percent is
// entered. False on Esc.
bool EnterVig(bool autoVig, int16_t vigRate, int16_t& vigTenths, Context& ctx) {
  std::string label;
  if (autoVig) {
    vigTenths = vigRate;
    label = "%  (Auto Vig)";
  } else {
    label = "%  (Manual Vig)";
    float entry = 0.0f;
    if (Entry("Enter Vigorish:" + Blanks(29), 26, 2, numfield::kDigits, entry, ctx) == numfield::kEscaped) return false;
    vigTenths = static_cast<int16_t>(RoundHalfEven(entry * 10.0f));
  }
  ctx.screen.PrintAtRowCol(NumberText(DivTrunc(vigTenths, 10)) + label, 8, 55, ctx.colors.textAttr);
  return true;
}

// The spread, the totals line and the vigorish, all asked again from the spread until the
// user calls them correct. False on Esc in any of them; entered keeps what was typed so far.
bool EnterLines(const GameNames& names, int16_t storedTenths, int32_t btw, bool autoVig, int16_t vigRate,
                EnteredLines& entered, Context& ctx) {
  for (;;) {
    ctx.screen.PrintAtRowCol(SpreadRow(), 8, 8, ctx.colors.textAttr);
    ctx.screen.PrintAtRowCol(TotalsRow(btw), 9, 8, ctx.colors.textAttr);
    if (!EnterSpread(names.home, storedTenths, entered.spread, ctx)) return false;
    const SideTexts shownSpread = MakeSideTexts(names.home, names.visitor, entered.spread, 0.0f, false);
    ctx.screen.PrintAtRowCol(shownSpread.homeSide, 8, 19, ctx.colors.textAttr);
    if (!EnterTotalsLine(entered, ctx)) return false;
    const SideTexts shownLine = MakeSideTexts(names.home, names.visitor, entered.spread, entered.line, entered.lineEntered);
    ctx.screen.PrintAtRowCol(shownLine.totals, 9, 18, ctx.colors.textAttr);
    if (!EnterVig(autoVig, vigRate, entered.vigTenths, ctx)) return false;
    if (AskKey("Information Correct?  (Y/N)" + Blanks(26), " YN", ctx) == "Y") return true;
  }
}

// False, once the failure is shown, when the schedule file did not take the spread.
bool SaveSpread(const WeekGame& game, int week, float spread, Context& ctx) {
  bool halfChanged = false;
  ReadFailure unread;
  if (StoreSpread(ctx, game, week, Tenths(spread), halfChanged, unread)) return true;
  if (unread) {
    ShowMessageWindow(unread.Message(), ctx);
    return false;
  }
  ShowMessageWindow(std::string("Cannot write ") + ctx.season.files.schedule + ": " + WriteFailureReason(ctx.season.files.schedule), ctx);
  if (halfChanged) ShowMessageWindow(std::string(ctx.season.files.schedule) + " may be half changed", ctx);
  return false;
}

// The eight analysis rows, and the rating when the game could be rated at all.
struct RatedGame {
  std::array<std::string, 8> lines;
  bool rated = false;
  GameRating rating;
};

// unread tells of a record that could not be read: then nothing is rated.
RatedGame RateFromFiles(Context& ctx, const WeekGame& game, const ProjectionSettings& settings, const GameNames& names,
                        const EnteredLines& entered, const SideTexts& texts, ReadFailure& unread) {
  RatedGame rated;
  const std::vector<TeamSlots> newTeams = ReadNewTeamSlots(ctx, unread);
  if (unread) return rated;
  const WeekProjection projected = ProjectWeekGame(game, settings, newTeams, ctx, unread);
  if (unread) return rated;
  if (projected.status != BoardStatus::kRated) {
    rated.lines = MessageLines(projected.status == BoardStatus::kNewTeam ? kExpansionMessage : kNoDataMessage);
    return rated;
  }
  const MatchupProjection& projection = projected.projection;
  rated.rated = true;
  rated.rating = RateGame(projection, entered.spread, entered.line);
  rated.lines = AnalysisLines(names.homeStored, names.visitorStored, projection, rated.rating, texts);
  return rated;
}

void ShowRating(const std::array<std::string, 8>& lines, Context& ctx) {
  for (size_t i = 0; i < lines.size(); ++i)
    ctx.screen.PrintAtRowCol(lines[i], static_cast<int>(i) + 13, 11, ctx.colors.textAttr);
}

// A failed write is shown and the bets are still taken: the spread is already stored.
void SavePick(const WeekGame& game, int week, const GameRating& rating, int16_t lastYearStats, int16_t previousGames,
              Context& ctx) {
  ReadFailure unread;
  const std::vector<PickRecord> picks = ReadAllPicks(ctx.season.files.picks, &unread);
  if (unread) {
    ShowMessageWindow(unread.Message(), ctx);
    return;
  }
  const PickPlan plan = PlanPick(picks, week, game.homeTeam, game.visitorTeam, rating, lastYearStats, previousGames);
  errno = 0;
  if (plan.write && !WritePick(ctx.season.files.picks, plan.recordNumber, plan.record))
    ShowMessageWindow(std::string("Cannot write ") + ctx.season.files.picks + ": " + WriteFailureReason(ctx.season.files.picks), ctx);
}

void TakeBets(const WeekGame& game, int week, const EnteredLines& entered, const GameNames& names,
              const SideTexts& texts, const BetsSoFar& bets, const GameRating& play, Context& ctx) {
  BetGame bet;
  bet.play = play;
  bet.week = static_cast<int16_t>(week);
  bet.homeTeam = game.homeTeam;
  bet.visitorTeam = game.visitorTeam;
  bet.spread = entered.spread;
  bet.line = entered.line;
  bet.lineEntered = entered.lineEntered;
  bet.homeName = names.home;
  bet.visitorStoredName = names.visitorStored;
  bet.homeSideText = texts.homeSide;
  bet.visitorSideText = texts.visitorSide;
  bet.totalsText = texts.totals;
  bet.vigTenths = entered.vigTenths;
  bet.betsHeld = bets.held;
  int32_t btw = bets.weekTotal;
  EnterBets(bet, btw, ctx);
}

}  // namespace

AnalysisOutcome AnalyseGame(const WeekGame& game, Context& ctx) {
  ProgramState& state = ctx.settings;
  const int week = state.currentWeek;
  const GameNames names = NamesOf(ctx, game);
  ShowFrame(game, ctx);
  ReadFailure unread;
  const BetsSoFar bets = ReadBetsSoFar(ctx, week, unread);
  ShowHeader(game, week, bets.weekTotal, unread, ctx);
  if (unread) {
    ShowMessageWindow(unread.Message(), ctx);
    CloseWindow(ctx);
    return AnalysisOutcome{false, false, 0.0f};
  }

  state.helpTopic = kEntryTopic;
  EnteredLines entered;
  if (!EnterLines(names, game.lineTenths, bets.weekTotal, state.autoVig != 0, state.vigRate, entered, ctx)) {
    CloseWindow(ctx);
    return AnalysisOutcome{true, false, entered.spread};
  }
  state.helpTopic = kPlayTopic;
  if (!SaveSpread(game, week, entered.spread, ctx)) {
    CloseWindow(ctx);
    return AnalysisOutcome{false, false, entered.spread};
  }
  const SideTexts texts = MakeSideTexts(names.home, names.visitor, entered.spread, entered.line, entered.lineEntered);
  const ProjectionSettings settings = SettingsForGame(game, week, ctx);
  const RatedGame rated = RateFromFiles(ctx, game, settings, names, entered, texts, unread);
  // The spread is stored; nothing is rated, picked or bet on from records that were not read.
  if (unread) {
    ShowMessageWindow(unread.Message(), ctx);
    CloseWindow(ctx);
    return AnalysisOutcome{false, true, entered.spread};
  }
  ShowRating(rated.lines, ctx);
  if (rated.rated) SavePick(game, week, rated.rating, state.lastYearStats, state.previousGames, ctx);
  TakeBets(game, week, entered, names, texts, bets, rated.rated ? rated.rating : GameRating{}, ctx);
  CloseWindow(ctx);
  return AnalysisOutcome{false, true, entered.spread};
}

ProjectionSettings SettingsForGame(const WeekGame& game, int week, Context& ctx) {
  const bool neutral = ctx.season.shape.IsNeutral(week, game.playoffGame, game.visitorTeam, game.homeTeam);
  return ProjectionSettings{week, ctx.settings.previousGames, ctx.settings.lastYearStats != 0, neutral};
}

std::vector<TeamSlots> ReadNewTeamSlots(Context& ctx, ReadFailure& unread) {
  const SeasonShape& shape = ctx.season.shape;
  std::vector<TeamSlots> newTeams;
  for (int team : shape.newTeams) newTeams.push_back(ReadTeamSlots(ctx.season.files.schedule, shape, team, false, &unread));
  return newTeams;
}

WeekProjection ProjectWeekGame(const WeekGame& game, const ProjectionSettings& settings,
                               std::span<const TeamSlots> newTeamSlots, Context& ctx, ReadFailure& unread) {
  WeekProjection projected;
  const SeasonShape& shape = ctx.season.shape;
  if (ExpansionTeamsLackData(shape, game.homeTeam, game.visitorTeam, settings.week, newTeamSlots)) {
    projected.status = BoardStatus::kNewTeam;
    return projected;
  }
  projected.projection =
      ProjectMatchupFromFiles(ctx.season.files, shape, game.homeTeam, game.visitorTeam, settings, &unread);
  projected.status = projected.projection.insufficientData ? BoardStatus::kNoData : BoardStatus::kRated;
  return projected;
}

}  // namespace spw
