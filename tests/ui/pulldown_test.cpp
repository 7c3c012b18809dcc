/*
 * Drives a PullDown bar on a headless console with scripted keys and mouse events, and checks the
 * cells it paints, the column, row and key it reports, and the screen it gives back. A test opens
 * the bar at a position, queues an event and calls Run once per poll. The action Run returns is
 * stored and passed to the next Run, so a bar left at StillOpen goes on polling until it reports
 * Finished or the test sets Close. The fixture paints a patterned screen and keeps a copy of it
 * before a bar opens; restored cells and shadows are judged against that copy.
 */
#include "ui/PULLDOWN.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "headless_console.hpp"
#include "platform/headless.hpp"
#include "ui/services.hpp"

namespace spw {
namespace {

// Character codes of the box's frame. In the expected strings below, the side kSide (179) appears
// as the escape \xB3.
constexpr uint8_t kFrameTL = 213, kFrameTop = 205, kFrameTR = 184, kSide = 179, kSepL = 195, kSepLine = 196,
                  kSepR = 180, kBotL = 192, kBotR = 217;

const std::string kEnter(1, '\r');
const std::string kEsc(1, '\x1b');

// Row 0 holds the bar titles and rows 1 to 8 the items under them. Cells never filled stay empty
// strings, so short menus end early; Settings, with eight items, uses the full height.
template <typename T>
using MenuGrid = std::array<std::array<T, 7>, 9>;  // [row][column], as the program's

// This program's menus, as start-up builds them (both switch marks off).
void FillProgramMenu(MenuGrid<std::string>& m) {
  // Written column by column because that is how a menu reads. An item "-" is a separator line.
  // The closing NUL of the two switch items is appended as a one-character std::string, since a
  // NUL inside a plain literal would end the text there and be lost.
  const std::vector<std::vector<std::string>> columns = {
      {"F1=Help"},
      {"Data", "Data Entry...", "Missing Data...", "Team Schedules...", "Turnovers...", "View Database...", "-",
       "Import Data..."},
      {"Analysis", "Picks..."},
      {"Reports", "View...", "Print..."},
      {"Settings", "Date Of Games...", "Vigorish...", "Home Field Advantage...", "Previous Games Used...",
       "Last Year's Stats   " + std::string(1, '\0'), "Delete Import File  " + std::string(1, '\0'),
       "Screen Colors...", "Current Settings"},
      {"Misc", "Calculator", "Calendar", "DOS Access"},
      {"F10=Quit"},
  };
  // Turns the column lists into the [row][column] grid: "Turnovers..." is entry 4 of list 1 and so
  // lands in m[4][1].
  for (size_t col = 0; col < columns.size(); ++col) {
    for (size_t r = 0; r < columns[col].size(); ++r) m[r][col] = columns[col][r];
  }
}

// One bar, one menu and one screen per test. Loops over cases reuse the same bar, so each case has
// to close it before the next opens.
class PullDownTest : public ::testing::Test, protected HeadlessConsole {
 protected:
  PullDownTest() : HeadlessConsole(true, true) {
    // Copies the console's mouse answer into the colours record, where the bar is told whether to
    // heed the mouse; one test sets it to 0 to switch the mouse off.
    int16_t present = 0;
    ctx.screen.MouseReset(present);
    ctx.screen.MouseShow();
    ctx.colors.mousePresent = present;
    // Distinct roles, so that a line painted in the wrong one shows.
    ctx.colors.barAttr = 48;
    ctx.colors.windowAttr = 49;
    ctx.colors.textAttr = 50;
    ctx.colors.disabledAttr = 55;
    ctx.colors.highlightAttr = 31;
    FillProgramMenu(menu);
    // A patterned screen, so that every restored cell can be told from a drawn one.
    for (int r = 1; r <= kScreenRows; ++r) {
      // Neighbouring cells differ in both letter and attribute: row 1, column 1 holds 'e' with
      // attribute 8, column 2 holds 'f' with 9. A restore shifted by one cell therefore fails.
      for (int col = 1; col <= kScreenCols; ++col) {
        ctx.screen.PrintAtRowCol(std::string(1, static_cast<char>('a' + (r * 3 + col) % 26)), r, col, (r * 7 + col) % 128);
      }
    }
    // Taken after the pattern and before a bar opens. Taken later it would contain the menu, and
    // the restore checks would prove nothing.
    before = ctx.screen.ScreenGrid();
  }
  // The returned action overwrites the one passed in, so repeated calls continue the same session
  // without the test steering it.
  void Pull() { action = bar.Run(GridMenuView(menu, disabled), action, ctx); }
  // The position is set before the Open call, so that the bar comes up with this menu dropped
  // down. Where the row cannot be highlighted, the bar settles on row 0 instead.
  void Open(int col, int r) {
    bar.MoveTo(static_cast<int16_t>(col), static_cast<int16_t>(r));
    action = Action::Open;
    Pull();
  }
  // One scripted event and the poll that takes it in. "@X" is Alt+X, "" an empty poll.
  void Send(const std::string& event) {
    // An empty event queues nothing. That poll still matters: after an Alt letter it is the moment
    // at which Alt counts as let go.
    if (event.size() == 2 && event[0] == '@') {
      term->PushAltLetter(event[1]);
    } else if (!event.empty()) {
      term->PushKey(event);
    }
    Pull();
  }
  // Buttons 1 is the left button held, 2 the right one, and 0 a release. A drag is a series of
  // calls with the button still down.
  void Mouse(int r, int col, uint8_t buttons) {
    term->PushMouse(r, col, buttons);
    Pull();
  }
  int AttrAt(int r, int col) { return ctx.screen.ScreenCell(r, col).attr; }
  void ExpectLineAttr(int r, int from, int to, int attr) {
    for (int col = from; col <= to; ++col) EXPECT_EQ(AttrAt(r, col), attr) << "row " << r << " col " << col;
  }
  // Compares character and attribute together, over a rectangle whose four edges are included; by
  // default it spans the full width.
  void ExpectRestored(int top, int bottom, int left = 1, int right = kScreenCols) {
    for (int r = top; r <= bottom; ++r) {
      for (int col = left; col <= right; ++col) {
        EXPECT_EQ(ctx.screen.ScreenCell(r, col), before[CellIndex(r, col)]) << "row " << r << " col " << col;
      }
    }
  }

