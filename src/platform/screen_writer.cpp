// The encoder works in three steps. The cells that differ become runs of one pen on one
// row; the runs are ordered so that motion and colour changes cost least (exactly for a
// few runs, nearest-first for more, row by row for a whole screen); each run is then sent
// after the cheapest motion and colour change from where the last one left the terminal.
// Scrolling part of the screen is tried too, and kept only when the bytes come out fewer.
#include "platform/screen_writer.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string_view>
#include <vector>

#include "base/cp437.hpp"

#include <curses.h>
#include <term.h>

namespace spw {

namespace {

constexpr int kCells = kScreenRows * kScreenCols;
using Cells = std::array<ShownCell, kCells>;

// ---- capability strings ----

// Padding ("$<5>") is for terminals that need delays; it must never reach the screen.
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

// The plain forms most terminals use ("\E[%i%p1%d;%p2%dH": text, %i, %p1%d, %p2%d, %%) are
// filled in here, many times cheaper than tiparm; false for anything else.
bool PlainFormat(std::string_view cap, int a, int b, std::string& out) {
  std::string s;
  bool plusOne = false;
  for (size_t i = 0; i < cap.size(); ++i) {
    if (cap[i] != '%') {
      s += cap[i];
      continue;
    }
    if (i + 1 >= cap.size()) return false;
    char d = cap[++i];
    if (d == '%') {
      s += '%';
    } else if (d == 'i') {
      plusOne = true;
    } else if (d == 'p' && i + 3 < cap.size() && (cap[i + 1] == '1' || cap[i + 1] == '2') && cap[i + 2] == '%' &&
               cap[i + 3] == 'd') {
      int v = (cap[i + 1] == '1' ? a : b) + (plusOne ? 1 : 0);
      if (v < 0) return false;
      std::array<char, 12> digits{};
      size_t n = 0;
      do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
      } while (v > 0);
      while (n > 0) s += digits[--n];
      i += 3;
    } else {
      return false;
    }
  }
  out = std::move(s);
  return true;
}

std::string Format(const std::string& cap, int a, int b = 0) {
  std::string out;
  if (cap.empty() || PlainFormat(cap, a, b, out)) return out;
  const char* s = tiparm(cap.c_str(), a, b);
  return s != nullptr ? StripPadding(s) : std::string();
}

// The parameters of a plain "CSI digits;digits m", or false for anything else.
bool SgrParams(std::string_view s, std::string& params) {
  if (s.size() < 4 || s.substr(0, 2) != "\x1b[" || s.back() != 'm') return false;
  std::string_view body = s.substr(2, s.size() - 3);
  if (body.empty() || body.find_first_not_of("0123456789;") != std::string_view::npos) return false;
  params = std::string(body);
  return true;
}

// The cost of a way the terminal does not have.
constexpr int kNever = INT_MAX / 4;

// A length worked out once per parameter value: 0 not yet, -1 no such capability.
int Remembered(int8_t& slot, bool missing, size_t length) {
  if (slot == 0) slot = missing ? -1 : static_cast<int8_t>(std::min<size_t>(length, 100));
  return slot < 0 ? kNever : slot;
}

int CachedLength(int8_t& slot, const std::string& cap, int a) {
  return slot != 0 ? Remembered(slot, false, 0) : Remembered(slot, cap.empty(), Format(cap, a).size());
}

int CupLength(const TermCaps& c, int row, int col) {
  int8_t& slot = c.cupLength[static_cast<size_t>(row * kScreenCols + col)];
  return slot != 0 ? Remembered(slot, false, 0) : Remembered(slot, c.cup.empty(), Format(c.cup, row, col).size());
}

int Len(const std::string& s) { return s.empty() ? kNever : static_cast<int>(s.size()); }

// The blank as the screen keeps it (code 0 and the space are sent alike).
uint8_t Blank(const TermCaps& c) { return c.sameGlyph[' ']; }

static_assert(sizeof(ShownCell) == 4, "rows are compared as bytes");

bool SameRow(const Cells& a, int rowA, const Cells& b, int rowB) {
  return std::memcmp(&a[static_cast<size_t>(rowA * kScreenCols)], &b[static_cast<size_t>(rowB * kScreenCols)],
                     kScreenCols * sizeof(ShownCell)) == 0;
}

// ---- pens ----

Pen PenOf(const TermCaps& c, uint16_t pen) { return pen < 256 ? c.pens[pen] : Pen{}; }

// The pen of a cell erased while pen is in force.
uint16_t ErasedPen(const TermCaps& c, uint16_t pen) {
  if (!c.backColorErase || pen == kDefaultPen) return c.defaultLook;
  if (pen == kUnknownPen) return kUnknownPen;
  Pen p = c.pens[pen];
  p.flags = 0;
  if (p == Pen{}) return c.defaultLook;
  for (int a = 0; a < 256; ++a) {
    if (c.pens[static_cast<size_t>(a)] == p) return c.samePen[static_cast<size_t>(a)];
  }
  return kUnknownPen;
}

// A run of blanks in this pen can be erased instead of written.
bool Erasable(const TermCaps& c, uint16_t pen) {
  if (pen == c.defaultLook) return true;
  return c.backColorErase && pen < 256 && c.pens[pen].flags == 0;
}

void AddParam(std::string& params, std::string_view p) {
  if (!params.empty()) params += ';';
  params += p;
}

std::string FlagParams(const TermCaps& c, uint8_t flags) {
  std::string params;
  if (flags & kPenBold) AddParam(params, c.boldParam);
  if (flags & kPenDim) AddParam(params, c.dimParam);
  if (flags & kPenUnderline) AddParam(params, c.smulParam);
  if (flags & kPenBlink) AddParam(params, c.blinkParam);
  if (flags & kPenReverse) AddParam(params, c.revParam);
  return params;
}

std::string ColorParam(const TermCaps& c, int color, bool fg) {
  if (color < 0) return fg ? "39" : "49";
  const auto& table = fg ? c.fgParams : c.bgParams;
  return color < 16 ? table[static_cast<size_t>(color)] : std::string();
}

// The bytes that change the pen in force; from kUnknownPen they set everything.
std::string SgrChange(const TermCaps& c, uint16_t fromPen, uint16_t toPen) {
  if (fromPen == toPen) return {};
  Pen to = PenOf(c, toPen);
  bool known = fromPen != kUnknownPen;
  Pen from = PenOf(c, fromPen);
  if (known && from == to) return {};
  bool defaultsByParam = !c.op.empty() && c.op.find("\x1b[39;49m") != std::string::npos;
  if (c.ansiSgr) {
    std::string best;
    if (known && (from.flags & ~to.flags) == 0 &&
        (defaultsByParam || ((to.fg >= 0 || from.fg < 0) && (to.bg >= 0 || from.bg < 0)))) {
      std::string params = FlagParams(c, static_cast<uint8_t>(to.flags & ~from.flags));
      if (to.fg != from.fg) AddParam(params, ColorParam(c, to.fg, true));
      if (to.bg != from.bg) AddParam(params, ColorParam(c, to.bg, false));
      best = "\x1b[" + params + "m";
    }
    std::string params = "0";
    std::string flags = FlagParams(c, to.flags);
    if (!flags.empty()) AddParam(params, flags);
    if (to.fg >= 0) AddParam(params, ColorParam(c, to.fg, true));
    if (to.bg >= 0) AddParam(params, ColorParam(c, to.bg, false));
    std::string reset = params == "0" ? std::string("\x1b[m") : "\x1b[" + params + "m";
    return best.empty() || reset.size() < best.size() ? reset : best;
  }
  // One capability at a time; attributes only go off through sgr0.
  std::string out;
  uint8_t have = from.flags;
  int fg = from.fg, bg = from.bg;
  if (!known || (from.flags & ~to.flags) != 0 || (to.fg < 0 && fg >= 0 && c.op.empty()) ||
      (to.bg < 0 && bg >= 0 && c.op.empty())) {
    out += c.sgr0;
    have = 0;
    fg = bg = -1;
  }
  if ((to.fg < 0 && fg >= 0) || (to.bg < 0 && bg >= 0)) {
    out += c.op;
    fg = bg = -1;
  }
  uint8_t add = static_cast<uint8_t>(to.flags & ~have);
  if (add & kPenBold) out += c.bold;
  if (add & kPenDim) out += c.dim;
  if (add & kPenUnderline) out += c.smul;
  if (add & kPenBlink) out += c.blink;
  if (add & kPenReverse) out += c.rev;
  if (to.fg >= 0 && to.fg != fg) out += Format(c.setFg, to.fg);
  if (to.bg >= 0 && to.bg != bg) out += Format(c.setBg, to.bg);
  return out;
}

// Pens get a slot in the table of change lengths as they are first met; a screen uses few.
int PenSlot(const TermCaps& c, uint16_t pen) {
  uint8_t& slot = c.penSlot[pen];
  if (slot == 0 && c.pensSlotted < kSgrSlots) slot = ++c.pensSlotted;
  return slot - 1;
}

int SgrLength(const TermCaps& c, uint16_t fromPen, uint16_t toPen) {
  int from = PenSlot(c, fromPen), to = PenSlot(c, toPen);
  if (from < 0 || to < 0) return static_cast<int>(SgrChange(c, fromPen, toPen).size());
  int8_t& length = c.sgrLength[static_cast<size_t>(from * kSgrSlots + to)];
  if (length == 0) length = static_cast<int8_t>(std::min<size_t>(SgrChange(c, fromPen, toPen).size(), 100) + 1);
  return length - 1;
}

// A change that went through a reset may have left the line-drawing set.
bool ChangeResets(const TermCaps& c, uint16_t fromPen, const std::string& change) {
  if (change.empty()) return false;
  if (fromPen == kUnknownPen) return true;
  return change.rfind("\x1b[0;", 0) == 0 || change == "\x1b[m" || (!c.sgr0.empty() && change.rfind(c.sgr0, 0) == 0);
}

// ---- motion ----

struct Pos {
  int row = -1;
  int col = -1;
  bool Known() const { return row >= 0 && col >= 0; }
  bool operator==(const Pos&) const = default;
};

// How the cursor gets from one place to another, and what that costs.
enum class Way : uint8_t { Stay, Cup, Home, Rel };
enum class Vert : uint8_t { Stay, Vpa, Cuu, Cud, Cuu1s, Cud1s, Newlines };
enum class Horz : uint8_t { Stay, Hpa, Cuf, Cub, Cuf1s, Cub1s, Cr, CrCuf, Rewrite };

struct Motion {
  int cost = 0;
  Way way = Way::Stay;
  Vert vert = Vert::Stay;
  Horz horz = Horz::Stay;
};

// What the cells on the way look like, for moving right by writing them again.
struct Surface {
  const Cells* shown;
  const Cells* wanted;
  uint16_t pen;
  bool plainSet = true;  // the ordinary character set is in force
};

int RewriteCost(const TermCaps& c, const Surface* s, int row, int from, int to) {
  if (s == nullptr || s->pen == kUnknownPen || !s->plainSet || to - from > 8) return kNever;
  int cost = 0;
  for (int col = from; col < to; ++col) {
    const ShownCell& cell = (*s->shown)[static_cast<size_t>(row * kScreenCols + col)];
    if (cell != (*s->wanted)[static_cast<size_t>(row * kScreenCols + col)] || cell.pen != s->pen) return kNever;
    const Glyph& g = c.glyphs[cell.ch];
    if (g.acs) return kNever;
    cost += g.length;
  }
  return cost;
}

struct HorzChoice {
  int cost = 0;
  Horz horz = Horz::Stay;
};

HorzChoice BestHorz(const TermCaps& c, int row, int from, int to, const Surface* s) {
  HorzChoice best{kNever, Horz::Stay};
  auto consider = [&](int cost, Horz h) {
    if (cost < best.cost) best = {cost, h};
  };
  if (from == to) return {0, Horz::Stay};
  consider(CachedLength(c.hpaLength[static_cast<size_t>(to)], c.hpa, to), Horz::Hpa);
  if (to > from) {
    int n = to - from;
    consider(CachedLength(c.cufLength[static_cast<size_t>(n)], c.cuf, n), Horz::Cuf);
    if (n <= 4) consider(n * Len(c.cuf1), Horz::Cuf1s);
    consider(RewriteCost(c, s, row, from, to), Horz::Rewrite);
  } else {
    int n = from - to;
    consider(CachedLength(c.cubLength[static_cast<size_t>(n)], c.cub, n), Horz::Cub);
    if (n <= 8) consider(n * Len(c.cub1), Horz::Cub1s);
  }
  if (to == 0) {
    consider(Len(c.cr), Horz::Cr);
  } else if (!c.cr.empty()) {
    consider(Len(c.cr) + CachedLength(c.cufLength[static_cast<size_t>(to)], c.cuf, to), Horz::CrCuf);
  }
  return best;
}

Motion BestMotion(const TermCaps& c, Pos from, Pos to, const Surface* s) {
  if (from == to && from.Known()) return {};
  Motion best{CupLength(c, to.row, to.col), Way::Cup};
  if (to.row == 0 && to.col == 0 && Len(c.home) < best.cost) best = {Len(c.home), Way::Home};
  if (!from.Known()) return best;
  struct VertChoice {
    int cost;
    Vert vert;
    int colAfter;
  };
  std::array<VertChoice, 4> verts{};
  size_t count = 0;
  int n = to.row - from.row;
  if (n == 0) {
    verts[count++] = {0, Vert::Stay, from.col};
  } else {
    verts[count++] = {CachedLength(c.vpaLength[static_cast<size_t>(to.row)], c.vpa, to.row), Vert::Vpa, from.col};
    if (n < 0) {
      verts[count++] = {CachedLength(c.cuuLength[static_cast<size_t>(-n)], c.cuu, -n), Vert::Cuu, from.col};
      if (-n <= 4) verts[count++] = {-n * Len(c.cuu1), Vert::Cuu1s, from.col};
    } else {
      verts[count++] = {CachedLength(c.cudLength[static_cast<size_t>(n)], c.cud, n), Vert::Cud, from.col};
      if (n <= 4) {
        if (c.cud1 != "\n") {
          verts[count++] = {n * Len(c.cud1), Vert::Cud1s, from.col};
        } else {
          // "\n" keeps the column only when the tty does not add a carriage return.
          verts[count++] = {n, Vert::Newlines, c.newlineKeepsColumn ? from.col : 0};
        }
      }
    }
  }
  // The way across depends only on the column the way down or up leaves: one or two of them.
  HorzChoice across[2];
  int acrossFrom[2] = {-1, -1};
  for (size_t i = 0; i < count; ++i) {
    if (verts[i].cost >= best.cost) continue;
    HorzChoice h;
    if (verts[i].vert == Vert::Stay) {
      h = BestHorz(c, to.row, verts[i].colAfter, to.col, s);
    } else {
      size_t k = verts[i].colAfter == from.col ? 0 : 1;
      if (acrossFrom[k] != verts[i].colAfter) {
        across[k] = BestHorz(c, to.row, verts[i].colAfter, to.col, nullptr);
        acrossFrom[k] = verts[i].colAfter;
      }
      h = across[k];
    }
    int cost = verts[i].cost + h.cost;
    if (cost < best.cost) best = {cost, Way::Rel, verts[i].vert, h.horz};
  }
  return best;
}

void Repeat(std::string& out, const std::string& s, int n) {
  for (int i = 0; i < n; ++i) out += s;
}

void EmitMotion(const TermCaps& c, const Motion& m, Pos from, Pos to, const Surface* s, std::string& out) {
  switch (m.way) {
    case Way::Stay: return;
    case Way::Cup: out += Format(c.cup, to.row, to.col); return;
    case Way::Home: out += c.home; return;
    case Way::Rel: break;
  }
  int col = from.col;
  int n = to.row - from.row;
  switch (m.vert) {
    case Vert::Stay: break;
    case Vert::Vpa: out += Format(c.vpa, to.row); break;
    case Vert::Cuu: out += Format(c.cuu, -n); break;
    case Vert::Cud: out += Format(c.cud, n); break;
    case Vert::Cuu1s: Repeat(out, c.cuu1, -n); break;
    case Vert::Cud1s: Repeat(out, c.cud1, n); break;
    case Vert::Newlines:
      out.append(static_cast<size_t>(n), '\n');
      if (!c.newlineKeepsColumn) col = 0;
      break;
  }
  int k = to.col - col;
  switch (m.horz) {
    case Horz::Stay: break;
    case Horz::Hpa: out += Format(c.hpa, to.col); break;
    case Horz::Cuf: out += Format(c.cuf, k); break;
    case Horz::Cub: out += Format(c.cub, -k); break;
    case Horz::Cuf1s: Repeat(out, c.cuf1, k); break;
    case Horz::Cub1s: Repeat(out, c.cub1, -k); break;
    case Horz::Cr: out += c.cr; break;
    case Horz::CrCuf: out += c.cr + Format(c.cuf, to.col); break;
    case Horz::Rewrite:
      for (int x = col; x < to.col; ++x) {
        const Glyph& g = c.glyphs[(*s->shown)[static_cast<size_t>(to.row * kScreenCols + x)].ch];
        out.append(g.bytes.data(), g.length);
      }
      break;
  }
}

// ---- runs ----

// Cells of one row and one pen to send, or to erase when erase is set.
struct Run {
  int row = 0;
  int col = 0;
  int end = 0;  // one past the last column
  uint16_t pen = 0;
  bool erase = false;
  int textCost = 0;
};

// "CSI n b" repeats the character before it n times more.
int RepLength(int n) { return n < 10 ? 4 : n < 100 ? 5 : 6; }

bool Repeatable(const TermCaps& c, const Glyph& g) {
  return c.repAscii && !g.acs && g.length == 1 && static_cast<uint8_t>(g.bytes[0]) < 0x80;
}

// Bytes of the cells from col to end sent as text, repeats folded where that is shorter.
int TextCost(const TermCaps& c, const Cells& wanted, int row, int col, int end) {
  int cost = 0;
  for (int x = col; x < end;) {
    uint8_t ch = wanted[static_cast<size_t>(row * kScreenCols + x)].ch;
    int same = 1;
    while (x + same < end && wanted[static_cast<size_t>(row * kScreenCols + x + same)].ch == ch) ++same;
    const Glyph& g = c.glyphs[ch];
    int plain = same * g.length;
    if (same > 1 && Repeatable(c, g)) plain = std::min(plain, g.length + RepLength(same - 1));
    cost += plain;
    x += same;
  }
  return cost;
}

int EraseCost(const TermCaps& c, const Run& r) {
  if (r.end == kScreenCols && c.width == kScreenCols && !c.el.empty()) return Len(c.el);
  return CachedLength(c.echLength[static_cast<size_t>(r.end - r.col)], c.ech, r.end - r.col);
}

bool Skipped(const TermCaps& c, int row, int col) {
  // Writing the last cell of a terminal that wraps at once would scroll it.
  return c.autoMargin && !c.eatNewlineGlitch && row == c.height - 1 && col == c.width - 1;
}

void SplitErasable(const TermCaps& c, const Cells& wanted, Run run, std::vector<Run>& out) {
  if (!Erasable(c, run.pen)) {
    run.textCost = TextCost(c, wanted, run.row, run.col, run.end);
    out.push_back(run);
    return;
  }
  int x = run.col;
  while (x < run.end) {
    int blanks = x;
    while (blanks < run.end && wanted[static_cast<size_t>(run.row * kScreenCols + blanks)].ch == Blank(c)) ++blanks;
    int n = blanks - x;
    if (n > 0) {
      Run erase{run.row, x, blanks, run.pen, true, 0};
      int cost = EraseCost(c, erase);
      // Erasing leaves the cursor where it was: what follows needs a move past the blanks.
      int skip = blanks < run.end ? CachedLength(c.cufLength[static_cast<size_t>(n)], c.cuf, n) : 0;
      if (cost + skip < TextCost(c, wanted, run.row, x, blanks)) {
        erase.textCost = cost;
        if (x > run.col) {
          Run before{run.row, run.col, x, run.pen, false, TextCost(c, wanted, run.row, run.col, x)};
          out.push_back(before);
        }
        out.push_back(erase);
        run.col = blanks;
        x = blanks;
        continue;
      }
    }
    x = blanks;
    while (x < run.end && wanted[static_cast<size_t>(run.row * kScreenCols + x)].ch != Blank(c)) ++x;
  }
  if (run.col < run.end) {
    run.textCost = TextCost(c, wanted, run.row, run.col, run.end);
    out.push_back(run);
  }
}

// The changed cells as runs; runs of one pen a few unchanged cells apart become one.
std::vector<Run> FindRuns(const TermCaps& c, const Cells& shown, const Cells& wanted) {
  std::vector<Run> runs, line;
  runs.reserve(64);
  line.reserve(kScreenCols);
  for (int row = 0; row < kScreenRows; ++row) {
    if (SameRow(shown, row, wanted, row)) continue;
    line.clear();
    for (int col = 0; col < kScreenCols; ++col) {
      size_t i = static_cast<size_t>(row * kScreenCols + col);
      if (shown[i] == wanted[i] || Skipped(c, row, col)) continue;
      uint16_t pen = wanted[i].pen;
      if (!line.empty() && line.back().end == col && line.back().pen == pen) {
        line.back().end = col + 1;
        continue;
      }
      if (!line.empty() && line.back().pen == pen) {
        Run& prev = line.back();
        Surface s{&shown, &wanted, pen};
        int rewrite = RewriteCost(c, &s, row, prev.end, col);
        int skip = BestHorz(c, row, prev.end, col, nullptr).cost;
        if (rewrite <= skip) {
          prev.end = col + 1;
          continue;
        }
      }
      line.push_back(Run{row, col, col + 1, pen, false, 0});
    }
    for (const Run& r : line) SplitErasable(c, wanted, r, runs);
  }
  return runs;
}

// ---- ordering ----

// Where the cursor is after a run.
Pos After(const TermCaps& c, const Run& r) {
  if (r.erase) return {r.row, r.col};
  if (r.end >= c.width) return {};  // at the margin: where it stands depends on the terminal
  return {r.row, r.end};
}

int StepCost(const TermCaps& c, Pos from, uint16_t pen, const Run& to, const Surface& s) {
  Surface here{s.shown, s.wanted, pen};
  return BestMotion(c, from, {to.row, to.col}, &here).cost + SgrLength(c, pen, to.pen) +
         to.textCost;
}

int FinalCost(const TermCaps& c, Pos from, uint16_t pen, Pos target, const Surface& s) {
  if (!target.Known()) return 0;
  Surface here{s.shown, s.wanted, pen};
  return BestMotion(c, from, target, &here).cost;
}

int OrderCost(const TermCaps& c, const std::vector<Run>& runs, const std::vector<int>& order, Pos start,
              uint16_t pen, Pos target, const Surface& s) {
  int cost = 0;
  Pos at = start;
  for (int i : order) {
    const Run& r = runs[static_cast<size_t>(i)];
    cost += StepCost(c, at, pen, r, s);
    at = After(c, r);
    pen = r.pen;
  }
  return cost + FinalCost(c, at, pen, target, s);
}

// Every order of a few runs, by dynamic programming over the sets already sent.
std::vector<int> ExactOrder(const TermCaps& c, const std::vector<Run>& runs, Pos start, uint16_t pen, Pos target,
                            const Surface& s) {
  const int n = static_cast<int>(runs.size());
  const int full = (1 << n) - 1;
  std::vector<int> step(static_cast<size_t>(n * n));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (i != j) step[static_cast<size_t>(i * n + j)] = StepCost(c, After(c, runs[static_cast<size_t>(i)]), runs[static_cast<size_t>(i)].pen, runs[static_cast<size_t>(j)], s);
    }
  }
  // Costs of a few runs stay far below 16 bits; the table is the larger part of the work.
  constexpr int16_t kNone = INT16_MAX;
  std::vector<int16_t> best(static_cast<size_t>((full + 1) * n), kNone);
  std::vector<int8_t> prev(static_cast<size_t>((full + 1) * n), -1);
  for (int j = 0; j < n; ++j) {
    best[static_cast<size_t>((1 << j) * n + j)] =
        static_cast<int16_t>(std::min(StepCost(c, start, pen, runs[static_cast<size_t>(j)], s), kNone - 1));
  }
  for (int mask = 1; mask <= full; ++mask) {
    for (int i = 0; i < n; ++i) {
      int here = best[static_cast<size_t>(mask * n + i)];
      if (here >= kNone || (mask & (1 << i)) == 0) continue;
      for (int j = 0; j < n; ++j) {
        if ((mask & (1 << j)) != 0) continue;
        int next = mask | (1 << j);
        int cost = std::min(here + step[static_cast<size_t>(i * n + j)], kNone - 1);
        if (cost < best[static_cast<size_t>(next * n + j)]) {
          best[static_cast<size_t>(next * n + j)] = static_cast<int16_t>(cost);
          prev[static_cast<size_t>(next * n + j)] = static_cast<int8_t>(i);
        }
      }
    }
  }
  int last = 0, lastCost = kNever;
  for (int i = 0; i < n; ++i) {
    const Run& r = runs[static_cast<size_t>(i)];
    int cost = best[static_cast<size_t>(full * n + i)] + FinalCost(c, After(c, r), r.pen, target, s);
    if (cost < lastCost) {
      lastCost = cost;
      last = i;
    }
  }
  std::vector<int> order;
  for (int mask = full, i = last; i >= 0;) {
    order.push_back(i);
    int p = prev[static_cast<size_t>(mask * n + i)];
    mask &= ~(1 << i);
    i = p;
  }
  std::reverse(order.begin(), order.end());
  return order;
}

