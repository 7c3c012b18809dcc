// The output encoder on its own: the bytes it chooses for a terminal described by hand (the
// strings of xterm-256color unless a case changes them). What the bytes do on a terminal is
// checked by the replay into the terminal model (tests/output).
#include "platform/screen_writer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace spw {
namespace {

TermCaps Xterm(ColorDepth depth = ColorDepth::Sixteen) {
  TermCaps c;
  c.cup = "\x1b[%i%p1%d;%p2%dH";
  c.home = "\x1b[H";
  c.hpa = "\x1b[%i%p1%dG";
  c.vpa = "\x1b[%i%p1%dd";
  c.cuf = "\x1b[%p1%dC";
  c.cub = "\x1b[%p1%dD";
  c.cuu = "\x1b[%p1%dA";
  c.cud = "\x1b[%p1%dB";
  c.cuf1 = "\x1b[C";
  c.cub1 = "\b";
  c.cuu1 = "\x1b[A";
  c.cud1 = "\n";
  c.cr = "\r";
  c.clear = "\x1b[H\x1b[2J";
  c.el = "\x1b[K";
  c.ech = "\x1b[%p1%dX";
  c.rep = "%p1%c\x1b[%p2%{1}%-%db";
  c.csr = "\x1b[%i%p1%d;%p2%dr";
  c.ind = "\n";
  c.ri = "\x1bM";
  c.indn = "\x1b[%p1%dS";
  c.rin = "\x1b[%p1%dT";
  c.sgr0 = "\x1b(B\x1b[m";
  c.setFg = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  c.setBg = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  c.op = "\x1b[39;49m";
  c.bold = "\x1b[1m";
  c.dim = "\x1b[2m";
  c.smul = "\x1b[4m";
  c.blink = "\x1b[5m";
  c.rev = "\x1b[7m";
  c.civis = "\x1b[?25l";
  c.cnorm = "\x1b[?12l\x1b[?25h";
  c.backColorErase = true;
  c.newlineKeepsColumn = true;
  c.depth = depth;
  PrepareTermCaps(c, true);
  return c;
}

Grid Filled(uint8_t attr) {
  Grid g;
  g.fill(Cell{' ', attr});
  return g;
}

void Put(Grid& g, int row, int col, std::string_view text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) g[static_cast<size_t>(CellIndex(row, col + static_cast<int>(i)))] = Cell{static_cast<uint8_t>(text[i]), attr};
}

// The colour changes (CSI ... m) in the bytes.
std::vector<std::string> Sgrs(const std::string& bytes) {
  std::vector<std::string> out;
  for (size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    if (end != std::string::npos && bytes[end] == 'm') out.push_back(bytes.substr(at, end - at + 1));
  }
  return out;
}

const CursorState kHidden{};

constexpr const char* kItems[] = {" Data Entry...     ", " Missing Data...   ", " Team Schedules... ",
                                  " Turnovers...      ", " View Database...  "};

// A drop-down of items 19 cells wide at rows 3..7, column 11, the highlight on one row.
Grid Menu(int lit) {
  Grid g = Filled(0x27);
  for (int i = 0; i < 5; ++i) Put(g, 3 + i, 11, kItems[i], i + 3 == lit ? 0x1F : 0x30);
  return g;
}

TEST(ScreenWriter, HighlightMoveStartsWithTheColourInForceAndSendsOneColour) {
  TermCaps caps = Xterm();
  TermScreen screen;
  EncodeUpdate(caps, screen, Menu(3), kHidden);
  for (int lit = 4; lit <= 7; ++lit) {
    const uint16_t inForce = screen.pen;
    std::string out = EncodeUpdate(caps, screen, Menu(lit), kHidden);
    EXPECT_LE(out.size(), 60u) << lit;
    EXPECT_EQ(Sgrs(out).size(), 1u) << lit;
    // The row drawn first is the one whose colour was in force.
    bool litRowFirst = out.find(std::string(kItems[lit - 3], 8)) < out.find(std::string(kItems[lit - 4], 8));
    EXPECT_EQ(litRowFirst ? 0x1F : 0x30, inForce) << lit << " " << ::testing::PrintToString(out);
    // No reset at the end: the colour stays for the next update.
    EXPECT_EQ(out.find("\x1b[m"), std::string::npos);
    EXPECT_EQ(out.find("\x1b(B"), std::string::npos);
  }
}