  MenuGrid<std::string> menu{};
  MenuGrid<bool> disabled{};
  Grid before{};
  PullDown bar;
  Action action = Action::Modal;
  int16_t Column() const { return bar.Column(); }
  int16_t Row() const { return bar.Row(); }
  const Key& LastKey() const { return bar.LastKey(); }
};

TEST_F(PullDownTest, BarTitlesAndTheDataDropDownAreDrawnAtTheirCells) {
  Open(0, 1);
  EXPECT_EQ(action, Action::StillOpen);
  // Each title has a blank on both sides, so the next starts at the start plus the length plus 2:
  // "F1=Help" at 2 gives 2 + 7 + 2 = 11 for "Data". The last title ends in column 59, which leaves
  // 60 to 80 blank.
  const std::vector<std::pair<int, std::string>> titles = {
      {2, "F1=Help"}, {11, "Data"}, {17, "Analysis"}, {27, "Reports"}, {36, "Settings"}, {46, "Misc"}, {52, "F10=Quit"}};
  for (const auto& [start, title] : titles) {
    EXPECT_EQ(ctx.screen.ScreenText(1, start, static_cast<int>(title.size())), title);
    EXPECT_EQ(ctx.screen.ScreenCell(1, start - 1).ch, ' ');
  }
  EXPECT_EQ(ctx.screen.ScreenText(1, 60, 21), std::string(21, ' '));
  // The highlight takes the bar's background as its foreground and brightens it: 48 / 16 + 8 = 11.
  ExpectLineAttr(1, 1, 9, 48 / 16 + 8);  // "F1=Help" with its blanks in the title highlight
  ExpectLineAttr(1, 10, 80, 48);
  ExpectRestored(2, 25);  // a title without items shows no box

  Send(Ext(scan::Right));
  EXPECT_EQ(Column(), 1);
  EXPECT_EQ(Row(), 1);
  ExpectLineAttr(1, 1, 9, 48);  // the old title is back in the bar colour
  ExpectLineAttr(1, 10, 15, 11);
  // Box: columns 10..30 (W = 17), rows 2..10, shadow to column 32 and row 11.
  EXPECT_EQ(ctx.screen.ScreenCell(2, 10).ch, kFrameTL);
  for (int col = 11; col <= 29; ++col) EXPECT_EQ(ctx.screen.ScreenCell(2, col).ch, kFrameTop) << col;
  EXPECT_EQ(ctx.screen.ScreenCell(2, 30).ch, kFrameTR);
  EXPECT_EQ(ctx.screen.ScreenText(3, 10, 21), "\xB3 Data Entry...     \xB3");
  EXPECT_EQ(ctx.screen.ScreenText(9, 10, 21), "\xB3 Import Data...    \xB3");
  EXPECT_EQ(ctx.screen.ScreenCell(8, 10).ch, kSepL);
  EXPECT_EQ(ctx.screen.ScreenCell(8, 20).ch, kSepLine);
  EXPECT_EQ(ctx.screen.ScreenCell(8, 30).ch, kSepR);
  EXPECT_EQ(ctx.screen.ScreenCell(10, 10).ch, kBotL);
  EXPECT_EQ(ctx.screen.ScreenCell(10, 30).ch, kBotR);
  EXPECT_EQ(AttrAt(3, 10), 49);
  EXPECT_EQ(AttrAt(4, 30), 49);
  ExpectLineAttr(3, 11, 29, 31);  // the highlight spans the blanks inside the frame
  ExpectLineAttr(4, 12, 28, 50);
  // Shadow: attribute 8 over the characters that were there.
  for (int r = 3; r <= 11; ++r) {
    // The shadow must keep the old characters and change the attribute alone, so the expected cell
    // is built from the snapshot.
    for (int col : {31, 32}) {
      EXPECT_EQ(ctx.screen.ScreenCell(r, col), (Cell{before[CellIndex(r, col)].ch, 8})) << r << "," << col;
    }
  }
  ExpectLineAttr(11, 12, 30, 8);
  // The shadow lies one row down and two columns to the right of the box. The cell beside the top
  // frame, the one below the box's second column and the row under the shadow stay untouched.
  EXPECT_EQ(ctx.screen.ScreenCell(2, 31), before[CellIndex(2, 31)]);
  EXPECT_EQ(ctx.screen.ScreenCell(11, 11), before[CellIndex(11, 11)]);
  EXPECT_EQ(ctx.screen.ScreenCell(12, 12), before[CellIndex(12, 12)]);
  // The cursor is parked at the start of the highlighted line, though it is hidden.
  EXPECT_EQ(ctx.screen.CursorRow(), 3);
  EXPECT_EQ(ctx.screen.CursorCol(), 11);
  EXPECT_FALSE(ctx.screen.CursorVisible());
}

TEST_F(PullDownTest, MovingTheHighlightRepaintsTwoLinesAttributesOnly) {
  Open(1, 1);
  const Grid shown = ctx.screen.ScreenGrid();
  Send(Ext(scan::Down));
  EXPECT_EQ(Row(), 2);
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const Cell was = shown[CellIndex(r, col)];
      const Cell now = ctx.screen.ScreenCell(r, col);
      EXPECT_EQ(now.ch, was.ch) << r << "," << col;
      if (col >= 11 && col <= 29 && (r == 3 || r == 4)) {
        // The line left behind gets the text colour over the full highlight width, blanks
        // included, and the new line the highlight colour. A full repaint that altered any other
        // cell would fail here.
        EXPECT_EQ(now.attr, r == 3 ? 50 : 31) << r << "," << col;
      } else {
        EXPECT_EQ(now.attr, was.attr) << r << "," << col;
      }
    }
  }
}

