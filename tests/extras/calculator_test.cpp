/*
 * Checks the calculator in layers: first the plain functions that turn field text into a number, a
 * number into a fixed-width picture and an entry into a step of the tape, then the whole window on
 * a headless screen, then the entry field alone. The plain functions are tested with tables of
 * cases. The screen tests queue keys, let the calculator run until it has nothing left to read,
 * and look at the cells at that moment. The fixture paints a background before each test, and the
 * calculator has to put it back when it closes.
 */
#include "commands/extras/calculator.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/extras/commands.hpp"
#include "headless_console.hpp"
#include "platform/headless.hpp"
#include "ui/context.hpp"
#include "ui/help.hpp"
#include "ui/keys.hpp"

namespace spw {
namespace {

// One byte is one screen cell, so this sign takes a single position of the 14 in a result and is
// padded with 13 blanks.
const std::string kInfinity = "\xEC";
const std::string kLabel = "\xB5 (A)nother Calc \xC6";

// Text of blanks alone gives an empty string; without that test the npos from the search would
// reach substr, which throws.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The texts are 13 characters long, as the field hands them over. Eleven nines still convert here:
// turning away a number that is too large is the job of EntryRefused, not of the conversion.
TEST(CalcEntryValueTest, FieldTextToNumber) {
  const std::vector<std::pair<std::string, double>> cases = {
      {"             ", 0.0},
      {"12           ", 12.0},
      {"1 2          ", 12.0},           // blanks are ignored
      {"1.5.7        ", 1.5},            // a second point and what follows are left out
      {".5           ", 0.5},
      {"5.           ", 5.0},
      {".            ", 0.0},
      {"0000000000012", 12.0},
      {"99999999999  ", 99999999999.0},
      {"9999999999.99", 9999999999.99},
  };
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(CalcEntryValue(text), value) << text;
}

// The text has exactly the asked width, filled with % when the number doesn't fit. With two
// decimals and the point, 13 cells leave ten digits, so 9999999999.99 fits and 1e10 doesn't. The
// case 1.005 matters because the nearest double lies slightly below it: rounding the binary value
// would give 1.00 where 1.01 is wanted.
TEST(PictureTextTest, RoundedRightAlignedAndNeverWiderThanThePicture) {
  struct Case {
    double value;
    int width;
    const char* text;
    bool fits;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<Case> cases = {
      {12.0, 13, "        12.00", true},
      {0.5, 13, "         0.50", true},           // a 0 before the point
      {1.005, 13, "         1.01", true},          // halves up, as typed
      {0.125, 13, "         0.13", true},
      {99.995, 13, "       100.00", true},         // the carry makes a new digit
      {-5.0, 13, "        -5.00", true},
      {-0.0, 13, "         0.00", true},          // no sign on nothing
      {-0.004, 13, "         0.00", true},
      {1e-300, 13, "         0.00", true},
      {9999999999.99, 13, "9999999999.99", true},
      {1e10, 13, "%%%%%%%%%%%%%", false},          // one digit too many
      {99899998208.0, 14, "99899998208.00", true},
      {-9999999999.0, 14, "-9999999999.00", true},  // the sign takes a digit position
      {-10000000000.0, 14, "%%%%%%%%%%%%%%", false},
      {1e300, 14, "%%%%%%%%%%%%%%", false},
      {inf, 14, "%%%%%%%%%%%%%%", false},
      {nan, 14, "%%%%%%%%%%%%%%", false},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(PictureText(c.value, c.width, text), c.fits) << c.value;
    EXPECT_EQ(text, c.text) << c.value;
  }
}

// A result can fail in two ways: its size passes 99899998208 in either direction, or its picture
// needs more than 14 cells. The case -50000000000 is inside the limit but takes 15 characters with
// its sign, so it becomes % too. Division by zero shows its own sign and leaves the tune off.
TEST(ResultTextTest, LimitsBothWaysDivisionByZeroAndWidth) {
  struct Case {
    const char* name;
    double total;
    bool dividedByZero;
    std::string text;
    bool tune;
  };
  const std::string percent(14, '%');
  const std::vector<Case> cases = {
      {"plain", 42.0, false, "         42.00", false},
      {"at the limit", 99899998208.0, false, "99899998208.00", false},
      {"above the limit", 99899998209.0, false, percent, true},
      {"below minus the limit", -99899998209.0, false, percent, true},
      {"negative too wide for the picture", -50000000000.0, false, percent, true},
      {"widest negative that fits", -9999999999.99, false, "-9999999999.99", false},
      {"division by zero", 0.0, true, std::string(13, ' ') + kInfinity, false},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), false, percent, true},
  };
  for (const Case& c : cases) {
    bool tune = false;
    EXPECT_EQ(ResultText(c.total, c.dividedByZero, tune), c.text) << c.name;
    EXPECT_EQ(tune, c.tune) << c.name;
  }
  // The largest entry that passes fills the 13 cells exactly: ten digits, the point and two
  // decimals.
  EXPECT_FALSE(EntryRefused(9999999999.99));
  EXPECT_TRUE(EntryRefused(1e10));  // its picture would pass the field
  EXPECT_TRUE(EntryRefused(99999999999.0));
}

// One line of the tape as the steps give it.
struct Row {
  // For the first entry both rows are 6, because its result is the number itself and is written
  // over the entry. Later results stand one row below their entry.
  int entryRow;
  int resultRow;
  char resultSign;
  const char* result;  // trimmed
  bool done;
  bool scroll;
  // This and nextSign are compared only while the tape goes on, so the last row of a case carries
  // fillers.
  int nextRow;
  char nextSign;
};

// The key paired with a number is the one that ended it, and it is applied to the number after it.
// In 2 + 3 * 4 = the plus joins 2 and 3 to 5, then the times makes 20. An Enter after the first
// number doesn't finish the tape: it puts = before the next row, and the number typed there leaves
// the total alone, so 7 Enter 5 Enter stays at 7.
TEST(TapeTest, LeftToRightEachNumberOnItsRow) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, int16_t>> entries;
    std::vector<Row> rows;
    double total;
  };
  using namespace calc;
  const std::vector<Case> cases = {
      {"12 + 30 Enter",
       {{12, kPlus}, {30, kEnter}},
       {{6, 6, ' ', "12.00", false, false, 7, '+'}, {7, 8, '=', "42.00", true, false, 0, ' '}},
       42},
      {"7 Enter 5 Enter: the 5 is not used",
       {{7, kEnter}, {5, kEnter}},
       {{6, 6, ' ', "7.00", false, false, 7, '='}, {7, 8, '=', "7.00", true, false, 0, ' '}},
       7},
      {"no precedence: 2 + 3 * 4 =",
       {{2, kPlus}, {3, kTimes}, {4, kEquals}},
       {{6, 6, ' ', "2.00", false, false, 7, '+'},
        {7, 8, '=', "5.00", false, false, 9, '*'},
        {9, 10, '=', "20.00", true, false, 0, ' '}},
       20},
      {"10 / 0 Enter, then on from 0",
       {{10, kDivide}, {0, kPlus}, {4, kEnter}},
       {{6, 6, ' ', "10.00", false, false, 7, '/'},
        {7, 8, '=', "\xEC", false, false, 9, '+'},
        {9, 10, '=', "4.00", true, false, 0, ' '}},
       4},
      {"a large negative total",
       {{0, kMinus}, {9999999999, kTimes}, {9999999999, kEquals}},
       {{6, 6, ' ', "0.00", false, false, 7, '-'},
        {7, 8, '=', "-9999999999.00", false, false, 9, '*'},
        {9, 10, '=', "%%%%%%%%%%%%%%", true, false, 0, ' '}},
       -9999999999.0 * 9999999999.0},
  };
  for (const Case& c : cases) {
    Tape tape;
    // Rows are looked up by the entry's index, so a case with lists of unequal length has to stop
    // here.
    ASSERT_EQ(c.entries.size(), c.rows.size()) << c.name;
    for (size_t i = 0; i < c.entries.size(); ++i) {
      const TapeStep step = AddToTape(tape, c.entries[i].first, c.entries[i].second);
      const Row& r = c.rows[i];
      SCOPED_TRACE(std::string(c.name) + ", entry " + std::to_string(i + 1));
      EXPECT_EQ(step.entryRow, r.entryRow);
      EXPECT_EQ(step.entryText.size(), 13u);
      EXPECT_EQ(step.resultRow, r.resultRow);
      EXPECT_EQ(step.resultSign, r.resultSign);
      EXPECT_EQ(step.resultText.size(), 14u);
      EXPECT_EQ(Trim(step.resultText), r.result);
      // The tune is expected exactly when the result turned into % signs, so the division by zero
      // has to stay silent.
      EXPECT_EQ(step.tune, std::string(r.result).find('%') != std::string::npos);
      EXPECT_EQ(step.done, r.done);
      EXPECT_EQ(step.scroll, r.scroll);
      if (!r.done) {
        EXPECT_EQ(step.nextRow, r.nextRow);
        EXPECT_EQ(step.nextSign, r.nextSign);
      }
    }
    // The total keeps its real value even when its picture is all % signs, as in the last case.
    EXPECT_DOUBLE_EQ(tape.total, c.total) << c.name;
  }
}

