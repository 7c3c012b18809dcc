// The program's own terminal output: from the screen the terminal shows to the grid the
// program wants, in the fewest bytes the terminal's capabilities allow. A pure encoder: it
// returns the bytes and never writes them, so it is tested without a terminal.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>

#include "platform/terminal.hpp"

namespace spw {

inline constexpr uint8_t kPenBold = 1, kPenDim = 2, kPenUnderline = 4, kPenBlink = 8, kPenReverse = 16;

// How a colour byte looks on the terminal: terminal colour numbers (for the capability that
// sets them; -1 the terminal's own default) and video attributes.
struct Pen {
  int16_t fg = -1;
  int16_t bg = -1;
  uint8_t flags = 0;
  bool operator==(const Pen&) const = default;
};

// The bytes a code page 437 character is sent as; acs: from the line-drawing set.
struct Glyph {
  std::array<char, 4> bytes{};
  uint8_t length = 0;
  bool acs = false;
};

enum class ColorDepth : uint8_t { None, Eight, Sixteen };

inline constexpr int kSgrSlots = 48;

// What the terminal can do. Strings are terminfo's, padding removed; an empty string is a
// capability the terminal lacks. ReadTermCaps fills it from terminfo; tests may write one.
struct TermCaps {
  int height = 25;  // the terminal's size now
  int width = 80;
  bool autoMargin = true;          // am: writing the last column wraps
  bool eatNewlineGlitch = true;    // xenl: ... only at the next character
  bool moveInStandout = true;      // msgr: the cursor may move with attributes on
  bool backColorErase = false;     // bce: erasing paints the current background
  bool newlineKeepsColumn = false; // the tty does not turn "\n" into "\r\n"
  ColorDepth depth = ColorDepth::None;
  bool ansiColorNumbers = true;    // setFg takes ANSI numbers (setaf), else text-mode ones (setf)

  std::string cup, home, hpa, vpa, cuf, cub, cuu, cud, cuf1, cub1, cuu1, cud1, cr;
  std::string clear, el, ech, rep;
  std::string csr, ind, ri, indn, rin;
  std::string sgr0, setFg, setBg, op, bold, dim, smul, blink, rev;
  std::string smacs, rmacs, acsc, civis, cnorm, cvvis;
  bool blockIsVeryVisible = false;  // no cursor shapes: a block cursor is shown with cvvis

  // Filled by PrepareTermCaps from the fields above.
  std::array<Pen, 256> pens{};            // per colour byte
  std::array<Glyph, 256> glyphs{};        // per code page 437 character
  std::array<uint8_t, 256> sameGlyph{};   // the first code sent as the same bytes
  std::array<uint16_t, 256> samePen{};    // the first colour byte with the same pen
  uint16_t defaultLook = 256;             // the first colour byte that looks like the default
  bool ansiSgr = false;                   // colours and attributes combine in one CSI ... m
  bool repAscii = false;  // rep is "c CSI n-1 b": used for ASCII characters only, the ones every
                          // terminal with it repeats (tmux ignores it after a UTF-8 character)
  bool lineSet = false;                   // some glyphs come from the line-drawing set
  std::array<std::string, 16> fgParams, bgParams;  // the CSI parameters of each colour
  std::string boldParam, dimParam, smulParam, blinkParam, revParam;
  // Lengths of the parameterised strings, worked out when first needed.
  mutable std::array<int8_t, kScreenRows * kScreenCols> cupLength{};
  mutable std::array<int8_t, kScreenCols + 1> hpaLength{}, cufLength{}, cubLength{}, echLength{};
  mutable std::array<int8_t, kScreenRows + 1> vpaLength{}, cuuLength{}, cudLength{};
  mutable std::array<uint8_t, 258> penSlot{};                 // pen -> slot + 1
  mutable uint8_t pensSlotted = 0;
  mutable std::array<int8_t, kSgrSlots * kSgrSlots> sgrLength{};            // from slot, to slot (plus one)
};

// Pens for the colour depth and glyphs for the character set (utf8, else ASCII and the
// line-drawing set), then the encoder's tables. Call it after filling the strings.
void PrepareTermCaps(TermCaps& caps, bool utf8);

inline constexpr uint16_t kDefaultPen = 256;  // erased with the terminal's default colours
inline constexpr uint16_t kUnknownPen = 257;  // nothing is known about the cell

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

// What the terminal shows and the modes it is in, as far as the encoder knows. Kept between
// updates so that a colour in force and a cursor where it is cost nothing.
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
};

// The bytes that take the terminal from screen to the wanted grid and cursor; screen is
// updated to match.
std::string EncodeUpdate(const TermCaps& caps, TermScreen& screen, const Grid& wanted, const CursorState& cursor);

// The bytes that leave the terminal in its default colours and attributes, the ordinary
// character set and the cursor hidden, as curses expects it when it writes next; the
// screen is forgotten.
std::string EncodeHandOver(const TermCaps& caps, TermScreen& screen);

// Something else wrote to the terminal: the next update starts afresh.
void ForgetScreen(TermScreen& screen);

// Reads into caps the capabilities of the terminal curses has set up (setupterm or
// newterm), with its size. The colour depth follows the terminal's colours and pairs.
void ReadTermCaps(TermCaps& caps, int height, int width, bool utf8, bool newlineKeepsColumn);

}  // namespace spw