// The events use the notation of Send. An empty wantKey means that the last poll reported no key,
// and wantRow 0 that no item is highlighted.
struct KeyCase {
  const char* name;
  int startCol, startRow;
  std::vector<std::string> events;
  int wantCol, wantRow;
  std::string wantKey;
  Action wantAction;
};
constexpr Action kPolled = Action::StillOpen;

TEST_F(PullDownTest, KeysMoveTheHighlightAndTheMenu) {
  // In Data, items 3 and 4 begin with T, so "t" pressed three times from item 1 goes to 3, 4 and
  // back to 3. Alt+S inside Settings must not act as a search letter: that would move from item 1
  // to "Screen Colors...", item 7. Titles without items report row 0.
  const std::vector<KeyCase> cases = {
      {"Right opens Data", 0, 1, {Ext(scan::Right)}, 1, 1, Ext(scan::Right), kPolled},
      {"Alt+D opens Data", 0, 1, {"@D"}, 1, 1, "", kPolled},
      {"Up wraps to the last item", 1, 1, {Ext(scan::Up)}, 1, 7, Ext(scan::Up), kPolled},
      {"Down skips the separator", 1, 5, {Ext(scan::Down)}, 1, 7, Ext(scan::Down), kPolled},
      {"Down wraps to the first item", 1, 7, {Ext(scan::Down)}, 1, 1, Ext(scan::Down), kPolled},
      {"Up skips the separator", 1, 7, {Ext(scan::Up)}, 1, 5, Ext(scan::Up), kPolled},
      {"End and Home", 4, 3, {Ext(scan::End), Ext(scan::Home)}, 4, 1, Ext(scan::Home), kPolled},
      {"Left from the first title wraps to the last", 0, 1, {Ext(scan::Left)}, 6, 0, Ext(scan::Left), kPolled},
      {"Right from the last title wraps to the first", 6, 0, {Ext(scan::Right)}, 0, 0, Ext(scan::Right), kPolled},
      {"Left into Misc highlights its first item", 6, 0, {Ext(scan::Left)}, 5, 1, Ext(scan::Left), kPolled},
      {"t t t finds the next T item, then wraps", 1, 1, {"t", "t", "t"}, 1, 3, "t", kPolled},
      {"a letter that starts no item keeps the highlight", 1, 4, {"x"}, 1, 4, "x", kPolled},
      {"the separator is never searched", 1, 5, {"-"}, 1, 5, "-", kPolled},
      {"Alt+S opens Settings, again changes nothing", 1, 3, {"@S", "@S", ""}, 4, 1, "", kPolled},
      {"Alt+F opens no title and is typed on", 1, 2, {"@F"}, 1, 2, "F", kPolled},
      {"Alt+M opens Misc", 4, 3, {"@M"}, 5, 1, "", kPolled},
      {"function keys stay in key for the caller", 1, 2, {Ext(scan::F1)}, 1, 2, Ext(scan::F1), kPolled},
      {"Alt+V highlights View..., letting go chooses it", 3, 2, {"@V", ""}, 3, 1, kEnter, Action::Finished},
      {"V without Alt only highlights", 3, 2, {"V", ""}, 3, 1, "", kPolled},
      {"Enter chooses", 4, 2, {kEnter}, 4, 2, kEnter, Action::Finished},
      {"Esc leaves", 4, 2, {kEsc}, 4, 2, kEsc, Action::Finished},
  };
  for (const KeyCase& k : cases) {
    SCOPED_TRACE(k.name);
    Open(k.startCol, k.startRow);
    for (const std::string& e : k.events) Send(e);
    EXPECT_EQ(Column(), k.wantCol);
    EXPECT_EQ(Row(), k.wantRow);
    EXPECT_EQ(LastKey(), Key::FromText(k.wantKey));
    EXPECT_EQ(action, k.wantAction);
    // Closing after each case also proves that the path just taken, including one that ended in
    // Finished, gives back the whole screen.
    action = Action::Close;
    Pull();
    ExpectRestored(1, kScreenRows);
  }
}

