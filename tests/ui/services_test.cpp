/*
 * Drives the screen, keyboard, mouse, sound and clock services behind ctx.screen against a
 * headless terminal instead of a real console. A test queues input through term, calls ctx.screen,
 * and then checks either the cells and cursor that the screen holds or what the terminal recorded,
 * such as shownCursor and tones. Queue order matters: ReadKey takes one queued event per call, and
 * the mouse queries report an event only after ReadKey or PollMouse has taken it in. Rows and
 * columns count from 1 on a 25 by 80 screen, while mouse positions come back as eight units per
 * cell, counted from 0.
 */
#include "ui/services.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "headless_console.hpp"
#include "platform/headless.hpp"
#include "ui/context.hpp"

namespace spw {
namespace {

// GoogleTest builds a new fixture object for each TEST_F, so no test sees cells, queued input or
// mouse state left by another. The tests reach ctx and term through the protected base.
class ServicesTest : public ::testing::Test, protected HeadlessConsole {
 protected:
  ServicesTest() : HeadlessConsole(true, true) {}
};

TEST_F(ServicesTest, CharsOnlyAttributeKeepsColoursAndCursorNeverMoves) {
  ctx.screen.PaintBox(3, 5, 3, 12, 0x1E);
  ctx.screen.Locate(3, 6);
  ctx.screen.PrintAtCursor("abc", kCharsOnly);
  ctx.screen.PrintAtCursor("XY", kCharsOnly);  // cursor still at 3,6: overwrites the same cells
  EXPECT_EQ(ctx.screen.ScreenText(3, 6, 3), "XYc");
  // Columns 5 to 12 are the whole painted box, so this covers both the cells that were printed
  // over and those beside them.
  for (int col = 5; col <= 12; ++col) EXPECT_EQ(ctx.screen.ScreenCell(3, col).attr, 0x1E) << col;
  EXPECT_EQ(ctx.screen.CursorRow(), 3);
  EXPECT_EQ(ctx.screen.CursorCol(), 6);
  // A real attribute recolours the cell, and printing at a given position leaves the cursor at
  // column 6 as well.
  ctx.screen.PrintAtRowCol("Q", 3, 5, 0x70);
  EXPECT_EQ(ctx.screen.ScreenCell(3, 5).attr, 0x70);
  EXPECT_EQ(ctx.screen.CursorCol(), 6);
}

TEST_F(ServicesTest, CursorShapeReachesTheTerminalWithTheCursor) {
  EXPECT_EQ(ctx.screen.CurrentCursorShape(), CursorShape::Normal);
  ctx.screen.Locate(6, 21);
  ctx.screen.ShowCursor(true);
  ctx.screen.SetCursorShape(CursorShape::Block);
  // shownCursor is what the terminal was given, so each check on it comes after a RefreshScreen.
  ctx.screen.RefreshScreen();
  EXPECT_EQ(term->shownCursor, (CursorState{6, 21, true, CursorShape::Block}));
  ctx.screen.SetCursorShape(CursorShape::Underline);
  ctx.screen.RefreshScreen();
  EXPECT_EQ(term->shownCursor.shape, CursorShape::Underline);
  EXPECT_EQ(ctx.screen.CurrentCursorShape(), CursorShape::Underline);
}

TEST_F(ServicesTest, TextPastColumn80ContinuesOnNextRowAndStopsAtScreenEnd) {
  // Columns 79 and 80 take "ab", and "cd" goes on at columns 1 and 2 of row 5.
  ctx.screen.PrintAtRowCol("abcd", 4, 79, 7);
  EXPECT_EQ(ctx.screen.ScreenText(4, 79, 2), "ab");
  EXPECT_EQ(ctx.screen.ScreenText(5, 1, 2), "cd");
  ctx.screen.PrintAtRowCol("xyz", 25, 79, 7);  // the last character falls off the screen
  EXPECT_EQ(ctx.screen.ScreenText(25, 79, 2), "xy");
  ctx.screen.PrintAtRowCol("\x07\x0a\x0d", 1, 1, 7);  // control codes are glyphs, not actions
  EXPECT_EQ(ctx.screen.ScreenText(1, 1, 3), "\x07\x0a\x0d");
}

TEST_F(ServicesTest, ClearBoxWithBlackOrCharsOnly) {
  ctx.screen.PrintAtRowCol("hello", 2, 2, 0x4F);
  // "hello" fills columns 2 to 6. Attribute 0 is a real colour and replaces 0x4F in columns 2 and
  // 3, while kCharsOnly blanks columns 4 to 6 and leaves their 0x4F.
  ctx.screen.ClearBox(2, 2, 2, 3, 0);
  ctx.screen.ClearBox(2, 4, 2, 6, kCharsOnly);
  EXPECT_EQ(ctx.screen.ScreenText(2, 2, 5), "     ");
  EXPECT_EQ(ctx.screen.ScreenCell(2, 2).attr, 0);
  EXPECT_EQ(ctx.screen.ScreenCell(2, 5).attr, 0x4F);
}

TEST_F(ServicesTest, SaveAndRestoreGiveBackExactCells) {
  struct Case { int top, left, bottom, right; size_t cells; };
  // The expected size is rows times columns with both edges included: rows 5 to 25 are 21 and
  // columns 6 to 76 are 71, so 1491 cells. The other two boxes are the extremes, one cell and the
  // full screen.
  for (Case c : {Case{7, 9, 7, 9, 1}, Case{1, 1, 25, 80, 2000}, Case{5, 6, 25, 76, 21 * 71}}) {
    for (int r = 1; r <= 25; ++r) {
      for (int col = 1; col <= 80; ++col) {
        // Character and attribute together differ for every cell, so a restore shifted by a row or
        // column would fail. The largest character code is 25 * 7 + 80 = 255, which still fits in
        // a byte.
        ctx.screen.PrintAtRowCol(std::string(1, static_cast<char>(r * 7 + col)), r, col, (r + col) & 0xFF);
      }
    }
    Grid before = ctx.screen.ScreenGrid();
    CellBuffer saved;
    ctx.screen.SaveBox(c.top, c.left, c.bottom, c.right, saved);
    EXPECT_EQ(saved.size(), c.cells);
    // The clear and the frame overwrite the box between save and restore, so cells that match
    // afterwards must have come from the saved buffer.
    ctx.screen.ClearBox(1, 1, 25, 80, 0x11);
    ctx.screen.DrawFrame(c.top, c.left, c.bottom, c.right, 2, 0x22);
    ctx.screen.RestoreBox(c.top, c.left, c.bottom, c.right, saved);
    for (int r = c.top; r <= c.bottom; ++r) {
      for (int col = c.left; col <= c.right; ++col) {
        ASSERT_EQ(ctx.screen.ScreenCell(r, col), before[static_cast<size_t>(CellIndex(r, col))]) << r << "," << col;
      }
    }
  }
}

TEST_F(ServicesTest, FrameStyles) {
  struct Case { int style; std::string corners; uint8_t h, v; };
  // Corners are listed top left, top right, bottom left, bottom right, followed by the horizontal
  // and vertical side characters. Styles 1 to 4 pick line sets; 42 is itself used as the character
  // code, so corners and sides are all "*".
  for (const Case& c : {Case{1, "\xDA\xBF\xC0\xD9", 196, 179}, Case{2, "\xC9\xBB\xC8\xBC", 205, 186},
                        Case{3, "\xD5\xB8\xD4\xBE", 205, 179}, Case{4, "\xD6\xB7\xD3\xBD", 196, 186},
                        Case{42, "****", 42, 42}}) {
    // Each round starts from blanks in colour 7. This removes the previous frame and gives the
    // inside a known state for the untouched checks below.
    ctx.screen.ClearBox(1, 1, 5, 10, 7);
    ctx.screen.DrawFrame(1, 1, 4, 6, c.style, 0x31);
    std::string corners = {static_cast<char>(ctx.screen.ScreenCell(1, 1).ch), static_cast<char>(ctx.screen.ScreenCell(1, 6).ch),
                           static_cast<char>(ctx.screen.ScreenCell(4, 1).ch), static_cast<char>(ctx.screen.ScreenCell(4, 6).ch)};
    EXPECT_EQ(corners, c.corners) << c.style;
    EXPECT_EQ(ctx.screen.ScreenCell(1, 3).ch, c.h);
    EXPECT_EQ(ctx.screen.ScreenCell(2, 6).ch, c.v);
    EXPECT_EQ(ctx.screen.ScreenCell(2, 3).ch, ' ');  // inside untouched
    EXPECT_EQ(ctx.screen.ScreenCell(2, 3).attr, 7);
    EXPECT_EQ(ctx.screen.ScreenCell(2, 1).attr, 0x31);
  }
}

TEST_F(ServicesTest, ScrollBoxMovesRowsUpAndBlanksTheFreedRowsKeepingColours) {
  // Row r holds its own digit three times in attribute 0x10 + r, so text and colour both tell
  // which row a line came from.
  for (int r = 1; r <= 4; ++r) ctx.screen.PrintAtRowCol(std::string(3, static_cast<char>('0' + r)), r, 1, 0x10 + r);
  ctx.screen.ScrollBox(1, 1, 4, 3, 1);
  EXPECT_EQ(ctx.screen.ScreenText(1, 1, 3), "222");
  EXPECT_EQ(ctx.screen.ScreenCell(1, 1).attr, 0x12);
  EXPECT_EQ(ctx.screen.ScreenText(3, 1, 3), "444");
  EXPECT_EQ(ctx.screen.ScreenText(4, 1, 3), "   ");
  // The freed bottom row loses its "444" but keeps the 0x14 it had before the scroll.
  EXPECT_EQ(ctx.screen.ScreenCell(4, 1).attr, 0x14);
  // Scrolling by the full height of the box leaves no row to move up, so all four become blank.
  ctx.screen.ScrollBox(1, 1, 4, 3, 4);
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(ctx.screen.ScreenText(r, 1, 3), "   ");
}

TEST_F(ServicesTest, PrintListCutsAndPadsEachText) {
  std::vector<std::string> texts = {"Arizona", "NY", ""};
  ctx.screen.Locate(10, 5);
  ctx.screen.PaintBox(10, 5, 12, 9, 0x5A);
  // Each text is cut from its 2nd character to a width of 4 and padded with blanks, one row per
  // text from the cursor down. "Arizona" gives "rizo", "NY" gives "Y" and three blanks, and the
  // empty text gives four blanks.
  ctx.screen.PrintList(texts, 2, 4, kCharsOnly);
  EXPECT_EQ(ctx.screen.ScreenText(10, 5, 5), "rizo ");
  EXPECT_EQ(ctx.screen.ScreenText(11, 5, 4), "Y   ");
  EXPECT_EQ(ctx.screen.ScreenText(12, 5, 4), "    ");
  EXPECT_EQ(ctx.screen.ScreenCell(11, 5).attr, 0x5A);
  EXPECT_EQ(ctx.screen.CursorRow(), 10);
}

TEST_F(ServicesTest, ScreenImageLoadsCellsAfterHeaderAndMissingFileChangesNothing) {
  ctx.screen.PrintAtRowCol("keep", 1, 1, 0x17);
  ctx.screen.LoadScreenImage("no-such-file.dat");
  EXPECT_EQ(ctx.screen.ScreenText(1, 1, 4), "keep");
  char name[] = "/tmp/spwimgXXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  // Only the unique name is needed from mkstemp; the stream below opens the file itself.
  close(fd);
  {
    // The block closes the stream before LoadScreenImage runs, so the bytes are in the file by
    // then.
    std::ofstream out(name, std::ios::binary);
    // The length 7 is needed because the header contains zero bytes, at which a plain C string
    // would end. Character and attribute pairs follow it; the lone "C" has no attribute and is
    // dropped, so the third cell keeps "e" in 0x17.
    out << std::string("\xFD\0\xB8\0\0\xA0\x0F", 7) << "A" << '\x1F' << "B" << '\x2E' << "C";  // half a pair at the end
  }
  ctx.screen.LoadScreenImage(name);
  std::remove(name);
  EXPECT_EQ(ctx.screen.ScreenText(1, 1, 4), "ABep");
  EXPECT_EQ(ctx.screen.ScreenCell(1, 2).attr, 0x2E);
  EXPECT_EQ(ctx.screen.ScreenCell(1, 3).attr, 0x17);
}

TEST_F(ServicesTest, KeysComeOneAtATimeAndMouseEventsOnePerRead) {
  ctx.screen.MouseShow();
  int16_t present = 0;
  ctx.screen.MouseReset(present);
  EXPECT_EQ(present, -1);
  term->PushKey("a");
  term->PushMouse(3, 5, 1);
  term->PushMouse(3, 6, 0);
  term->PushKey(Ext(scan::F1));
  EXPECT_EQ(ctx.screen.ReadKey(), "a");
  int16_t x, y, b, count;
  // The press is still queued behind the "a" just read, so no button shows as down yet.
  ctx.screen.MouseState(x, y, b);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(ctx.screen.ReadKey(), "");  // the press
  ctx.screen.MousePresses(1, b, count, x, y);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(count, 1);
  // The event was pushed as row 3, column 5: x is (5 - 1) * 8 = 32 and y is (3 - 1) * 8 = 16.
  EXPECT_EQ(x, 32);
  EXPECT_EQ(y, 16);
  ctx.screen.MousePresses(1, b, count, x, y);
  EXPECT_EQ(count, 0);  // the count restarts
  EXPECT_EQ(ctx.screen.ReadKey(), "");  // the release
  ctx.screen.MouseState(x, y, b);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(ctx.screen.ReadKey(), Ext(scan::F1));
  EXPECT_EQ(ctx.screen.ReadKey(), "");
}

TEST_F(ServicesTest, PollMouseTakesInMouseEventsBehindKeysAndLeavesTheKeys) {
  int16_t present = 0;
  ctx.screen.MouseReset(present);
  term->PushMouse(2, 2, 2);
  // Takes in the press, so button state 2 is set before the key and the release are queued.
  ctx.screen.ReadKey();
  term->PushKey("a");
  term->PushMouse(2, 2, 0);
  int16_t x, y, b;
  // The release waits behind "a". Polling takes it in without using up the key, however often it
  // is repeated, and ReadKey still returns "a" below.
  for (int i = 0; i < 3; ++i) ctx.screen.PollMouse();
  ctx.screen.MouseState(x, y, b);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(ctx.screen.ReadKey(), "a");
}

TEST_F(ServicesTest, MouseRangeClampsAndStateCopyRestoresPresses) {
  int16_t present = 0;
  ctx.screen.MouseReset(present);
  // Limits the pointer to rows 5 to 6 and columns 10 to 20, so the press at row 1, column 1 is
  // reported at row 5, column 10.
  ctx.screen.MouseRange(5, 10, 6, 20);
  term->PushMouse(1, 1, 1);
  ctx.screen.ReadKey();
  std::vector<uint8_t> copy(static_cast<size_t>(MouseStateSize()));
  // The copy must be made before MousePresses, because that query resets the count that the
  // restore is meant to bring back.
  EXPECT_EQ(ctx.screen.MouseSaveState(copy), 0);
  int16_t x, y, b, count;
  ctx.screen.MousePresses(1, b, count, x, y);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(x, 72);  // (10 - 1) * 8
  EXPECT_EQ(y, 32);
  EXPECT_EQ(ctx.screen.MouseRestoreState(copy), 0);
  ctx.screen.MousePresses(1, b, count, x, y);
  EXPECT_EQ(count, 1);  // the press is there again for the next reader
  std::vector<uint8_t> tooShort(2);
  EXPECT_EQ(ctx.screen.MouseSaveState(tooShort), -1);
}

TEST_F(ServicesTest, VisibilityCounterStartsHiddenAndNeverGoesAboveZero) {
  int16_t present = 0;
  ctx.screen.MouseReset(present);
  EXPECT_FALSE(ctx.screen.MousePointerShown());
  ctx.screen.MouseShow();
  // A second show does not stack: if it did, the single hide below would leave the pointer
  // visible.
  ctx.screen.MouseShow();
  EXPECT_TRUE(ctx.screen.MousePointerShown());
  ctx.screen.MouseHide();
  EXPECT_FALSE(ctx.screen.MousePointerShown());
  ctx.screen.MouseShow();
  EXPECT_TRUE(ctx.screen.MousePointerShown());
}

TEST(ServicesNoMouse, EveryQueryGivesZeros) {
  Context ctx(std::make_unique<HeadlessTerminal>(true, false));
  // The outputs start at values other than zero, so the checks prove that the calls wrote zeros
  // rather than left them alone.
  int16_t present = 5;
  ctx.screen.MouseReset(present);
  EXPECT_EQ(present, 0);
  int16_t x = 1, y = 1, b = 1, count = 1;
  ctx.screen.MouseState(x, y, b);
  EXPECT_EQ(x + y + b, 0);
  ctx.screen.MousePresses(1, b, count, x, y);
  EXPECT_EQ(count, 0);
  std::vector<uint8_t> buf(64);
  EXPECT_EQ(ctx.screen.MouseSaveState(buf), -1);
}

TEST_F(ServicesTest, AltIsHeldForTheKeyItCameWithOnly) {
  term->PushAltLetter('v');
  EXPECT_EQ(ctx.screen.AltKeyDown(), -1);  // the Alt key waits at the head
  bool withAlt = false;
  EXPECT_EQ(ctx.screen.ReadKey(withAlt), Ext(47));
  EXPECT_TRUE(withAlt);
  EXPECT_EQ(ctx.screen.AltKeyDown(), -1);  // nothing behind it: still held after its read
  EXPECT_EQ(ctx.screen.ReadKey(withAlt), "");
  EXPECT_EQ(ctx.screen.AltKeyDown(), 0);   // the next read shows it let go

  // In one burst (Escape, "v", "x"): the plain key behind shows Alt was let go before it.
  term->PushAltLetter('v');
  term->PushKey("x");
  // Asking about Alt looks at the waiting key without taking it, so the plain "x" behind it does
  // not matter until the Alt key has been read.
  EXPECT_EQ(ctx.screen.AltKeyDown(), -1);
  EXPECT_EQ(ctx.screen.ReadKey(withAlt), Ext(47));
  EXPECT_TRUE(withAlt);
  EXPECT_EQ(ctx.screen.AltKeyDown(), 0);
  EXPECT_EQ(ctx.screen.ReadKey(withAlt), "x");
  EXPECT_FALSE(withAlt);
  EXPECT_EQ(ctx.screen.AltKeyDown(), 0);
}

TEST_F(ServicesTest, IdlePollsSleepOnlyAfterAFirstEmptyOne) {
  // The exact comparisons rely on a tick count that moves through waits, not through the time the
  // test takes to run.
  int32_t t0 = ctx.screen.TickCount();
  EXPECT_EQ(ctx.screen.ReadKey(), "");
  EXPECT_EQ(ctx.screen.TickCount(), t0);  // the first empty poll never waits
  EXPECT_EQ(ctx.screen.ReadKey(), "");
  EXPECT_GT(ctx.screen.TickCount(), t0);  // an idle loop sleeps instead of spinning
  int32_t t1 = ctx.screen.TickCount();
  ctx.screen.PrintAtRowCol("x", 1, 1, 7);  // drawing counts as work: the next poll does not wait
  EXPECT_EQ(ctx.screen.ReadKey(), "");
  EXPECT_EQ(ctx.screen.TickCount(), t1);
}

TEST_F(ServicesTest, ToneAndWaitTicks) {
  int32_t t0 = ctx.screen.TickCount();
  // Neither of these two calls sounds or waits, although both ask for 18 ticks.
  ctx.screen.Tone(0, 18);
  ctx.screen.Tone(36, 18);
  EXPECT_EQ(ctx.screen.TickCount(), t0);
  EXPECT_TRUE(term->tones.empty());
  ctx.screen.Tone(440, 5);
  EXPECT_EQ(ctx.screen.TickCount(), t0 + 5);
  EXPECT_EQ(term->tones, std::vector<int>{440});
  ctx.screen.WaitTicks(-3);
  ctx.screen.WaitTicks(0);
  EXPECT_EQ(ctx.screen.TickCount(), t0 + 5);
  // This effect plays four tones and takes 5 ticks in all, moving the count from t0 + 5 to t0 +
  // 10.
  ctx.screen.SoundEffect(6);
  EXPECT_EQ(term->tones, (std::vector<int>{440, 659, 523, 659, 523}));
  EXPECT_EQ(ctx.screen.TickCount(), t0 + 10);
  // A pause in the queue holds back the key behind it, so ReadKey waits 3 ticks and then returns
  // "k" in the same call.
  term->PushPause(3);
  term->PushKey("k");
  EXPECT_EQ(ctx.screen.ReadKey(), "k");
  EXPECT_EQ(ctx.screen.TickCount(), t0 + 13);
}

TEST_F(ServicesTest, ClockShowsTwelveHourTimeAndComesBackOverAClear) {
  struct Case { int64_t seconds; std::string text; };
  for (const Case& c : {Case{0, "12:00:00 am"}, Case{9 * 3600 + 5 * 60 + 7, "09:05:07 am"},
                        Case{12 * 3600, "12:00:00 pm"}, Case{23 * 3600 + 59 * 60 + 59, "11:59:59 pm"}}) {
    // The extra 400 milliseconds must not show, as the clock displays whole seconds. Second 0
    // reads as 12 am and second 43200 as 12 pm, never as hour 00.
    term->SetMillisOfDay(c.seconds * 1000 + 400);
    ctx.screen.ScreenClock(24, 70, 0x1F, 1);
    EXPECT_EQ(ctx.screen.ScreenText(24, 70, 11), c.text);
    EXPECT_EQ(ctx.screen.ScreenCell(24, 80).attr, 0x1F);
  }
  term->SetMillisOfDay(1000);
  // Wipes the clock's row; the ReadKey after it draws the running clock again with the new time,
  // with no further ScreenClock call.
  ctx.screen.ClearBox(24, 1, 24, 80, 0);
  ctx.screen.ReadKey();
  EXPECT_EQ(ctx.screen.ScreenText(24, 70, 11), "12:00:01 am");
  ctx.screen.ScreenClock(24, 70, 0x1F, 0);
  term->SetMillisOfDay(5000);
  ctx.screen.ReadKey();
  EXPECT_EQ(ctx.screen.ScreenText(24, 70, 11), "12:00:01 am");  // stopped: the last time stays
}

// Two runs side by side share no cell, cursor, key or mouse state.
TEST(ServicesTwoScreens, EachKeepsItsOwnScreenAndInput) {
  auto t1 = std::make_unique<HeadlessTerminal>(true, true);
  auto t2 = std::make_unique<HeadlessTerminal>(true, true);
  // The raw pointers are taken before the moves, which leave t1 and t2 empty. Each Context then
  // owns its terminal, so these pointers are good only while one and two live.
  HeadlessTerminal* term1 = t1.get();
  HeadlessTerminal* term2 = t2.get();
  Context one(std::move(t1));
  Context two(std::move(t2));
  one.screen.PrintAtRowCol("first", 3, 4, 0x1E);
  one.screen.Locate(7, 8);
  EXPECT_EQ(two.screen.ScreenText(3, 4, 5), "     ");
  EXPECT_EQ(two.screen.CursorRow(), 1);
  EXPECT_EQ(two.screen.CursorCol(), 1);
  one.screen.RefreshScreen();
  two.screen.RefreshScreen();
  EXPECT_EQ(term2->shownCursor.row, 1);
  EXPECT_EQ(term1->shownCursor.row, 7);

  // Both queues are filled before either is read, and the second is read first, so a shared queue
  // would hand out the wrong key.
  term1->PushKey("a");
  term2->PushKey("b");
  EXPECT_EQ(two.screen.ReadKey(), "b");
  EXPECT_EQ(one.screen.ReadKey(), "a");
  // A key put back is returned by the next ReadKey of the same screen, while the other screen
  // still reads nothing.
  two.screen.UnreadKey("c");
  EXPECT_EQ(one.screen.ReadKey(), "");
  EXPECT_EQ(two.screen.ReadKey(), "c");

  int16_t present = 0;
  one.screen.MouseReset(present);
  two.screen.MouseReset(present);
  term1->PushMouse(3, 5, 1);
  one.screen.ReadKey();
  int16_t x, y, b, count;
  two.screen.MousePresses(1, b, count, x, y);
  EXPECT_EQ(count, 0);
  one.screen.MousePresses(1, b, count, x, y);
  EXPECT_EQ(count, 1);
  one.screen.MouseShow();
  EXPECT_TRUE(one.screen.MousePointerShown());
  EXPECT_FALSE(two.screen.MousePointerShown());
}

// The adapter code follows what the terminal can show: start-up picks the monochrome colours
// and disables Screen Colors by it.
TEST(ServicesAdapter, ColourTerminalIsAdapterSevenMonochromeOne) {
  for (const bool color : {true, false}) {
    // The mouse flag stays true in both rounds, so only the colour flag can change the adapter
    // code.
    Context ctx(std::make_unique<HeadlessTerminal>(color, true));
    EXPECT_EQ(ctx.screen.DisplayAdapter(), color ? 7 : 1) << color;
  }
}

}  // namespace
}  // namespace spw
