/*
 * Prices colour changes and cursor motions in bytes and picks the cheapest. SgrChange builds the
 * actual colour string, whose length FillSgr stores; Fill does the same for parameterised
 * capabilities when a cost is first asked for. Move pairs each way up or down with the best way
 * along the row from Across, and weighs the sum against absolute positioning. A missing capability
 * costs kNever, small enough to be added to another cost without overflow.
 */
#include "platform/cost_model.hpp"

#include <algorithm>
#include <string_view>

namespace spw {

namespace {

// An empty capability must not cost 0, or it would win every comparison.
int Len(const std::string& s) { return s.empty() ? kNever : static_cast<int>(s.size()); }

// n copies of a one-step capability.
int Times(int n, const std::string& s) { return s.empty() ? kNever : n * static_cast<int>(s.size()); }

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

}  // namespace

// Returns an empty string when both pens come out the same on this terminal, even if their numbers
// differ.
std::string SgrChange(const TermCaps& c, uint16_t fromPen, uint16_t toPen) {
  if (fromPen == toPen) return {};
  Pen to = PenOf(c, toPen);
  bool known = fromPen != kUnknownPen;
  Pen from = PenOf(c, fromPen);
  if (known && from == to) return {};
  // An op that contains this sequence shows that the terminal takes 39 and 49 as default colours,
  // so one colour can go back to default without a full reset.
  bool defaultsByParam = !c.op.empty() && c.op.find("\x1b[39;49m") != std::string::npos;
  if (c.ansiSgr) {
    std::string best;
    // The short form only adds to the pen in force, so it is ruled out when an attribute has to go
    // off, or when a colour returns to default without defaultsByParam.
    if (known && (from.flags & ~to.flags) == 0 &&
        (defaultsByParam || ((to.fg >= 0 || from.fg < 0) && (to.bg >= 0 || from.bg < 0)))) {
      std::string params = FlagParams(c, static_cast<uint8_t>(to.flags & ~from.flags));
      if (to.fg != from.fg) AddParam(params, ColorParam(c, to.fg, true));
      if (to.bg != from.bg) AddParam(params, ColorParam(c, to.bg, false));
      best = "\x1b[" + params + "m";
    }
    // The other form starts from 0, which clears everything, so it names each wanted attribute and
    // colour again. If only the foreground changes under bold, "\x1b[32m" (5 bytes) beats
    // "\x1b[0;1;32m" (9 bytes).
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
  // After sgr0 the tracked state is plain with default colours, so the lines below send again
  // whatever the new pen still needs.
  if (!known || (from.flags & ~to.flags) != 0 || (to.fg < 0 && fg >= 0 && c.op.empty()) ||
      (to.bg < 0 && bg >= 0 && c.op.empty())) {
    out += c.sgr0;
    have = 0;
    fg = bg = -1;
  }
  // op resets both colours at once. Going from red on blue to default on blue, bg becomes -1 here
  // and the blue is set again at the end.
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
  if (to.fg >= 0 && to.fg != fg) out += FormatCap(c.setFg, to.fg);
  if (to.bg >= 0 && to.bg != bg) out += FormatCap(c.setBg, to.bg);
  return out;
}

// A string that comes out empty would move nothing: it counts as missing.
int CostModel::Fill(int8_t& slot, const std::string& cap, int p1, int p2) {
  std::string bytes;
  bool missing = cap.empty() || !ExpandCap(cap, p1, p2, bytes) || bytes.empty();
  // The cap of 100 keeps the length within int8_t; longer strings all count as 100.
  slot = missing ? -1 : static_cast<int8_t>(std::min<size_t>(bytes.size(), 100));
  return slot < 0 ? kNever : slot;
}

// Stored plus one because a change may need no bytes at all, and a plain 0 would read as not yet
// worked out.
int CostModel::FillSgr(int8_t& length, uint16_t fromPen, uint16_t toPen) {
  length = static_cast<int8_t>(std::min<size_t>(SgrChange(caps_, fromPen, toPen).size(), 100) + 1);
  return length - 1;
}

// el clears to the terminal's real edge, so it fits only when the range ends at the last column
// and the terminal is no wider than the screen.
int CostModel::Erase(int col, int end) {
  if (end == kScreenCols && caps_.width == kScreenCols && !caps_.el.empty()) return Len(caps_.el);
  return Ech(end - col);
}

// The first candidate wins a tie, as only a lower cost replaces it. If nothing is possible the
// result is Stay at kNever, so callers must look at the cost and not only at the kind.
HorzChoice CostModel::Across(int from, int to, int rewrite) {
  HorzChoice best{kNever, Horz::Stay};
  auto consider = [&](int cost, Horz h) {
    if (cost < best.cost) best = {cost, h};
  };
  if (from == to) return {0, Horz::Stay};
  consider(Hpa(to), Horz::Hpa);
  if (to > from) {
    int n = to - from;
    consider(Cuf(n), Horz::Cuf);
    if (n <= 4) consider(Times(n, caps_.cuf1), Horz::Cuf1s);
    consider(rewrite, Horz::Rewrite);
  } else {
    int n = from - to;
    consider(Cub(n), Horz::Cub);
    if (n <= 8) consider(Times(n, caps_.cub1), Horz::Cub1s);
  }
  // A carriage return works from either side: straight to column 0, or followed by a move right to
  // the target.
  if (to == 0) {
    consider(Len(caps_.cr), Horz::Cr);
  } else if (!caps_.cr.empty()) {
    consider(Len(caps_.cr) + Cuf(to), Horz::CrCuf);
  }
  return best;
}

// The target must be a known place on the screen, since it indexes the cup cache. From an unknown
// place only cup and home are usable, the relative ways needing a start.
Motion CostModel::Move(Pos from, Pos to, int rewrite) {
  if (from == to && from.Known()) return {};
  Motion best{Cup(to.row, to.col), Way::Cup};
  if (to.row == 0 && to.col == 0 && Len(caps_.home) < best.cost) best = {Len(caps_.home), Way::Home};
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
    verts[count++] = {Vpa(to.row), Vert::Vpa, from.col};
    if (n < 0) {
      verts[count++] = {Cuu(-n), Vert::Cuu, from.col};
      if (-n <= 4) verts[count++] = {Times(-n, caps_.cuu1), Vert::Cuu1s, from.col};
    } else {
      verts[count++] = {Cud(n), Vert::Cud, from.col};
      if (n <= 4) {
        if (caps_.cud1 != "\n") {
          verts[count++] = {Times(n, caps_.cud1), Vert::Cud1s, from.col};
        } else {
          // "\n" keeps the column only when the tty does not add a carriage return.
          verts[count++] = {n, Vert::Newlines, caps_.newlineKeepsColumn ? from.col : 0};
        }
      }
    }
  }
  // The way across depends only on the column the way down or up leaves: one or two of them.
  std::array<HorzChoice, 2> across{};
  std::array<int, 2> acrossFrom = {-1, -1};
  for (size_t i = 0; i < count; ++i) {
    // The way across can only add to this cost, so a vertical way already as dear as the best is
    // dropped.
    if (verts[i].cost >= best.cost) continue;
    HorzChoice h;
    if (verts[i].vert == Vert::Stay) {
      h = Across(verts[i].colAfter, to.col, rewrite);
    } else {
      // Slot 0 holds the way from the starting column, slot 1 the way from column 0 after newlines
      // that return the carriage. From row 5, column 10 to row 6, column 0, such a newline costs 1
      // and leaves nothing to cross, so the total is 1.
      size_t k = verts[i].colAfter == from.col ? 0 : 1;
      if (acrossFrom[k] != verts[i].colAfter) {
        // Rewriting is ruled out here because its cost covers cells on the starting row only.
        across[k] = Across(verts[i].colAfter, to.col, kNever);
        acrossFrom[k] = verts[i].colAfter;
      }
      h = across[k];
    }
    int cost = verts[i].cost + h.cost;
    if (cost < best.cost) best = {cost, Way::Rel, verts[i].vert, h.horz};
  }
  return best;
}

}  // namespace spw