TEST(ScreenWriter, NothingChangedSendsNothingAndTheColourInForceIsKept) {
  TermCaps caps = Xterm();
  TermScreen screen;
  Grid g = Menu(3);
  EncodeUpdate(caps, screen, g, kHidden);
  EXPECT_EQ(EncodeUpdate(caps, screen, g, kHidden), "");
  uint16_t inForce = screen.pen;
  int attr = inForce;  // a colour byte with that pen
  Put(g, 20, 40, "x", static_cast<uint8_t>(attr));
  std::string out = EncodeUpdate(caps, screen, g, kHidden);
  EXPECT_TRUE(Sgrs(out).empty()) << out;
  EXPECT_EQ(out, "\x1b[20;40Hx");
}

TEST(ScreenWriter, ColourChangesAreOneCodeWithOnlyWhatChanges) {
  TermCaps caps = Xterm();
  TermScreen screen;
  Grid g = Filled(0x27);
  EncodeUpdate(caps, screen, g, kHidden);
  struct Case {
    uint8_t attr;
    std::string sgr;
  };
  // From light grey on green: both colours, the foreground alone, bright, blink.
  for (const Case& c : {Case{0x1F, "\x1b[97;44m"}, Case{0x20, "\x1b[30m"}, Case{0x2E, "\x1b[93m"},
                        Case{0xA7, "\x1b[5m"}, Case{0x17, "\x1b[44m"}}) {
    TermScreen s = screen;
    Grid h = g;
    Put(h, 10, 10, "ab", c.attr);
    std::string out = EncodeUpdate(caps, s, h, kHidden);
    ASSERT_EQ(Sgrs(out).size(), 1u) << int(c.attr);
    EXPECT_EQ(Sgrs(out)[0], c.sgr) << int(c.attr);
  }
  // Blink off needs the reset, which then carries the colours.
  TermScreen s = screen;
  Grid h = g;
  Put(h, 10, 10, "ab", 0xA7);
  EncodeUpdate(caps, s, h, kHidden);
  Put(h, 12, 10, "cd", 0x17);
  std::string out = EncodeUpdate(caps, s, h, kHidden);
  ASSERT_EQ(Sgrs(out).size(), 1u);
  EXPECT_EQ(Sgrs(out)[0], "\x1b[0;37;44m");
}

TEST(ScreenWriter, CursorTakesTheCheapestWay) {
  TermCaps caps = Xterm();
  Grid g = Filled(0x27);
  Put(g, 5, 20, "abcdefgh", 0x27);
  struct Case {
    int row, col;  // where the cursor is wanted, 1-based
    std::string bytes;
  };
  // From row 5, column 22 with light grey on green in force.
  for (const Case& c : {Case{5, 22, ""}, Case{5, 24, "cd"}, Case{5, 21, "\b"}, Case{5, 1, "\r"},
                        Case{6, 22, "\n"}, Case{4, 22, "\x1b[A"}, Case{1, 1, "\x1b[H"}, Case{5, 60, "\x1b[60G"},
                        Case{20, 22, "\x1b[20d"}, Case{20, 60, "\x1b[20;60H"}}) {
    TermScreen screen;
    EncodeUpdate(caps, screen, g, CursorState{5, 22, true});
    std::string out = EncodeUpdate(caps, screen, g, CursorState{c.row, c.col, true});
    EXPECT_EQ(out, c.bytes) << c.row << "," << c.col;
  }
  // A tty that adds a carriage return to "\n": down a row some other way.
  caps.newlineKeepsColumn = false;
  TermScreen screen;
  EncodeUpdate(caps, screen, g, CursorState{5, 22, true});
  EXPECT_EQ(EncodeUpdate(caps, screen, g, CursorState{6, 22, true}), "\x1b[6d");
}