// Fewest bytes a motion can take: none to stay, else at least one ("\b", "\r", "\n").
int MotionFloor(Pos from, Pos to) { return from.Known() && from == to ? 0 : 1; }

// Always the cheapest next run from where the last one ended. A run whose colour change
// and least possible motion already cost more than the best found is not looked at closer.
std::vector<int> NearestOrder(const TermCaps& c, const std::vector<Run>& runs, Pos start, uint16_t pen,
                              const Surface& s) {
  std::vector<int> order;
  std::vector<bool> done(runs.size(), false);
  Pos at = start;
  size_t next = 0;  // the runs after the last one sent come first: they tend to be cheapest
  for (size_t k = 0; k < runs.size(); ++k) {
    int pick = -1, pickCost = kNever;
    for (size_t n = 0; n < runs.size(); ++n) {
      size_t j = (next + n) % runs.size();
      if (done[j]) continue;
      const Run& r = runs[j];
      int floor = SgrLength(c, pen, r.pen) + MotionFloor(at, {r.row, r.col});
      if (floor >= pickCost) continue;
      int cost = StepCost(c, at, pen, r, s) - r.textCost;
      if (cost < pickCost) {
        pickCost = cost;
        pick = static_cast<int>(j);
      }
    }
    done[static_cast<size_t>(pick)] = true;
    order.push_back(pick);
    at = After(c, runs[static_cast<size_t>(pick)]);
    pen = runs[static_cast<size_t>(pick)].pen;
    next = static_cast<size_t>(pick) + 1;
  }
  return order;
}

