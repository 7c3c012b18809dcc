// What the terminal can do, read once from its terminfo entry into a plain record that the
// curses backend and the output writer share, with the tables derived from it: how each
// colour byte and each code page 437 character is shown. ReadTermCaps and
// ReadTerminalType are the program's only readers of terminfo; everything else here is
// pure, the capability strings' parameters included.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

// Pens are colour bytes 0-255 and these two.
inline constexpr uint16_t kDefaultPen = 256;  // erased with the terminal's default colours
inline constexpr uint16_t kUnknownPen = 257;  // nothing is known about the cell

// What the terminal can do. Strings are terminfo's, padding removed; an empty string is a
// capability the terminal lacks. ReadTermCaps fills it from terminfo; tests may write one
// and call PrepareTermCaps.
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
  // Asked for at start-up: every colour byte shown as a monochrome display shows it, in the
  // terminal's own colours (PrepareTermCaps then sets depth to None).
  bool monochrome = false;

  std::string cup, home, hpa, vpa, cuf, cub, cuu, cud, cuf1, cub1, cuu1, cud1, cr;
  std::string clear, el, ech, rep;
  std::string csr, ind, ri, indn, rin;
  std::string sgr0, setFg, setBg, op, bold, dim, smul, blink, rev;
  std::string smacs, rmacs, acsc, civis, cnorm, cvvis;
  bool blockIsVeryVisible = false;  // no cursor shapes: a block cursor is shown with cvvis
  // For the backend: leaving the alternate screen, the cursor's shape (Ss with the style as
  // parameter, Se back to the terminal's own) and the keypad's own sequences on and off.
  std::string rmcup, setShape, resetShape, smkx, rmkx;

  // Filled by PrepareTermCaps from the fields above.
  std::array<Pen, 256> pens{};            // per colour byte
  std::array<Glyph, 256> glyphs{};        // per code page 437 character
  std::array<uint8_t, 256> sameGlyph{};   // the first code sent as the same bytes
  std::array<uint16_t, 256> samePen{};    // the first colour byte with the same pen
  std::array<bool, 256> hidden{};         // monochrome: a colour byte whose characters are not shown
  uint16_t defaultLook = kDefaultPen;     // the first colour byte that looks like the default
  bool ansiSgr = false;                   // colours and attributes combine in one CSI ... m
  bool repAscii = false;  // rep is "c CSI n-1 b": used for ASCII characters only, the ones every
                          // terminal with it repeats (tmux ignores it after a UTF-8 character)
  bool lineSet = false;                   // some glyphs come from the line-drawing set
  std::array<std::string, 16> fgParams, bgParams;  // the CSI parameters of each colour
  std::string boldParam, dimParam, smulParam, blinkParam, revParam;
};

// Padding ("$<5>") is a delay for slow terminals; it must never reach the screen.
std::string StripPadding(std::string_view s);

// Text-mode colour numbers have red and blue the other way round from ANSI's.
int16_t AnsiColor(int textModeColor);

// A parameterised capability filled in with p1 and p2 by terminfo's own rules (%p1%d, %i,
// %{n}, arithmetic, %? %t %e %;, ...); false, and out unspecified, for a string those
// rules cannot fill with numbers.
bool ExpandCap(std::string_view cap, int p1, int p2, std::string& out);
// The same, "" for a missing capability or one that cannot be filled.
std::string FormatCap(std::string_view cap, int p1, int p2 = 0);

// The pen a colour byte, kDefaultPen or kUnknownPen stands for.
inline Pen PenOf(const TermCaps& c, uint16_t pen) { return pen < 256 ? c.pens[pen] : Pen{}; }

// Strips the strings' padding, then fills the pens for the colour depth, the glyphs for the
// character set (utf8, else ASCII and the line-drawing set) and the tables derived from them.
void PrepareTermCaps(TermCaps& caps, bool utf8);

// Reads into caps the capabilities of the terminal terminfo has set up (setupterm or
// newterm), with the given size. The colour depth follows the terminal's colours and pairs.
void ReadTermCaps(TermCaps& caps, int height, int width, bool utf8, bool newlineKeepsColumn);

// Reads into caps the capabilities of the terminal type TERM names, as ReadTermCaps does;
// the size and newlineKeepsColumn are the caller's to set once curses has set the terminal
// up. "" when the program can drive it, else what is wrong: TERM unset or unknown, no
// terminfo at all, or no cursor addressing.
std::string ReadTerminalType(TermCaps& caps, bool utf8);

}  // namespace spw