TEST_F(PullDownTest, APlainLetterRightBehindAnAltLetterIsTypedWithoutAlt) {
  // Escape, "m", "d" in one burst (a paste, fast typing over ssh): Misc opens and "d" only
  // highlights DOS Access; nothing is chosen when the burst is over.
  Open(1, 1);
  // Both keys are queued before the first poll, so no empty poll separates them. The first Pull
  // opens Misc and the second handles "d", which must not inherit Alt.
  term->PushAltLetter('m');
  term->PushKey("d");
  Pull();
  Pull();
  EXPECT_EQ(Column(), 5);
  EXPECT_EQ(Row(), 3);
  EXPECT_EQ(LastKey(), Key::Char('d'));
  // Had Alt still counted as held, this empty poll would be the release that chooses the item, as
  // it is for Alt+V.
  Send("");
  EXPECT_EQ(action, Action::StillOpen);
  EXPECT_EQ(LastKey(), Key());
  EXPECT_EQ(Row(), 3);
  // Alt+V then a plain key in one burst: View... is still chosen, as Alt was let go, and the
  // key is kept for the command chosen.
  Open(3, 2);
  term->PushAltLetter('v');
  term->PushKey("x");
  Pull();
  Pull();
  EXPECT_EQ(Row(), 1);
  EXPECT_EQ(LastKey(), kEnterKey);
  EXPECT_EQ(action, Action::Finished);
  // The bar reports Enter for the release of Alt without consuming "x", so the next reader of the
  // keyboard gets it.
  EXPECT_EQ(ctx.screen.ReadKey(), "x");
}

