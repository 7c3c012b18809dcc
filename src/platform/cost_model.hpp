// What each way of moving the cursor and of changing the colours costs on a terminal, in
// bytes: the numbers the output writer chooses by. The lengths of parameterised strings are
// worked out when first needed and kept in a CostCache that the caller owns, one per
// terminal; a CostModel is the view of a terminal's capabilities and its cache that answers.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string>

#include "platform/terminal_caps.hpp"

namespace spw {

// The cost of a way the terminal does not have.
inline constexpr int kNever = INT_MAX / 4;

// A place on the screen, 0-based; -1: not known.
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

struct HorzChoice {
  int cost = 0;
  Horz horz = Horz::Stay;
};

inline constexpr int kSgrSlots = 48;

// Lengths already worked out: 0 not yet, -1 no such capability, else the length (the colour
// changes' plus one). They hold for one set of capabilities; prepared anew, they need a new
// cache.
struct CostCache {
  std::array<int8_t, kScreenRows * kScreenCols> cup{};
  std::array<int8_t, kScreenCols + 1> hpa{}, cuf{}, cub{}, ech{};
  std::array<int8_t, kScreenRows + 1> vpa{}, cuu{}, cud{};
  // Pens get a slot in the table of colour changes as they are first met; a screen uses few.
  std::array<uint8_t, kUnknownPen + 1> penSlot{};  // pen -> slot + 1
  uint8_t pensSlotted = 0;
  std::array<int8_t, kSgrSlots * kSgrSlots> sgr{};  // from slot, to slot
};

// The bytes that change the pen in force; from kUnknownPen they set everything.
std::string SgrChange(const TermCaps& caps, uint16_t fromPen, uint16_t toPen);

// Answers from the cache, and works out and keeps what it does not hold yet.
class CostModel {
 public:
  CostModel(const TermCaps& caps, CostCache& cache) : caps_(caps), cache_(cache) {}

  const TermCaps& Caps() const { return caps_; }

  // The length of each parameterised string for its parameter (kNever: not there).
  int Cup(int row, int col) { return Length(cache_.cup[static_cast<size_t>(row * kScreenCols + col)], caps_.cup, row, col); }
  int Hpa(int col) { return Length(cache_.hpa[static_cast<size_t>(col)], caps_.hpa, col); }
  int Vpa(int row) { return Length(cache_.vpa[static_cast<size_t>(row)], caps_.vpa, row); }
  int Cuf(int n) { return Length(cache_.cuf[static_cast<size_t>(n)], caps_.cuf, n); }
  int Cub(int n) { return Length(cache_.cub[static_cast<size_t>(n)], caps_.cub, n); }
  int Cuu(int n) { return Length(cache_.cuu[static_cast<size_t>(n)], caps_.cuu, n); }
  int Cud(int n) { return Length(cache_.cud[static_cast<size_t>(n)], caps_.cud, n); }
  int Ech(int n) { return Length(cache_.ech[static_cast<size_t>(n)], caps_.ech, n); }
  // Erasing the cells from col to one before end of a row: el to the end of a terminal 80
  // columns wide, else ech.
  int Erase(int col, int end);
  // The length of SgrChange.
  int Sgr(uint16_t fromPen, uint16_t toPen) {
    int from = Slot(fromPen), to = Slot(toPen);
    if (from < 0 || to < 0) return static_cast<int>(SgrChange(caps_, fromPen, toPen).size());
    int8_t& length = cache_.sgr[static_cast<size_t>(from * kSgrSlots + to)];
    return length != 0 ? length - 1 : FillSgr(length, fromPen, toPen);
  }

  // The cheapest way along a row from one column to another; rewrite is what sending the
  // cells between again would cost when going right (kNever: not possible).
  HorzChoice Across(int from, int to, int rewrite);
  // The cheapest motion from one place to another (from may be unknown); rewrite as for
  // Across, for the cells between on the same row.
  Motion Move(Pos from, Pos to, int rewrite);

 private:
  // Looked up on every cost the writer weighs: the lengths already known cost no call.
  int Length(int8_t& slot, const std::string& cap, int p1, int p2 = 0) {
    return slot > 0 ? slot : slot < 0 ? kNever : Fill(slot, cap, p1, p2);
  }
  int Fill(int8_t& slot, const std::string& cap, int p1, int p2);
  int Slot(uint16_t pen) {
    uint8_t& slot = cache_.penSlot[pen];
    if (slot == 0 && cache_.pensSlotted < kSgrSlots) slot = ++cache_.pensSlotted;
    return slot - 1;
  }
  int FillSgr(int8_t& length, uint16_t fromPen, uint16_t toPen);

  const TermCaps& caps_;
  CostCache& cache_;
};

}  // namespace spw