constexpr size_t kExactRuns = 8;
constexpr size_t kNearestRuns = 160;

std::vector<int> ChooseOrder(const TermCaps& c, const std::vector<Run>& runs, Pos start, uint16_t pen, Pos target,
                             const Surface& s) {
  std::vector<int> rowOrder(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) rowOrder[i] = static_cast<int>(i);
  if (runs.size() <= 1) return rowOrder;
  if (runs.size() <= kExactRuns) return ExactOrder(c, runs, start, pen, target, s);
  if (runs.size() > kNearestRuns) return rowOrder;
  std::vector<int> nearest = NearestOrder(c, runs, start, pen, s);
  return OrderCost(c, runs, nearest, start, pen, target, s) < OrderCost(c, runs, rowOrder, start, pen, target, s)
             ? nearest
             : rowOrder;
}

// ---- sending ----

void SetPen(const TermCaps& c, TermScreen& t, uint16_t pen, std::string& out) {
  std::string change = SgrChange(c, t.pen, pen);
  if (ChangeResets(c, t.pen, change)) t.acs = -1;
  out += change;
  t.pen = pen;
}

void MoveTo(const TermCaps& c, TermScreen& t, const Cells& wanted, Pos to, std::string& out) {
  Pos from{t.row, t.col};
  if (from == to && from.Known()) return;
  if (!c.moveInStandout && t.pen != kUnknownPen && PenOf(c, t.pen).flags != 0) SetPen(c, t, c.defaultLook, out);
  Surface s{&t.cells, &wanted, t.pen, !c.lineSet || t.acs == 0};
  Motion m = BestMotion(c, from, to, &s);
  EmitMotion(c, m, from, to, &s, out);
  t.row = to.row;
  t.col = to.col;
}