TEST(ScreenWriter, RunsAreOneStringAndRepeatsFold) {
  TermCaps caps = Xterm();
  TermScreen screen;
  Grid g = Filled(0x27);
  Put(g, 8, 1, std::string(80, ' '), 0x30);
  EncodeUpdate(caps, screen, g, kHidden);
  Put(g, 8, 10, "Hello", 0x30);
  Put(g, 8, 16, "world", 0x30);  // one unchanged blank between: written, not skipped
  std::string out = EncodeUpdate(caps, screen, g, kHidden);
  EXPECT_NE(out.find("Hello world"), std::string::npos) << out;
  Put(g, 9, 10, std::string(20, '='), 0x30);
  Put(g, 10, 10, std::string(20, static_cast<char>(0xCD)), 0x30);
  out = EncodeUpdate(caps, screen, g, kHidden);
  EXPECT_NE(out.find("=\x1b[19b"), std::string::npos) << out;
  // A UTF-8 character is sent whole every time: tmux repeats nothing after one.
  std::string doubleLine;
  for (int k = 0; k < 20; ++k) doubleLine += "\u2550";
  EXPECT_NE(out.find(doubleLine), std::string::npos) << out;
  caps.rep.clear();
  PrepareTermCaps(caps, true);
  TermScreen plain;
  out = EncodeUpdate(caps, plain, g, kHidden);
  EXPECT_EQ(out.find("\x1b[19b"), std::string::npos) << out;
  EXPECT_NE(out.find(std::string(20, '=')), std::string::npos);
}

TEST(ScreenWriter, BlanksAreErasedInColourOnlyWhereTheTerminalErasesInColour) {
  TermCaps caps = Xterm();
  Grid g = Filled(0x27);
  Put(g, 12, 1, std::string(60, 'x'), 0x30);
  Grid h = g;
  Put(h, 12, 11, std::string(40, ' '), 0x27);
  TermScreen screen;
  EncodeUpdate(caps, screen, g, kHidden);
  std::string out = EncodeUpdate(caps, screen, h, kHidden);
  EXPECT_NE(out.find("\x1b[40X"), std::string::npos) << out;
  caps.backColorErase = false;
  PrepareTermCaps(caps, true);
  TermScreen noBce;
  EncodeUpdate(caps, noBce, g, kHidden);
  out = EncodeUpdate(caps, noBce, h, kHidden);
  EXPECT_EQ(out.find('X'), std::string::npos) << out;
  // The first screen on a terminal without bce is cleared in the default colours.
  TermScreen fresh;
  out = EncodeUpdate(caps, fresh, g, kHidden);
  EXPECT_EQ(out.rfind("\x1b[?25l\x1b(B\x1b[m\x1b[H\x1b[2J", 0), 0u) << out;
}

// Full-width lines of text moving up by one: the terminal scrolls them. A list beside a
// menu whose lines differ does not pay for the rows the scroll would disturb.
TEST(ScreenWriter, ScrollRegionOnlyWhereItSavesBytes) {
  TermCaps caps = Xterm();
  auto text = [](int first, bool menu) {
    Grid g = Filled(0x17);
    for (int row = 3; row <= 22; ++row) {
      std::string line;
      for (int col = 0; col < (menu ? 12 : 78); ++col) line += static_cast<char>('a' + (first + row + col * 7) % 26);
      Put(g, row, menu ? 40 : 2, line, 0x17);
      std::string item;  // a different word on every row
      for (int col = 0; col < 25; ++col) item += static_cast<char>('A' + (row * 7 + col * 13) % 26);
      if (menu) Put(g, row, 5, item, 0x30);
    }
    return g;
  };
  TermScreen screen;
  EncodeUpdate(caps, screen, text(0, false), kHidden);
  std::string scrolled = EncodeUpdate(caps, screen, text(1, false), kHidden);
  EXPECT_NE(scrolled.find("\x1b[3;22r"), std::string::npos) << scrolled;
  EXPECT_NE(scrolled.find("\x1b[1;25r"), std::string::npos);
  EXPECT_LT(scrolled.size(), 120u);

  TermScreen list;
  EncodeUpdate(caps, list, text(0, true), kHidden);
  std::string out = EncodeUpdate(caps, list, text(1, true), kHidden);
  EXPECT_EQ(out.find("\x1b[1;25r"), std::string::npos) << ::testing::PrintToString(out);
}

