// What each way of moving the cursor and of changing the colours costs on a terminal, in
// bytes: the numbers the output writer chooses by. The lengths of parameterised strings are
// worked out when first needed and kept in a CostCache that the caller owns, one per
// terminal; a CostModel is the view of a terminal's capabilities and its cache that answers.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string>

#include "ui/platform/terminal_caps.hpp"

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

class CostModel {
 public:
  CostModel(const TermCaps& caps, CostCache& cache) : caps_(caps), cache_(cache) {}

  const TermCaps& Caps() const { return caps_; }

  // The length of each parameterised string for its parameter (kNever: not there).
  int Cup(int row, int col);
  int Hpa(int col);
  int Vpa(int row);
  int Cuf(int n);
  int Cub(int n);
  int Cuu(int n);
  int Cud(int n);
  int Ech(int n);
  // Erasing the cells from col to one before end of a row: el to the end of a terminal 80
  // columns wide, else ech.
  int Erase(int col, int end);
  // The length of SgrChange.
  int Sgr(uint16_t fromPen, uint16_t toPen);

  // The cheapest way along a row from one column to another; rewrite is what sending the
  // cells between again would cost when going right (kNever: not possible).
  HorzChoice Across(int from, int to, int rewrite);
  // The cheapest motion from one place to another (from may be unknown); rewrite as for
  // Across, for the cells between on the same row.
  Motion Move(Pos from, Pos to, int rewrite);

 private:
  int Length(int8_t& slot, const std::string& cap, int p1, int p2 = 0);

  const TermCaps& caps_;
  CostCache& cache_;
};

}  // namespace spw