void SelectSet(const TermCaps& c, TermScreen& t, bool acs, std::string& out) {
  if (t.acs == (acs ? 1 : 0)) return;
  if (acs) {
    out += c.smacs;
  } else if (t.acs != -1 || !c.rmacs.empty()) {
    out += c.rmacs;
  }
  t.acs = acs ? 1 : 0;
}

void SendText(const TermCaps& c, TermScreen& t, const Cells& wanted, const Run& r, std::string& out) {
  for (int x = r.col; x < r.end;) {
    size_t i = static_cast<size_t>(r.row * kScreenCols + x);
    uint8_t ch = wanted[i].ch;
    int same = 1;
    while (x + same < r.end && wanted[i + static_cast<size_t>(same)].ch == ch) ++same;
    const Glyph& g = c.glyphs[ch];
    if (c.lineSet) SelectSet(c, t, g.acs, out);
    out.append(g.bytes.data(), g.length);
    int rest = same - 1;
    if (rest > 0 && Repeatable(c, g) && g.length + RepLength(rest) < same * g.length) {
      out += "\x1b[" + std::to_string(rest) + "b";
    } else {
      for (int k = 0; k < rest; ++k) out.append(g.bytes.data(), g.length);
    }
    for (int k = 0; k < same; ++k) t.cells[i + static_cast<size_t>(k)] = wanted[i + static_cast<size_t>(k)];
    x += same;
  }
  Pos after = After(c, r);
  t.row = after.row;
  t.col = after.col;
}

