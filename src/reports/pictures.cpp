/*
 * Lays out the bankroll and against-the-spread pictures as rows of text with a bar on either side
 * of a zero line, for the screen or for print. Each builder writes the figures before the bar,
 * gets a length in half cells from BarSteps, and lets BarArea draw it and note its place in the
 * row. PrintedPicture then turns a finished Picture into lines with a margin. The headings repeat
 * the column widths of the rows, so the two must be changed together.
 */
#include "reports/pictures.hpp"

#include <algorithm>
#include <cmath>

#include "base/text.hpp"
#include "reports/lines.hpp"

namespace spw {

namespace {

std::string Blanks(size_t count) { return std::string(count, ' '); }

std::string PadFront(const std::string& text, size_t width) {
  return text.size() >= width ? text : Blanks(width - text.size()) + text;
}

std::string PadBack(std::string text, size_t width) {
  text.resize(std::max(width, text.size()), ' ');
  return text;
}

// Nothing is added behind the text: 10 characters in 74 get 32 blanks in front.
std::string Centred(const std::string& text, size_t width) {
  return text.size() >= width ? text : Blanks((width - text.size()) / 2) + text;
}

struct BarChars {
  char whole, endGrowingRight, endGrowingLeft, zero;
};
constexpr BarChars kScreenBar{'\xDB', '\xDD', '\xDE', '\xB3'};
constexpr BarChars kPrintedBar{'#', '+', '+', '|'};

const BarChars& Chars(bool printing) { return printing ? kPrintedBar : kScreenBar; }

// The room cells each side of the zero line with a bar of steps half cells on the side of
// sign; row.barColumn is set relative to the area's first cell.
std::string BarArea(int steps, int sign, int room, bool printing, PictureRow& row) {
  const BarChars& c = Chars(printing);
  std::string area = Blanks(static_cast<size_t>(room)) + c.zero + Blanks(static_cast<size_t>(room));
  // Rounds up, so an odd step count gets a cell for its half: 5 steps take 3 cells.
  const int cells = (steps + 1) / 2;
  if (sign == 0 || cells == 0) return area;
  const bool half = steps % 2 != 0;
  // The zero line is at index room. A bar to the right starts just after it; one to the left
  // starts cells before it, so 3 cells in a room of 10 fill 7 to 9 and touch the line.
  const int first = sign > 0 ? room + 1 : room - cells;
  for (int k = 0; k < cells; ++k) area[static_cast<size_t>(first + k)] = c.whole;
  // The half cell is the end farthest from the zero line: the last cell on the right side, the
  // first on the left.
  if (half) area[static_cast<size_t>(sign > 0 ? first + cells - 1 : first)] = sign > 0 ? c.endGrowingRight : c.endGrowingLeft;
  row.barColumn = first;
  row.barCells = cells;
  row.sign = sign;
  return area;
}

std::string Money(float value) { return FormatNumber(NumberText(value), "+$$######,.##"); }

// "10- 6- 1": each count two wide, as the schedule's records show them.
std::string Counts(int32_t a, int32_t b, int32_t c) {
  return PadFront(std::to_string(a), 2) + "-" + PadFront(std::to_string(b), 2) + "-" + PadFront(std::to_string(c), 2);
}

// The division's name without its conference: "AFC East" and "American East" are "East".
std::string ShortDivision(const Division& division) {
  std::string name = division.name;
  if (!division.conference.empty() && name.starts_with(division.conference + " ")) {
    name = name.substr(division.conference.size() + 1);
  } else if (const size_t space = name.find(' '); space != std::string::npos) {
    // Without the conference in front, the first word is dropped; a name of one word is kept.
    name = name.substr(space + 1);
  }
  name.resize(8, ' ');
  return name;
}

}  // namespace

Picture BankrollPicture(std::span<const LedgerWeek> weeks, int lastWeek, bool printing) {
  const char zero = Chars(printing).zero;
  Picture p;
  p.title = "Bankroll By Week Through Week " + std::to_string(lastWeek);
  const size_t room = kBankrollBarRoom;
  p.headings = {"Week" + PadFront("Net", 13) + PadFront("To Date", 13) + " " + PadFront("Losing Weeks", room) + zero +
                    "Winning Weeks",
                "----" + PadFront("---", 13) + PadFront("-------", 13) + " " + PadFront("------------", room) + zero +
                    "-------------"};
  p.none = "No Graded Bets Through Week " + std::to_string(lastWeek);
  double widest = 0;
  // Absolute values give wins and losses one scale, on which the largest week fills its side. If
  // every net is 0, BarSteps returns 0 and no bar is drawn.
  for (const LedgerWeek& w : weeks) widest = std::max(widest, std::fabs(static_cast<double>(w.figures.net[kLedgerTotal])));
  for (const LedgerWeek& w : weeks) {
    const float net = w.figures.net[kLedgerTotal];
    PictureRow row;
    const int sign = net > 0 ? 1 : net < 0 ? -1 : 0;
    const int steps = BarSteps(net, widest, kBankrollBarRoom, 2);
    const std::string head = PadFront(std::to_string(w.week), 4) + Money(net) + Money(w.running) + " ";
    row.text = head + BarArea(steps, sign, kBankrollBarRoom, printing, row);
    // BarArea counts from the start of its own area, so the width of the figures is added
    // afterwards.
    row.barColumn += static_cast<int>(head.size());
    p.rows.push_back(row);
  }
  return p;
}

// The distance of the win share from one half, between -0.5 and 0.5, with pushes left out: 6-4
// gives 0.1. With nothing decided it is 0, the same as for an even record.
double AtsMargin(const TeamRecord& record) {
  // Widened before adding, so that the sum cannot overflow.
  const int64_t decided = static_cast<int64_t>(record.atsWins) + record.atsLosses;
  if (decided <= 0) return 0;
  return static_cast<double>(record.atsWins) / static_cast<double>(decided) - 0.5;
}

std::vector<std::string> Conferences(const SeasonShape& shape) {
  std::vector<std::string> out;
  for (const Division& d : shape.divisions) {
    if (std::find(out.begin(), out.end(), d.conference) == out.end()) out.push_back(d.conference);
  }
  return out;
}

Picture AtsPicture(const SeasonShape& shape, const std::string& conference, int year,
                   std::span<const int16_t> divisionCodes, std::span<const TeamSlots> slots,
                   std::span<const std::string> names, int rowsRoom, bool printing) {
  const char zero = Chars(printing).zero;
  const size_t room = kAtsBarRoom;
  Picture p;
  p.title = std::to_string(year) + " " + conference + " Records Against The Spread";
  p.headings = {Blanks(23) + "  A.T.S." + Blanks(8) + PadFront("Below .500", room) + zero + PadBack("Above .500", room) +
                    Blanks(2) + "  Record",
                PadBack("Division", 9) + PadBack("Team", 14) + " W- L- P" + "    Pct " + Blanks(room) + zero +
                    Blanks(room) + Blanks(2) + " W- L- T"};
  p.none = "No Teams In The " + conference;
  // The teams of each division of the conference, in team order.
  std::vector<std::vector<int>> groups;
  // Runs parallel to groups and points into shape, so it is valid only while shape lives.
  std::vector<const Division*> groupDivisions;
  for (size_t d = 0; d < shape.divisions.size(); ++d) {
    if (shape.divisions[d].conference != conference) continue;
    std::vector<int> teams;
    for (size_t t = 1; t < divisionCodes.size(); ++t) {
      // Codes count the divisions from 1, so index d is code d + 1.
      if (divisionCodes[t] == static_cast<int>(d) + 1) teams.push_back(static_cast<int>(t));
    }
    if (teams.empty()) continue;
    groups.push_back(teams);
    groupDivisions.push_back(&shape.divisions[d]);
  }
  size_t total = 0;
  for (const auto& g : groups) total += g.size();
  // Blank rows between divisions take groups.size() - 1 more rows: two divisions of 5 teams need
  // 11. The max stops a negative rowsRoom from turning into a huge size_t.
  const bool parted = !groups.empty() && total + groups.size() - 1 <= static_cast<size_t>(std::max(rowsRoom, 0));
  for (size_t g = 0; g < groups.size(); ++g) {
    if (g > 0 && parted) p.rows.push_back({});
    for (size_t k = 0; k < groups[g].size(); ++k) {
      const int team = groups[g][k];
      // A team with no slots is given an empty span and still gets a row, with a record of zeros.
      const TeamRecord r = SeasonRecord(static_cast<size_t>(team) < slots.size() ? std::span<const GameRecord>(slots[static_cast<size_t>(team)])
                                                                                  : std::span<const GameRecord>(),
                                        team);
      const double margin = AtsMargin(r);
      const int decided = r.atsWins + r.atsLosses;
      const std::string pct = decided > 0 ? PercentText(r.atsWins, r.atsLosses) + "%" : "";
      const int sign = margin > 0 ? 1 : margin < 0 ? -1 : 0;
      PictureRow row;
      const std::string head = (k == 0 ? ShortDivision(*groupDivisions[g]) : Blanks(8)) + " " + TeamName(names, team, false) +
                               " " + Counts(r.atsWins, r.atsLosses, r.pushes) + " " + PadFront(pct, 6) + " ";
      // 0.5 is the largest margin, so a record without a loss fills its side and 3-1, with 0.25,
      // fills half of it.
      row.text = head + BarArea(BarSteps(margin, 0.5, kAtsBarRoom, 2), sign, kAtsBarRoom, printing, row) + Blanks(2) +
                 Counts(r.wins, r.losses, r.ties);
      row.barColumn += static_cast<int>(head.size());
      p.rows.push_back(row);
    }
  }
  return p;
}

std::vector<std::string> PrintedPicture(const Picture& picture) {
  const std::string margin = Blanks(4);
  constexpr size_t width = 74;
  std::vector<std::string> lines = {"", margin + Centred("Spreadwise", width), margin + Centred(picture.title, width),
                                    margin + picture.headings[0], margin + picture.headings[1]};
  if (picture.rows.empty()) lines.push_back(margin + picture.none);
  // The blank row between divisions has no text and becomes an empty line without the margin.
  for (const PictureRow& row : picture.rows) lines.push_back(row.text.empty() ? "" : margin + row.text);
  return lines;
}

}  // namespace spw
