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
#include "shell/state.hpp"
#include "ui/VERTMENU.hpp"
#include "ui/keys.hpp"
#include "ui/services.hpp"
#include "base/text.hpp"
#include "ui/windows.hpp"

namespace spw {

namespace {

constexpr int kPickerTop = 3, kPickerLeft = 34, kPickerBottom = 22, kPickerRight = 53;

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

std::string Name(const std::array<std::string, 31>& names, int team) {
  if (team < 1 || team > kTeamCount) return std::string(kTeamNameLength, ' ');
  return LeftFit(names[static_cast<size_t>(team)], kTeamNameLength);
}

std::string Figures(std::initializer_list<int16_t> values) {
  std::string text;
  for (int16_t v : values) text += (text.empty() ? "" : "-") + NumberText(v);
  return text;
}

}  // namespace

DatabaseColumns DatabaseLineColumns(const GameRecord& slot, int team, const std::array<std::string, 31>& names,
                                    const std::array<int32_t, 22>& dates) {
  DatabaseColumns c;
  // Element 0 of the dates is today, never a week's date.
  const int32_t date = slot.week >= 1 && slot.week <= kLastWeek ? dates[static_cast<size_t>(slot.week)] : 0;
  c.date = LeftFit(DateText(date), 5) + "  ";
  const TeamView v = ViewOfTeam(slot, team);
  c.opponent = v.isHome ? Name(names, slot.visitorTeam) : Capitals(Name(names, slot.homeTeam));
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

bool MissingData(const ColorSet& colors) {
  ProgramState& state = State();
  const int week = state.currentWeek - 1;
  std::vector<std::string> names(kTeamCount + 1);
  std::array<int16_t, kTeamCount + 1> numbers{};
  int count = 0;
  ReadFailure unread;
  for (int t = 1; t <= kTeamCount; ++t) {
    const std::array<GameRecord, 16> slots = ReadTeamSlots(kScheduleFile, t, false, &unread);
    if (unread) {
      // Records not read say nothing of the week: its menu item stays as it is.
      ShowMessageWindow(unread.Message(), colors);
      return false;
    }
    const int s = FindSlotUp(slots, week);
    if (s < 0 || IsPlayed(slots[static_cast<size_t>(s)])) continue;
    ++count;
    names[static_cast<size_t>(count)] = TeamNames()[static_cast<size_t>(t)];
    numbers[static_cast<size_t>(count)] = static_cast<int16_t>(t);
  }
  if (count > 0) {
    Locate(kPickerTop, kPickerLeft);
    ShowCursor(false);
    ChooseTeam(names, colors);
    if (state.selectedTeam >= 1 && state.selectedTeam <= count) {
      state.selectedTeam = numbers[static_cast<size_t>(state.selectedTeam)];
      EnterGameData(colors);
      state.selectedTeam = 1;
    } else {
      RestoreBox(kPickerTop, kPickerLeft, kPickerBottom, kPickerRight, PickerSaveBuffer());
    }
    return false;
  }
  Locate(17, 25);
  PopupWindow(16, 23, 18, 56, colors, 1);
  PrintAtCursor("All Data Entered For Week #" + NumberText(week), colors.textAttr);
  WaitKey(colors);
  PopupWindow(16, 23, 18, 56, colors, 0);
  return true;
}

void ViewDatabase(const ColorSet& colors) {
  ProgramState& state = State();
  for (;;) {
    Locate(kPickerTop, kPickerLeft);
    ShowCursor(false);
    VertMenu list(TeamNames(), kTeamNameLength, 21, state.selectedTeam);
    const bool chosen = list.Choose(colors);
    state.selectedTeam = list.Selected();
    list.Close();
    if (!chosen) break;
    const int team = state.selectedTeam;
    PopupWindow(5, 6, 24, 74, colors, 1);
    Locate(5, 25);
    ShowCursor(false);
    PrintAtCursor("\xB5 Database For " + Name(TeamNames(), team) + " \xC6", colors.windowAttr);
    PrintAtRowCol("Date    Opponent     Spread    PF-PA     Offense       Defense", 6, 9, colors.textAttr);
    PrintAtRowCol("----    --------     ------    -----     -------       -------", 7, 9, colors.textAttr);
    ReadFailure unread;
    const std::array<GameRecord, 16> slots = ReadTeamSlots(kScheduleFile, team, false, &unread);
    if (unread) {
      PopupWindow(5, 6, 24, 74, colors, 0);
      ShowMessageWindow(unread.Message(), colors);
      continue;
    }
    for (int s = 0; s < kSlotCount; ++s) {
      const DatabaseColumns columns = DatabaseLineColumns(slots[static_cast<size_t>(s)], team, TeamNames(), WeekDates());
      PrintAtRowCol(DatabaseLine(columns), s + 8, 8, colors.textAttr);
    }
    WaitKey(colors);
    PopupWindow(5, 6, 24, 74, colors, 0);
  }
}

}  // namespace spw