TEST_F(PullDownTest, AltDigitIsTypedAsItsDigit) {
  // Alt+2 (scan code 121) in a menu with an item beginning with "2".
  menu[1][5] = "2 Players";
  // Starts on item 2, so that reaching row 1 shows the digit was matched against the new item's
  // first character.
  Open(5, 2);
  term->PushKey(Ext(121), true);
  Pull();
  EXPECT_EQ(Row(), 1);
  EXPECT_EQ(LastKey(), Key::Char('2'));
}

TEST_F(PullDownTest, TheHighlightMovesOnlyToTheLineOfTheNewRow) {
  Open(1, 1);
  Send("t");
  ExpectLineAttr(3, 11, 29, 50);
  ExpectLineAttr(5, 11, 29, 31);
  Send("t");
  ExpectLineAttr(5, 11, 29, 50);
  ExpectLineAttr(6, 11, 29, 31);
}

TEST_F(PullDownTest, ADisabledItemIsDrawnApartSkippedAndNotClickable) {
  // Item 7 of Settings, drawn on screen row 9. Keys must pass over it: Up from 8 goes to 6, and
  // Down from 6 back to 8.
  disabled[7][4] = true;  // "Screen Colors..." on a monochrome display
  Open(4, 1);
  // Settings: title at 35, W = 23, text columns 37..59, frame at 35 and 60.
  EXPECT_EQ(ctx.screen.ScreenText(9, 37, 16), "Screen Colors...");
  ExpectLineAttr(9, 37, 59, 55);
  EXPECT_EQ(AttrAt(9, 35), 49);
  EXPECT_EQ(AttrAt(9, 60), 49);
  ExpectLineAttr(8, 37, 59, 50);

  Send(Ext(scan::End));
  EXPECT_EQ(Row(), 8);
  Send(Ext(scan::Up));
  EXPECT_EQ(Row(), 6);
  Send(Ext(scan::Down));
  EXPECT_EQ(Row(), 8);
  Send("S");  // "Screen Colors..." does not match; wraps back to none
  EXPECT_EQ(Row(), 8);

  Mouse(9, 40, 1);  // click on the disabled item
  Mouse(9, 40, 0);
  EXPECT_EQ(action, Action::StillOpen);
  EXPECT_EQ(Row(), 8);
  ExpectLineAttr(9, 37, 59, 55);
  ExpectLineAttr(10, 36, 59, 31);

  // Item 6 is on row 8. Since the press began on an item that can be chosen, the release over the
  // disabled one finishes with item 6; the click before this, begun on the disabled item, chose
  // nothing although item 8 was highlighted.
  Mouse(8, 40, 1);   // press on "Delete Import File", drag onto the disabled item
  Mouse(9, 40, 1);
  EXPECT_EQ(Row(), 6);
  Mouse(9, 40, 0);   // releasing there chooses what stayed highlighted
  EXPECT_EQ(action, Action::Finished);
  EXPECT_EQ(LastKey(), kEnterKey);
  EXPECT_EQ(Row(), 6);
}

TEST_F(PullDownTest, AMenuWithNothingSelectableHighlightsNothing) {
  disabled[1][3] = true;
  disabled[2][3] = true;
  Open(3, 1);
  // Row 1 was asked for, but with both items disabled the bar reports row 0.
  EXPECT_EQ(Row(), 0);
  // Reports: frame at 26 and 37, text columns 28..35.
  ExpectLineAttr(3, 28, 35, 55);
  ExpectLineAttr(4, 28, 35, 55);
  for (const std::string& e : {Ext(scan::Down), Ext(scan::Up), Ext(scan::Home), Ext(scan::End), std::string("v")}) {
    Send(e);
    EXPECT_EQ(Row(), 0);
  }
  ExpectLineAttr(3, 28, 35, 55);
  ExpectLineAttr(4, 28, 35, 55);
  Mouse(15, 50, 1);  // press outside, release on a disabled item: nothing is chosen
  Mouse(3, 30, 1);
  Mouse(3, 30, 0);
  EXPECT_EQ(action, Action::StillOpen);
  EXPECT_EQ(LastKey(), Key());
  EXPECT_EQ(Row(), 0);
  // Enter finishes even with nothing highlighted, so a caller can receive Enter with row 0 from a
  // menu that does have items.
  Send(kEnter);
  EXPECT_EQ(action, Action::Finished);
  EXPECT_EQ(Row(), 0);
}