// The first entry uses row 6 alone and the later ones use two rows each, so entry n stands on row
// 2n + 3 from the second on: the eighth on 19, its result on 20. From there each step scrolls and
// the next entry is on 19 again.
TEST(TapeTest, ScrollsOnceRow19IsUsedAndKeepsTheNewestThere) {
  Tape tape;
  std::vector<int> entryRows;
  std::vector<bool> scrolls;
  for (int n = 1; n <= 11; ++n) {
    const TapeStep step = AddToTape(tape, n, calc::kPlus);
    entryRows.push_back(step.entryRow);
    scrolls.push_back(step.scroll);
    // Row 6 is left out because the first entry has no separate result row.
    if (step.entryRow > 6) {
      EXPECT_EQ(step.resultRow, step.entryRow + 1);
    }
  }
  EXPECT_EQ(entryRows, (std::vector<int>{6, 7, 9, 11, 13, 15, 17, 19, 19, 19, 19}));
  EXPECT_EQ(scrolls, (std::vector<bool>{false, false, false, false, false, false, false, true, true, true, true}));
  // The sum of 1 to 11: scrolling moves the display and doesn't touch the total.
  EXPECT_DOUBLE_EQ(tape.total, 66.0);
}

// ---- on the screen ----

class CalculatorScreenTest : public ::testing::Test, protected HeadlessConsole {
 protected:
  // The background differs from row to row in letter and attribute, so a row put back in the wrong
  // place shows up. Its attributes run from 0 to 15 and can't be mistaken for the window's 0x31 or
  // the highlight's 0x1F. The cursor is placed before the grid is copied, and ExpectRestored looks
  // for it at the same 24, 5.
  CalculatorScreenTest() : HeadlessConsole(true, true) {
    int16_t present = 0;
    ctx.screen.MouseReset(present);
    ctx.colors.windowAttr = 0x31;
    ctx.colors.highlightAttr = 0x1F;
    // Something under the window that has to come back.
    for (int r = 1; r <= 25; ++r) ctx.screen.PrintAtRowCol(std::string(80, static_cast<char>('a' + r % 26)), r, 1, r % 16);
    ctx.screen.Locate(24, 5);
    before = ctx.screen.ScreenGrid();
  }
  void Keys(const std::string& chars) { term->PushKeys(chars); }
  // Runs the calculator; each check runs when it waits with nothing left to read and may push
  // the next keys. Escape is pushed after the last.
  void Run(std::vector<std::function<void()>> checks) {
    // Counts the checks already begun. It goes up before a check runs, so the keys that check
    // pushes lead to the next check at the following wait.
    size_t next = 0;
    term->exhaustAfterMs = 1000;
    term->onExhausted = [&] {
      if (next < checks.size()) {
        checks[next++]();
      } else {
        term->PushKey("\x1b");
      }
    };
    Calculator(ctx);
    // Fails if the calculator closed early, which would otherwise skip the remaining checks
    // without a word.
    EXPECT_EQ(next, checks.size());
  }
  // Looks at the cursor as well as the cells, since the entry field shows it and changes its
  // shape.
  void ExpectRestored() {
    EXPECT_TRUE(ctx.screen.ScreenGrid() == before) << "the screen under the window did not come back";
    EXPECT_EQ(ctx.screen.CursorRow(), 24);
    EXPECT_EQ(ctx.screen.CursorCol(), 5);
    EXPECT_FALSE(ctx.screen.CursorVisible());
    EXPECT_EQ(ctx.screen.CurrentCursorShape(), CursorShape::Normal);
  }
  std::string Text(int row, int col, int len) { return ctx.screen.ScreenText(row, col, len); }
  int Attr(int row, int col) { return ctx.screen.ScreenCell(row, col).attr; }

