// Analysis > "Picks...": the week's games, the pairing of a playoff game and the analysis of
// the chosen game, until Esc.
#include "commands/handicap/picks.hpp"

#include <algorithm>
#include <cerrno>
#include <span>

#include "store/state.hpp"
#include "commands/handicap/askkey.hpp"
#include "commands/handicap/commands.hpp"
#include "ui/VERTMENU.hpp"
#include "ui/keys.hpp"
#include "ui/services.hpp"
#include "base/text.hpp"
#include "ui/windows.hpp"

namespace spw {

namespace {

constexpr HelpTopic kListTopic = 220;
constexpr HelpTopic kPlayoffTopic = 223;
constexpr HelpTopic kPairingTopic = 225;
constexpr HelpTopic kPairingErrorTopic = 227;
constexpr int16_t kListWidth = 38;
constexpr int16_t kTeamListWidth = 13;

// Team numbers start at 1; element 0 of the name table is no team, so 0 and numbers past the table
// are refused.
bool ValidTeam(int team, const TeamNameTable& names) { return team >= 1 && static_cast<size_t>(team) < names.size(); }
std::string Blanks(int count) { return std::string(static_cast<size_t>(count > 0 ? count : 0), ' '); }

WeekGame Paired(const GameRecord& g, const TeamNameTable& names) {
  WeekGame game;
  game.visitorTeam = g.visitorTeam;
  game.homeTeam = g.homeTeam;
  game.lineTenths = g.lineTenths;
  // The pair text and one blank come before the line. PicksCommand relies on that width when it
  // cuts off the old line to put a new one there.
  game.listText = PairText(names, g.visitorTeam, g.homeTeam) + " " + LineText(g.lineTenths);
  return game;
}

// Runs the team list until Enter or Esc, opening it the first time and continuing in the
// open box afterwards; true on Enter.
bool ChooseInTeamList(VertMenu& list, Context& ctx) {
  Action action = list.IsOpen() ? Action::Redraw : Action::Open;
  do {
    // Run hands back the action for its next call, so the result is passed in again until the list
    // reports that it has finished.
    action = list.Run(action, ctx);
  } while (action != Action::Finished);
  return list.LastKey() != kEscKey;
}

// Tells PicksCommand how to go on: kPaired leads to the analysis, kEnd leaves the command, and
// kNotStored returns to the game list after a message about a failed read or write.
enum class Pairing { kPaired, kEnd, kNotStored };

// The pairing window of a playoff game whose teams are not known yet.
Pairing PairTeams(WeekGame& game, size_t index, const std::vector<WeekGame>& round, int week, Context& ctx) {
  ProgramState& state = ctx.settings;
  TeamNameTable& names = ctx.season.teamNames;
  std::span<std::string> teams(names);
  VertMenu list(teams, kTeamListWidth, 22);
  PopupWindow(6, 12, 10, 68, ctx, -1);
  // Each way out of the window goes through here. The list is closed before the window, the
  // reverse of the order in which they were opened.
  auto close = [&] {
    list.Close();
    PopupWindow(6, 12, 10, 68, ctx, 0);
  };
  ctx.screen.Locate(12, 31);
  ctx.screen.ShowCursor(false);
  for (;;) {
    state.helpTopic = kPairingTopic;
    // Cut at the window's right frame: the longest captions would run over it.
    ctx.screen.PrintAtRowCol(("Please Enter The Teams For The " + game.listText + "...").substr(0, 53), 7, 15,
                  ctx.colors.textAttr);
    // Clears the teams, question or error text of the previous try, as each retry comes back to
    // the top of the loop.
    ctx.screen.PrintAtRowCol(Blanks(52), 9, 15, ctx.colors.textAttr);
    list.Select(1);
    if (!ChooseInTeamList(list, ctx)) {
      close();
      return Pairing::kEnd;
    }
    const int visitor = list.Selected();
    ctx.screen.PrintAtRowCol(StoredName(names, visitor) + "  at.", 9, 15, ctx.colors.textAttr);
    // The same open list serves for both teams, so its highlight is put back to the first team
    // before the home team is chosen.
    list.Select(1);
    if (!ChooseInTeamList(list, ctx)) {
      close();
      return Pairing::kEnd;
    }
    const int home = list.Selected();
    ctx.screen.PrintAtRowCol(StoredName(names, home) + "    Correct? (Y/N)", 9, 35, ctx.colors.textAttr);
    // Checked before the answer is read, so a pairing that clashes with the round cannot be
    // confirmed.
    if (PairingIsWrong(visitor, home, index, round)) {
      ctx.screen.PrintAtRowCol("Team Entry Error!   < Press Any Key To Try Again >  ", 9, 15, ctx.colors.textAttr);
      ctx.screen.Tone(750, 2);
      ctx.screen.Tone(480, 2);
      state.helpTopic = kPairingErrorTopic;
      WaitKey(ctx);
      continue;
    }
    // The question already stands on row 9, hence the empty prompt. N and Esc both start the
    // pairing again; Esc in the team list is what leaves the window.
    if (AskKey("", " YN", ctx) != "Y") continue;
    const int32_t number = ctx.season.shape.PlayoffGameRecordNumber(week, game.playoffGame);
    GameRecord record;
    ReadFailure unread;
    errno = 0;
    // The existing record is read first because only its teams and line are replaced below; its
    // other fields are written back as they were read.
    bool stored = number > 0 && ReadGame(ctx.season.files.schedule, number, record, &unread) && !unread;
    if (unread) {
      close();
      ShowMessageWindow(unread.Message(), ctx);
      return Pairing::kNotStored;
    }
    record.visitorTeam = static_cast<int16_t>(visitor);
    record.homeTeam = static_cast<int16_t>(home);
    record.lineTenths = NO_LINE;
    stored = stored && WriteGame(ctx.season.files.schedule, number, record);
    // The reason is taken directly after the write, before close() does further work on the
    // screen.
    const std::string reason = WriteFailureReason(ctx.season.files.schedule);
    close();
    if (!stored) {
      ShowMessageWindow(std::string("Cannot write ") + ctx.season.files.schedule + ": " + reason, ctx);
      return Pairing::kNotStored;
    }
    // The game in the list changes only once the record is written, so after a failed write it
    // still shows as not paired.
    game.visitorTeam = record.visitorTeam;
    game.homeTeam = record.homeTeam;
    game.lineTenths = NO_LINE;
    game.notPaired = false;
    game.listText = PairText(names, visitor, home);
    return Pairing::kPaired;
  }
}

}  // namespace

// The line is held in tenths: 1000 or -1000 means no line, 0 is a pick, and -35 is formatted as
// -3.5.
std::string LineText(int16_t lineTenths) {
  const float spread = static_cast<float>(lineTenths) / 10.0f;
  if (spread == 100.0f || spread == -100.0f) return "  NL";
  if (spread == 0.0f) return "  Pick";
  return FormatNumber(NumberText(spread), "+###.#");
}

std::string PairText(const TeamNameTable& names, int visitorTeam, int homeTeam) {
  return StoredName(names, visitorTeam) + " vs. " + Capitals(StoredName(names, homeTeam));
}

std::vector<WeekGame> RegularWeekGames(const SeasonSlots& slots, int regularWeeks, int week,
                                       const TeamNameTable& names) {
  std::vector<GameRecord> found;
  for (size_t team = 1; team < slots.size(); ++team) {
    // A negative slot means the team has no game that week, so it adds nothing to the list.
    const int slot = FindSlotUp(slots[team], regularWeeks, week);
    if (slot < 0) continue;
    const GameRecord& g = slots[team][static_cast<size_t>(slot)];
    if (ValidTeam(g.visitorTeam, names) && ValidTeam(g.homeTeam, names)) found.push_back(g);
  }
  // Each game is found from both teams: order by the visitor and keep one of each pair.
  std::stable_sort(found.begin(), found.end(), [](const GameRecord& a, const GameRecord& b) {
    // Sorting by both teams puts the two copies of a game side by side, which the loop below needs
    // because it compares neighbours only. Team 3 at team 7 is found once from each team's slots
    // and listed once.
    return a.visitorTeam != b.visitorTeam ? a.visitorTeam < b.visitorTeam : a.homeTeam < b.homeTeam;
  });
  std::vector<WeekGame> games;
  for (size_t i = 0; i < found.size(); ++i) {
    if (i > 0 && found[i].visitorTeam == found[i - 1].visitorTeam && found[i].homeTeam == found[i - 1].homeTeam)
      continue;
    games.push_back(Paired(found[i], names));
  }
  return games;
}

std::vector<WeekGame> PlayoffWeekGames(const std::vector<std::string>& captions, const std::vector<GameRecord>& records,
                                       const TeamNameTable& names) {
  std::vector<WeekGame> games;
  // Stops at the shorter of the two lists, so each game has both a caption and a record.
  for (size_t g = 0; g < captions.size() && g < records.size(); ++g) {
    const GameRecord& r = records[g];
    WeekGame game;
    if (ValidTeam(r.visitorTeam, names) && ValidTeam(r.homeTeam, names)) {
      game = Paired(r, names);
    } else {
      game.notPaired = true;
      // An empty text would end the pick list there.
      game.listText = captions[g].empty() ? "Playoff Game " + std::to_string(g + 1) : captions[g];
    }
    // Counts from 1 and is kept for paired games too; PairTeams uses it to find the schedule
    // record to write.
    game.playoffGame = static_cast<int>(g) + 1;
    games.push_back(game);
  }
  return games;
}

// The game being paired is left out by its index, and games without teams yet cannot clash. With 3
// at 7 already paired, a pairing of 7 at 9 is wrong because team 7 would play twice.
bool PairingIsWrong(int visitorTeam, int homeTeam, size_t game, const std::vector<WeekGame>& round) {
  if (visitorTeam == homeTeam) return true;
  for (size_t i = 0; i < round.size(); ++i) {
    const WeekGame& other = round[i];
    if (i == game || other.notPaired) continue;
    for (int team : {visitorTeam, homeTeam})
      if (team == other.visitorTeam || team == other.homeTeam) return true;
  }
  return false;
}

// Loads the week's games once, then loops over the list, the pairing where needed and the
// analysis. Later changes are made in games as well as on the disk, so the list is rebuilt from
// memory without reading the schedule again.
void PicksCommand(Context& ctx) {
  ProgramState& state = ctx.settings;
  const int week = state.currentWeek;
  const SeasonShape& shape = ctx.season.shape;
  const bool playoffs = week > shape.regularWeeks;
  std::vector<WeekGame> games;
  ReadFailure unread;
  if (playoffs) {
    state.helpTopic = kPlayoffTopic;
    std::vector<std::string> captions;
    std::vector<GameRecord> records;
    // All reads of the round share one ReadFailure, which is checked once after the list is built
    // and before any of it is shown.
    for (int g = 1; g <= shape.GamesInPlayoffWeek(week); ++g) {
      captions.push_back(ReadPlayoffCaption(ctx.season.files.schedule, shape, week, g, &unread));
      GameRecord r;
      ReadGame(ctx.season.files.schedule, shape.PlayoffGameRecordNumber(week, g), r, &unread);
      records.push_back(r);
    }
    games = PlayoffWeekGames(captions, records, ctx.season.teamNames);
  } else {
    // One element more than there are teams, so that a team number can be used directly as the
    // index.
    SeasonSlots slots(static_cast<size_t>(shape.teams) + 1);
    for (int team = 1; team <= shape.teams; ++team)
      slots[static_cast<size_t>(team)] = ReadTeamSlots(ctx.season.files.schedule, shape, team, false, &unread);
    games = RegularWeekGames(slots, shape.regularWeeks, week, ctx.season.teamNames);
  }
  // A week's list made of records that could not be read would offer games that are not there.
  if (unread) {
    ShowMessageWindow(unread.Message(), ctx);
    return;
  }
  // Kept outside the loop so the list opens again on the game chosen last.
  int16_t selected = 1;
  for (;;) {
    if (!playoffs) state.helpTopic = kListTopic;
    // Element 0 stays unused, so item 1 is games[0]; the selection is turned back into an index by
    // subtracting 1.
    std::vector<std::string> items(games.size() + 1);
    for (size_t i = 0; i < games.size(); ++i) items[i + 1] = games[i].listText;
    ctx.screen.Locate(3, 31);
    ctx.screen.ShowCursor(false);
    VertMenu list(items, kListWidth, 20, selected);
    const bool chosen = list.Choose(ctx);
    selected = list.Selected();
    list.Close();
    if (!chosen) return;
    if (selected < 1 || static_cast<size_t>(selected) > games.size()) continue;  // an empty week
    const size_t index = static_cast<size_t>(selected - 1);
    // A reference, so that the pairing and the new line stay in games for the next showing of the
    // list.
    WeekGame& game = games[index];
    if (game.notPaired) {
      const Pairing pairing = PairTeams(game, index, games, week, ctx);
      if (pairing == Pairing::kEnd) return;
      if (pairing == Pairing::kNotStored) continue;
    }
    const AnalysisOutcome outcome = AnalyseGame(game, ctx);
    if (outcome.endCommand) return;
    if (outcome.stored) {
      // The analysis gives the spread in points and the list holds tenths: -3.5 becomes -35. For a
      // game listed with its line, the first 32 characters are the pair text and its blank, so the
      // cut drops the old line.
      game.lineTenths = static_cast<int16_t>(RoundHalfEven(outcome.spread * 10.0f));
      // A game paired in this run has 31 characters: its line follows without a blank.
      game.listText = game.listText.substr(0, 32) + LineText(game.lineTenths);
    }
  }
}

}  // namespace spw
