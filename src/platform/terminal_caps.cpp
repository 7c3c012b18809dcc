// The capability record: its strings filled in with parameters, the pen and glyph tables
// derived from it, and at the end the one place that reads terminfo.
#include "platform/terminal_caps.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "base/cp437.hpp"

#include <curses.h>
#include <term.h>

namespace spw {

std::string StripPadding(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      size_t close = s.find('>', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

int16_t AnsiColor(int textModeColor) {
  return static_cast<int16_t>((textModeColor & 0x0A) | ((textModeColor & 1) << 2) | ((textModeColor & 4) >> 2));
}

// ---- parameters ----

namespace {

// Where the text skipped by a condition ends: just past the "%;" that closes it, or with
// atElse just past a "%e" of the same condition, whichever comes first.
size_t SkipCondition(std::string_view cap, size_t i, bool atElse) {
  int level = 0;
  while (i < cap.size()) {
    if (cap[i++] != '%' || i >= cap.size()) continue;
    char op = cap[i++];
    if (op == '\'') {
      i += 2;  // a character constant may be any character, "%" too
    } else if (op == '{') {
      while (i < cap.size() && cap[i++] != '}') {
      }
    } else if (op == '?') {
      ++level;
    } else if (op == ';') {
      if (level-- == 0) return i;
    } else if (op == 'e' && atElse && level == 0) {
      return i;
    }
  }
  return i;
}

void AppendDecimal(std::string& out, int v) {
  unsigned magnitude = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
  std::array<char, 12> digits{};
  size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (v < 0) out += '-';
  while (n > 0) out += digits[--n];
}

int Arithmetic(char op, int a, int b) {
  switch (op) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    case '/': return b != 0 ? a / b : 0;
    case 'm': return b != 0 ? a % b : 0;
    case '&': return a & b;
    case '|': return a | b;
    case '^': return a ^ b;
    case '=': return a == b;
    case '>': return a > b;
    case '<': return a < b;
    case 'A': return a != 0 && b != 0;
    case 'O': return a != 0 || b != 0;
    default: return 0;
  }
}

}  // namespace

bool ExpandCap(std::string_view cap, int p1, int p2, std::string& out) {
  out.clear();
  std::array<int, 9> params{p1, p2};
  // Variables are rare (no motion uses them): cleared only when a string first names one.
  std::array<int, 26> dynamicVars, staticVars;
  bool varsCleared = false;
  std::array<int, 20> stack;
  size_t depth = 0;
  bool ok = true;
  auto push = [&](int v) {
    if (depth == stack.size()) {
      ok = false;
      return;
    }
    stack[depth++] = v;
  };
  auto pop = [&] { return depth > 0 ? stack[--depth] : 0; };
  size_t i = 0;
  while (ok && i < cap.size()) {
    char ch = cap[i++];
    if (ch != '%') {
      out += ch;
      continue;
    }
    if (i >= cap.size()) return false;
    char op = cap[i++];
    switch (op) {
      case '%': out += '%'; break;
      // A NUL would end the string for whoever sends it: terminfo sends 0200 instead.
      case 'c': {
        int v = pop();
        out += v == 0 ? '\x80' : static_cast<char>(v);
        break;
      }
      case 'p':
        if (i >= cap.size() || cap[i] < '1' || cap[i] > '9') return false;
        push(params[static_cast<size_t>(cap[i++] - '1')]);
        break;
      case 'P':
      case 'g': {
        if (i >= cap.size()) return false;
        if (!varsCleared) {
          dynamicVars.fill(0);
          staticVars.fill(0);
          varsCleared = true;
        }
        char name = cap[i++];
        int* var = name >= 'a' && name <= 'z'   ? &dynamicVars[static_cast<size_t>(name - 'a')]
                   : name >= 'A' && name <= 'Z' ? &staticVars[static_cast<size_t>(name - 'A')]
                                                : nullptr;
        if (var == nullptr) return false;
        if (op == 'P') {
          *var = pop();
        } else {
          push(*var);
        }
        break;
      }
      case '\'':
        if (i + 1 >= cap.size() || cap[i + 1] != '\'') return false;
        push(static_cast<unsigned char>(cap[i]));
        i += 2;
        break;
      case '{': {
        int v = 0;
        bool negative = i < cap.size() && cap[i] == '-';
        if (negative) ++i;
        while (i < cap.size() && cap[i] >= '0' && cap[i] <= '9') v = v * 10 + (cap[i++] - '0');
        if (i >= cap.size() || cap[i++] != '}') return false;
        push(negative ? -v : v);
        break;
      }
      case '+': case '-': case '*': case '/': case 'm': case '&': case '|': case '^':
      case '=': case '>': case '<': case 'A': case 'O': {
        int b = pop();
        int a = pop();
        push(Arithmetic(op, a, b));
        break;
      }
      case '!': push(pop() == 0); break;
      case '~': push(~pop()); break;
      case 'i':
        ++params[0];
        ++params[1];
        break;
      case '?':
      case ';': break;
      case 't':
        if (pop() == 0) i = SkipCondition(cap, i, true);
        break;
      case 'e': i = SkipCondition(cap, i, false); break;
      case 'd': AppendDecimal(out, pop()); break;  // by far the commonest: without printf
      default: {
        // printf's %d, %o, %x, %X with flags, width and precision ("%:-3d", "%02x").
        std::array<char, 16> spec{'%'};
        size_t length = 1;
        size_t at = i - 1;
        if (cap[at] == ':') ++at;
        while (at < cap.size() && std::string_view("-+# 0123456789.").find(cap[at]) != std::string_view::npos) {
          if (length + 2 >= spec.size()) return false;
          spec[length++] = cap[at++];
        }
        if (at >= cap.size() || std::string_view("doxX").find(cap[at]) == std::string_view::npos) {
          return false;  // strings (%s, %l) and anything unknown
        }
        spec[length] = cap[at];
        std::array<char, 64> text{};
        int n = std::snprintf(text.data(), text.size(), spec.data(), pop());
        if (n < 0 || static_cast<size_t>(n) >= text.size()) return false;
        out.append(text.data(), static_cast<size_t>(n));
        i = at + 1;
        break;
      }
    }
  }
  return ok;
}

std::string FormatCap(std::string_view cap, int p1, int p2) {
  std::string out;
  if (cap.empty() || !ExpandCap(cap, p1, p2, out)) return {};
  return out;
}

// ---- tables ----

namespace {

// The parameters of a plain "CSI digits;digits m", or false for anything else.
bool SgrParams(std::string_view s, std::string& params) {
  if (s.size() < 4 || s.substr(0, 2) != "\x1b[" || s.back() != 'm') return false;
  std::string_view body = s.substr(2, s.size() - 3);
  if (body.empty() || body.find_first_not_of("0123456789;") != std::string_view::npos) return false;
  params = std::string(body);
  return true;
}

// The line-drawing letter (VT100 alternate set) that stands for a 437 character.
char AcsLetter(uint8_t code) {
  switch (code) {
    case 0xB3: case 0xBA: return 'x';
    case 0xC4: case 0xCD: return 'q';
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return 'l';
    case 0xBF: case 0xBB: case 0xB8: case 0xB7: return 'k';
    case 0xC0: case 0xC8: case 0xD4: case 0xD3: return 'm';
    case 0xD9: case 0xBC: case 0xBE: case 0xBD: return 'j';
    case 0xC3: case 0xCC: case 0xC6: case 0xC7: return 't';
    case 0xB4: case 0xB9: case 0xB5: case 0xB6: return 'u';
    case 0xC2: case 0xCB: case 0xD1: case 0xD2: return 'w';
    case 0xC1: case 0xCA: case 0xCF: case 0xD0: return 'v';
    case 0xC5: case 0xCE: case 0xD7: case 0xD8: return 'n';
    case 0xB0: case 0xB1: case 0xB2: return 'a';
    case 0xDB: return '0';
    case 0xF8: return 'f';
    case 0xF1: return 'g';
    case 0xF9: case 0xFA: case 0x07: return '~';
    case 0xF2: return 'z';
    case 0xF3: return 'y';
    case 0xE3: return '{';
    case 0x9C: return '}';
    case 0x18: case 0x1E: return '-';
    case 0x19: case 0x1F: return '.';
    case 0x1A: case 0x10: return '+';
    case 0x1B: case 0x11: return ',';
    default: return 0;
  }
}

Glyph AsciiGlyph(uint8_t code) {
  Glyph g;
  g.bytes[0] = Cp437ToAscii(code);
  g.length = 1;
  return g;
}

Glyph GlyphFor(const TermCaps& c, uint8_t code, bool utf8, bool checkWidth) {
  if (utf8) {
    char32_t u = Cp437ToUnicode(code);
    // A glyph the terminal would draw two cells wide (or not at all) would shift the row.
    if (checkWidth && u >= 0x80 && wcwidth(static_cast<wchar_t>(u)) != 1) return AsciiGlyph(code);
    std::string bytes = Cp437ToUtf8(std::string(1, static_cast<char>(code)));
    Glyph g;
    g.length = static_cast<uint8_t>(std::min<size_t>(bytes.size(), g.bytes.size()));
    std::copy_n(bytes.begin(), g.length, g.bytes.begin());
    return g;
  }
  char letter = AcsLetter(code);
  if (letter != 0 && !c.smacs.empty()) {
    for (size_t i = 0; i + 1 < c.acsc.size(); i += 2) {
      if (c.acsc[i] == letter) {
        Glyph g;
        g.bytes[0] = c.acsc[i + 1];
        g.length = 1;
        g.acs = true;
        return g;
      }
    }
  }
  return AsciiGlyph(code);
}

Pen PenFor(const TermCaps& c, int attr, bool ansiNumbers) {
  int fg = attr & 15;
  int bg = (attr >> 4) & 7;
  auto color = [&](int textMode) { return ansiNumbers ? AnsiColor(textMode) : static_cast<int16_t>(textMode); };
  Pen p;
  if ((attr & 0x80) != 0) p.flags |= kPenBlink;
  switch (c.depth) {
    case ColorDepth::Sixteen:
      p.fg = color(fg);
      p.bg = color(bg);
      break;
    case ColorDepth::Eight:
      p.fg = color(fg & 7);
      p.bg = color(bg);
      if (fg >= 8) p.flags |= kPenBold;
      break;
    case ColorDepth::None:
      // Light or coloured backgrounds under dark text read as reverse video.
      if (bg == 7 || (bg != 0 && (fg & 7) == 0)) p.flags |= kPenReverse;
      if (fg > 8) p.flags |= kPenBold;
      if (fg == 8) p.flags |= kPenDim;
      if (fg == 1 && bg == 0) p.flags |= kPenUnderline;
      break;
  }
  return p;
}

// An attribute the terminal cannot show is left out.
void LeaveOutMissing(const TermCaps& c, Pen& p) {
  if (c.bold.empty()) p.flags &= static_cast<uint8_t>(~kPenBold);
  if (c.dim.empty()) p.flags &= static_cast<uint8_t>(~kPenDim);
  if (c.smul.empty()) p.flags &= static_cast<uint8_t>(~kPenUnderline);
  if (c.blink.empty()) p.flags &= static_cast<uint8_t>(~kPenBlink);
  if (c.rev.empty()) p.flags &= static_cast<uint8_t>(~kPenReverse);
}

// The colour byte as a monochrome display shows it, after the classic monochrome adapter,
// which knows no colours: black text on a black background is not shown at all, whatever
// its intensity and blink bits; black text on light grey is reverse video, and so here is any
// text on a background lighter than itself (the colour schemes put dark text on cyan, red or
// green where a monochrome display would have it reversed); blue text on black is underlined;
// the intensity bit is bright (bold), and the blink bit blinks. Everything else is normal.
Pen MonochromePen(int attr, bool& hidden) {
  // Text-mode colours 0-7 from darkest to lightest, as they look in grey.
  static constexpr std::array<int, 8> kLightness = {0, 1, 4, 5, 2, 3, 6, 7};
  const int fg = attr & 7;
  const int bg = (attr >> 4) & 7;
  Pen p;
  hidden = fg == 0 && bg == 0;
  if (hidden) return p;
  if (kLightness[static_cast<size_t>(bg)] > kLightness[static_cast<size_t>(fg)]) p.flags |= kPenReverse;
  if (fg == 1 && bg == 0) p.flags |= kPenUnderline;
  if ((attr & 8) != 0) p.flags |= kPenBold;
  if ((attr & 0x80) != 0) p.flags |= kPenBlink;
  return p;
}

// The first of 256 numbers to come with each key: a small table probed in turn (a slot
// holds the number plus one, 0 when free).
struct FirstOfEach {
  std::array<uint32_t, 512> keys{};
  std::array<int16_t, 512> first{};
  int First(uint32_t key, int number) {
    size_t i = static_cast<size_t>((key * 0x9E3779B9u) >> 23);
    while (first[i] != 0 && keys[i] != key) i = (i + 1) % keys.size();
    if (first[i] == 0) {
      keys[i] = key;
      first[i] = static_cast<int16_t>(number + 1);
    }
    return first[i] - 1;
  }
};

}  // namespace

void PrepareTermCaps(TermCaps& c, bool utf8) {
  for (std::string* cap : {&c.cup,   &c.home,  &c.hpa,   &c.vpa,   &c.cuf,   &c.cub,        &c.cuu,  &c.cud,
                           &c.cuf1,  &c.cub1,  &c.cuu1,  &c.cud1,  &c.cr,    &c.clear,      &c.el,   &c.ech,
                           &c.rep,   &c.csr,   &c.ind,   &c.ri,    &c.indn,  &c.rin,        &c.sgr0, &c.setFg,
                           &c.setBg, &c.op,    &c.bold,  &c.dim,   &c.smul,  &c.blink,      &c.rev,  &c.smacs,
                           &c.rmacs, &c.civis, &c.cnorm, &c.cvvis, &c.rmcup, &c.setShape, &c.resetShape,
                           &c.smkx,  &c.rmkx}) {
    *cap = StripPadding(*cap);
  }
  if (c.monochrome) c.depth = ColorDepth::None;
  for (int a = 0; a < 256; ++a) {
    bool hidden = false;
    Pen p = c.monochrome ? MonochromePen(a, hidden) : PenFor(c, a, c.ansiColorNumbers);
    LeaveOutMissing(c, p);
    c.pens[static_cast<size_t>(a)] = p;
    c.hidden[static_cast<size_t>(a)] = hidden;
  }
  // Widths are only known in a multibyte locale; without one the table is taken as it is.
  bool checkWidth = utf8 && MB_CUR_MAX > 1;
  c.lineSet = false;
  for (int code = 0; code < 256; ++code) {
    c.glyphs[static_cast<size_t>(code)] = GlyphFor(c, static_cast<uint8_t>(code), utf8, checkWidth);
    c.lineSet = c.lineSet || c.glyphs[static_cast<size_t>(code)].acs;
  }
  FirstOfEach first;
  for (int code = 0; code < 256; ++code) {
    // At most three bytes (UTF-8 of the Basic Multilingual Plane), their count and the set.
    const Glyph& g = c.glyphs[static_cast<size_t>(code)];
    uint32_t key = (static_cast<uint32_t>(g.length) << 26) | (g.acs ? 1u << 25 : 0u);
    for (size_t i = 0; i < 3; ++i) key |= static_cast<uint32_t>(static_cast<uint8_t>(g.bytes[i])) << (8 * i);
    c.sameGlyph[static_cast<size_t>(code)] = static_cast<uint8_t>(first.First(key, code));
  }
  first.first.fill(0);
  c.defaultLook = kDefaultPen;
  for (int a = 0; a < 256; ++a) {
    const Pen& p = c.pens[static_cast<size_t>(a)];
    uint32_t key = (static_cast<uint32_t>(p.fg + 1) << 18) | (static_cast<uint32_t>(p.bg + 1) << 8) | p.flags;
    c.samePen[static_cast<size_t>(a)] = static_cast<uint16_t>(first.First(key, a));
    if (c.defaultLook == kDefaultPen && p == Pen{}) c.defaultLook = static_cast<uint16_t>(a);
  }
  c.ansiSgr = false;
  bool resetIsCsi = c.sgr0.find("\x1b[m") != std::string::npos || c.sgr0.find("\x1b[0m") != std::string::npos;
  if (resetIsCsi) {
    bool ok = true;
    for (int color = 0; color < 16 && ok; ++color) {
      std::string fg, bg;
      bool needFg = c.depth == ColorDepth::Sixteen || color < 8;
      bool needBg = color < 8;
      if (c.depth != ColorDepth::None) {
        if (needFg) ok = ok && SgrParams(FormatCap(c.setFg, color), fg);
        if (needBg) ok = ok && SgrParams(FormatCap(c.setBg, color), bg);
      }
      c.fgParams[static_cast<size_t>(color)] = fg;
      c.bgParams[static_cast<size_t>(color)] = bg;
    }
    auto flag = [&](const std::string& cap, std::string& param) {
      if (cap.empty()) return;
      ok = ok && SgrParams(cap, param);
    };
    flag(c.bold, c.boldParam);
    flag(c.dim, c.dimParam);
    flag(c.smul, c.smulParam);
    flag(c.blink, c.blinkParam);
    flag(c.rev, c.revParam);
    c.ansiSgr = ok;
  }
  std::string repeated;
  c.repAscii = utf8 && ExpandCap(c.rep, 'x', 5, repeated) && repeated == "x\x1b[4b";
}

// ---- terminfo ----

namespace {

// The terminfo names of the strings in the record.
struct CapName {
  const char* name;
  std::string TermCaps::*field;
};
constexpr CapName kCapNames[] = {
    {"cup", &TermCaps::cup},     {"home", &TermCaps::home},   {"hpa", &TermCaps::hpa},     {"vpa", &TermCaps::vpa},
    {"cuf", &TermCaps::cuf},     {"cub", &TermCaps::cub},     {"cuu", &TermCaps::cuu},     {"cud", &TermCaps::cud},
    {"cuf1", &TermCaps::cuf1},   {"cub1", &TermCaps::cub1},   {"cuu1", &TermCaps::cuu1},   {"cud1", &TermCaps::cud1},
    {"cr", &TermCaps::cr},       {"clear", &TermCaps::clear}, {"el", &TermCaps::el},       {"ech", &TermCaps::ech},
    {"rep", &TermCaps::rep},     {"csr", &TermCaps::csr},     {"ind", &TermCaps::ind},     {"ri", &TermCaps::ri},
    {"indn", &TermCaps::indn},   {"rin", &TermCaps::rin},     {"sgr0", &TermCaps::sgr0},   {"op", &TermCaps::op},
    {"bold", &TermCaps::bold},   {"dim", &TermCaps::dim},     {"smul", &TermCaps::smul},   {"blink", &TermCaps::blink},
    {"rev", &TermCaps::rev},     {"smacs", &TermCaps::smacs}, {"rmacs", &TermCaps::rmacs}, {"acsc", &TermCaps::acsc},
    {"civis", &TermCaps::civis}, {"cnorm", &TermCaps::cnorm}, {"cvvis", &TermCaps::cvvis}, {"rmcup", &TermCaps::rmcup},
    {"Ss", &TermCaps::setShape}, {"Se", &TermCaps::resetShape}, {"smkx", &TermCaps::smkx}, {"rmkx", &TermCaps::rmkx},
};

std::string TerminfoString(const char* name) {
  const char* s = tigetstr(name);
  return s != nullptr && s != reinterpret_cast<char*>(-1) ? std::string(s) : std::string();
}

}  // namespace

void ReadTermCaps(TermCaps& c, int height, int width, bool utf8, bool newlineKeepsColumn) {
  c.height = height;
  c.width = width;
  c.autoMargin = tigetflag("am") > 0;
  c.eatNewlineGlitch = tigetflag("xenl") > 0;
  c.moveInStandout = tigetflag("msgr") > 0;
  c.backColorErase = tigetflag("bce") > 0;
  c.newlineKeepsColumn = newlineKeepsColumn;
  for (const CapName& cap : kCapNames) c.*cap.field = TerminfoString(cap.name);
  // The block cursor is drawn with cursor shapes where the terminal has them (Ss); without
  // them the "very visible" cursor stands for it.
  c.blockIsVeryVisible = c.setShape.empty() && !c.cvvis.empty();
  std::string setaf = TerminfoString("setaf"), setab = TerminfoString("setab");
  std::string setf = TerminfoString("setf"), setb = TerminfoString("setb");
  int colors = tigetnum("colors");
  int pairs = tigetnum("pairs");
  bool ansi = !setaf.empty() && !setab.empty();
  bool settable = ansi || (!setf.empty() && !setb.empty());
  c.setFg = ansi ? setaf : setf;
  c.setBg = ansi ? setab : setb;
  c.ansiColorNumbers = ansi;
  c.depth = ColorDepth::None;
  if (settable && colors >= 16 && pairs >= 129) {
    c.depth = ColorDepth::Sixteen;
  } else if (settable && colors >= 8 && pairs >= 64) {
    c.depth = ColorDepth::Eight;
  }
  PrepareTermCaps(c, utf8);
}

std::string ReadTerminalType(TermCaps& caps, bool utf8) {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') return "the terminal type is unknown: TERM is not set";
  int error = 0;
  if (setupterm(type, STDOUT_FILENO, &error) != OK) {
    if (error == -1) return "no terminal descriptions (terminfo) were found for '" + std::string(type) + "'";
    return "unknown terminal type '" + std::string(type) + "'";
  }
  ReadTermCaps(caps, kScreenRows, kScreenCols, utf8, false);
  del_curterm(cur_term);
  // A terminal without cursor addressing would show the screen as one running line.
  if (caps.cup.empty()) return "this terminal cannot address the cursor (TERM=" + std::string(type) + ")";
  return "";
}

}  // namespace spw