  Grid before{};
};

// The field covers columns 21 to 33, so after two digits the cursor is at 23. Once a number is
// accepted it is rewritten as a right-aligned amount, and the highlight gives way to the window's
// colour.
TEST_F(CalculatorScreenTest, TwelvePlusThirtyOnTheTapeThenTheLabel) {
  Keys("12");
  Run({[&] {
         // While typing: the field highlighted, the cursor an underline after the digits.
         EXPECT_EQ(Text(4, 20, 14), "\xB5 Calculator \xC6");
         EXPECT_EQ(Text(6, 21, 13), "12           ");
         EXPECT_EQ(Attr(6, 21), 0x1F);
         EXPECT_EQ(Attr(6, 33), 0x1F);
         EXPECT_EQ(ctx.screen.CursorRow(), 6);
         EXPECT_EQ(ctx.screen.CursorCol(), 23);
         EXPECT_TRUE(ctx.screen.CursorVisible());
         EXPECT_EQ(ctx.screen.CurrentCursorShape(), CursorShape::Underline);
         Keys("+30\r");
       },
       [&] {
         EXPECT_EQ(Text(6, 19, 15), "          12.00");
         EXPECT_EQ(Text(7, 19, 15), "+         30.00");
         EXPECT_EQ(Text(8, 19, 15), "=         42.00");
         for (int row : {6, 7, 8}) {
           for (int col = 18; col <= 35; ++col) EXPECT_EQ(Attr(row, col), 0x31) << row << "," << col;
         }
         EXPECT_EQ(Text(21, 18, 18), kLabel);
         EXPECT_EQ(Attr(21, 18), 0x31);
         EXPECT_FALSE(ctx.screen.CursorVisible());
         Keys("x");  // ignored while the label waits
       },
       [&] { EXPECT_EQ(Text(8, 29, 5), "42.00"); }});
  ExpectRestored();
}

