// Analysis > Board...: the week's games on one screen with the figures each analysis shows.
#include <algorithm>
#include <string>
#include <vector>

#include "base/keycodes.hpp"
#include "base/text.hpp"
#include "commands/handicap/analysis.hpp"
#include "commands/handicap/commands.hpp"
#include "commands/handicap/picks.hpp"
#include "commands/reports/print.hpp"
#include "handicap/settings.hpp"
#include "store/state.hpp"
#include "ui/keys.hpp"
#include "ui/services.hpp"
#include "ui/windows.hpp"

namespace spw {

namespace {

constexpr HelpTopic kBoardTopic = 229;
constexpr int kTop = 3, kLeft = 2, kBottom = 24, kRight = 79;
constexpr int kTextCol = 4;
constexpr int kFirstGameRow = 7;
constexpr int kGameRows = 16;  // rows 7 to 22, a week's most games; row 23 names the keys
constexpr int kWidth = kRight - kTextCol;

std::string Fit(std::string text) {
  text.resize(static_cast<size_t>(kWidth), ' ');
  return text;
}

// "Week 7 Board: 10/15/95", or the round of a playoff week.
std::string Title(int week, Context& ctx) {
  const std::vector<std::string> items = WeekListItems(ctx.season.weekDates, ctx.season.shape);
  const std::string when = week >= 1 && static_cast<size_t>(week) < items.size() ? items[static_cast<size_t>(week)] : "";
  return "Week " + std::to_string(week) + " Board: " + when;
}

// The board's lines: the week's games in the order of the Picks list.
std::vector<std::string> BoardLines(const std::vector<WeekGame>& games, int week, Context& ctx, ReadFailure& unread) {
  std::vector<std::string> lines;
  const std::vector<TeamSlots> newTeams = ReadNewTeamSlots(ctx, unread);
  if (unread) return {};
  for (const WeekGame& game : games) {
    BoardGame board;
    board.lineTenths = game.lineTenths;
    if (game.notPaired) {
      board.status = BoardStatus::kNotPaired;
      board.caption = game.listText;
    } else {
      board.visitorStored = StoredName(ctx.season.teamNames, game.visitorTeam);
      board.homeStored = StoredName(ctx.season.teamNames, game.homeTeam);
      const WeekProjection projected = ProjectWeekGame(game, SettingsForGame(game, week, ctx), newTeams, ctx, unread);
      board.status = projected.status;
      board.projection = projected.projection;
    }
    if (unread) return {};
    lines.push_back(BoardLine(board));
  }
  return lines;
}

void Draw(const std::string& title, const std::vector<std::string>& lines, int first, Context& ctx) {
  const int attr = ctx.colors.textAttr;
  ctx.screen.PrintAtRowCol(Fit(title), kTop + 1, kTextCol, attr);
  const std::array<std::string, 2> headings = BoardHeadings();
  ctx.screen.PrintAtRowCol(Fit(headings[0]), kTop + 2, kTextCol, attr);
  ctx.screen.PrintAtRowCol(Fit(headings[1]), kTop + 3, kTextCol, attr);
  for (int row = 0; row < kGameRows; ++row) {
    const auto index = static_cast<size_t>(first + row);
    ctx.screen.PrintAtRowCol(Fit(index < lines.size() ? lines[index] : ""), kFirstGameRow + row, kTextCol, attr);
  }
  const std::string keys = lines.size() > static_cast<size_t>(kGameRows) ? "PgUp/PgDn: More   P: Print   Esc: Close"
                                                                          : "P: Print   Esc: Close";
  ctx.screen.PrintAtRowCol(Fit(lines.empty() ? "No games this week.   " + keys : keys), kBottom - 1, kTextCol, attr);
}

std::string NextKey(Context& ctx) {
  for (;;) {
    std::string key = ctx.screen.ReadKey();
    GlobalKeys(key, ctx);
    if (!key.empty()) return key;
  }
}

}  // namespace

void BoardCommand(Context& ctx) {
  const int week = ctx.settings.currentWeek;
  ReadFailure unread;
  const std::vector<WeekGame> games = WeekGames(week, ctx, unread);
  const std::vector<std::string> lines = unread ? std::vector<std::string>{} : BoardLines(games, week, ctx, unread);
  // A board made of records that could not be read would show figures that are not there.
  if (unread) {
    ShowMessageWindow(unread.Message(), ctx);
    return;
  }
  const std::string title = Title(week, ctx);
  const int lastFirst = std::max(0, static_cast<int>(lines.size()) - kGameRows);
  int first = 0;
  PopupWindow(kTop, kLeft, kBottom, kRight, ctx, -1);
  for (;;) {
    ctx.settings.helpTopic = kBoardTopic;
    Draw(title, lines, first, ctx);
    const std::string key = NextKey(ctx);
    if (key == kEscText || key == "\r") break;
    if (key == Ext(scan::PgDn) || key == Ext(scan::Down)) first = std::min(lastFirst, first + (key == Ext(scan::Down) ? 1 : kGameRows));
    if (key == Ext(scan::PgUp) || key == Ext(scan::Up)) first = std::max(0, first - (key == Ext(scan::Up) ? 1 : kGameRows));
    if (key == "p" || key == "P") {
      // The printed board: the title, a blank line, the headings and every game (element 0
      // unused; the printing puts one more blank line before the third).
      std::vector<std::string> printed = {"", title, "", BoardHeadings()[0], BoardHeadings()[1]};
      printed.insert(printed.end(), lines.begin(), lines.end());
      // The printing window of the reports, at whose cursor the printer's prompts come up;
      // it opens over the board, whose own saved screen is kept for its closing.
      const CellBuffer underBoard = ctx.windows.popup;
      PopupWindow(13, 16, 15, 64, ctx, -1);
      ctx.screen.ShowCursor(false);
      ctx.screen.Locate(14, 18);
      ctx.screen.PrintAtCursor("Printing Board...", ctx.colors.textAttr);
      (void)PrintReport(printed, static_cast<int>(printed.size()) - 1, 1, ctx);
      PopupWindow(13, 16, 15, 64, ctx, 0);
      ctx.windows.popup = underBoard;
    }
  }
  PopupWindow(kTop, kLeft, kBottom, kRight, ctx, 0);
}

}  // namespace spw
