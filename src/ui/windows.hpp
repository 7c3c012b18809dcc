// Framed pop-up windows and the centred double-line box, each giving back the screen under it.
#pragma once

#include <string>

#include "ui/context.hpp"

namespace spw {

// open != 0 opens the window (with its shadow), 0 closes it; close with the same rectangle.
void PopupWindow(int top, int left, int bottom, int right, Context& ctx, int open);
// lines > 0 opens a box at the cursor row for lines rows of width characters and leaves the
// cursor at its first text position; lines = 0 closes the open box. The frame is drawn in
// attr, the window colour when it is negative.
void DoubleBox(int lines, int width, Context& ctx, int attr = -1);

// A message in a centred window on rows 11-13 (cut to fit the screen) until a key or a mouse
// button; the screen and the cursor come back afterwards. It may open over a pop-up window.
void ShowMessageWindow(const std::string& message, Context& ctx);

}  // namespace spw