// The 5 on row 7 is shown although it isn't used, and row 8 repeats the 7. Pressing a has to empty
// rows 5 to 20 and start a new tape on row 6, while the label on row 21 stays where it is.
TEST_F(CalculatorScreenTest, AnotherCalcClearsTheTapeAndKeepsTheLabel) {
  Keys("7\r5\r");
  Run({[&] {
         EXPECT_EQ(Text(7, 19, 15), "=          5.00");
         EXPECT_EQ(Text(8, 19, 15), "=          7.00");
         Keys("a");
       },
       [&] {
         for (int row = 5; row <= 20; ++row) EXPECT_EQ(Text(row, 17, 20), std::string(20, ' ')) << row;
         EXPECT_EQ(Text(21, 18, 18), kLabel);
         EXPECT_EQ(Attr(6, 21), 0x1F);  // a new field on row 6
         Keys("10/0\r");
       },
       [&] { EXPECT_EQ(Text(8, 19, 15), "=" + std::string(13, ' ') + kInfinity); }});
  ExpectRestored();
}

// The q is already queued when the label comes up, and then it closes the calculator, whereas the
// x pressed at a waiting label in the first screen test is ignored.
TEST_F(CalculatorScreenTest, AKeyTypedAheadOfTheLabelCloses) {
  Keys("12+30\rq");
  // The calculator should find every key it needs in the queue. If it waits after all, the
  // exception fails the test.
  term->onExhausted = [] { throw std::runtime_error("the calculator waited"); };
  Calculator(ctx);
  ExpectRestored();
}

// Eleven nines with two decimals would need 14 cells and the field has 13, so the plus is refused:
// the tones sound, the text stays as typed and no sign appears on row 7. Backspace takes one nine
// off, and the same plus is then accepted.
TEST_F(CalculatorScreenTest, ElevenNinesSoundTheTuneAndKeepTheField) {
  Keys("99999999999+");
  Run({[&] {
         EXPECT_EQ(term->tones, (std::vector<int>{311, 247}));
         EXPECT_EQ(Text(6, 21, 13), "99999999999  ");
         EXPECT_EQ(Attr(6, 21), 0x1F);
         EXPECT_EQ(Text(7, 19, 1), " ");
         Keys("\b+");
       },
       [&] {
         EXPECT_EQ(Text(6, 21, 13), "9999999999.00");
         EXPECT_EQ(Text(7, 19, 1), "+");
       }});
  ExpectRestored();
}

