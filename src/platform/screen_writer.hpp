// The program's own terminal output: from the screen the terminal shows to the grid the
// program wants, in the fewest bytes the terminal's capabilities allow. Pure functions of
// the grid, the capabilities and the screen state passed in: they return the bytes and
// never write them, read terminfo or keep anything of their own, so they are tested
// without a terminal.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>

#include "platform/cost_model.hpp"
#include "platform/terminal.hpp"
#include "platform/terminal_caps.hpp"

namespace spw {

// A cell as the terminal shows it: the first 437 code that is sent the same way, and the
// first colour byte whose pen is the same (or kDefaultPen / kUnknownPen).
struct ShownCell {
  uint8_t ch = ' ';
  uint8_t zero = 0;  // no padding: a cell compares as one word, a row as plain bytes
  uint16_t pen = kUnknownPen;
  bool operator==(const ShownCell& other) const {
    return std::bit_cast<uint32_t>(*this) == std::bit_cast<uint32_t>(other);
  }
};

// What the terminal shows and the modes it is in, as far as the writer knows. Kept between
// updates so that a colour in force and a cursor where it is cost nothing. A screen belongs
// to one set of capabilities: what it keeps was worked out from them.
struct TermScreen {
  std::array<ShownCell, kScreenRows * kScreenCols> cells{};
  bool known = false;        // false: the next update clears the screen and draws it all
  int row = -1, col = -1;    // the cursor, 0-based; -1: unknown
  uint16_t pen = kUnknownPen;
  int8_t cursorShown = -1;   // 0 hidden, 1 normal, 2 very visible; -1 unknown
  int8_t acs = -1;           // line-drawing set selected; -1 unknown
  // The grid of the last update and its cells as kept here, so that rows the program did
  // not change need no look-up.
  Grid lastGrid{};
  std::array<ShownCell, kScreenRows * kScreenCols> lastWanted{};
  bool lastKnown = false;
  // The lengths of the terminal's strings, worked out as they were first needed.
  CostCache costs;
};

// The bytes that take the terminal from screen to the wanted grid and cursor; screen is
// updated to match.
std::string EncodeUpdate(const TermCaps& caps, TermScreen& screen, const Grid& wanted, const CursorState& cursor);

// The bytes that leave the terminal in its default colours and attributes, the ordinary
// character set and the cursor hidden, as curses expects it when it writes next; the
// screen is forgotten.
std::string EncodeHandOver(const TermCaps& caps, TermScreen& screen);

// The bytes that draw the grid afresh on a terminal whose contents are unknown and leave it
// to whatever writes next (the shell, once the program ends): the grid on show, the default
// colours and attributes, the ordinary character set, and the cursor shown at the start of
// the line below the grid's last row shown (LastRowShown), so that what is written next
// starts on a clean line; below the area's last row that line comes by a newline, which
// scrolls the terminal when it is no taller than the area. The screen is forgotten.
std::string EncodeLeave(const TermCaps& caps, TermScreen& screen, const Grid& grid);

// The last row (1-25) that shows anything: a character other than a blank, or a background
// other than black. 0 when none does.
int LastRowShown(const Grid& grid);

// Something else wrote to the terminal: the next update starts afresh.
void ForgetScreen(TermScreen& screen);

}  // namespace spw