// A window and its shadow closing: four rows of blanks to erase in one colour, the cursor
// at the start of the shadow's bottom row. Down a row costs one byte ("\n") and up one
// three ("\x1b[A"), so the best order erases the bottom row where the cursor is, goes up
// to the top once and comes down: 36 bytes. Taking the nearest row next each time climbs
// row by row: "\x1b[37;42m\x1b[23X\x1b[A\b\b\x1b[25X\x1b[A\x1b[25X\x1b[A\x1b[23X", 39 bytes.
TEST(ScreenWriter, FewRunsAreSentInTheCheapestOrderOfAll) {
  TermCaps caps = Xterm();
  Grid desktop = Filled(0x27);
  Grid question = desktop;
  for (int row = 15; row <= 17; ++row) Put(question, row, 29, std::string(23, ' '), 0x70);
  for (int row = 16; row <= 17; ++row) Put(question, row, 52, "  ", 0x08);
  Put(question, 18, 31, std::string(23, ' '), 0x08);
  TermScreen screen;
  EncodeUpdate(caps, screen, desktop, kHidden);
  EncodeUpdate(caps, screen, question, kHidden);
  screen.row = 17;  // row 18, column 31, the shadow's colour in force
  screen.col = 30;
  screen.pen = caps.samePen[0x08];
  EXPECT_EQ(EncodeUpdate(caps, screen, desktop, kHidden),
            "\x1b[37;42m\x1b[23X\x1b[3A\b\b\x1b[23X\n\x1b[25X\n\x1b[25X");
}

// The last screen left for the shell: drawn afresh whatever was shown before, the default
// colours last, the cursor shown at the start of the line under the last row that shows
// anything, so that the shell's prompt starts on a clean line.
TEST(ScreenWriter, LeaveDrawsTheGridAfreshAndPutsTheCursorUnderIt) {
  TermCaps caps = Xterm();
  TermScreen screen;
  EncodeUpdate(caps, screen, Menu(4), kHidden);
  Grid g = Filled(0x07);
  Put(g, 2, 3, "Bye", 0x1F);
  // Light grey on black clears the screen; down a row by "\n" keeps the column here.
  EXPECT_EQ(EncodeLeave(caps, screen, g),
            "\x1b(B\x1b[m\x1b[37;40m\x1b[H\x1b[2J\n\x1b[3G\x1b[97;44mBye\n\r\x1b[?12l\x1b[?25h\x1b(B\x1b[m");
  EXPECT_FALSE(screen.known);
  // Blanks on a background other than black are shown; on the area's last row the line under
  // it comes by a newline, in the default colours.
  Put(g, 25, 80, " ", 0x30);
  std::string out = EncodeLeave(caps, screen, g);
  const std::string end = "\x1b[?12l\x1b[?25h\x1b(B\x1b[m\r\n";
  ASSERT_GE(out.size(), end.size());
  EXPECT_EQ(out.substr(out.size() - end.size()), end) << ::testing::PrintToString(out);
}

