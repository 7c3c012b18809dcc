/*
 * Fills a ColorSet from rows of seven attributes, for start-up or for a chosen scheme; both go
 * through Fill, so each row must keep its order.
 */
#include "commands/extras/colors.hpp"

namespace spw {

namespace {
// bar, window, text, disabled, highlight, alert, desktop
constexpr std::array<std::array<int16_t, 7>, 7> kSchemes = {{
    {112, 112, 112, 112, 15, 15, 7},
    {15, 15, 15, 15, 112, 112, 112},
    {48, 49, 48, 55, 31, 64, 39},
    {31, 31, 31, 24, 121, 71, 48},
    {72, 72, 72, 67, 12, 94, 87},
    {117, 117, 117, 120, 95, 94, 39},
    {46, 46, 46, 39, 10, 37, 112},
}};

void Fill(ColorSet& c, const std::array<int16_t, 7>& a) {
  c.barAttr = a[0];
  c.windowAttr = a[1];
  c.textAttr = a[2];
  c.disabledAttr = a[3];
  c.highlightAttr = a[4];
  c.alertAttr = a[5];
  c.desktopAttr = a[6];
}
}  // namespace

ColorSet StartupColors(bool isColor) {
  ColorSet c;
  // Close to schemes 3 and 1 but not equal: the colour set differs in disabled and desktop, the
  // other in alert.
  Fill(c, isColor ? std::array<int16_t, 7>{48, 49, 48, 52, 31, 64, 30}
                  : std::array<int16_t, 7>{112, 112, 112, 112, 15, 80, 7});
  return c;
}

void ApplyScheme(ColorSet& colors, int scheme) {
  if (scheme < 1 || scheme > 7) return;
  // Schemes count from 1 and rows from 0, so scheme 3 takes row 2.
  Fill(colors, kSchemes[static_cast<size_t>(scheme - 1)]);
}

}  // namespace spw