struct MouseCase {
  const char* name;
  int startCol, startRow;
  std::vector<std::array<int, 3>> events;  // row, column, buttons
  int wantCol, wantRow;
  std::string wantKey;
  Action wantAction;
};

TEST_F(PullDownTest, MouseChoosesOpensAndLeaves) {
  // A click at row 6 means item 6 - 2 = 4. Titles without items are chosen on release, with Enter
  // and row 0, while a title with items only drops its menu. A release outside counts as Esc and
  // clears the row. In the drag, column 18 on the bar opens Analysis and row 3 below is its first
  // item.
  const std::vector<MouseCase> cases = {
      {"click on F1=Help", 1, 3, {{1, 3, 1}, {1, 3, 0}}, 0, 0, kEnter, Action::Finished},
      {"click on F10=Quit", 1, 3, {{1, 55, 1}, {1, 55, 0}}, 6, 0, kEnter, Action::Finished},
      {"press and release on Settings", 0, 1, {{1, 37, 1}, {1, 37, 0}}, 4, 1, "", Action::StillOpen},
      {"drag from Data along the bar and down onto Picks...", 0, 1,
       {{1, 12, 1}, {1, 14, 1}, {1, 18, 1}, {2, 19, 1}, {3, 19, 1}, {3, 19, 0}}, 2, 1, kEnter, Action::Finished},
      {"click on an item", 1, 1, {{6, 15, 1}, {6, 15, 0}}, 1, 4, kEnter, Action::Finished},
      {"release outside the menus", 1, 2, {{20, 70, 1}, {20, 70, 0}}, 1, 0, kEsc, Action::Finished},
      {"press in a box, release outside", 1, 2, {{4, 15, 1}, {15, 50, 1}, {15, 50, 0}}, 1, 0, kEsc,
       Action::Finished},
  };
  for (const MouseCase& m : cases) {
    SCOPED_TRACE(m.name);
    Open(m.startCol, m.startRow);
    for (const auto& e : m.events) Mouse(e[0], e[1], static_cast<uint8_t>(e[2]));
    EXPECT_EQ(Column(), m.wantCol);
    EXPECT_EQ(Row(), m.wantRow);
    EXPECT_EQ(LastKey(), Key::FromText(m.wantKey));
    EXPECT_EQ(action, m.wantAction);
    action = Action::Close;
    Pull();
    ExpectRestored(1, kScreenRows);
  }
}

TEST_F(PullDownTest, PressOnATitleHighlightsNoItemUntilReleased) {
  // While the button is down on a title no item is highlighted, so a drag can still go anywhere;
  // the release then highlights the first item.
  Open(0, 1);
  Mouse(1, 37, 1);
  EXPECT_EQ(Column(), 4);
  EXPECT_EQ(Row(), 0);
  ExpectLineAttr(3, 37, 59, 50);
  Mouse(1, 37, 0);
  EXPECT_EQ(Row(), 1);
  ExpectLineAttr(3, 36, 59, 31);
}

TEST_F(PullDownTest, RightButtonWaitsForItsRelease) {
  Open(1, 2);
  // Everything is queued before a single Pull, which must take in the press, the move and the
  // release together and stop before "t". Returning at the press would leave the release behind to
  // disturb whatever runs next.
  term->PushMouse(10, 60, 2);
  term->PushMouse(11, 60, 2);
  term->PushMouse(11, 60, 0);
  term->PushKey("t");
  Pull();
  EXPECT_EQ(LastKey(), kEscKey);
  EXPECT_EQ(action, Action::Finished);
  // Redraw takes the finished menu up again and polls in the same call, so "t" already moves the
  // highlight to item 3.
  action = Action::Redraw;
  Pull();  // the key left queued behind the release is the next poll's
  EXPECT_EQ(LastKey(), Key::Char('t'));
  EXPECT_EQ(Row(), 3);
}

