// The calculator and the calendar of the Misc menu in a real terminal: what they draw, the
// keyboard, the keypad and the mouse, and the screen given back when they close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_fixture.hpp"

namespace spw::e2e {
namespace {

// Every cell's character and colours.
struct Snapshot {
  std::vector<std::string> rows;
  std::vector<int> attrs;
};

Snapshot Take(const PtyScreen& s) {
  Snapshot snap;
  for (int r = 1; r <= s.Rows(); ++r) {
    snap.rows.push_back(s.Row(r));
    for (int c = 1; c <= s.Cols(); ++c) snap.attrs.push_back(s.Attr(r, c));
  }
  return snap;
}

struct Box {
  int top, left, bottom, right;
};

// What differs: any character on the screen, and the colours of the cells under the window
// and its shadow ("" when nothing does). Colours outside are the menu's, which redraws its
// drop-down after every command.
std::string Differences(const Snapshot& before, const Snapshot& after, const PtyScreen& s, Box under) {
  std::string out;
  for (int r = 1; r <= s.Rows(); ++r) {
    if (before.rows[r - 1] != after.rows[r - 1]) out += "row " + std::to_string(r) + ": " + after.rows[r - 1] + "\n";
  }
  int shown = 0;
  for (int r = under.top; r <= under.bottom; ++r) {
    for (int c = under.left; c <= under.right; ++c) {
      const size_t i = static_cast<size_t>((r - 1) * s.Cols() + (c - 1));
      if (before.attrs[i] != after.attrs[i] && shown++ < 8) {
        out += std::to_string(r) + "," + std::to_string(c) + ": attr " + std::to_string(before.attrs[i]) + " -> " +
               std::to_string(after.attrs[i]) + "\n";
      }
    }
  }
  return out;
}

constexpr Box kUnderCalculator = {4, 16, 22, 39};
constexpr Box kUnderCalendar = {4, 16, 16, 41};

// What the terminal types the tests run on describe: cursor shapes (Ss) and the keypad's
// own sequences (smkx) are not in every one of them.
bool HasCursorShapes(const std::string& term) { return term.rfind("xterm", 0) == 0 || term.rfind("tmux", 0) == 0; }
bool HasKeypadMode(const std::string& term) { return term != "linux"; }

class AccessoriesTest : public ProgramTest {
 protected:
  // The Misc drop-down open with item 1 (Calculator) or 2 (Calendar) highlighted.
  std::unique_ptr<PtyScreen> AtMisc(int item, const std::string& today = "951001") {
    auto s = AtMenu({}, today);
    s->Send(keys::Alt('m'));
    EXPECT_TRUE(s->WaitText(3, 47, "Calculator"));
    s->WaitSettled();
    for (int i = 1; i < item; ++i) s->Send(keys::Down);
    const int row = 2 + item;
    EXPECT_TRUE(s->WaitFor([row](const PtyScreen& p) { return p.Attr(row, 47) == 31; }, kDefaultTimeoutMs, "item highlighted"));
    s->WaitSettled();
    return s;
  }
};

TEST_F(AccessoriesTest, CalculatorTapeKeypadAndTheScreenBack) {
  auto s = AtMisc(1);
  const Snapshot before = Take(*s);
  s->ClearRaw();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(4, 20, "\u2561 Calculator \u255e"));
  s->WaitSettled();
  const bool shapes = HasCursorShapes(s->Term()), keypad = HasKeypadMode(s->Term());
  if (keypad) {
    EXPECT_NE(s->Raw().find("\x1b="), std::string::npos) << "the keypad was not switched to its own sequences";
  }
  EXPECT_EQ(s->Attr(5, 20), 49);
  EXPECT_EQ(s->Attr(6, 21), 31);  // the field
  EXPECT_EQ(s->Attr(6, 33), 31);
  EXPECT_EQ(s->CursorPos(), (ScreenPos{6, 21}));
  EXPECT_TRUE(s->CursorVisible());
  if (shapes) {
    EXPECT_EQ(s->CursorShape(), 2);  // underline: overwrite
    s->Send(keys::Ins);
    ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.CursorShape() == 1; }, kDefaultTimeoutMs, "block cursor"));
    s->Send(keys::Ins);
    ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.CursorShape() == 2; }, kDefaultTimeoutMs, "underline cursor"));
  }

  s->Send("12+30\r");
  ASSERT_TRUE(s->WaitText(21, 18, "\u2561 (A)nother Calc \u255e"));
  s->WaitSettled();
  EXPECT_EQ(s->Text(6, 19, 15), "          12.00");
  EXPECT_EQ(s->Text(7, 19, 15), "+         30.00");
  EXPECT_EQ(s->Text(8, 19, 15), "=         42.00");
  for (int col = 18; col <= 35; ++col) EXPECT_EQ(s->Attr(7, col), 49) << col;
  EXPECT_FALSE(s->CursorVisible());

  // Another calculation typed on the keypad: 1 2 + 3 and its Enter.
  s->Send("a");
  ASSERT_TRUE(s->WaitText(6, 19, std::string(15, ' ')));
  s->Send("\x1bOq\x1bOr\x1bOk\x1bOs\x1bOM");
  ASSERT_TRUE(s->WaitText(8, 19, "=         15.00"));
  s->WaitSettled();
  EXPECT_EQ(s->Text(7, 19, 15), "+          3.00");

  s->Send("a");
  ASSERT_TRUE(s->WaitText(8, 19, std::string(15, ' ')));
  const int bells = s->Bells();
  s->Send("99999999999+");  // refused with two notes; the field stays
  ASSERT_TRUE(s->WaitFor([bells](const PtyScreen& p) { return p.Bells() >= bells + 2; }, kDefaultTimeoutMs, "two notes"));
  s->WaitSettled();
  EXPECT_EQ(s->Text(6, 21, 13), "99999999999  ");
  EXPECT_EQ(s->Attr(6, 21), 31);
  EXPECT_EQ(s->Text(7, 19, 1), " ");

  s->ClearRaw();
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitGone("Calculator \u255e"));
  s->WaitSettled();
  EXPECT_EQ(Differences(before, Take(*s), *s, kUnderCalculator), "");
  if (keypad) {
    EXPECT_NE(s->Raw().find("\x1b>"), std::string::npos) << "the keypad was not given back";
  }
  s->Send("\x1bOr\x1bOr");  // keypad 2 is Down again in the menu
  ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.Attr(5, 47) == 31; }, kDefaultTimeoutMs, "DOS Access highlighted"));
}