TEST(ScreenWriter, LastRowShownCountsCharactersAndBackgrounds) {
  Grid g = Filled(0x07);
  EXPECT_EQ(LastRowShown(g), 0);
  Put(g, 7, 80, "x", 0x00);  // even unseen, a character counts
  EXPECT_EQ(LastRowShown(g), 7);
  Put(g, 9, 1, "\xFF", 0x0F);  // blanks: space, 0 and 255 in any foreground
  Put(g, 10, 1, " ", 0x8F);
  EXPECT_EQ(LastRowShown(g), 7);
  Put(g, 12, 40, " ", 0x70);
  EXPECT_EQ(LastRowShown(g), 12);
}

TEST(ScreenWriter, HandOverLeavesTheDefaultsAndTheNextScreenStartsAfresh) {
  TermCaps caps = Xterm();
  TermScreen screen;
  EncodeUpdate(caps, screen, Menu(4), CursorState{10, 10, true});
  EXPECT_EQ(EncodeHandOver(caps, screen), "\x1b(B\x1b[m\x1b[?25l");
  std::string out = EncodeUpdate(caps, screen, Menu(4), kHidden);
  EXPECT_EQ(out.rfind("\x1b[?25l\x1b(B\x1b[m", 0), 0u) << out;
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
  // A terminal left as curses expects it needs nothing more.
  TermScreen plain;
  plain.pen = caps.defaultLook;
  plain.cursorShown = 0;
  EXPECT_EQ(EncodeHandOver(caps, plain), "");
}

// Monochrome asked for on a colour terminal: each colour byte as a monochrome display shows
// it, worked out by hand from its colours, and no colour ever sent.
TEST(ScreenWriter, MonochromeShowsAttributesOnlyAndHidesBlackOnBlack) {
  TermCaps mono = Xterm();
  mono.monochrome = true;
  PrepareTermCaps(mono, true);
  struct Case {
    uint8_t attr;
    uint8_t flags;
    bool hidden;
  };
  for (const Case& c : {
           Case{0x07, 0, false},                        // light grey on black: normal
           Case{0x70, kPenReverse, false},              // black on light grey
           Case{0x78, kPenReverse | kPenBold, false},   // ... with the intensity bit
           Case{0x0F, kPenBold, false},                 // white on black
           Case{0x01, kPenUnderline, false},            // blue on black
           Case{0x09, kPenUnderline | kPenBold, false},
           Case{0x30, kPenReverse, false},              // black on cyan: the menu bar of scheme 3
           Case{0x31, kPenReverse, false},              // blue on cyan: its windows
           Case{0x37, 0, false},                        // light grey on cyan: lighter than cyan
           Case{0x1F, kPenBold, false},                 // white on blue: its highlight
           Case{0x40, kPenReverse, false},              // black on red: its alerts
           Case{0x24, kPenReverse, false},              // red on green: green is lighter
           Case{0x27, 0, false},                        // light grey on green: its desktop
           Case{0x2A, kPenBold, false},                 // light green on green
           Case{0x87, kPenBlink, false},
           Case{0x00, 0, true},                         // black on black, whatever the
           Case{0x08, 0, true},                         // intensity and blink bits
           Case{0x88, 0, true},
       }) {
    EXPECT_EQ(mono.pens[c.attr], (Pen{-1, -1, c.flags})) << std::hex << int(c.attr);
    EXPECT_EQ(mono.hidden[c.attr], c.hidden) << std::hex << int(c.attr);
  }
  EXPECT_EQ(mono.depth, ColorDepth::None);
  // A screen of them: only attributes and the reset are sent, and a hidden character is not.
  TermScreen screen;
  Grid g = Menu(4);
  Put(g, 10, 5, "seen", 0x0F);
  Put(g, 11, 5, "gone", 0x08);
  Put(g, 12, 5, "under", 0x01);
  std::string out = EncodeUpdate(mono, screen, g, kHidden);
  for (const std::string& sgr : Sgrs(out)) {
    EXPECT_EQ(sgr.find_first_not_of("\x1b[0;1457m"), std::string::npos) << ::testing::PrintToString(sgr);
  }
  EXPECT_NE(out.find("seen"), std::string::npos);
  EXPECT_EQ(out.find("gone"), std::string::npos);
  EXPECT_EQ(screen.cells[static_cast<size_t>(CellIndex(11, 5))].ch, mono.sameGlyph[' ']);  // kept as a blank
}