void SendErase(const TermCaps& c, TermScreen& t, const Run& r, std::string& out) {
  if (r.end == kScreenCols && c.width == kScreenCols && !c.el.empty()) {
    out += c.el;
  } else {
    out += Format(c.ech, r.end - r.col);
  }
  uint16_t erased = ErasedPen(c, t.pen);
  for (int x = r.col; x < r.end; ++x) t.cells[static_cast<size_t>(r.row * kScreenCols + x)] = {Blank(c), 0, erased};
}

void SendRuns(const TermCaps& c, TermScreen& t, const Cells& wanted, Pos target, std::string& out) {
  std::vector<Run> runs = FindRuns(c, t.cells, wanted);
  Surface s{&t.cells, &wanted, t.pen};
  std::vector<int> order = ChooseOrder(c, runs, {t.row, t.col}, t.pen, target, s);
  for (int i : order) {
    const Run& r = runs[static_cast<size_t>(i)];
    MoveTo(c, t, wanted, {r.row, r.col}, out);
    SetPen(c, t, r.pen, out);
    if (r.erase) {
      SendErase(c, t, r, out);
    } else {
      SendText(c, t, wanted, r, out);
    }
  }
  if (target.Known()) MoveTo(c, t, wanted, target, out);
}

// ---- scrolling ----

