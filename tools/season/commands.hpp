// The commands of spw-season that work on a season directory in use, each one routine that
// prints what it did and returns the exit status, and the calculations behind them.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <iosfwd>
#include <map>
#include <span>
#include <set>
#include <string>
#include <vector>

#include "handicap/analysis.hpp"
#include "handicap/projection.hpp"
#include "season.hpp"
#include "seasondir.hpp"

namespace spw::season {

// spw-season build SRC_DIR OUT_DIR and dump DAT_DIR OUT_DIR.
int Build(const std::filesystem::path& src, const std::filesystem::path& out, bool force);
int Dump(const std::filesystem::path& dat, const std::filesystem::path& out, bool force, bool strict);

// ---- The rows of the CSV files that name games ----
class ByteSource;
class CsvTable;
struct CsvColumns;
struct CsvRecord;
// The CSV's header, which must name the required columns and may name the optional ones;
// false after reporting (also for a file with no header).
bool ReadCsvTable(CsvTable& table, const std::string& file, std::span<const char* const> required,
                  std::span<const char* const> optional, CsvRecord& header, CsvColumns& columns, Errors& errors);
// After the last row: false after reporting a file that could not be read to its end or
// had no row after the header.
bool AnyRows(const CsvTable& table, const std::string& file, Errors& errors);
// A row's week (1..lastWeek) and teams, and where the schedule holds their game.
struct CsvGame {
  int line = 0;
  GamePlace place;
  int playoffGame = 0;  // a playoff week: the game of the round
};
bool ReadCsvGame(const CsvRecord& row, const CsvColumns& columns, const std::string& file, const SeasonDir& season,
                 int lastWeek, CsvGame& game, Errors& errors);
// A row with as many fields as the header; reported otherwise.
bool RowWidthMatches(const CsvRecord& row, const CsvRecord& header, const std::string& file, Errors& errors);
// Each game once: a game listed again is reported with the line of the first.
bool NotListedBefore(std::map<std::array<int, 3>, int>& seen, const CsvGame& game, const SeasonDir& season,
                     const std::string& file, Errors& errors);

// What an import did.
struct ImportSummary {
  int games = 0;   // games or lines written
  std::set<int> weeks;
  int bets = 0;    // bets and picks graded
  int picks = 0;
};

// The statistics of a CSV file's games applied to the season in memory: every row is read
// and checked in turn, and only when all pass are both copies of each game given its figures
// and the bets and picks on it graded as data entry grades them. false (season unchanged)
// after reporting each problem as "file:line: ...".
bool ApplyStatistics(ByteSource& csv, const std::string& file, SeasonDir& season, ImportSummary& summary,
                     Errors& errors);
// The same for a file of lines: each game's spread written into both its copies (or into its
// playoff record), as the analysis writes it.
bool ApplyLines(ByteSource& csv, const std::string& file, SeasonDir& season, ImportSummary& summary, Errors& errors);
// Both for a CSV already in memory.
bool ApplyStatistics(const std::string& csv, const std::string& file, SeasonDir& season, ImportSummary& summary,
                     Errors& errors);
bool ApplyLines(const std::string& csv, const std::string& file, SeasonDir& season, ImportSummary& summary,
                Errors& errors);
// "14 games of week 5 imported, 6 bets and 9 picks graded" or "3 lines of week 5 written".
std::string ImportMessage(const ImportSummary& summary, bool lines);

// spw-season import [--lines] CSV [SEASON_DIR]
int Import(const std::filesystem::path& csv, const std::filesystem::path& dir, bool lines);
// The same for a caller that holds the season already (Spreadwise, whose Data > Import Data
// runs it): no lock is taken, and the Delete Import File switch is the caller's when given.
int ImportHeld(const std::filesystem::path& csv, const std::filesystem::path& dir, bool lines,
               std::optional<bool> deleteImport);
// A CSV file's header: its first line that is neither blank nor a comment ("" for none).
std::string CsvHeaderLine(const std::filesystem::path& csv);
// Whether a CSV file holds spreads (its header names a spread column) rather than statistics.
bool LinesFile(const std::filesystem::path& csv);

// The columns of an exported bets.csv and picks.csv: those for people to read, then those
// that give back every record as it is stored, deleted bets and withdrawn picks too.
inline constexpr std::array<const char*, 12> kBetColumns = {
    "bet", "week", "kind", "team", "other_team", "side", "line", "amount", "vig_percent", "state", "team_score",
    "other_score"};
inline constexpr std::array<const char*, 8> kBetRecordColumns = {
    "status", "kind_code", "result_code", "team_number", "other_team_number", "side_code", "line_tenths",
    "vig_tenths"};
inline constexpr std::array<const char*, 10> kPickColumns = {
    "week", "team", "other_team", "side", "spread", "last_year", "games_used", "team_score", "other_score", "result"};
inline constexpr std::array<const char*, 7> kPickRecordColumns = {
    "status", "kind_code", "team_number", "other_team_number", "line_tenths", "reserved", "last_year_code"};

// Which file a CSV header names: statistics, lines (a spread column), bets (a bet column)
// or picks (team and games_used without bet), as import tells them apart.
enum class CsvKind { kStatistics, kLines, kBets, kPicks };
CsvKind KindOfHeader(const std::string& header);

// An exported bets.csv or picks.csv read back into an empty list of records, from the
// record columns; false (records untouched) after reporting each problem as "file:line: ...".
bool ReadBetRows(ByteSource& csv, const std::string& file, std::vector<BetRecord>& records, Errors& errors);
bool ReadPickRows(ByteSource& csv, const std::string& file, std::vector<PickRecord>& records, Errors& errors);

// The CSV files of a season (games.csv, bets.csv, picks.csv); games whose copies both hold
// statistics and differ go to warnings.
FileSet ExportFiles(const SeasonDir& season, Errors& warnings);
// spw-season export SEASON_DIR OUT_DIR
int Export(const std::filesystem::path& dir, const std::filesystem::path& out, bool force);

// spw-season backup SEASON_DIR: the schedule, bets and picks copied into a new backup under
// SEASON_DIR/backup (store/backup.hpp), under the season's lock.
int Backup(const std::filesystem::path& dir);
// spw-season restore SEASON_DIR [WHEN]: without WHEN the backups are listed, newest first,
// and nothing changes; with a backup's name (or latest) the files as they are become a
// backup and that one's three replace them, all or none.
int Restore(const std::filesystem::path& dir, const std::string& when);

// Every problem of a season directory written to out as it is found, one line each ("FILE:
// error: ..." or "FILE: warning: ..."), and a last line with the counts; returns the number
// of errors. The help and the opening picture may be the installed ones of shareDir, as the
// program would read them ("" for none).
int CheckSeason(const std::filesystem::path& dir, std::ostream& out, const std::string& shareDir = "");
// spw-season check SEASON_DIR
int Check(const std::filesystem::path& dir, const std::string& shareDir);

// ---- Backtest ----
// The Last Year's Stats switch of each week: as start-up sets it, or forced on or off from
// week 4 (in weeks 1 to 3 the program keeps it on).
enum class LastYear { kAsStartUp, kOn, kOff };
bool LastYearStatsFor(int week, LastYear mode);

struct BacktestSettings {
  int previousGames = 11;
  LastYear lastYear = LastYear::kAsStartUp;
  int fromWeek = 2;
  int16_t vigTenths = 100;
  std::map<std::array<int, 3>, int32_t> totals;  // (week, visitor, home) -> totals line in tenths
};

// One game with a stored line and statistics, as the analysis of its week would have rated
// it, and its plays as one-unit bets graded against the final score.
struct BacktestGame {
  enum Outcome { kRated, kExpansionTeam, kNoData } outcome = kRated;
  GamePlace place;
  GameRecord game;  // the copy that counts
  bool lastYearStats = false;
  bool hasTotalsLine = false;
  int32_t totalsTenths = 0;
  MatchupProjection projection;
  GameRating rating;
  BetRecord sideBet, totalsBet;  // graded; meaningful when the rating has the play
};
std::vector<BacktestGame> BacktestSeason(const SeasonDir& season, const BacktestSettings& settings);
// The table by week and for the season; the totals columns only when asked.
std::string BacktestTable(const std::vector<BacktestGame>& games, const BacktestSettings& settings, bool withTotals);
// One CSV row per game.
std::string BacktestCsv(const SeasonDir& season, const std::vector<BacktestGame>& games);
// A totals CSV (week, visitor, home, total) into totals; false after reporting each bad line.
bool ReadTotals(ByteSource& csv, const std::string& file, const SeasonDir& season,
                std::map<std::array<int, 3>, int32_t>& totals, Errors& errors);
bool ReadTotals(const std::string& csv, const std::string& file, const SeasonDir& season,
                std::map<std::array<int, 3>, int32_t>& totals, Errors& errors);

struct BacktestOptions {
  int previousGames = 0;  // 0: each season's setting
  LastYear lastYear = LastYear::kAsStartUp;
  int fromWeek = 2;
  int vigTenths = -1;     // -1: each season's setting
  std::filesystem::path totals;   // the totals lines of the one season
  std::string totalsEach;         // or the file of that name in each season directory
  std::filesystem::path csv;      // one row per game
  std::filesystem::path seasonCsv;  // one row per season and the total
  std::filesystem::path under;    // every season directory directly under it
  bool force = false;
  bool chart = false;             // the net by week (or by season) as bars after the table
};

// The plays of a season as one-unit bets: won-lost-push and the net in thousandths of a
// unit, exact, so that the seasons add up to their total.
struct SeasonCount {
  int plays = 0, won = 0, lost = 0, push = 0;
  int64_t netThousandths = 0;
  void Add(const BetRecord& gradedPlay);
  void Add(const SeasonCount& other);
  std::string Record() const;  // "12-9-1"
};
// A unit figure in plain decimal with its sign: 2450 "+2.45", -1100 "-1.10", 0 "0.00",
// -1105 "-1.105".
std::string UnitsText(int64_t thousandths);
struct SeasonSummary {
  int year = 0;
  int rated = 0, notRated = 0;
  SeasonCount sides, totals;
};
SeasonSummary SummarizeSeason(int year, const std::vector<BacktestGame>& games);
SeasonSummary SumOfSeasons(const std::vector<SeasonSummary>& rows);
// The table of several seasons, one row each and their total; the CSV of the same rows.
std::string SeasonsTable(const std::vector<SeasonSummary>& rows, const BacktestOptions& options, bool withTotals);
std::string SeasonsCsv(const std::vector<SeasonSummary>& rows);
// The directories directly under root that hold a season, in the order of their years.
bool SeasonDirectoriesUnder(const std::filesystem::path& root, std::vector<std::filesystem::path>& dirs,
                            Errors& errors);

// ---- The terminal chart of backtest --chart ----
// One row of the chart: its label (the week, or the season), its net and running total as
// the table shows them, and the net that sets the bar.
struct ChartRow {
  std::string label, net, running;
  double value = 0;
};
inline constexpr size_t kChartLabelWidth = 6, kChartNetWidth = 9, kChartRunningWidth = 10;
// The cells of bar room on a line (the zero line besides): half each side when the rows have
// both winning and losing bars, all of it on the one side otherwise. 79 columns in all.
inline constexpr int kChartRoom = 52;
// A net smaller than half a cent (of a unit or a dollar) draws no bar: a sum of floats that
// should be 0 may be a hair off it.
inline constexpr double kLeastDrawn = 0.005;
// A winning bar of so many eighths of a cell: whole blocks, then the left-aligned eighth.
std::string WinningBar(int eighths);
// A losing bar of so many half cells, right-aligned in room cells against the zero line:
// whole blocks, led by a right half block at an odd half.
std::string LosingBar(int halves, int room);
// The chart's lines: the heads, then a row each with its bar about the zero line "│".
std::string TerminalChart(const std::string& heading, const std::vector<ChartRow>& rows);
// A row for each week of the table (each week with a rated game): the net of the week's
// plays, sides and totals, and the running total, from the ledger's figures by week.
std::vector<ChartRow> WeekChartRows(const std::vector<BacktestGame>& games);
// A row for each season, its net (sides and totals, exact) and the running total.
std::vector<ChartRow> SeasonChartRows(const std::vector<SeasonSummary>& seasons);

// The week's board as Analysis > Board... shows it, as UTF-8 lines: the title, the headings
// and one line a game, with the settings the program starts with.
std::string BoardText(const SeasonDir& season, int week);
// spw-season board SEASON_DIR --week N.
int Board(const std::filesystem::path& dir, int week);

// ---- The season's report page ----
// The pictures' geometry, in units of their viewBox: the bars start kPictureBarsAt from the
// left and have kPictureRoom units (half each side when a picture has both winning and
// losing bars); the figures end at the right edge.
inline constexpr int kPictureWidth = 660, kPictureBarsAt = 120, kPictureRoom = 440, kPictureRowHeight = 20;
// Text for HTML: & < > " and ' as entities.
std::string HtmlEscaped(const std::string& text);
// The week the program starts on for the season, today being YYMMDD (two-digit year).
int StartingWeek(const SeasonDir& season, int32_t today);
// Today as the program reads it: SPREADWISE_TODAY (YYMMDD) when it is set and sound, else
// the clock.
int32_t Today();
// The backtest the page shows: the season's previous games and vigorish, from week 2.
BacktestSettings ReportBacktestSettings(const SeasonDir& season);
// The whole page: the bankroll by week, the records against the spread, the ledger, the
// backtest by week and the board of boardWeek.
std::string ReportPage(const SeasonDir& season, int boardWeek);
// spw-season report SEASON_DIR OUT.html [--week N] [--force]; week 0: the starting week.
int ReportCommand(const std::filesystem::path& dir, const std::filesystem::path& page, int week, bool force);

// spw-season backtest SEASON_DIR... [options]: one season keeps its table by week; several
// give a table by season.
int Backtest(const std::vector<std::filesystem::path>& dirs, const BacktestOptions& options);

}  // namespace spw::season