TEST_F(PullDownTest, WithoutAMouseMouseEventsAreIgnored) {
  // The same click on "F1=Help" finishes the menu when a mouse is present.
  ctx.colors.mousePresent = 0;
  Open(1, 2);
  Mouse(1, 3, 1);
  Mouse(1, 3, 0);
  EXPECT_EQ(Column(), 1);
  EXPECT_EQ(Row(), 2);
  EXPECT_EQ(action, Action::StillOpen);
}

// A bar whose second title starts at column 61: the box's place depends on the item width.
struct EdgeCase {
  const char* name;
  std::string item;
  int wantLeft;        // left frame column
  int wantRightFrame;  // right frame column
};

TEST_F(PullDownTest, ABoxNearColumn80IsMovedLeftAndLosesItsRightShadow) {
  const std::vector<EdgeCase> cases = {
      {"fits: right frame at 79, column 80 left alone", std::string(16, 'W'), 60, 79},
      {"too wide: moved left so that the frame is at 80", std::string(20, 'W'), 57, 80},
  };
  for (const EdgeCase& e : cases) {
    SCOPED_TRACE(e.name);
    std::array<std::array<std::string, 2>, 3> edge{};
    std::array<std::array<bool, 2>, 3> off{};
    // The first title fills columns 2 to 58, which puts "Tools" at 61 and its box's usual left
    // frame at 60. With 16 characters the right frame is at 60 + 16 + 3 = 79. With 20 it would be
    // at 83, so the box moves 3 columns left, to 57.
    edge[0][0] = std::string(57, 'T');
    edge[0][1] = "Tools";
    edge[1][1] = e.item;
    edge[2][1] = "Short";
    PullDown edgeBar(1, 1);
    edgeBar.Run(GridMenuView(edge, off), Action::Open, ctx);
    EXPECT_EQ(ctx.screen.ScreenCell(1, 60).attr, 48 / 16 + 8);  // the title itself stays in place
    EXPECT_EQ(ctx.screen.ScreenCell(2, e.wantLeft).ch, kFrameTL);
    EXPECT_EQ(ctx.screen.ScreenCell(2, e.wantRightFrame).ch, kFrameTR);
    EXPECT_EQ(ctx.screen.ScreenCell(3, e.wantRightFrame).ch, kSide);
    EXPECT_EQ(ctx.screen.ScreenText(3, e.wantLeft + 2, static_cast<int>(e.item.size())), e.item);
    // At 79 one shadow column would still fit, yet none is drawn. At 80 the inner loop has no
    // columns to check. Rows 2 to 6 cover the two-item box and the shadow row below it.
    for (int rr = 2; rr <= 6; ++rr) {
      for (int c = e.wantRightFrame + 1; c <= kScreenCols; ++c) {
        EXPECT_EQ(ctx.screen.ScreenCell(rr, c), before[CellIndex(rr, c)]) << "no right shadow at " << rr << "," << c;
      }
    }
    ExpectLineAttr(6, e.wantLeft + 2, e.wantRightFrame, 8);
    EXPECT_EQ(ctx.screen.ScreenCell(6, e.wantLeft + 1), before[CellIndex(6, e.wantLeft + 1)]);
    edgeBar.Run(GridMenuView(edge, off), Action::Close, ctx);
    ExpectRestored(1, kScreenRows);
  }
}

struct ModalCase {
  const char* name;
  std::vector<std::string> keys;
  int wantCol, wantRow;
  std::string wantKey;
};

TEST_F(PullDownTest, AModalRunLeavesTheScreenAsItFoundIt) {
  const std::vector<ModalCase> cases = {
      {"Down, Right, Enter", {Ext(scan::Down), Ext(scan::Right), kEnter}, 2, 1, kEnter},
      {"Esc at once", {kEsc}, 1, 1, kEsc},
      {"Left to a title without items, then Enter", {Ext(scan::Left), Ext(scan::Left), "x", kEnter}, 6, 0, kEnter},
  };
  for (const ModalCase& m : cases) {
    SCOPED_TRACE(m.name);
    // A modal run handles all its keys inside one call, so they have to be queued beforehand. In
    // the first case Down goes to item 2 of Data, Right to item 1 of Analysis, and Enter chooses
    // that.
    for (const std::string& k : m.keys) term->PushKey(k);
    bar.MoveTo(1, 1);
    action = Action::Modal;
    Pull();
    EXPECT_EQ(action, Action::Modal);
    EXPECT_EQ(Column(), m.wantCol);
    EXPECT_EQ(Row(), m.wantRow);
    EXPECT_EQ(LastKey(), Key::FromText(m.wantKey));
    // No Close is sent here: the modal run has to use up its keys and take its own menu down
    // before it returns.
    EXPECT_TRUE(term->ScriptEmpty());
    ExpectRestored(1, kScreenRows);
  }
}