// The product is far too large, so its 14 cells, columns 20 to 33, fill with % and the frame in
// column 37 has to survive. Columns 38 and 39 hold the shadow over the background; both still show
// the letter of row 10, so comparing them reveals a stray character.
TEST_F(CalculatorScreenTest, LargeNegativeTotalStaysInsideTheWindow) {
  Keys("0-9999999999*9999999999=");
  Run({[&] {
         EXPECT_EQ(Text(10, 19, 19), "=%%%%%%%%%%%%%%   \xBA");
         EXPECT_EQ(Attr(10, 38), 8);  // the shadow is still there
         EXPECT_EQ(Text(10, 38, 1), Text(10, 39, 1));
         EXPECT_EQ(term->tones, (std::vector<int>{311, 247}));
       }});
  ExpectRestored();
}

// The eighth entry stands on rows 19 and 20 and causes one scroll of two rows, which leaves it on
// 17 and 18 and frees 19 and 20 for the ninth. The 1 and the 2 drop off the top, so row 6 now
// begins with their sum, 3.00, and row 5 stays blank.
TEST_F(CalculatorScreenTest, TapeScrollsTwoRowsOnceRow19IsUsed) {
  Keys("1+2+3+4+5+6+7+8+9\r");
  Run({[&] {
         EXPECT_EQ(Text(6, 19, 15), "=          3.00");  // the first rows have gone up
         EXPECT_EQ(Text(17, 19, 15), "+          8.00");
         EXPECT_EQ(Text(18, 19, 15), "=         36.00");
         EXPECT_EQ(Text(19, 19, 15), "+          9.00");
         EXPECT_EQ(Text(20, 19, 15), "=         45.00");
         EXPECT_EQ(Text(5, 17, 20), std::string(20, ' '));
         EXPECT_EQ(Text(21, 18, 18), kLabel);
       }});
  ExpectRestored();
}

TEST_F(CalculatorScreenTest, EscapeOrTheRightButtonClosesAtOnce) {
  Keys("12+3");
  term->PushKey("\x1b");
  term->onExhausted = [] { throw std::runtime_error("the calculator waited"); };
  Calculator(ctx);
  ExpectRestored();

  // The second run uses the same background, which the first has just been shown to restore.
  Keys("99999999999");  // even over a number it would refuse
  // Button value 2 is the right button pressed and 0 is its release. Both are queued before the
  // plus, so that key must still be there for whoever reads next and must not be taken as an
  // answer to the field.
  term->PushMouse(10, 10, 2);
  term->PushMouse(10, 10, 0);
  term->PushKey("+");  // the menu's key: still waiting when the button has been let go
  Calculator(ctx);
  ExpectRestored();
  EXPECT_EQ(ctx.screen.ReadKey(), "+");
}

// F1, then Esc to close the help, then 7 8 typed at once: the field holds 78.
TEST_F(CalculatorScreenTest, DigitsRightAfterTheEscThatClosedTheHelpAreTyped) {
  // The hook clears the key after showing the help, so F1 itself never reaches the entry field.
  ctx.keyHook = [](std::string& key, Context& run) {
    if (key == Ext(scan::F1)) {
      ShowHelp(110, run);
      key.clear();
    }
  };
  // Raw bytes are used instead of whole keys because F1 begins with the same byte as Esc. The
  // input has to tell a sequence from an Esc on its own, and the digits that follow must not be
  // joined to it or lost.
  term->PushBytes("\x1bOP");  // F1
  term->PushBytes("\x1b");    // Esc on its own: it closes the help, not the calculator
  term->PushPause(5);
  term->PushBytes("7");
  term->PushBytes("8");
  Run({[&] { EXPECT_EQ(Text(6, 21, 13), "78           "); }});
  ExpectRestored();
}

// ---- the entry field ----

class CalcEntryTest : public CalculatorScreenTest {
 protected:
  // Types into a field at row 10, column 21; returns the text, and the code and column.
  std::string Type(const std::vector<std::string>& keys, int16_t& code, int& col) {
    for (const std::string& k : keys) term->PushKey(k);
    std::string text;
    // The column goes in as the start of the field and comes back as the place where the cursor
    // ended.
    col = 21;
    ReadCalcEntry(ctx, code, text, 10, col);
    // The returned text has to match the 13 cells on the screen, blanks included.
    EXPECT_EQ(text, ctx.screen.ScreenText(10, 21, 13));
    return text;
  }
};

