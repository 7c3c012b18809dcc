// Data > Data Entry...: the team list, the week list, the entry form of one game's
// statistics, its save and the grading of the bets and picks on the game.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "commands/data/commands.hpp"
#include "handicap/analysis.hpp"
#include "handicap/grading.hpp"
#include "store/records.hpp"
#include "store/state.hpp"
#include "ui/VERTMENU.hpp"
#include "ui/keys.hpp"
#include "ui/numfield.hpp"
#include "ui/services.hpp"
#include "base/text.hpp"
#include "ui/windows.hpp"

namespace spw {

namespace {

constexpr int kPickerTop = 3, kPickerLeft = 34, kPickerBottom = 22, kPickerRight = 53;
constexpr int kFormTop = 7, kFormLeft = 8, kFormBottom = 19, kFormRight = 69;
constexpr int kClockRow = 24, kClockCol = 70, kClockWidth = 11;
constexpr int kFirstRow = 10, kLastRow = 17;
constexpr int kFieldCol = 41, kFieldEndCol = 43, kFieldWidth = 3;
constexpr int kPromptRow = 18, kPromptCol = 31;
constexpr char kCheckMark = static_cast<char>(251);
constexpr char kMarkerRight = static_cast<char>(16);  // ►
constexpr char kMarkerLeft = static_cast<char>(17);   // ◄

constexpr HelpTopic kTeamListTopic = 33, kWeekListTopic = 37, kFirstPassTopic = 160, kConfirmTopic = 200;

// The eight rows of the form, on the record turned to the team's view (home = own).
struct EntryRow {
  const char* label;
  int16_t GameRecord::*field;
};
constexpr std::array<EntryRow, 8> kRows = {{
    {"Yards Rushing Offense [", &GameRecord::homeRushYards},
    {"Yards Passing Offense [", &GameRecord::homePassYards},
    {"Yards Rushing Defense [", &GameRecord::visitorRushYards},
    {"Yards Passing Defense [", &GameRecord::visitorPassYards},
    {"Points Scored For     [", &GameRecord::homePoints},
    {"Points Scored Against [", &GameRecord::visitorPoints},
    {"Turnovers - Giveaways [", &GameRecord::homeTurnovers},
    {"Turnovers - Takeaways [", &GameRecord::visitorTurnovers},
}};

int16_t& RowField(GameRecord& game, int row) {
  return game.*kRows[static_cast<size_t>(row - kFirstRow)].field;
}

// The bright form of the bar's background, on black.
int ClockAttr(Context& ctx) { return (ctx.colors.barAttr / 16) % 8 + 8; }
// Foreground and background both the background of textAttr: what is drawn vanishes.
int VanishAttr(Context& ctx) {
  const int bg = (ctx.colors.textAttr / 16) % 8;
  return bg * 16 + bg;
}

// A team's name as stored, or blanks for a number outside the table.
std::string NameOf(Context& ctx, int team) {
  if (team < 1 || static_cast<size_t>(team) >= ctx.season.teamNames.size()) return std::string(kTeamNameLength, ' ');
  return ctx.season.teamNames[static_cast<size_t>(team)];
}

// The visitor's and the home team's four figures exchanged.
void SwapBlocks(GameRecord& g) {
  std::swap(g.visitorPoints, g.homePoints);
  std::swap(g.visitorRushYards, g.homeRushYards);
  std::swap(g.visitorPassYards, g.homePassYards);
  std::swap(g.visitorTurnovers, g.homeTurnovers);
}

// The next key, after F1 and F10 have been served.
std::string NextKey(Context& ctx) {
  for (;;) {
    std::string key = ctx.screen.ReadKey();
    GlobalKeys(key, ctx);
    if (!key.empty()) return key;
  }
}

struct WeekList {
  std::vector<std::string> texts;  // the regular weeks 1..
  std::vector<int16_t> opponents;  // 0: the bye
  std::vector<int32_t> playoffRecords;  // a playoff week's game of the team; 0: none
  int16_t startWeek = 0;
};

// The paired playoff games of a team, by week: their records in the schedule file.
struct PlayoffGames {
  std::vector<int32_t> records;  // [week]; 0 where the team plays no paired game
  std::vector<GameRecord> games;
};

PlayoffGames TeamPlayoffGames(Context& ctx, int team, ReadFailure& unread) {
  const SeasonShape& shape = ctx.season.shape;
  PlayoffGames found;
  found.records.resize(static_cast<size_t>(shape.LastWeek()) + 1);
  found.games.resize(static_cast<size_t>(shape.LastWeek()) + 1);
  for (int week = shape.regularWeeks + 1; week <= shape.LastWeek(); ++week) {
    for (int g = 1; g <= shape.GamesInPlayoffWeek(week); ++g) {
      const int32_t number = shape.PlayoffGameRecordNumber(week, g);
      GameRecord game;
      ReadGame(ctx.season.files.schedule, number, game, &unread);
      const bool paired = shape.ValidTeam(game.visitorTeam) && shape.ValidTeam(game.homeTeam) &&
                          game.visitorTeam != game.homeTeam;
      if (!paired || (game.visitorTeam != team && game.homeTeam != team)) continue;
      game.week = static_cast<int16_t>(week);  // the week a playoff record does not keep
      found.records[static_cast<size_t>(week)] = number;
      found.games[static_cast<size_t>(week)] = game;
      break;
    }
  }
  return found;
}

// The regular weeks, then each playoff week in which the team plays a paired game.
WeekList BuildWeekList(std::span<const GameRecord> slots, int team, int regularWeeks, const PlayoffGames& playoffs) {
  WeekList list;
  list.texts.resize(static_cast<size_t>(regularWeeks) + 1);
  list.opponents.resize(static_cast<size_t>(regularWeeks) + 1);
  list.playoffRecords.resize(static_cast<size_t>(regularWeeks) + 1);
  for (int w = 1; w <= regularWeeks; ++w) {
    std::string text = std::to_string(w);
    text.resize(4, ' ');
    list.texts[static_cast<size_t>(w)] = text + "-";
  }
  std::vector<bool> seen(static_cast<size_t>(regularWeeks) + 1);
  for (const GameRecord& slot : slots) {
    // A week outside the season in a damaged slot has no line in the list.
    if (slot.week < 1 || slot.week > regularWeeks || seen[static_cast<size_t>(slot.week)]) continue;
    const auto w = static_cast<size_t>(slot.week);
    seen[w] = true;
    list.texts[w][4] = IsPlayed(slot) ? kCheckMark : '\0';
    list.opponents[w] = Opponent(slot, team);
    if (list.startWeek == 0 && !IsPlayed(slot)) list.startWeek = slot.week;
  }
  // The playoff weeks follow up to the team's last paired game, a round it sits out marked as
  // a bye: the final scores grade the round's bets.
  size_t last = 0;
  for (size_t w = 0; w < playoffs.records.size(); ++w)
    if (playoffs.records[w] != 0) last = w;
  for (size_t w = static_cast<size_t>(regularWeeks) + 1; w <= last; ++w) {
    const GameRecord& game = playoffs.games[w];
    const bool plays = playoffs.records[w] != 0;
    std::string text = std::to_string(w);
    text.resize(4, ' ');
    list.texts.push_back(text + (!plays ? '-' : IsPlayed(game) ? kCheckMark : '\0'));
    list.opponents.push_back(plays ? Opponent(game, team) : int16_t{0});
    list.playoffRecords.push_back(playoffs.records[w]);
    if (plays && list.startWeek == 0 && !IsPlayed(game)) list.startWeek = static_cast<int16_t>(w);
  }
  return list;
}

// The week list at row 3, column 56 until a week with a game is chosen (true) or Esc.
bool ChooseWeek(WeekList& list, int16_t& week, Context& ctx) {
  ctx.screen.Locate(3, 56);
  ctx.screen.ShowCursor(false);
  ctx.settings.helpTopic = kWeekListTopic;
  VertMenu weekList(list.texts, 5, 21, list.startWeek);
  Action action = Action::Open;
  for (;;) {
    action = weekList.Run(action, ctx);
    if (action != Action::Finished) continue;
    if (weekList.LastKey() == kEscKey) break;
    const int16_t chosen = weekList.Selected();
    if (chosen >= 1 && static_cast<size_t>(chosen) < list.opponents.size() &&
        list.opponents[static_cast<size_t>(chosen)] != 0)
      break;
    action = Action::StillOpen;  // the bye: the list simply goes on
    ctx.screen.ShowCursor(false);
  }
  week = weekList.Selected();
  weekList.Close();
  ctx.screen.RestoreBox(kPickerTop, kPickerLeft, kPickerBottom, kPickerRight, ctx.remembered.pickerScreen);
  return weekList.LastKey() != kEscKey;
}

// A row's value written to end in the field's last column, as when the field is left empty.
void ShowKeptValue(int row, int16_t value, Context& ctx) {
  const std::string text = NumberText(value);
  ctx.screen.PrintAtRowCol(text, row, kFieldEndCol + 1 - static_cast<int>(text.size()), ctx.colors.windowAttr);
}

// The numeric field of a row; false when Esc left it. An empty field keeps the value.
bool EditRow(GameRecord& game, int row, Context& ctx) {
  ctx.screen.Locate(row, kFieldCol);
  ctx.screen.ShowCursor(false);
  float value = 0.0f;
  int16_t mode = numfield::kSigned;
  NumField(value, kFieldWidth, ctx, mode);
  if (mode == numfield::kEscaped) return false;
  if (mode == numfield::kEmpty) {
    ShowKeptValue(row, RowField(game, row), ctx);
  } else {
    RowField(game, row) = static_cast<int16_t>(RoundHalfEven(value));
  }
  return true;
}

void DrawMarker(Context& ctx, int row, int attr) {
  ctx.screen.PrintAtRowCol(std::string(1, kMarkerRight), row, 40, attr);
  ctx.screen.PrintAtRowCol(std::string(1, kMarkerLeft), row, 44, attr);
}

// One correction: the marker moves over the rows until Enter edits one or Esc ends it.
void CorrectOneRow(GameRecord& game, Context& ctx) {
  int row = kFirstRow;
  DrawMarker(ctx, row, ctx.colors.textAttr);
  for (;;) {
    const std::string key = NextKey(ctx);
    if (key == Ext(scan::Up) || key == Ext(scan::Down)) {
      DrawMarker(ctx, row, VanishAttr(ctx));
      if (key == Ext(scan::Up)) {
        row = row == kFirstRow ? kLastRow : row - 1;
      } else {
        row = row == kLastRow ? kFirstRow : row + 1;
      }
      DrawMarker(ctx, row, ctx.colors.textAttr);
    } else if (key == kEscText) {
      break;
    } else if (key == "\r") {
      ctx.screen.PrintAtRowCol(std::string(1, kMarkerRight) + "   " + kMarkerLeft, row, 40, ctx.colors.textAttr);
      if (!EditRow(game, row, ctx)) ShowKeptValue(row, RowField(game, row), ctx);
      break;
    }
  }
  DrawMarker(ctx, row, VanishAttr(ctx));
  // A key typed ahead of the question is not taken as its answer.
  std::string ahead = ctx.screen.ReadKey();
  GlobalKeys(ahead, ctx);
}

// First pass, confirmation and corrections; false when Esc abandoned the entry.
bool RunForm(GameRecord& game, Context& ctx) {
  ctx.settings.helpTopic = kFirstPassTopic;
  for (int row = kFirstRow; row <= kLastRow; ++row) {
    const std::string prompt =
        std::string(kRows[static_cast<size_t>(row - kFirstRow)].label) + std::to_string(RowField(game, row)) + "] ? ";
    ctx.screen.PrintAtRowCol(prompt, row, 10, ctx.colors.textAttr);
    if (!EditRow(game, row, ctx)) return false;
  }
  ctx.settings.helpTopic = kConfirmTopic;
  for (;;) {
    ctx.screen.PrintAtRowCol("Data Correct? (Y/N)", kPromptRow, kPromptCol, ctx.colors.textAttr);
    // Every key but the answers, Esc included, does nothing here.
    EscDigitKeys escDigits(ctx.screen);
    std::string key;
    for (;;) {
      key = ctx.screen.ReadKey();
      escDigits.Translate(key);
      GlobalKeys(key, ctx);
      if (key == "Y" || key == "y" || key == "N" || key == "n") break;
      if (key == kEscText) escDigits.EscIgnored();
    }
    if (key == "Y" || key == "y") return true;
    ctx.screen.PrintAtRowCol("Make Corrections...", kPromptRow, kPromptCol, ctx.colors.textAttr);
    CorrectOneRow(game, ctx);
  }
}

// The bets and picks that the game grades, read before anything is written; "" or why they
// cannot be.
struct GradedLists {
  std::vector<BetRecord> bets;
  std::vector<PickRecord> picks;
};

std::string ReadGradedLists(const SeasonFiles& files, GradedLists& lists) {
  // A pipe or a directory in a list file's place holds no bets to grade: the game is not
  // saved without its grades.
  for (const std::string& file : {files.bets, files.picks}) {
    if (const std::string kind = NonRegularKind(file); !kind.empty())
      return "Could not save the game: " + file + ": " + kind + ", not a regular file";
  }
  ReadFailure unread;
  lists.bets = ReadAllBets(files.bets, &unread);
  lists.picks = ReadAllPicks(files.picks, &unread);
  return unread ? unread.Message() : "";
}

// Grades the bets and picks on the saved game, each write kept in undo; "" or the message
// of the first failed write.
std::string GradeGame(const SeasonFiles& files, const SeasonShape& shape, const GameRecord& saved, const GradedLists& lists, UndoLog& undo) {
  const std::vector<BetRecord>& bets = lists.bets;
  const std::vector<BetRecord> gradedBets = GradeBets(shape, saved, bets);
  for (size_t i = 0; i < bets.size(); ++i) {
    if (gradedBets[i] == bets[i]) continue;
    errno = 0;
    if (!WriteBet(files.bets, static_cast<int32_t>(i + 1), gradedBets[i], &undo))
      return files.bets + ": " + WriteFailureReason(files.bets);
  }
  const std::vector<PickRecord>& picks = lists.picks;
  const std::vector<PickRecord> gradedPicks = GradePicks(shape, saved, picks);
  for (size_t i = 0; i < picks.size(); ++i) {
    if (gradedPicks[i] == picks[i]) continue;
    errno = 0;
    if (!WritePick(files.picks, static_cast<int32_t>(i + 1), gradedPicks[i], &undo))
      return files.picks + ": " + WriteFailureReason(files.picks);
  }
  return "";
}

// The opponent's copy of the game, found in its slots: its record number, 0 when its slots
// hold no copy of this game (a damaged schedule), or unread tells why it could not be read.
struct OtherCopyPlace {
  int32_t recordNumber = 0;
  GameRecord copy;
};

OtherCopyPlace FindOtherCopy(Context& ctx, const GameRecord& game, int team, ReadFailure& unread) {
  const SeasonShape& shape = ctx.season.shape;
  OtherCopyPlace place;
  const int other = Opponent(game, team);
  if (!shape.ValidTeam(other) || other == team) return place;
  const TeamSlots slots = ReadTeamSlots(ctx.season.files.schedule, shape, other, false, &unread);
  const int slot = FindSlotUp(slots, shape.regularWeeks, game.week);
  if (unread || slot < 0) return place;
  const GameRecord& copy = slots[static_cast<size_t>(slot)];
  if (copy.visitorTeam != game.visitorTeam || copy.homeTeam != game.homeTeam) return place;
  place.recordNumber = shape.GameRecordNumber(other, slot);
  place.copy = copy;
  return place;
}

}  // namespace

std::string CopyDiffersMessage(const std::string& storedName) {
  const std::string name = TrimRight(storedName);
  const std::string owner = name + (!name.empty() && (name.back() == 's' || name.back() == 'S') ? "'" : "'s");
  const std::string full = owner + " copy differs: enter it again from " + name + " to change it";
  return full.size() <= 72 ? full : owner + " copy differs: enter it from " + name + " to change it";
}

void ChooseTeam(std::span<std::string> teams, Context& ctx) {
  ProgramState& state = ctx.settings;
  ctx.screen.SaveBox(kPickerTop, kPickerLeft, kPickerBottom, kPickerRight, ctx.remembered.pickerScreen);
  state.helpTopic = kTeamListTopic;
  VertMenu list(teams, kTeamNameLength, 21, state.selectedTeam);
  const bool chosen = list.Choose(ctx);
  state.selectedTeam = list.Selected();
  if (!chosen) {
    list.Close();
    state.selectedTeam = 0;
  }
}

void EnterGameData(Context& ctx) {
  const int team = ctx.settings.selectedTeam;
  if (!ctx.season.shape.ValidTeam(team)) {
    ctx.screen.RestoreBox(kPickerTop, kPickerLeft, kPickerBottom, kPickerRight, ctx.remembered.pickerScreen);
    return;
  }
  ReadFailure unread;
  const SeasonShape& shape = ctx.season.shape;
  const TeamSlots slots = ReadTeamSlots(ctx.season.files.schedule, shape, team, false, &unread);
  if (unread) {
    ctx.screen.RestoreBox(kPickerTop, kPickerLeft, kPickerBottom, kPickerRight, ctx.remembered.pickerScreen);
    ShowMessageWindow(unread.Message(), ctx);
    return;
  }
  const PlayoffGames playoffs = TeamPlayoffGames(ctx, team, unread);
  if (unread) {
    ctx.screen.RestoreBox(kPickerTop, kPickerLeft, kPickerBottom, kPickerRight, ctx.remembered.pickerScreen);
    ShowMessageWindow(unread.Message(), ctx);
    return;
  }
  WeekList weeks = BuildWeekList(slots, team, shape.regularWeeks, playoffs);
  int16_t week = 0;
  if (!ChooseWeek(weeks, week, ctx)) return;
  // A playoff game is its one record, which keeps its week from now on.
  const bool playoff = shape.IsPlayoffWeek(week);
  const int slot = playoff ? -1 : FindSlotUp(slots, shape.regularWeeks, week);
  const int32_t recordNumber =
      playoff ? weeks.playoffRecords[static_cast<size_t>(week)] : shape.GameRecordNumber(team, slot);
  const GameRecord original = playoff ? playoffs.games[static_cast<size_t>(week)] : slots[static_cast<size_t>(slot)];

  PopupWindow(kFormTop, kFormLeft, kFormBottom, kFormRight, ctx, 1);
  ctx.screen.PrintAtRowCol("Week # " + std::to_string(week) + "  Data For:  " + NameOf(ctx, team) + "  vs.  " +
                    NameOf(ctx, weeks.opponents[static_cast<size_t>(week)]),
                8, 10, ctx.colors.textAttr);
  const int clockAttr = ClockAttr(ctx);
  ctx.screen.ScreenClock(kClockRow, kClockCol, clockAttr, 1);

  GameRecord game = original;
  const bool visitor = team == game.visitorTeam;
  if (visitor) SwapBlocks(game);
  std::string failure, halfChanged, differs;
  if (RunForm(game, ctx)) {
    ctx.screen.PrintAtRowCol("Updating DataBase..", kPromptRow, kPromptCol, ctx.colors.textAttr);
    if (visitor) SwapBlocks(game);
    errno = 0;
    // The game and its grades are one change: a write of it that fails takes back the rest.
    UndoLog undo;
    GradedLists lists;
    ReadFailure otherUnread;
    // The opponent's copy takes the same figures while it has none: each game is typed once.
    const OtherCopyPlace other = FindOtherCopy(ctx, game, team, otherUnread);
    const OtherCopy compared = CompareOtherCopy(game, other.copy);
    if (otherUnread) {
      failure = otherUnread.Message();
    } else if (failure = ReadGradedLists(ctx.season.files, lists); !failure.empty()) {
      // Nothing written: the grades would be worked out from lists that were not read.
    } else if (errno = 0; !WriteGame(ctx.season.files.schedule, recordNumber, game, &undo)) {
      failure = "Could not save the game: " + WriteFailureReason(ctx.season.files.schedule);
    } else if (errno = 0; other.recordNumber > 0 && compared == OtherCopy::kFill &&
                          !WriteGame(ctx.season.files.schedule, other.recordNumber, FilledCopy(other.copy, game), &undo)) {
      failure = "Could not save the game: " + WriteFailureReason(ctx.season.files.schedule);
    } else if (const std::string grading = GradeGame(ctx.season.files, shape, game, lists, undo); !grading.empty()) {
      failure = "Could not save the game: " + grading;
    }
    // A write that failed may have left a piece of itself in the log for the undo too.
    if (!failure.empty() && !UndoWrites(undo)) halfChanged = HalfChangedMessage(undo);
    if (failure.empty() && other.recordNumber > 0 && compared == OtherCopy::kDiffers)
      differs = CopyDiffersMessage(NameOf(ctx, Opponent(game, team)));
  }

  ctx.screen.ScreenClock(kClockRow, kClockCol, clockAttr, 0);
  ctx.screen.PrintAtRowCol(std::string(kClockWidth, ' '), kClockRow, kClockCol, clockAttr);
  PopupWindow(kFormTop, kFormLeft, kFormBottom, kFormRight, ctx, 0);
  if (!failure.empty()) ShowMessageWindow(failure, ctx);
  if (!halfChanged.empty()) ShowMessageWindow(halfChanged, ctx);
  if (!differs.empty()) ShowMessageWindow(differs, ctx);
}

}  // namespace spw