struct Scroll {
  int top = 0;     // rows of the region, 0-based, inclusive
  int bottom = 0;
  int by = 0;      // lines; > 0: the text moves up
};

// Cells of the row that would be right after moving it by d, less those right now.
int ScrollGain(const Cells& shown, const Cells& wanted, int row, int source, bool rowChanged) {
  if (!rowChanged && SameRow(shown, source, shown, row)) return 0;
  // As words, so that the comparisons run side by side.
  std::array<uint32_t, kScreenCols> now, moved, want;
  std::memcpy(now.data(), &shown[static_cast<size_t>(row * kScreenCols)], sizeof now);
  std::memcpy(moved.data(), &shown[static_cast<size_t>(source * kScreenCols)], sizeof moved);
  std::memcpy(want.data(), &wanted[static_cast<size_t>(row * kScreenCols)], sizeof want);
  int gain = 0;
  for (size_t col = 0; col < want.size(); ++col) gain += (moved[col] == want[col] ? 1 : 0) - (now[col] == want[col] ? 1 : 0);
  return gain;
}

// A region, its scroll and the region put back cost about this many bytes, and a cell put
// right by the scroll saves at least one.
constexpr int kScrollOverhead = 24;

// The region whose scroll would leave the most cells right that are wrong now, if that
// many cells may pay for it; the encoder then sends both ways and keeps the shorter.
std::optional<Scroll> BestScroll(const Cells& shown, const Cells& wanted) {
  std::array<bool, kScreenRows> changed{};
  int changedRows = 0;
  for (int row = 0; row < kScreenRows; ++row) {
    changed[static_cast<size_t>(row)] = !SameRow(shown, row, wanted, row);
    changedRows += changed[static_cast<size_t>(row)] ? 1 : 0;
  }
  // Two changed rows cannot pay for a region.
  if (changedRows < 3) return std::nullopt;
  std::optional<Scroll> best;
  int bestGain = kScrollOverhead - 1;
  // Lists and reports move by a line, the calculator's tape by two.
  for (int d = -3; d <= 3; ++d) {
    if (d == 0) continue;
    int bestSum = 0, bestFrom = 0, bestTo = -1, sum = 0, from = 0;
    for (int row = 0; row < kScreenRows; ++row) {
      int source = row + d;
      int gain = -kScreenCols * 4;  // rows whose source is off the screen break a region
      if (source >= 0 && source < kScreenRows) gain = ScrollGain(shown, wanted, row, source, changed[static_cast<size_t>(row)]);
      if (sum <= 0) {
        sum = 0;
        from = row;
      }
      sum += gain;
      if (sum > bestSum) {
        bestSum = sum;
        bestFrom = from;
        bestTo = row;
      }
    }
    if (bestTo < 0 || bestSum <= bestGain) continue;
    // Rows bestFrom..bestTo take their text from d rows away.
    Scroll s = d > 0 ? Scroll{bestFrom, bestTo + d, d} : Scroll{bestFrom + d, bestTo, d};
    if (s.bottom - s.top + 1 <= std::abs(d)) continue;
    best = s;
    bestGain = bestSum;
  }
  return best;
}