// Every way through an open bar ends, on close, with the screen exactly as before it opened.
TEST_F(PullDownTest, ClosingGivesBackRowOneAndTheBoxRectangle) {
  // Each function runs between the same Open and Close, and works on the fixture's bar and screen
  // by reference.
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"moving along the bar", [&] {
         Send(Ext(scan::Right));
         Send(Ext(scan::Right));
         Send(Ext(scan::Left));
       }},
      {"the caller moves the menu between polls", [&] {
         // The bar is moved behind its back, and the next poll has to notice, remove the Data box
         // and draw Settings with item 3, which is on row 5.
         bar.MoveTo(4, 3);
         Send("");
         EXPECT_EQ(ctx.screen.ScreenText(5, 37, 23), "Home Field Advantage...");
         ExpectLineAttr(5, 36, 59, 31);
         ExpectRestored(2, 12, 1, 34);  // the Data box is gone
       }},
      {"a command ran and the menu was reopened", [&] {
         Send(kEnter);
         // A failed ASSERT returns from this lambda only, so the close and the restore check after
         // it still run.
         ASSERT_EQ(action, Action::Finished);
         ctx.screen.PrintAtRowCol("ZZZZ", 3, 12, 7);  // drawn over the box; the reopen repaints it
         action = Action::Redraw;
         Pull();
         EXPECT_EQ(action, Action::StillOpen);
         EXPECT_EQ(ctx.screen.ScreenText(3, 12, 13), "Data Entry...");
         ExpectLineAttr(3, 11, 29, 31);
       }},
      {"opened again while open", [&] {
         // A second Open must not save the drawn menu as the background, or Close would put the
         // menu back on the screen.
         Send(Ext(scan::Right));
         action = Action::Open;
         Pull();
       }},
  };
  for (const auto& [name, run] : cases) {
    SCOPED_TRACE(name);
    Open(1, 1);
    run();
    action = Action::Close;
    Pull();
    EXPECT_EQ(action, Action::Close);
    ExpectRestored(1, kScreenRows);
  }
}

// Each bar answers for its own screen: closing one that never opened leaves another's alone.
TEST_F(PullDownTest, ABarClosesOnlyWhatItOpened) {
  // The second bar shares the screen but has saved nothing from it, so its Close has to be a no-op
  // that leaves the first one open.
  Open(1, 2);
  const Grid withBar = ctx.screen.ScreenGrid();
  PullDown other;
  EXPECT_EQ(other.Run(GridMenuView(menu, disabled), Action::Close, ctx), Action::Close);
  EXPECT_TRUE(ctx.screen.ScreenGrid() == withBar);
  EXPECT_TRUE(bar.IsOpen());
  EXPECT_FALSE(other.IsOpen());
  action = Action::Close;
  Pull();
  EXPECT_FALSE(bar.IsOpen());
  ExpectRestored(1, kScreenRows);
}

TEST_F(PullDownTest, ASingleMenuBarKeepsItsScreenAcrossLeftAndRight) {
  std::array<std::array<std::string, 1>, 3> single{};
  std::array<std::array<bool, 1>, 3> off{};
  single[0][0] = "File";
  single[1][0] = "Open";
  single[2][0] = "Save";
  PullDown singleBar(0, 1);
  const MenuView view = GridMenuView(single, off);
  Action act = singleBar.Run(view, Action::Open, ctx);
  // With one column, Right wraps from column 0 to itself. The bar must not save the screen again
  // with its own box on it, or the final Close would restore that box.
  term->PushKey(Ext(scan::Right));
  act = singleBar.Run(view, act, ctx);
  EXPECT_EQ(singleBar.Column(), 0);
  EXPECT_EQ(singleBar.Row(), 1);
  EXPECT_EQ(ctx.screen.ScreenText(3, 3, 4), "Open");
  singleBar.Run(view, Action::Close, ctx);
  ExpectRestored(1, kScreenRows);
}

}  // namespace
}  // namespace spw
