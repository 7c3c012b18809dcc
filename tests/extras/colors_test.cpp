#include "commands/extras/colors.hpp"

#include <gtest/gtest.h>

#include <array>

namespace spw {
namespace {

// bar, window, text, disabled, highlight, alert, desktop
using Roles = std::array<int, 7>;

Roles RolesOf(const ColorSet& c) {
  return {c.barAttr, c.windowAttr, c.textAttr, c.disabledAttr, c.highlightAttr, c.alertAttr, c.desktopAttr};
}

// The scheme table as the design gives it (foreground on background), and the two attributes
// worked out from it: the menu bar's highlighted title and the pick lists' scroll bar.
TEST(ColorSchemes, EachSchemeFillsTheSevenRolesAsTheTableGivesThem) {
  struct Row {
    int scheme;
    Roles roles;
    int titleHighlight, scrollBar;
  };
  const Row rows[] = {
      // Monochrome: black on light grey, white on black for the selection, desktop light grey
      // on black; title white on black, scroll bar light grey on black.
      {1, {112, 112, 112, 112, 15, 15, 7}, 15, 7},
      // Reverse Monochrome: white on black, black on light grey for the selection; title dark
      // grey on black, scroll bar black on light grey.
      {2, {15, 15, 15, 15, 112, 112, 112}, 8, 112},
      // Navy / Azure: black on cyan, blue on cyan windows, light grey on cyan disabled, white on
      // blue selection, black on red alert, light grey on green desktop; title light cyan on
      // black, scroll bar cyan on blue.
      {3, {48, 49, 48, 55, 31, 64, 39}, 11, 19},
      // White / Navy: white on blue, dark grey on blue disabled, light blue on light grey
      // selection, light grey on red alert, black on cyan desktop; title light blue on black,
      // scroll bar blue on light grey.
      {4, {31, 31, 31, 24, 121, 71, 48}, 9, 113},
      // Gray / Red: dark grey on red, cyan on red disabled, light red on black selection,
      // yellow on magenta alert, light grey on magenta desktop; title light red on black,
      // scroll bar red on black.
      {5, {72, 72, 72, 67, 12, 94, 87}, 12, 4},
      // Purple / White: magenta on light grey, dark grey on light grey disabled, white on
      // magenta selection, yellow on magenta alert, light grey on green desktop; title white on
      // black, scroll bar light grey on magenta.
      {6, {117, 117, 117, 120, 95, 94, 39}, 15, 87},
      // Yellow / Green: yellow on green, light grey on green disabled, light green on black
      // selection, magenta on green alert, black on light grey desktop; title light green on
      // black, scroll bar green on brown.
      {7, {46, 46, 46, 39, 10, 37, 112}, 10, 98},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.scheme);
    ColorSet colors = StartupColors(true);
    colors.adapter = 7;
    colors.mousePresent = -1;
    ApplyScheme(colors, row.scheme);
    EXPECT_EQ(RolesOf(colors), row.roles);
    EXPECT_EQ(TitleHighlightAttr(colors), row.titleHighlight);
    EXPECT_EQ(ScrollBarAttr(colors), row.scrollBar);
    EXPECT_EQ(colors.adapter, 7);  // a scheme is the seven roles only
    EXPECT_EQ(colors.mousePresent, -1);
  }
}

// Before the stored scheme applies; a stored number outside 1..7 keeps these.
TEST(ColorSchemes, StartUpSetsAndSchemesOutOfRange) {
  EXPECT_EQ(RolesOf(StartupColors(true)), (Roles{48, 49, 48, 52, 31, 64, 30}));
  EXPECT_EQ(RolesOf(StartupColors(false)), (Roles{112, 112, 112, 112, 15, 80, 7}));
  for (int scheme : {0, 8, -1, 32767}) {
    SCOPED_TRACE(scheme);
    ColorSet colors = StartupColors(false);
    ApplyScheme(colors, scheme);
    EXPECT_EQ(RolesOf(colors), (Roles{112, 112, 112, 112, 15, 80, 7}));
  }
}

}  // namespace
}  // namespace spw