// Scrolls the region; false when the terminal cannot.
bool SendScroll(const TermCaps& c, TermScreen& t, const Scroll& s, std::string& out) {
  bool whole = s.top == 0 && s.bottom == c.height - 1;
  if (!whole && c.csr.empty()) return false;
  int n = std::abs(s.by);
  bool up = s.by > 0;
  const std::string& many = up ? c.indn : c.rin;
  const std::string& one = up ? c.ind : c.ri;
  if (many.empty() && one.empty()) return false;
  // The new lines are erased with the pen in force: attributes are carried into them on
  // some terminals, and colours off the 80x25 area (or on any terminal without bce) must
  // be the default.
  Pen pen = PenOf(c, t.pen);
  bool plain = t.pen != kUnknownPen && pen.flags == 0 &&
               (pen == Pen{} || (c.backColorErase && c.width == kScreenCols));
  if (!plain) SetPen(c, t, c.defaultLook, out);
  if (!whole) {
    out += Format(c.csr, s.top, s.bottom);
    t.row = t.col = -1;  // setting the region homes the cursor on most terminals
  }
  // Scrolling by count works from anywhere; one line at a time needs the cursor at the edge.
  Pos edge{up ? s.bottom : s.top, 0};
  Surface here{&t.cells, &t.cells, t.pen};
  int byEdge = one.empty() ? kNever : BestMotion(c, {t.row, t.col}, edge, &here).cost + n * Len(one);
  if (!many.empty() && Len(Format(many, n)) <= byEdge) {
    out += Format(many, n);
  } else {
    MoveTo(c, t, t.cells, edge, out);
    Repeat(out, one, n);
    if (one == "\n" && !c.newlineKeepsColumn) t.col = 0;
  }
  if (!whole) {
    out += Format(c.csr, 0, c.height - 1);
    t.row = t.col = -1;
  }
  // The rows move inside the region; the lines that come in are blank.
  int kept = s.bottom - s.top + 1 - n;
  int from = up ? s.top + n : s.top;
  int into = up ? s.top : s.top + n;
  std::memmove(&t.cells[static_cast<size_t>(into * kScreenCols)], &t.cells[static_cast<size_t>(from * kScreenCols)],
               static_cast<size_t>(kept * kScreenCols) * sizeof(ShownCell));
  int blankFrom = up ? s.bottom - n + 1 : s.top;
  std::fill_n(&t.cells[static_cast<size_t>(blankFrom * kScreenCols)], n * kScreenCols,
              ShownCell{Blank(c), 0, ErasedPen(c, t.pen)});
  return true;
}

// Sends the update both with the best scroll and without, keeping the shorter; false when
// no scroll is worth trying.
// What an update changes in the screen, kept to try another way and to go back to.
struct Shown {
  Cells cells;
  int row, col;
  uint16_t pen;
  int8_t acs;
};

Shown Save(const TermScreen& t) { return {t.cells, t.row, t.col, t.pen, t.acs}; }

void Put(const Shown& s, TermScreen& t) {
  t.cells = s.cells;
  t.row = s.row;
  t.col = s.col;
  t.pen = s.pen;
  t.acs = s.acs;
}

bool SendScrolledIfShorter(const TermCaps& c, TermScreen& t, const Cells& wanted, Pos target, std::string& out) {
  std::optional<Scroll> scroll = BestScroll(t.cells, wanted);
  if (!scroll) return false;
  // One copy of the screen only: when the scroll loses, the direct way is sent again.
  const Shown before = Save(t);
  std::string direct;
  SendRuns(c, t, wanted, target, direct);
  Put(before, t);
  std::string viaScroll;
  if (SendScroll(c, t, *scroll, viaScroll)) SendRuns(c, t, wanted, target, viaScroll);
  if (!viaScroll.empty() && viaScroll.size() < direct.size()) {
    out += viaScroll;
    return true;
  }
  Put(before, t);
  SendRuns(c, t, wanted, target, out);
  return true;
}

// ---- a screen drawn from nothing ----

void StartAfresh(const TermCaps& c, TermScreen& t, const Cells& wanted, std::string& out) {
  out += c.sgr0;
  t.pen = c.sgr0.empty() ? kUnknownPen : c.defaultLook;
  t.acs = -1;
  uint16_t fill = t.pen;
  // On a terminal of exactly 80x25 that erases in colour, the commonest blank is free.
  if (c.backColorErase && c.height == kScreenRows && c.width == kScreenCols) {
    std::array<int, 257> blanks{};
    for (const ShownCell& cell : wanted) {
      if (cell.ch == Blank(c) && cell.pen < 256 && c.pens[cell.pen].flags == 0) ++blanks[cell.pen];
    }
    auto most = std::max_element(blanks.begin(), blanks.end());
    if (*most > 0) {
      fill = static_cast<uint16_t>(most - blanks.begin());
      SetPen(c, t, fill, out);
    }
  }
  out += c.clear;
  t.cells.fill(ShownCell{Blank(c), 0, ErasedPen(c, fill)});
  t.row = 0;
  t.col = 0;
  t.known = true;
}

