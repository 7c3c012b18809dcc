#include "ui/numfield.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_console.hpp"
#include "platform/headless.hpp"
#include "ui/context.hpp"
#include "ui/help.hpp"
#include "ui/keys.hpp"

namespace spw {
namespace {

const std::string kF1 = Ext(scan::F1);

class NumFieldTest : public ::testing::Test, protected HeadlessConsole {
 protected:
  NumFieldTest() : HeadlessConsole() { ctx.colors.windowAttr = 0x1E; }
  // Types keys (each a string) into a field at row 10, column 40 and returns the mode.
  int16_t Type(int width, int16_t mode, const std::vector<std::string>& keys) {
    for (const std::string& k : keys) term->PushKey(k);
    ctx.screen.Locate(10, 40);
    NumField(value, width, ctx, mode);
    return mode;
  }
  std::string Field(int width) { return ctx.screen.ScreenText(10, 40, width); }

  float value = 99.0f;
};

TEST_F(NumFieldTest, EntriesAsTheFieldShowsThem) {
  struct Case {
    const char* name;
    int width;
    int16_t mode;
    std::vector<std::string> keys;  // Enter is appended
    const char* shown;
    float value;
  };
  const std::vector<Case> cases = {
      {"half point", 5, numfield::kHalves, {"3", "."}, "  3.5", 3.5f},
      {"sign, digits, half; a digit after the half is refused", 5, numfield::kHalves, {"-", "1", "0", ".", "7"}, "-10.5", -10.5f},
      {"the point needs two places", 4, numfield::kHalves, {"1", "0", "0", "."}, " 100", 100.0f},
      {"digits only refuse sign and point", 2, numfield::kDigits, {"-", ".", "4"}, " 4", 4.0f},
      {"no half point in the signed mode", 3, numfield::kSigned, {"-", "9", "."}, " -9", -9.0f},
      {"minus only first", 4, numfield::kSigned, {"5", "-"}, "   5", 5.0f},
      {"backspace removes the last digit", 4, numfield::kHalves, {"4", "5", "\b"}, "   4", 4.0f},
      {"backspace removes the half whole", 4, numfield::kHalves, {"3", ".", "\b", "2"}, "  32", 32.0f},
      {"backspace on an empty field", 3, numfield::kSigned, {"\b", "7"}, "  7", 7.0f},
      {"letters and arrows are ignored", 3, numfield::kSigned, {"a", Ext(scan::Up), "8"}, "  8", 8.0f},
      {"a full field sounds the alarm and starts again", 2, numfield::kDigits, {"1", "0", "5", "6"}, " 6", 6.0f},
      {"a lone minus is 0", 3, numfield::kSigned, {"-"}, "  -", 0.0f},
  };
  for (const Case& c : cases) {
    std::vector<std::string> keys = c.keys;
    keys.push_back("\r");
    term->tones.clear();
    const int16_t mode = Type(c.width, c.mode, keys);
    EXPECT_EQ(Field(c.width), c.shown) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
    EXPECT_EQ(mode, c.mode) << c.name;
    EXPECT_EQ(ctx.screen.ScreenCell(10, 40 + c.width - 1).attr, 0x1E) << c.name;
  }
}

TEST_F(NumFieldTest, FullFieldAlarmIsFourTones) {
  Type(2, numfield::kDigits, {"1", "0", "5", "\r"});
  EXPECT_EQ(term->tones, (std::vector<int>{659, 523, 659, 523}));
  EXPECT_EQ(value, 0.0f);  // the 5 was dropped with the field
}

TEST_F(NumFieldTest, EmptyEnterAndEsc) {
  EXPECT_EQ(Type(3, numfield::kSigned, {"\r"}), numfield::kEmpty);
  EXPECT_EQ(value, 0.0f);
  value = 12.0f;
  EXPECT_EQ(Type(3, numfield::kSigned, {"4", "\x1b"}), numfield::kEscaped);
  EXPECT_EQ(value, 12.0f);
  EXPECT_EQ(Type(4, numfield::kHalves, {"4", "\b", "\r"}), numfield::kEmpty);  // emptied again
}

TEST_F(NumFieldTest, GlobalKeysSeeEveryKeyAndTheEntryGoesOn) {
  static std::vector<std::string> seen;
  static const Context* given;
  seen.clear();
  given = nullptr;
  ctx.keyHook = [](std::string& key, Context& run) {
    seen.push_back(key);
    given = &run;
    if (key == kF1) {
      run.screen.PrintAtRowCol("help", 10, 40, 7);  // a help window drawn over the field...
      run.screen.PrintAtRowCol("  1", 10, 40, 0x1E);  // ...and given back
      key.clear();
    }
  };
  Type(3, numfield::kSigned, {"1", kF1, "2", "\r"});
  EXPECT_EQ(seen, (std::vector<std::string>{"1", kF1, "2", "\r"}));
  EXPECT_EQ(given, &ctx);
  EXPECT_EQ(Field(3), " 12");
  EXPECT_EQ(value, 12.0f);
}

// F1, then Esc to close the help, then 1 1 2 typed at once: all three digits are the number,
// the one right after the Esc too (it is no stand-in for F1 where a digit means something).
TEST_F(NumFieldTest, DigitsRightAfterTheEscThatClosedTheHelpAreTheNumber) {
  ctx.keyHook = [](std::string& key, Context& run) {
    if (key == kF1) {
      ShowHelp(160, run);
      key.clear();
    }
  };
  term->PushBytes("\x1bOP");  // F1
  term->PushBytes("\x1b");    // Esc on its own: it closes the help
  term->PushPause(5);         // a quarter of a second
  for (const char* k : {"1", "1", "2", "\r"}) term->PushBytes(k);
  EXPECT_EQ(Type(3, numfield::kSigned, {}), numfield::kSigned);
  EXPECT_EQ(Field(3), "112");
  EXPECT_EQ(value, 112.0f);
}

}  // namespace
}  // namespace spw