TEST(ScreenWriter, PensForEachColourDepth) {
  TermCaps mono = Xterm(ColorDepth::None);
  struct Case {
    uint8_t attr;
    uint8_t flags;
  };
  for (const Case& c : {Case{0x70, kPenReverse}, Case{0x07, 0}, Case{0x0F, kPenBold}, Case{0x08, kPenDim},
                        Case{0x01, kPenUnderline}, Case{0x87, kPenBlink}, Case{0x30, kPenReverse}, Case{0x27, 0}}) {
    EXPECT_EQ(mono.pens[c.attr], (Pen{-1, -1, c.flags})) << int(c.attr);
  }
  EXPECT_EQ(mono.defaultLook, 0);  // black on black looks like the default
  TermCaps eight = Xterm(ColorDepth::Eight);
  EXPECT_EQ(eight.pens[0x1E], (Pen{3, 4, kPenBold}));
  EXPECT_EQ(eight.pens[0x17], (Pen{7, 4, 0}));
  TermCaps sixteen = Xterm();
  EXPECT_EQ(sixteen.pens[0x1E], (Pen{11, 4, 0}));
  EXPECT_EQ(sixteen.pens[0x9C], (Pen{9, 4, kPenBlink}));
  // Bright to plain on eight colours goes through the reset.
  TermScreen screen;
  Grid g = Filled(0x17);
  Put(g, 3, 3, "a", 0x1E);
  EncodeUpdate(eight, screen, g, kHidden);
  Grid h = g;
  Put(h, 3, 3, "b", 0x13);
  std::string out = EncodeUpdate(eight, screen, h, kHidden);
  ASSERT_EQ(Sgrs(out).size(), 1u) << out;
  EXPECT_EQ(Sgrs(out)[0], "\x1b[0;36;44m");
}

TEST(ScreenWriter, TerminalOddities) {
  // Padding is for delays, never for the screen.
  TermCaps slow = Xterm();
  slow.cup = "\x1b[%i%p1%d;%p2%dH$<5>";
  slow.sgr0 = "\x1b[m\x0f$<2>";
  PrepareTermCaps(slow, true);
  TermScreen screen;
  std::string out = EncodeUpdate(slow, screen, Menu(3), kHidden);
  EXPECT_EQ(out.find("$<"), std::string::npos);

  // A terminal that wraps at once would scroll when its last cell is written.
  TermCaps wraps = Xterm();
  wraps.eatNewlineGlitch = false;
  PrepareTermCaps(wraps, true);
  TermScreen w;
  Grid g = Filled(0x27);
  EncodeUpdate(wraps, w, g, kHidden);
  Put(g, 25, 79, "yz", 0x30);
  out = EncodeUpdate(wraps, w, g, kHidden);
  EXPECT_NE(out.find('y'), std::string::npos);
  EXPECT_EQ(out.find('z'), std::string::npos);

  // A capability whose parameters cannot be filled in with numbers is never used: along
  // the row by cuf instead of hpa.
  TermCaps odd = Xterm();
  odd.hpa = "\x1b[%p1%sG";
  PrepareTermCaps(odd, true);
  TermScreen o;
  EncodeUpdate(odd, o, g, CursorState{5, 22, true});
  EXPECT_EQ(EncodeUpdate(odd, o, g, CursorState{5, 60, true}), "\x1b[38C");

  // Without cursor addressing nothing is drawn at all.
  TermCaps dumb = Xterm();
  dumb.cup.clear();
  PrepareTermCaps(dumb, true);
  TermScreen d;
  EXPECT_EQ(EncodeUpdate(dumb, d, Menu(3), kHidden), "");
}

}  // namespace
}  // namespace spw
