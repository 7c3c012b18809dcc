// The pictures' lines: the bankroll week by week and the records against the spread of a
// conference, each a table with a bar about a zero line, drawn from the figures of charts.hpp.
// The same lines go to the screen (code page 437 blocks) and to the printer (ASCII).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "reports/charts.hpp"
#include "store/records.hpp"
#include "store/shape.hpp"

namespace spw {

// One row of a picture. barCells cells of text from barColumn (0-based) are the bar: sign
// +1 a bar right of the zero line (a winning week, a team above .500), -1 left of it.
struct PictureRow {
  std::string text;
  int barColumn = 0;
  int barCells = 0;
  int sign = 0;
};

struct Picture {
  std::string title;
  std::array<std::string, 2> headings;
  std::vector<PictureRow> rows;
  std::string none;  // the line shown in place of the rows when there is none
};

// Cells of a bar of steps half cells, and the characters it is drawn in. On the screen a
// whole cell is a full block and the half cell at the bar's end the half block that touches
// the bar (left half growing right, right half growing left); printed, "#" and "+".
inline constexpr int kBankrollBarRoom = 20;  // cells each side of the zero line
inline constexpr int kAtsBarRoom = 12;

// The weeks of LedgerByWeek: week, its net, the running total and the net's bar, scaled so
// that the widest week's net fills the room on its side.
Picture BankrollPicture(std::span<const LedgerWeek> weeks, int lastWeek, bool printing);

// A team's row of the records against the spread: its margin over .500 (wins over wins and
// losses, less a half; 0 with no decided game), whose bar a 100% (or 0%) record fills.
double AtsMargin(const TeamRecord& record);

// The teams of one conference, grouped by division in the shape's order and in team order
// within one: division, name, the record against the spread with its percentage, the bar of
// the margin over .500 and the straight-up record. slots[t] and divisionCodes[t] for each
// team t (element 0 unused). A blank row parts the divisions when all rows fit rowsRoom.
Picture AtsPicture(const SeasonShape& shape, const std::string& conference, int year,
                   std::span<const int16_t> divisionCodes, std::span<const TeamSlots> slots,
                   std::span<const std::string> names, int rowsRoom, bool printing);

// The conferences of the shape, in the order of their first division.
std::vector<std::string> Conferences(const SeasonShape& shape);

// The picture as the report printing sends it (element 0 unused): "Spreadwise", the title,
// the headings and the rows (or the line of none), with a margin of four blanks.
std::vector<std::string> PrintedPicture(const Picture& picture);

}  // namespace spw
