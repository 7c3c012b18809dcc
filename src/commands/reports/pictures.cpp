// The pictures: the bankroll by week (from the Year-To-Date screen) and the records against
// the spread of a conference (from the Team Schedules list), paged, printable with P.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/keycodes.hpp"
#include "commands/reports/commands.hpp"
#include "commands/reports/print.hpp"
#include "reports/charts.hpp"
#include "reports/pictures.hpp"
#include "store/records.hpp"
#include "store/state.hpp"
#include "ui/keys.hpp"
#include "ui/services.hpp"
#include "ui/windows.hpp"

namespace spw {

namespace {

constexpr HelpTopic kBankrollTopic = 257;
constexpr HelpTopic kAtsTopic = 42;
constexpr int kTop = 3, kLeft = 2, kBottom = 24, kRight = 79;
constexpr int kTextCol = 4;
constexpr int kFirstRow = 7;
constexpr int kRows = 16;  // rows 7 to 22; row 23 names the keys
// 75 characters, columns 4 to 78, so the text ends one column short of the frame at 79.
constexpr int kWidth = kRight - kTextCol;

// Pads to the full width or cuts there, so that a short text printed over a longer one leaves
// nothing of it behind.
std::string Fit(std::string text) {
  text.resize(static_cast<size_t>(kWidth), ' ');
  return text;
}

std::string Centred(const std::string& text) {
  // A title of 15 characters gets (75 - 15) / 2 = 30 blanks in front. One of the full width or
  // more skips the subtraction, which is unsigned and would wrap, and Fit cuts it.
  return Fit(text.size() >= static_cast<size_t>(kWidth) ? text : std::string((static_cast<size_t>(kWidth) - text.size()) / 2, ' ') + text);
}

// Draws one page with the picture's row number first at the top. All 16 rows are written each
// time, blank past the end, so nothing of the page before remains.
void Draw(const Picture& picture, int first, const std::string& moreKeys, Context& ctx) {
  const int attr = ctx.colors.textAttr;
  ctx.screen.PrintAtRowCol(Centred(picture.title), kTop + 1, kTextCol, attr);
  ctx.screen.PrintAtRowCol(Fit(picture.headings[0]), kTop + 2, kTextCol, attr);
  ctx.screen.PrintAtRowCol(Fit(picture.headings[1]), kTop + 3, kTextCol, attr);
  for (int r = 0; r < kRows; ++r) {
    const auto index = static_cast<size_t>(first + r);
    const int row = kFirstRow + r;
    if (picture.rows.empty()) {
      ctx.screen.PrintAtRowCol(Fit(r == 0 ? picture.none : ""), row, kTextCol, attr);
      continue;
    }
    const PictureRow* line = index < picture.rows.size() ? &picture.rows[index] : nullptr;
    ctx.screen.PrintAtRowCol(Fit(line != nullptr ? line->text : ""), row, kTextCol, attr);
    // The bar is colour laid over cells already printed, so it has to come after the row's text.
    // With barColumn 10 and barCells 5 it covers columns 14 to 18; a sign of zero takes the alert
    // colour, as a negative one does.
    if (line != nullptr && line->barCells > 0) {
      const int left = kTextCol + line->barColumn;
      ctx.screen.PaintBox(row, left, row, left + line->barCells - 1,
                          line->sign > 0 ? ctx.colors.highlightAttr : ctx.colors.alertAttr);
    }
  }
  std::string keys = picture.rows.size() > static_cast<size_t>(kRows) ? "PgUp/PgDn: More   " : "";
  keys += moreKeys + "P: Print   Esc: Close";
  ctx.screen.PrintAtRowCol(Fit(keys), kBottom - 1, kTextCol, attr);
}

void Print(const Picture& picture, const std::string& message, Context& ctx) {
  const std::vector<std::string> lines = PrintedPicture(picture);
  // The printing window of the reports opens over the picture, whose own saved screen is
  // kept for its closing.
  const CellBuffer underPicture = ctx.windows.popup;
  PopupWindow(13, 16, 15, 64, ctx, -1);
  ctx.screen.ShowCursor(false);
  // PrintReport takes the place of its prompts from the cursor, which must therefore stand inside
  // the box: row 14 is the one row between the frame rows 13 and 15.
  ctx.screen.Locate(14, 18);
  ctx.screen.PrintAtCursor(message, ctx.colors.textAttr);
  (void)PrintReport(lines, static_cast<int>(lines.size()) - 1, 1, ctx);
  PopupWindow(13, 16, 15, 64, ctx, 0);
  ctx.windows.popup = underPicture;
}

// Pages the picture until Esc or Enter; make(printing) builds it, again after turn says a
// key changed what it shows (turn returns true for a key it took).
void ViewPicture(const std::function<Picture(bool printing)>& make, const std::string& message,
                 const std::string& moreKeys, const std::function<bool(const std::string& key)>& turn,
                 HelpTopic topic, Context& ctx) {
  const HelpTopic before = ctx.settings.helpTopic;
  // The caller may have a window of its own open, as the Year-To-Date screen does; its saved
  // screen is put back at the end so that it can still be closed.
  const CellBuffer underWindow = ctx.windows.popup;
  Picture picture = make(false);
  int first = 0;
  PopupWindow(kTop, kLeft, kBottom, kRight, ctx, -1);
  for (;;) {
    // Set on each pass, because a printer prompt during P changes the topic to its own.
    ctx.settings.helpTopic = topic;
    Draw(picture, first, moreKeys, ctx);
    const std::string key = NextViewKey(ctx);
    if (key == kEscText || key == "\r") break;
    // Keeps the last page full: 40 rows give 24, so PgDn from 16 stops at 24 and shows rows 24 to
    // 39. With 16 rows or fewer it is 0 and the paging keys move nothing.
    const int lastFirst = std::max(0, static_cast<int>(picture.rows.size()) - kRows);
    if (key == Ext(scan::PgDn) || key == Ext(scan::Down)) first = std::min(lastFirst, first + (key == Ext(scan::Down) ? 1 : kRows));
    if (key == Ext(scan::PgUp) || key == Ext(scan::Up)) first = std::max(0, first - (key == Ext(scan::Up) ? 1 : kRows));
    if (key == Ext(scan::Home)) first = 0;
    if (key == Ext(scan::End)) first = lastFirst;
    if (key == "p" || key == "P") Print(make(true), message, ctx);
    // An empty turn, as the bankroll passes, takes no key. After a change the page goes back to
    // the top, since the new picture may have fewer rows.
    if (turn && turn(key)) {
      picture = make(false);
      first = 0;
    }
  }
  PopupWindow(kTop, kLeft, kBottom, kRight, ctx, 0);
  ctx.windows.popup = underWindow;
  ctx.settings.helpTopic = before;
}

}  // namespace

void ShowBankroll(std::span<const BetRecord> bets, Context& ctx) {
  const int week = ctx.settings.currentWeek;
  const std::vector<LedgerWeek> weeks = LedgerByWeek(bets, week);
  ViewPicture([&](bool printing) { return BankrollPicture(weeks, week, printing); }, "Printing Bankroll By Week...", "",
              nullptr, kBankrollTopic, ctx);
}

void ShowAtsRecords(int season, int team, Context& ctx) {
  const SeasonShape& shape = ctx.season.shape;
  const bool last = season == kLastSeason;
  ReadFailure unread;
  const std::vector<int16_t> codes = ReadDivisionCodes(ctx.season.files.teams, shape, &unread);
  std::vector<TeamSlots> slots(static_cast<size_t>(shape.teams) + 1);
  // The first failed read ends the loop, and a failure in the division codes keeps it from
  // starting; the message then comes up in place of the picture.
  for (int t = 1; t <= shape.teams && !unread; ++t)
    slots[static_cast<size_t>(t)] = ReadTeamSlots(last ? ctx.season.files.lastSeason : ctx.season.files.schedule, shape, t, last, &unread);
  if (unread) {
    ShowMessageWindow(unread.Message(), ctx);
    return;
  }
  const std::vector<std::string> conferences = Conferences(shape);
  if (conferences.empty()) return;
  // The highlighted team's conference first; a team of no known division gives the first.
  size_t shown = 0;
  const int code = team >= 1 && static_cast<size_t>(team) < codes.size() ? codes[static_cast<size_t>(team)] : 0;
  // Codes count from 1 and the divisions from 0, so code 3 is divisions[2].
  if (code >= 1 && code <= shape.DivisionCount()) {
    const std::string& own = shape.divisions[static_cast<size_t>(code - 1)].conference;
    shown = static_cast<size_t>(std::find(conferences.begin(), conferences.end(), own) - conferences.begin());
  }
  const int year = last ? ctx.season.files.year - 1 : ctx.season.files.year;
  // Holds shown by reference: turn moves it, and the next call here builds the newly chosen
  // conference, for the screen or for P.
  const auto make = [&](bool printing) {
    return AtsPicture(shape, conferences[shown], year, codes, slots, ctx.season.teamNames, kRows, printing);
  };
  const auto turn = [&](const std::string& key) {
    if (conferences.size() < 2 || (key != Ext(scan::Left) && key != Ext(scan::Right))) return false;
    // Left adds size - 1 instead of taking 1 away, since shown is unsigned: with three
    // conferences, Left from 0 gives (0 + 2) % 3 = 2, the last.
    shown = (shown + (key == Ext(scan::Right) ? 1 : conferences.size() - 1)) % conferences.size();
    return true;
  };
  ViewPicture(make, "Printing Records Against The Spread...", conferences.size() > 1 ? "Left/Right: Conference   " : "",
              turn, kAtsTopic, ctx);
}

}  // namespace spw
