/*
 * Drives ChooseScheme on the headless console with queued keys and checks the stored scheme
 * number, the active colours and the drawn list. Each case stores a number, sets matching colours,
 * then runs the command until Enter or Esc ends it. Enter must store and apply the highlighted
 * scheme, while Esc must leave both number and colours as they were, even for a number outside 1
 * to 7.
 */
#include "commands/extras/scheme.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "commands/extras/colors.hpp"
#include "commands/extras/commands.hpp"
#include "headless_console.hpp"
#include "platform/headless.hpp"
#include "store/state.hpp"
#include "ui/context.hpp"

namespace spw {
namespace {

const std::string kEnter = "\r";
const std::string kEsc = "\x1b";
const std::string kDown = Ext(scan::Down);
const std::string kUp = Ext(scan::Up);

// Compares field by field, so a field added to ColorSet goes unchecked until it is listed here.
bool SameColors(const ColorSet& a, const ColorSet& b) {
  return a.barAttr == b.barAttr && a.windowAttr == b.windowAttr && a.textAttr == b.textAttr &&
         a.disabledAttr == b.disabledAttr && a.highlightAttr == b.highlightAttr && a.alertAttr == b.alertAttr &&
         a.desktopAttr == b.desktopAttr && a.adapter == b.adapter && a.mousePresent == b.mousePresent;
}

class ChooseSchemeTest : public ::testing::Test, protected HeadlessConsole {
 protected:
  ChooseSchemeTest() : HeadlessConsole() {}
};

TEST_F(ChooseSchemeTest, EnterAppliesEscKeepsNumberAndColours) {
  struct Case { int16_t stored; std::vector<std::string> keys; int16_t after; bool applied; };
  // Down from 7 wraps to 1. A stored 9 opens on 1, so Enter alone stores 1, but Esc keeps the 9.
  for (const Case& c : {Case{3, {kUp, kEnter}, 2, true}, Case{3, {kDown, kEsc}, 3, false},
                        Case{3, {kEnter}, 3, true}, Case{7, {kDown, kEnter}, 1, true},
                        Case{9, {kEnter}, 1, true}, Case{9, {kDown, kEsc}, 9, false},
                        Case{0, {kEsc}, 0, false}, Case{-4, {"y", kEnter}, 7, true}}) {
    ctx.settings.colorScheme = c.stored;
    ctx.colors = StartupColors(true);
    ctx.colors.adapter = 7;
    ctx.colors.mousePresent = -1;
    ApplyScheme(ctx.colors, c.stored);  // an out-of-range number keeps the start-up colours
    const ColorSet before = ctx.colors;
    ColorSet expected = before;
    // Built over the colours in force, so whatever ApplyScheme leaves alone must also survive the
    // choice.
    ApplyScheme(expected, c.after);
    for (const std::string& k : c.keys) term->PushKey(k);
    ChooseScheme(ctx);
    EXPECT_EQ(ctx.settings.colorScheme, c.after) << c.stored;
    EXPECT_TRUE(SameColors(ctx.colors, c.applied ? expected : before)) << c.stored;
  }
}

TEST_F(ChooseSchemeTest, ListOpensOnTheSchemeInForce) {
  struct Case { int16_t stored; int row; };
  // Scheme n sits on row 13 + n, so 3 is on row 16; 9 and 0 fall back to row 14, scheme 1.
  for (Case c : {Case{3, 16}, Case{1, 14}, Case{7, 20}, Case{9, 14}, Case{0, 14}}) {
    ctx.settings.colorScheme = c.stored;
    ctx.colors = StartupColors(true);
    // Runs once the command waits with no key queued, while the list is still drawn; the Esc
    // pushed at the end lets ChooseScheme return.
    term->onExhausted = [&] {
      EXPECT_EQ(ctx.screen.ScreenCell(13, 45).ch, 201);
      EXPECT_EQ(ctx.screen.ScreenCell(21, 66).ch, 188);  // rows 13..21, columns 45..66
      EXPECT_EQ(ctx.screen.ScreenCell(c.row, 47).attr, ctx.colors.highlightAttr) << c.stored;
      EXPECT_EQ(ctx.screen.ScreenText(16, 47, 18), "Navy / Azure      ");
      term->PushKey(kEsc);
    };
    ChooseScheme(ctx);
  }
}

}  // namespace
}  // namespace spw