// The grid as the screen keeps it, in t.lastWanted; rows the program has not changed since
// the last update are kept as they were.
const Cells& Canonical(const TermCaps& c, const Grid& grid, TermScreen& t) {
  for (size_t row = 0; row < kScreenRows; ++row) {
    size_t first = row * kScreenCols;
    if (t.lastKnown && std::memcmp(&grid[first], &t.lastGrid[first], kScreenCols * sizeof(Cell)) == 0) continue;
    for (size_t i = first; i < first + kScreenCols; ++i) {
      t.lastWanted[i] = {c.sameGlyph[grid[i].ch], 0, c.samePen[grid[i].attr]};
    }
  }
  t.lastGrid = grid;
  t.lastKnown = true;
  return t.lastWanted;
}

// ---- tables ----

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

// Text-mode colour numbers have red and blue the other way round from ANSI's.
int16_t AnsiColor(int textModeColor) {
  return static_cast<int16_t>((textModeColor & 0x0A) | ((textModeColor & 1) << 2) | ((textModeColor & 4) >> 2));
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
  // An attribute the terminal cannot show is left out.
  if (c.bold.empty()) p.flags &= static_cast<uint8_t>(~kPenBold);
  if (c.dim.empty()) p.flags &= static_cast<uint8_t>(~kPenDim);
  if (c.smul.empty()) p.flags &= static_cast<uint8_t>(~kPenUnderline);
  if (c.blink.empty()) p.flags &= static_cast<uint8_t>(~kPenBlink);
  if (c.rev.empty()) p.flags &= static_cast<uint8_t>(~kPenReverse);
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
  for (std::string* cap : {&c.cup,   &c.home, &c.hpa,   &c.vpa,  &c.cuf,  &c.cub,   &c.cuu,   &c.cud,   &c.cuf1,
                           &c.cub1,  &c.cuu1, &c.cud1,  &c.cr,   &c.clear, &c.el,   &c.ech,   &c.rep,   &c.csr,
                           &c.ind,   &c.ri,   &c.indn,  &c.rin,  &c.sgr0, &c.setFg, &c.setBg, &c.op,    &c.bold,
                           &c.dim,   &c.smul, &c.blink, &c.rev,  &c.smacs, &c.rmacs, &c.civis, &c.cnorm, &c.cvvis}) {
    *cap = StripPadding(*cap);
  }
  for (int a = 0; a < 256; ++a) c.pens[static_cast<size_t>(a)] = PenFor(c, a, c.ansiColorNumbers);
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
        if (needFg) ok = ok && SgrParams(Format(c.setFg, color), fg);
        if (needBg) ok = ok && SgrParams(Format(c.setBg, color), bg);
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
  c.repAscii = !c.rep.empty() && utf8 && [&] {
    const char* s = tiparm(c.rep.c_str(), 'x', 5);
    return s != nullptr && std::string_view(s) == "x\x1b[4b";
  }();
  c.cupLength.fill(0);
  c.hpaLength.fill(0);
  c.cufLength.fill(0);
  c.cubLength.fill(0);
  c.echLength.fill(0);
  c.sgrLength.fill(0);
  c.penSlot.fill(0);
  c.pensSlotted = 0;
  c.vpaLength.fill(0);
  c.cuuLength.fill(0);
  c.cudLength.fill(0);
}

std::string EncodeUpdate(const TermCaps& caps, TermScreen& screen, const Grid& grid, const CursorState& cursor) {
  std::string out;
  // Without cursor addressing every motion would come out as garbage: nothing is drawn.
  if (caps.cup.empty()) return out;
  const Cells& wanted = Canonical(caps, grid, screen);
  bool visible = cursor.visible && cursor.row >= 1 && cursor.row <= kScreenRows && cursor.col >= 1 &&
                 cursor.col <= kScreenCols;
  if (!visible && screen.cursorShown != 0 && !caps.civis.empty()) {
    out += caps.civis;
    screen.cursorShown = 0;
  }
  Pos target = visible ? Pos{cursor.row - 1, cursor.col - 1} : Pos{};
  bool wasKnown = screen.known;
  if (!screen.known) StartAfresh(caps, screen, wanted, out);

  if (!wasKnown || !SendScrolledIfShorter(caps, screen, wanted, target, out)) SendRuns(caps, screen, wanted, target, out);
  if (visible) {
    bool very = cursor.shape == CursorShape::Block && caps.blockIsVeryVisible;
    const std::string& show = very ? caps.cvvis : caps.cnorm;
    int8_t level = very ? 2 : 1;
    if (screen.cursorShown != level && !show.empty()) {
      out += show;
      screen.cursorShown = level;
    }
  }
  return out;
}

std::string EncodeHandOver(const TermCaps& caps, TermScreen& screen) {
  std::string out;
  if (screen.pen != caps.defaultLook || screen.pen == kUnknownPen) out += caps.sgr0;
  if (caps.lineSet && screen.acs != 0) out += caps.rmacs;
  if (screen.cursorShown != 0 && !caps.civis.empty()) out += caps.civis;
  ForgetScreen(screen);
  return out;
}

// Field by field: a whole new record would be built on the stack first.
void ForgetScreen(TermScreen& screen) {
  screen.known = false;
  screen.row = screen.col = -1;
  screen.pen = kUnknownPen;
  screen.cursorShown = -1;
  screen.acs = -1;
  screen.lastKnown = false;
}

namespace {

// The terminfo names of the strings the encoder uses.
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
    {"civis", &TermCaps::civis}, {"cnorm", &TermCaps::cnorm}, {"cvvis", &TermCaps::cvvis},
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
  c.blockIsVeryVisible = TerminfoString("Ss").empty() && !c.cvvis.empty();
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

}  // namespace spw