TEST_F(AccessoriesTest, CalendarPagesMonthsAndTheRightButtonGivesTheScreenBack) {
  auto s = AtMisc(2, "951201");
  const Snapshot before = Take(*s);
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(5, 19, " December   1995    "));
  s->WaitSettled();
  std::string rule = "\u255f";
  for (int i = 0; i < 22; ++i) rule += "\u2500";
  rule += "\u2562";
  EXPECT_EQ(s->Text(6, 16, 24), rule);
  EXPECT_EQ(s->Text(8, 16, 24), rule);
  EXPECT_EQ(s->Text(7, 17, 21), " Su Mo Tu We Th Fr Sa");
  EXPECT_EQ(s->Text(9, 17, 22), std::string(15, ' ') + "  1  2 ");
  EXPECT_EQ(s->Text(14, 17, 22), " 31" + std::string(19, ' '));
  EXPECT_EQ(s->Attr(5, 19), 48);
  EXPECT_EQ(s->Attr(9, 31), 49);  // before the first
  EXPECT_EQ(s->Attr(9, 33), 31);  // today
  EXPECT_EQ(s->Attr(9, 36), 48);
  EXPECT_EQ(s->Attr(10, 40), 8);  // shadow

  s->Send(keys::Up);
  ASSERT_TRUE(s->WaitText(5, 19, " January    1996    "));
  s->WaitSettled();
  EXPECT_EQ(s->Text(9, 17, 22), "     1  2  3  4  5  6 ");
  EXPECT_EQ(s->Text(14, 17, 22), std::string(22, ' '));
  EXPECT_EQ(s->Attr(9, 33), 48);
  s->Send(keys::Left);
  ASSERT_TRUE(s->WaitText(5, 19, " January    1995    "));
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(5, 19, " December   1995    "));
  s->WaitSettled();
  EXPECT_EQ(s->Attr(9, 33), 31);

  s->SendMouse(12, 60, MouseButton::Right, MouseAction::Press);
  ASSERT_TRUE(s->WaitGone(" Su Mo Tu We Th Fr Sa"));
  s->SendMouse(12, 60, MouseButton::Right, MouseAction::Release);
  s->WaitSettled();
  EXPECT_EQ(Differences(before, Take(*s), *s, kUnderCalendar), "");  // the drop-down is still open
}

TEST_F(AccessoriesTest, CalendarOpensOnTheRealYearAndEscapeCloses) {
  auto s = AtMisc(2, "260115");
  const Snapshot before = Take(*s);
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(5, 19, " January    2026    "));
  s->WaitSettled();
  EXPECT_EQ(s->Text(9, 17, 22), std::string(14, ' ') + "1  2  3 ");
  EXPECT_EQ(s->Attr(11, 30), 31);  // Thursday the 15th
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitGone("January    2026"));
  s->WaitSettled();
  EXPECT_EQ(Differences(before, Take(*s), *s, kUnderCalendar), "");
}

}  // namespace
}  // namespace spw::e2e
