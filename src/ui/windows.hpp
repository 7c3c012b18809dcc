// Framed pop-up windows and the centred double-line box, each giving back the screen under it.
#pragma once

#include <string>

#include "ui/colorset.hpp"

namespace spw {

// open != 0 opens the window (with its shadow), 0 closes it; close with the same rectangle.
void PopupWindow(int top, int left, int bottom, int right, const ColorSet& colors, int open);
// lines > 0 opens a box at the cursor row for lines rows of width characters and leaves the
// cursor at its first text position; lines = 0 closes the open box.
void DoubleBox(int lines, int width, const ColorSet& colors);

// A message in a centred window on rows 11-13 (cut to fit the screen) until a key or a mouse
// button; the screen and the cursor come back afterwards. It may open over a pop-up window.
void ShowMessageWindow(const std::string& message, const ColorSet& colors);

}  // namespace spw
