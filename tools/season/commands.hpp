// The commands of spw-season that work on a season directory in use, each one routine that
// prints what it did and returns the exit status, and the calculations behind them.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "season.hpp"
#include "seasondir.hpp"

namespace spw::season {

// spw-season build SRC_DIR OUT_DIR and dump DAT_DIR OUT_DIR.
int Build(const std::filesystem::path& src, const std::filesystem::path& out, bool force);
int Dump(const std::filesystem::path& dat, const std::filesystem::path& out, bool force, bool strict);

// What an import did.
struct ImportSummary {
  int games = 0;   // games or lines written
  std::set<int> weeks;
  int bets = 0;    // bets and picks graded
  int picks = 0;
};

// The statistics of a CSV file's games applied to the season in memory: every row is
// checked first, and only when all pass are both copies of each game given its figures and
// the bets and picks on it graded as data entry grades them. false (season unchanged) after
// reporting each problem as "file:line: ...".
bool ApplyStatistics(const std::string& csv, const std::string& file, SeasonDir& season, ImportSummary& summary,
                     Errors& errors);
// The same for a file of lines: each game's spread written into both its copies (or into its
// playoff record), as the analysis writes it.
bool ApplyLines(const std::string& csv, const std::string& file, SeasonDir& season, ImportSummary& summary,
                Errors& errors);
// "14 games of week 5 imported, 6 bets and 9 picks graded" or "3 lines of week 5 written".
std::string ImportMessage(const ImportSummary& summary, bool lines);

// spw-season import [--lines] CSV [SEASON_DIR]
int Import(const std::filesystem::path& csv, const std::filesystem::path& dir, bool lines);

// The CSV files of a season (games.csv, bets.csv, picks.csv); games whose copies both hold
// statistics and differ go to warnings.
FileSet ExportFiles(const SeasonDir& season, Errors& warnings);
// spw-season export SEASON_DIR OUT_DIR
int Export(const std::filesystem::path& dir, const std::filesystem::path& out, bool force);

// Every problem of a season directory, one line each ("FILE: error: ..." or "FILE: warning:
// ..."), and a last line with the counts; errors receives the number of errors.
std::vector<std::string> CheckSeason(const std::filesystem::path& dir, int& errors);
// spw-season check SEASON_DIR
int Check(const std::filesystem::path& dir);

}  // namespace spw::season
