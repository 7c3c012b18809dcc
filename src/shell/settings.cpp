// Settings > "Previous Games Used...", "Last Year's Stats", "Delete Import File" and
// "Current Settings".
#include "shell/settings.hpp"

#include <algorithm>

#include "handicap/settings.hpp"
#include "shell/commands.hpp"
#include "shell/startup.hpp"
#include "shell/menu.hpp"
#include "ui/VERTMENU.hpp"
#include "ui/keys.hpp"
#include "ui/services.hpp"
#include "base/text.hpp"
#include "ui/windows.hpp"

namespace spw {

namespace {

constexpr size_t kSettingsLineWidth = 26;  // columns 42..67, inside the window's frame

// Number text without its leading blank.
std::string BareNumber(int32_t value) {
  std::string text = NumberText(value);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

// A playoff round without a date is named, counted back from the final.
std::string DateOrRound(const SeasonShape& shape, int16_t week, int32_t weekDate) {
  if (weekDate == 0 && shape.IsPlayoffWeek(week)) {
    constexpr std::array<const char*, 4> kFromFinal = {"Super Bowl", "Conf. Ch.", "Div. Ch.", "Wild Card"};
    // The index is the distance from the final: with a last week of 22, week 20 gives 2, "Div.
    // Ch.". Rounds further back than 3 share "Wild Card". Only the upper end is capped, so this
    // relies on IsPlayoffWeek refusing weeks after the last.
    return kFromFinal[static_cast<size_t>(std::min(shape.LastWeek() - week, 3))];
  }
  return DateText(weekDate, true);
}

}  // namespace

// Item 0 is an unused blank that keeps the list counted from 1, as PreviousGamesStart and the + 3
// in PreviousGamesUsed expect.
std::array<std::string, 9> PreviousGamesItems() { return {"", "4", "5", "6", "7", "8", "9", "10", "11"}; }

int16_t PreviousGamesStart(int16_t previousGames) {
  if (previousGames < 4) return 1;
  if (previousGames > 11) return 8;
  // The reverse of the + 3 applied to a choice: 7 games open on item 4, whose text is "7".
  return static_cast<int16_t>(previousGames - 3);
}

int16_t FlippedSwitch(int16_t value) { return value != 0 ? int16_t{0} : int16_t{-1}; }

bool LastYearStatsCanFlip(int16_t week) { return !LastYearStatsForcedOn(week); }

std::array<std::string, 4> CurrentSettingsLines(const SeasonShape& shape, int16_t week, int32_t weekDate, int16_t autoVig, int16_t vigRate,
                                                int16_t previousGames) {
  // The rate is held in tenths of a percent and its fraction is dropped, so 45 shows as 4%.
  const std::string vig = autoVig != 0 ? "Auto  (" + BareNumber(DivTrunc(vigRate, 10)) + "%)" : "Manual";
  std::array<std::string, 4> lines = {
      "Date Of Games..." + DateOrRound(shape, week, weekDate),
      "Week Number..." + NumberText(week),
      "Vigorish..." + vig,
      "Previous Games Used..." + NumberText(previousGames),
  };
  // A longer line would run over the frame at column 68. "Date Of Games..." takes 16 columns, so
  // "Super Bowl" just fits with its 10.
  for (std::string& line : lines) {
    if (line.size() > kSettingsLineWidth) line.resize(kSettingsLineWidth);
  }
  return lines;
}

void PreviousGamesUsed(Context& ctx) {
  std::array<std::string, 9> items = PreviousGamesItems();
  VertMenu list(items, 2, 18, PreviousGamesStart(ctx.settings.previousGames));
  ctx.screen.Locate(6, 67);
  ctx.screen.ShowCursor(false);
  // Esc keeps the count in force, wherever the highlight was left.
  if (list.Choose(ctx)) ctx.settings.previousGames = static_cast<int16_t>(list.Selected() + 3);
  // Reached with or without a choice, and only after Selected() has been read.
  list.Close();
}

// Changes the setting alone; the check mark in the menu is separate and is written by
// SetSwitchMark. In a week that forces the switch on, nothing changes.
void ToggleLastYearStats(Context& ctx) {
  ProgramState& state = ctx.settings;
  if (!LastYearStatsCanFlip(state.currentWeek)) return;
  state.lastYearStats = FlippedSwitch(state.lastYearStats);
}

void ToggleDeleteImport(Context& ctx) {
  ProgramState& state = ctx.settings;
  state.deleteImport = FlippedSwitch(state.deleteImport);
}

void CurrentSettings(Context& ctx) {
  const ProgramState& state = ctx.settings;
  const int16_t week = state.currentWeek;
  // A week outside the table counts as having no date, so 0 goes on to DateOrRound, which can
  // still name a playoff round.
  const int32_t date =
      week >= 0 && static_cast<size_t>(week) < ctx.season.weekDates.size() ? ctx.season.weekDates[static_cast<size_t>(week)] : 0;
  const std::array<std::string, 4> lines =
      CurrentSettingsLines(ctx.season.shape, week, date, state.autoVig, state.vigRate, state.previousGames);
  PopupWindow(14, 40, 19, 68, ctx, -1);
  for (size_t i = 0; i < lines.size(); ++i) ctx.screen.PrintAtRowCol(lines[i], 15 + static_cast<int>(i), 42, ctx.colors.textAttr);
  WaitKey(ctx);
  // Same corners as the opening call, with 0 in place of -1 to take the window away once a key is
  // pressed.
  PopupWindow(14, 40, 19, 68, ctx, 0);
}

}  // namespace spw
