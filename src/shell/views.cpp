// Data > Missing Data... and Data > View Database...: the teams whose last game has no
// statistics yet, and one team's season slot by slot.
#include "shell/views.hpp"

#include <array>
#include <string>
#include <vector>

#include "commands/data/commands.hpp"
#include "store/records.hpp"
#include "store/state.hpp"
#include "shell/commands.hpp"
#include "shell/menu.hpp"
#include "ui/VERTMENU.hpp"
#include "ui/keys.hpp"
#include "ui/services.hpp"
#include "base/text.hpp"
#include "ui/windows.hpp"

namespace spw {

namespace {

// Box of the team picker in screen rows and columns; MissingData restores this same box when the
// picker is left without a choice.
constexpr int kPickerTop = 3, kPickerLeft = 34, kPickerBottom = 22, kPickerRight = 53;

// Pads with blanks or cuts, so the result is exactly width characters and the columns after it
// stay in line.
std::string LeftFit(std::string text, int width) {
  text.resize(static_cast<size_t>(width), ' ');
  return text;
}

std::string Capitals(std::string text) {
  for (char& ch : text) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return text;
}

// Entry 0 is unused, so a team below 1 or past the table gives a full width of blanks instead of
// an out-of-range read.
std::string Name(const TeamNameTable& names, int team) {
  if (team < 1 || static_cast<size_t>(team) >= names.size()) return std::string(kTeamNameLength, ' ');
  return LeftFit(names[static_cast<size_t>(team)], kTeamNameLength);
}

// The text is empty only before the first value, so the dash falls between values and never in
// front.
std::string Figures(std::initializer_list<int16_t> values) {
  std::string text;
  for (int16_t v : values) text += (text.empty() ? "" : "-") + NumberText(v);
  return text;
}

}  // namespace

DatabaseColumns DatabaseLineColumns(const GameRecord& slot, int team, const TeamNameTable& names,
                                    const WeekDateTable& dates) {
  DatabaseColumns c;
  // Element 0 of the dates is today, never a week's date.
  const int32_t date =
      slot.week >= 1 && static_cast<size_t>(slot.week) < dates.size() ? dates[static_cast<size_t>(slot.week)] : 0;
  c.date = LeftFit(DateText(date), 5) + "  ";
  const TeamView v = ViewOfTeam(slot, team);
  c.opponent = v.isHome ? Name(names, slot.visitorTeam) : Capitals(Name(names, slot.homeTeam));
  // noLine is tested first, so a game without a line shows NL even when its lineTenths is 0. Both
  // fixed texts are seven characters, the width FitColumn gives the other spreads.
  if (v.noLine) {
    c.spread = "     NL";
  } else if (v.lineTenths == 0) {
    c.spread = "   Pick";
  } else {
    c.spread = FitColumn(NumberText(v.spread), 7);
  }
  c.score = FitColumn(Figures({v.ownPoints, v.otherPoints}), 10);
  c.offense = FitColumn(Figures({v.ownRushYards, v.ownPassYards, v.ownTurnovers}), 14);
  c.defense = FitColumn(Figures({v.otherRushYards, v.otherPassYards, v.otherTurnovers}), 14);
  return c;
}

std::string DatabaseLine(const DatabaseColumns& c) {
  return c.date + c.opponent + c.spread + c.score + c.offense + c.defense;
}

// Looks at the week before the current one and collects the teams whose game in it is not marked
// as played. If there are such teams, it offers them in a picker, passes the chosen one to
// EnterGameData and returns false. It returns true only when no team is left to enter; a failed
// read also returns false.
bool MissingData(Context& ctx) {
  ProgramState& state = ctx.settings;
  const int week = state.currentWeek - 1;
  const SeasonShape& shape = ctx.season.shape;
  // One element more than the teams, because element 0 stays unused and list positions count from
  // 1.
  std::vector<std::string> names(static_cast<size_t>(shape.teams) + 1);
  std::vector<int16_t> numbers(static_cast<size_t>(shape.teams) + 1);
  int count = 0;
  ReadFailure unread;
  for (int t = 1; t <= shape.teams; ++t) {
    const TeamSlots slots = ReadTeamSlots(ctx.season.files.schedule, shape, t, false, &unread);
    if (unread) {
      // Records not read say nothing of the week: its menu item stays as it is.
      ShowMessageWindow(unread.Message(), ctx);
      return false;
    }
    // A negative slot means the team has no game that week, so it is passed over like a team whose
    // game is played.
    const int s = FindSlotUp(slots, shape.regularWeeks, week);
    if (s < 0 || IsPlayed(slots[static_cast<size_t>(s)])) continue;
    // names and numbers fill side by side: if only teams 4 and 9 lack data, numbers[1] is 4 and
    // numbers[2] is 9, so picking the second name leads to team 9.
    ++count;
    names[static_cast<size_t>(count)] = ctx.season.teamNames[static_cast<size_t>(t)];
    numbers[static_cast<size_t>(count)] = static_cast<int16_t>(t);
  }
  if (count > 0) {
    ctx.screen.Locate(kPickerTop, kPickerLeft);
    ctx.screen.ShowCursor(false);
    ChooseTeam(names, ctx);
    // After ChooseTeam, selectedTeam is a position in the short list. It must become a real team
    // number before EnterGameData uses it; a value outside 1 to count is taken as no choice.
    if (state.selectedTeam >= 1 && state.selectedTeam <= count) {
      state.selectedTeam = numbers[static_cast<size_t>(state.selectedTeam)];
      EnterGameData(ctx);
      state.selectedTeam = 1;
    } else {
      ctx.screen.RestoreBox(kPickerTop, kPickerLeft, kPickerBottom, kPickerRight, ctx.remembered.pickerScreen);
    }
    return false;
  }
  ctx.screen.Locate(17, 25);
  PopupWindow(16, 23, 18, 56, ctx, 1);
  ctx.screen.PrintAtCursor("All Data Entered For Week #" + NumberText(week), ctx.colors.textAttr);
  WaitKey(ctx);
  PopupWindow(16, 23, 18, 56, ctx, 0);
  return true;
}

// Alternates between the team picker and the chosen team's season until the picker is left without
// a choice. selectedTeam carries the selection from one round to the next, so the picker reopens
// on the team last viewed.
void ViewDatabase(Context& ctx) {
  ProgramState& state = ctx.settings;
  for (;;) {
    ctx.screen.Locate(kPickerTop, kPickerLeft);
    ctx.screen.ShowCursor(false);
    VertMenu list(ctx.season.teamNames, kTeamNameLength, 21, state.selectedTeam);
    const bool chosen = list.Choose(ctx);
    // Stored before the chosen test, so the position reached is kept even when the picker is left
    // without a choice.
    state.selectedTeam = list.Selected();
    list.Close();
    if (!chosen) break;
    const int team = state.selectedTeam;
    PopupWindow(5, 6, 24, 74, ctx, 1);
    ctx.screen.Locate(5, 25);
    ctx.screen.ShowCursor(false);
    // The blank after \xB5 also ends the hex escape; a letter D straight after it would be read as
    // one more hex digit.
    ctx.screen.PrintAtCursor("\xB5 Database For " + Name(ctx.season.teamNames, team) + " \xC6", ctx.colors.windowAttr);
    ctx.screen.PrintAtRowCol("Date    Opponent     Spread    PF-PA     Offense       Defense", 6, 9, ctx.colors.textAttr);
    ReadFailure unread;
    const TeamSlots slots = ReadTeamSlots(ctx.season.files.schedule, ctx.season.shape, team, false, &unread);
    // Seventeen games take the row of the underlines.
    const bool roomy = slots.size() <= 16;
    if (roomy)
      ctx.screen.PrintAtRowCol("----    --------     ------    -----     -------       -------", 7, 9, ctx.colors.textAttr);
    if (unread) {
      // The season window is closed before the message appears, and the loop then returns to the
      // picker so another team can be tried.
      PopupWindow(5, 6, 24, 74, ctx, 0);
      ShowMessageWindow(unread.Message(), ctx);
      continue;
    }
    for (size_t s = 0; s < slots.size(); ++s) {
      const DatabaseColumns columns = DatabaseLineColumns(slots[s], team, ctx.season.teamNames, ctx.season.weekDates);
      // Sixteen games fill rows 8 to 23 and seventeen fill rows 7 to 23, so the last line stays
      // above the window's bottom row, 24.
      ctx.screen.PrintAtRowCol(DatabaseLine(columns), static_cast<int>(s) + (roomy ? 8 : 7), 8, ctx.colors.textAttr);
    }
    WaitKey(ctx);
    PopupWindow(5, 6, 24, 74, ctx, 0);
  }
}

}  // namespace spw
