// The writer works in three steps. The cells that differ become runs of one pen on one
// row; the runs are ordered so that motion and colour changes cost least (exactly for a
// few runs, nearest-first for more, row by row for a whole screen); each run is then sent
// after the cheapest motion and colour change from where the last one left the terminal.
// Scrolling part of the screen is tried too, and kept only when the bytes come out fewer.
// What each way costs comes from the cost model.
#include "platform/screen_writer.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace spw {

namespace {

constexpr int kCells = kScreenRows * kScreenCols;
using Cells = std::array<ShownCell, kCells>;

// The blank as the screen keeps it (code 0 and the space are sent alike).
uint8_t Blank(const TermCaps& c) { return c.sameGlyph[' ']; }

static_assert(sizeof(ShownCell) == 4, "rows are compared as bytes");

bool SameRow(const Cells& a, int rowA, const Cells& b, int rowB) {
  return std::memcmp(&a[static_cast<size_t>(rowA * kScreenCols)], &b[static_cast<size_t>(rowB * kScreenCols)],
                     kScreenCols * sizeof(ShownCell)) == 0;
}

// ---- pens ----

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

// A change that went through a reset may have left the line-drawing set.
bool ChangeResets(const TermCaps& c, uint16_t fromPen, const std::string& change) {
  if (change.empty()) return false;
  if (fromPen == kUnknownPen) return true;
  return change.rfind("\x1b[0;", 0) == 0 || change == "\x1b[m" || (!c.sgr0.empty() && change.rfind(c.sgr0, 0) == 0);
}

// ---- motion ----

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

// The cheapest motion; along a row to the right, writing the cells on the way again is one.
Motion BestMotion(CostModel& m, Pos from, Pos to, const Surface* s) {
  int rewrite = kNever;
  if (from.Known() && from.row == to.row && to.col > from.col) rewrite = RewriteCost(m.Caps(), s, to.row, from.col, to.col);
  return m.Move(from, to, rewrite);
}

void Repeat(std::string& out, const std::string& s, int n) {
  for (int i = 0; i < n; ++i) out += s;
}

void EmitMotion(const TermCaps& c, const Motion& m, Pos from, Pos to, const Surface* s, std::string& out) {
  switch (m.way) {
    case Way::Stay: return;
    case Way::Cup: out += FormatCap(c.cup, to.row, to.col); return;
    case Way::Home: out += c.home; return;
    case Way::Rel: break;
  }
  int col = from.col;
  int n = to.row - from.row;
  switch (m.vert) {
    case Vert::Stay: break;
    case Vert::Vpa: out += FormatCap(c.vpa, to.row); break;
    case Vert::Cuu: out += FormatCap(c.cuu, -n); break;
    case Vert::Cud: out += FormatCap(c.cud, n); break;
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
    case Horz::Hpa: out += FormatCap(c.hpa, to.col); break;
    case Horz::Cuf: out += FormatCap(c.cuf, k); break;
    case Horz::Cub: out += FormatCap(c.cub, -k); break;
    case Horz::Cuf1s: Repeat(out, c.cuf1, k); break;
    case Horz::Cub1s: Repeat(out, c.cub1, -k); break;
    case Horz::Cr: out += c.cr; break;
    case Horz::CrCuf: out += c.cr + FormatCap(c.cuf, to.col); break;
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

bool Skipped(const TermCaps& c, int row, int col) {
  // Writing the last cell of a terminal that wraps at once would scroll it.
  return c.autoMargin && !c.eatNewlineGlitch && row == c.height - 1 && col == c.width - 1;
}

void SplitErasable(CostModel& m, const Cells& wanted, Run run, std::vector<Run>& out) {
  const TermCaps& c = m.Caps();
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
      int cost = m.Erase(erase.col, erase.end);
      // Erasing leaves the cursor where it was: what follows needs a move past the blanks.
      int skip = blanks < run.end ? m.Cuf(n) : 0;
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
std::vector<Run> FindRuns(CostModel& m, const Cells& shown, const Cells& wanted) {
  const TermCaps& c = m.Caps();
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
        int skip = m.Across(prev.end, col, kNever).cost;
        if (rewrite <= skip) {
          prev.end = col + 1;
          continue;
        }
      }
      line.push_back(Run{row, col, col + 1, pen, false, 0});
    }
    for (const Run& r : line) SplitErasable(m, wanted, r, runs);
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

int StepCost(CostModel& m, Pos from, uint16_t pen, const Run& to, const Surface& s) {
  Surface here{s.shown, s.wanted, pen};
  return BestMotion(m, from, {to.row, to.col}, &here).cost + m.Sgr(pen, to.pen) + to.textCost;
}

int FinalCost(CostModel& m, Pos from, uint16_t pen, Pos target, const Surface& s) {
  if (!target.Known()) return 0;
  Surface here{s.shown, s.wanted, pen};
  return BestMotion(m, from, target, &here).cost;
}

int OrderCost(CostModel& m, const std::vector<Run>& runs, const std::vector<int>& order, Pos start, uint16_t pen,
              Pos target, const Surface& s) {
  int cost = 0;
  Pos at = start;
  for (int i : order) {
    const Run& r = runs[static_cast<size_t>(i)];
    cost += StepCost(m, at, pen, r, s);
    at = After(m.Caps(), r);
    pen = r.pen;
  }
  return cost + FinalCost(m, at, pen, target, s);
}

// Every order of a few runs, by dynamic programming over the sets already sent.
std::vector<int> ExactOrder(CostModel& m, const std::vector<Run>& runs, Pos start, uint16_t pen, Pos target,
                            const Surface& s) {
  const TermCaps& c = m.Caps();
  const int n = static_cast<int>(runs.size());
  const int full = (1 << n) - 1;
  std::vector<int> step(static_cast<size_t>(n * n));
  for (int i = 0; i < n; ++i) {
    const Run& from = runs[static_cast<size_t>(i)];
    for (int j = 0; j < n; ++j) {
      if (i != j) step[static_cast<size_t>(i * n + j)] = StepCost(m, After(c, from), from.pen, runs[static_cast<size_t>(j)], s);
    }
  }
  // Costs of a few runs stay far below 16 bits; the table is the larger part of the work.
  constexpr int16_t kNone = INT16_MAX;
  std::vector<int16_t> best(static_cast<size_t>((full + 1) * n), kNone);
  std::vector<int8_t> prev(static_cast<size_t>((full + 1) * n), -1);
  for (int j = 0; j < n; ++j) {
    best[static_cast<size_t>((1 << j) * n + j)] =
        static_cast<int16_t>(std::min(StepCost(m, start, pen, runs[static_cast<size_t>(j)], s), kNone - 1));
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
    int cost = best[static_cast<size_t>(full * n + i)] + FinalCost(m, After(c, r), r.pen, target, s);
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
std::vector<int> NearestOrder(CostModel& m, const std::vector<Run>& runs, Pos start, uint16_t pen, const Surface& s) {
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
      int floor = m.Sgr(pen, r.pen) + MotionFloor(at, {r.row, r.col});
      if (floor >= pickCost) continue;
      int cost = StepCost(m, at, pen, r, s) - r.textCost;
      if (cost < pickCost) {
        pickCost = cost;
        pick = static_cast<int>(j);
      }
    }
    done[static_cast<size_t>(pick)] = true;
    order.push_back(pick);
    at = After(m.Caps(), runs[static_cast<size_t>(pick)]);
    pen = runs[static_cast<size_t>(pick)].pen;
    next = static_cast<size_t>(pick) + 1;
  }
  return order;
}

constexpr size_t kExactRuns = 8;
constexpr size_t kNearestRuns = 160;

std::vector<int> ChooseOrder(CostModel& m, const std::vector<Run>& runs, Pos start, uint16_t pen, Pos target,
                             const Surface& s) {
  std::vector<int> rowOrder(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) rowOrder[i] = static_cast<int>(i);
  if (runs.size() <= 1) return rowOrder;
  if (runs.size() <= kExactRuns) return ExactOrder(m, runs, start, pen, target, s);
  if (runs.size() > kNearestRuns) return rowOrder;
  std::vector<int> nearest = NearestOrder(m, runs, start, pen, s);
  return OrderCost(m, runs, nearest, start, pen, target, s) < OrderCost(m, runs, rowOrder, start, pen, target, s)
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

void MoveTo(CostModel& m, TermScreen& t, const Cells& wanted, Pos to, std::string& out) {
  const TermCaps& c = m.Caps();
  Pos from{t.row, t.col};
  if (from == to && from.Known()) return;
  if (!c.moveInStandout && t.pen != kUnknownPen && PenOf(c, t.pen).flags != 0) SetPen(c, t, c.defaultLook, out);
  Surface s{&t.cells, &wanted, t.pen, !c.lineSet || t.acs == 0};
  Motion motion = BestMotion(m, from, to, &s);
  EmitMotion(c, motion, from, to, &s, out);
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
    out += FormatCap(c.ech, r.end - r.col);
  }
  uint16_t erased = ErasedPen(c, t.pen);
  for (int x = r.col; x < r.end; ++x) t.cells[static_cast<size_t>(r.row * kScreenCols + x)] = {Blank(c), 0, erased};
}

void SendRuns(CostModel& m, TermScreen& t, const Cells& wanted, Pos target, std::string& out) {
  const TermCaps& c = m.Caps();
  std::vector<Run> runs = FindRuns(m, t.cells, wanted);
  Surface s{&t.cells, &wanted, t.pen};
  std::vector<int> order = ChooseOrder(m, runs, {t.row, t.col}, t.pen, target, s);
  for (int i : order) {
    const Run& r = runs[static_cast<size_t>(i)];
    MoveTo(m, t, wanted, {r.row, r.col}, out);
    SetPen(c, t, r.pen, out);
    if (r.erase) {
      SendErase(c, t, r, out);
    } else {
      SendText(c, t, wanted, r, out);
    }
  }
  if (target.Known()) MoveTo(m, t, wanted, target, out);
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
// many cells may pay for it; the writer then sends both ways and keeps the shorter.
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
bool SendScroll(CostModel& m, TermScreen& t, const Scroll& s, std::string& out) {
  const TermCaps& c = m.Caps();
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
    out += FormatCap(c.csr, s.top, s.bottom);
    t.row = t.col = -1;  // setting the region homes the cursor on most terminals
  }
  // Scrolling by count works from anywhere; one line at a time needs the cursor at the edge.
  Pos edge{up ? s.bottom : s.top, 0};
  Surface here{&t.cells, &t.cells, t.pen};
  int oneLength = one.empty() ? kNever : static_cast<int>(one.size());
  int byEdge = one.empty() ? kNever : BestMotion(m, {t.row, t.col}, edge, &here).cost + n * oneLength;
  std::string byCount = FormatCap(many, n);
  if (!many.empty() && (byCount.empty() ? kNever : static_cast<int>(byCount.size())) <= byEdge) {
    out += byCount;
  } else {
    MoveTo(m, t, t.cells, edge, out);
    Repeat(out, one, n);
    if (one == "\n" && !c.newlineKeepsColumn) t.col = 0;
  }
  if (!whole) {
    out += FormatCap(c.csr, 0, c.height - 1);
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

// Sends the update both with the best scroll and without, keeping the shorter; false when
// no scroll is worth trying.
bool SendScrolledIfShorter(CostModel& m, TermScreen& t, const Cells& wanted, Pos target, std::string& out) {
  std::optional<Scroll> scroll = BestScroll(t.cells, wanted);
  if (!scroll) return false;
  // One copy of the screen only: when the scroll loses, the direct way is sent again.
  const Shown before = Save(t);
  std::string direct;
  SendRuns(m, t, wanted, target, direct);
  Put(before, t);
  std::string viaScroll;
  if (SendScroll(m, t, *scroll, viaScroll)) SendRuns(m, t, wanted, target, viaScroll);
  if (!viaScroll.empty() && viaScroll.size() < direct.size()) {
    out += viaScroll;
    return true;
  }
  Put(before, t);
  SendRuns(m, t, wanted, target, out);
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
      const uint8_t attr = grid[i].attr;
      t.lastWanted[i] = {c.hidden[attr] ? Blank(c) : c.sameGlyph[grid[i].ch], 0, c.samePen[attr]};
    }
  }
  t.lastGrid = grid;
  t.lastKnown = true;
  return t.lastWanted;
}

}  // namespace

std::string EncodeUpdate(const TermCaps& caps, TermScreen& screen, const Grid& grid, const CursorState& cursor) {
  std::string out;
  // Without cursor addressing every motion would come out as garbage: nothing is drawn.
  if (caps.cup.empty()) return out;
  CostModel costs(caps, screen.costs);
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

  if (!wasKnown || !SendScrolledIfShorter(costs, screen, wanted, target, out)) SendRuns(costs, screen, wanted, target, out);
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

int LastRowShown(const Grid& grid) {
  for (int row = kScreenRows; row >= 1; --row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const Cell& cell = grid[static_cast<size_t>(CellIndex(row, col))];
      const bool blank = cell.ch == ' ' || cell.ch == 0 || cell.ch == 0xFF;
      if (!blank || (cell.attr & 0x70) != 0) return row;
    }
  }
  return 0;
}

std::string EncodeLeave(const TermCaps& caps, TermScreen& screen, const Grid& grid) {
  ForgetScreen(screen);
  // The cursor goes to the start of the line under the last row shown; under the area's
  // last row it gets there by a newline, which scrolls a terminal no taller than the area.
  const int last = LastRowShown(grid);
  const bool below = last >= kScreenRows;
  const CursorState shown{below ? kScreenRows : last + 1, 1, true, CursorShape::Normal};
  std::string out = EncodeUpdate(caps, screen, grid, shown);
  if (screen.pen != caps.defaultLook || screen.pen == kUnknownPen) out += caps.sgr0;
  if (caps.lineSet && screen.acs != 0) out += caps.rmacs;
  // In the default colours, so that a line scrolled in is blank in them.
  if (below) out += "\r\n";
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

}  // namespace spw
