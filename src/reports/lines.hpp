// The reports' lines and figures, built from the records and settings alone: the screen and
// printer routines only show or send them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "store/records.hpp"

namespace spw {

inline constexpr int kBetsReport = 1;
inline constexpr int kPicksReport = 2;
inline constexpr int kYearToDateReport = 3;

// "Bets", "Picks", "YTD Bets" ("" for any other kind).
std::string ReportKindName(int kind);
// "Printing " + kind name + " Report...": the message of the printing window.
std::string PrintingMessage(int kind);

// A name from the 1-based table, 13 characters, in capitals when asked; 13 blanks for a
// team out of range.
std::string TeamName(std::span<const std::string> names, int team, bool capitals);

// The week's bets or picks. Element 0 is the printing message, 1 to 5 the title, the date
// line, an empty line and the headings, 6 to last the bets or picks in file order, and
// last + 1 the line printed after them: empty, or the "No ... For This Week..." line when
// there is none (last is then 5). Printed as lines 1 to last + 1.
struct WeeklyReport {
  std::vector<std::string> lines;
  std::vector<int32_t> deletable;  // per line: record number of an ungraded bet shown there, else 0
  int last = 5;
};

// Bets of currentWeek (deleted ones and unknown kinds left out); bets[i] is record i + 1.
WeeklyReport BetReportLines(std::span<const BetRecord> bets, int currentWeek, int32_t weekDate,
                            std::span<const std::string> names, bool printing);
// Plays of currentWeek (withdrawn picks and unknown kinds left out).
WeeklyReport PickReportLines(std::span<const PickRecord> picks, int currentWeek, int32_t weekDate,
                             std::span<const std::string> names, bool printing);
std::string BetLine(const BetRecord& bet, std::span<const std::string> names);
std::string PickLine(const PickRecord& pick, std::span<const std::string> names);

// Where the bets and picks view stands: the bar's screen row (15 to 23) and the number of
// data lines scrolled off above the nine rows.
inline constexpr int kReportRows = 9;
struct ReportPosition {
  int bar = 15;
  int offset = 0;
  bool operator==(const ReportPosition&) const = default;
};
// Home, End, PgUp, PgDn, Up and Down over n data lines; any other key changes nothing. The
// bar stays on the rows of the data lines (row 15 when there is none).
void MoveInReport(ReportPosition& pos, const std::string& key, int n);

// The ledger's figures for side bets, "Under", "Over" and their total (in that order): the
// dollars won, lost, the vigorish paid (on lost bets only) and won - lost - vig. Graded bets
// of weeks up to currentWeek count; a push counts nowhere.
inline constexpr size_t kLedgerSide = 0, kLedgerUnder = 1, kLedgerOver = 2, kLedgerTotal = 3;
struct LedgerFigures {
  std::array<float, 4> won{}, lost{}, vig{}, net{};
};
LedgerFigures YearToDateFigures(std::span<const BetRecord> bets, int currentWeek);

// The year-to-date ledger, lines 1 to 9 (element 0 unused): graded bets of weeks up to
// currentWeek; printing puts the 12-blank margin before lines 3 to 9.
std::array<std::string, 10> YearToDateLines(std::span<const BetRecord> bets, int currentWeek, bool printing);

// A won-lost percentage: round(w / (w + l) * 1000) / 10 without its leading blank, "0" when
// w + l is 0.
std::string PercentText(int32_t wins, int32_t losses);

// One team's season game by game.
inline constexpr int kThisSeason = 1;
inline constexpr int kLastSeason = 2;
struct ScheduleView {
  std::string title;                // "1995 Schedule For Arizona"
  std::string record;               // " 3- 1- 0  (75%)"
  std::string ats;                  // the same for the record against the spread
  std::string totalPF;              // "Total PF:" and the total, at least 4 characters wide
  std::string totalPA;
  int totalsColumn = 60;            // moved left only when a total needs more room
  // 45 characters at most: points too wide for their 5 columns keep their last digits with
  // "%" first, as View Database cuts them, so that a damaged record stays inside the frame.
  std::vector<std::string> games;  // one per slot
};

// The schedule of the season of year (this one's or the one before); weekDates[w] is the
// date of week w (0: none).
ScheduleView ScheduleLines(std::span<const GameRecord> slots, int team, int year,
                           std::span<const int32_t> weekDates, std::span<const std::string> names);

// An average per game to one decimal, halves to even: " 0.0", " 1.4", " 0.2", "-0.5".
std::string TurnoverAverage(int32_t sum, int32_t games);
// A team's row of the standings over its slots of weeks up to currentWeek.
std::string TurnoverRow(const std::string& name, std::span<const GameRecord> slots, int team, int currentWeek);
// The rows of the teams of a division, in team order; slots[t] and divisionCodes[t] for each
// team t (element 0 unused).
std::vector<std::string> TurnoverRows(std::span<const int16_t> divisionCodes, int division,
                                      std::span<const TeamSlots> slots,
                                      std::span<const std::string> names, int currentWeek);

}  // namespace spw