// Typing overwrites unless Ins was pressed, and the cursor stays within columns 21 to 33. After
// the 13th character it remains on the last cell, so a 14th replaces the 13th, and the first
// Backspace clears that cell without moving. Only the second steps back to 32 and clears it.
// Elsewhere Backspace goes one cell left and blanks it without closing the gap: 123, Left,
// Backspace gives "1 3".
TEST_F(CalcEntryTest, EditingKeys) {
  const std::string home = Ext(scan::Home), end = Ext(scan::End), ins = Ext(scan::Ins), del = Ext(scan::Del);
  const std::string left = Ext(scan::Left), right = Ext(scan::Right);
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // Esc is appended: it ends the field whatever it holds
    const char* text;
    int col;  // where the cursor was at the end
  };
  const std::vector<Case> cases = {
      {"overwrite at Home", {"1", "2", "3", home, "9"}, "923          ", 22},
      {"insert at Home moves the rest right", {"1", "2", "3", home, ins, "9"}, "9123         ", 22},
      {"Del pulls the rest left", {"1", "2", "3", home, del}, "23           ", 21},
      {"Backspace blanks the cell before and leaves the rest", {"1", "2", "3", left, "\b"}, "1 3          ", 22},
      {"Backspace at the start does nothing", {home, "\b", "5"}, "5            ", 22},
      {"End goes after the last character", {"1", "2", home, end, "3"}, "123          ", 24},
      {"End of an empty field is its start", {end, "4"}, "4            ", 22},
      {"Right stops at the last cell", {"1", right, right, right, right, right, right, right, right, right, right, right, right, right, right, "7"}, "1           7", 33},
      {"Left stops at the first cell", {left, left, "8"}, "8            ", 22},
      {"a full field keeps typing into its last cell", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2", "3", "4"}, "1234567890124", 33},
      {"Backspace at the last cell: a character there goes first", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2", "3", "\b"}, "123456789012 ", 33},
      {"then the one before it", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2", "3", "\b", "\b"}, "12345678901  ", 32},
      {"insert in a full field drops the last character", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2", "3", home, ins, "0"}, "0123456789012", 22},
      {"letters and other keys are ignored", {"a", Ext(scan::PgUp), ".", "5"}, ".5           ", 23},
  };
  for (const Case& c : cases) {
    std::vector<std::string> keys = c.keys;
    keys.push_back("\x1b");
    int16_t code = 0;
    int col = 0;
    EXPECT_EQ(Type(keys, code, col), c.text) << c.name;
    EXPECT_EQ(code, calc::kEsc) << c.name;
    EXPECT_EQ(col, c.col) << c.name;
    // The field keeps its highlight when the read ends; going back to the window's colour happens
    // later, in the calculator.
    EXPECT_EQ(Attr(10, 33), 0x1F) << c.name;
  }
}

// Each ending key has its own code, and the 4 typed before it shows that the key ends a field with
// something in it.
TEST_F(CalcEntryTest, EndingKeysAndTheInsertCursor) {
  const std::vector<std::pair<std::string, int16_t>> endings = {
      {"+", calc::kPlus}, {"-", calc::kMinus}, {"*", calc::kTimes}, {"/", calc::kDivide},
      {"=", calc::kEquals}, {"\r", calc::kEnter}, {"\x1b", calc::kEsc}};
  for (const auto& [key, expected] : endings) {
    int16_t code = 0;
    int col = 0;
    Type({"4", key}, code, col);
    EXPECT_EQ(code, expected) << key;
  }
  // This Ins is queued before the read starts, so the first wait already sees the block cursor.
  // The second Ins, pushed during that wait, has to bring the underline back.
  term->PushKey(Ext(scan::Ins));
  int waits = 0;
  term->onExhausted = [&] {
    if (waits++ == 0) {
      EXPECT_EQ(ctx.screen.CurrentCursorShape(), CursorShape::Block);
      term->PushKey(Ext(scan::Ins));
    } else {
      EXPECT_EQ(ctx.screen.CurrentCursorShape(), CursorShape::Underline);
      term->PushKey("\r");
    }
  };
  int16_t code = 0;
  int col = 0;
  Type({}, code, col);
  EXPECT_EQ(code, calc::kEnter);
  // Two waits prove that both cursor checks ran.
  EXPECT_EQ(waits, 2);
}

}  // namespace
}  // namespace spw
