/*
 * Measures the season import and backtest commands and prints each figure beside its target,
 * without comparing the two. The given season is loaded once, and its list of games is turned into
 * made-up CSV text for the imports. Timed calls run in this process on copies in a scratch
 * directory that is removed at the end, while peak memory comes from a separate process. A failed
 * run adds no sample, and a figure without samples prints as skipped.
 */
#include "season_tools.hpp"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "season/commands.hpp"
#include "season/fields.hpp"
#include "season/files.hpp"

namespace spw::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Takes its own copy, so sorting leaves the caller's samples in run order. An even count gives the
// mean of the middle two, and no samples give 0.
double MedianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The column order has to match the order in which WeeksCsv writes its values.
const char* kStatsHeader =
    "week,visitor,home,visitor_points,visitor_rush,visitor_pass,visitor_turnovers,home_points,home_rush,"
    "home_pass,home_turnovers\n";

// Made-up statistics for every game of the weeks, as an import file.
std::string WeeksCsv(const season::SeasonDir& s, int first, int last) {
  std::string csv = kStatsHeader;
  int k = 0;
  for (const season::GamePlace& p : season::RegularGames(s.shape, s.slots)) {
    if (p.week < first || p.week > last) continue;
    const int week = p.week;
    // Counts only the games inside the range, so a game's figures depend on the weeks asked for.
    // For the first game of a file holding week 5 alone, k is 1: the visitor gets (7 + 5) % 38 =
    // 12 points and the home team (11 + 15) % 41 = 26.
    ++k;
    std::ostringstream row;
    row << week << "," << p.visitor << "," << p.home << "," << (7 * k + week) % 38 << "," << 60 + (13 * k) % 120 << ","
        << 120 + (29 * k) % 200 << "," << k % 4 << "," << (11 * k + 3 * week) % 41 << "," << 70 + (17 * k) % 110 << ","
        << 140 + (23 * k) % 180 << "," << (k + week) % 3;
    csv += row.str() + "\n";
  }
  return csv;
}

// A spread for every game, whole and half points both ways.
std::string LinesCsv(const season::SeasonDir& s) {
  std::string csv = "week,visitor,home,spread\n";
  // The multiplier walks through -70 to 70 in steps of 5: game 0 gets 5 * (0 - 14) = -70, game 1
  // gets -35 and game 2 gets 0.
  int k = 0;
  for (const season::GamePlace& p : season::RegularGames(s.shape, s.slots))
    csv += std::to_string(p.week) + "," + std::to_string(p.visitor) + "," + std::to_string(p.home) + "," +
           season::PointsText(5 * ((k++ * 7) % 29 - 14)) + "\n";
  return csv;
}

// The peak memory of "spw-season import CSV DIR" run as its own process, in kB; 0 when it
// could not be run.
long ImportPeakKb(const fs::path& csv, const fs::path& dir) {
  // The tool is looked for beside the program set at build time; --binary does not change this.
  const std::string tool = (fs::path(SPW_BINARY).parent_path() / "spw-season").string();
  const pid_t child = ::fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execl(tool.c_str(), tool.c_str(), "import", csv.c_str(), dir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  // Status 1 still counts, because the large file repeats games that the import refuses. The 127
  // of a failed exec does not.
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
    return 0;
  return usage.ru_maxrss;
}

// The last column is the number of samples behind the median, so it falls below the number of runs
// when some failed.
void PrintFigure(const char* name, const std::vector<double>& ms, const char* bar) {
  char measured[64];
  if (ms.empty())
    std::snprintf(measured, sizeof measured, "skipped");
  else
    std::snprintf(measured, sizeof measured, "%.2f ms", MedianOf(ms));
  std::printf("  %-36s %-22s %-12s %zu\n", name, measured, bar, ms.size());
}

}  // namespace

void MeasureSeasonTools(int runs, const std::string& seasonDir) {
  std::printf("\nspw-season, in-process on a copy of %s\n\n", seasonDir.c_str());
  std::vector<double> importMs;
  // The process id keeps two benches running at once out of each other's files.
  const fs::path scratch = fs::temp_directory_path() / ("spw-bench-season-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::create_directories(scratch, ec);
  season::Errors errors;
  season::SeasonDir loaded;
  // When the directory could not be made, loading is not tried and the error list is still empty,
  // so the message comes from ec.
  if (ec || !season::LoadSeason(seasonDir, season::SeasonNeeds{}, loaded, errors)) {
    std::printf("  no season to work on: %s\n", errors.list.empty() ? ec.message().c_str() : errors.list[0].c_str());
    fs::remove_all(scratch, ec);
    return;
  }
  const fs::path csv = scratch / "week5.csv";
  // The temporary stream closes at the end of the statement, so the file is complete before an
  // import opens it.
  std::ofstream(csv) << WeeksCsv(loaded, 5, 5);
  // A finished season: every game with its figures and a line, and a totals line for each.
  season::SeasonDir finished = loaded;
  season::ImportSummary summary;
  const bool made = season::ApplyStatistics(WeeksCsv(loaded, 1, loaded.shape.regularWeeks), "season.csv", finished, summary, errors) &&
                    season::ApplyLines(LinesCsv(loaded), "lines.csv", finished, summary, errors);
  // The statistics and lines were applied to the season in memory; the schedule written below must
  // take in the slots first.
  season::PutAllSlots(finished.shape, finished.slots, finished.schedule);
  const fs::path finishedDir = scratch / "finished";
  std::string totals = "week,visitor,home,total\n";
  for (const season::GamePlace& p : season::RegularGames(finished.shape, finished.slots))
    totals += std::to_string(p.week) + "," + std::to_string(p.visitor) + "," + std::to_string(p.home) + ",41.5\n";
  std::ofstream(scratch / "totals.csv") << totals;
  fs::create_directories(finishedDir, ec);
  for (const auto& f : fs::directory_iterator(seasonDir, ec)) fs::copy(f.path(), finishedDir / f.path().filename(), ec);
  // Comes after the copying, so that the filled schedule replaces the copied one.
  const bool written = made && season::WriteFiles(finishedDir, {{finished.files.schedule, finished.schedule}});

  std::vector<double> backtestMs;
  std::streambuf* quiet = std::cout.rdbuf(nullptr);  // the commands' own report is not timed output
  for (int run = 0; run < runs; ++run) {
    // Each run imports into a fresh copy, made before the clock starts, so no run meets the
    // results of an earlier one.
    const fs::path dir = scratch / ("run" + std::to_string(run));
    fs::create_directories(dir, ec);
    for (const auto& f : fs::directory_iterator(seasonDir, ec)) fs::copy(f.path(), dir / f.path().filename(), ec);
    auto start = Clock::now();
    const int status = season::Import(csv, dir, false);
    auto end = Clock::now();
    if (status == 0) importMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    // Without the finished season only the backtest is dropped; the import is still timed in every
    // run.
    if (!written) continue;
    season::BacktestOptions options;
    options.totals = scratch / "totals.csv";
    options.previousGames = 11;
    start = Clock::now();
    const int tested = season::Backtest({finishedDir}, options);
    end = Clock::now();
    if (tested == 0) backtestMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  // The real seasons the build plays (their results and lines imported), all in one backtest.
  std::vector<double> seasonsMs;
  const fs::path built = fs::path(SPW_BINARY).parent_path() / "seasons-played";
  std::vector<fs::path> seasons;
  season::Errors none;
  if (fs::is_directory(built, ec) && season::SeasonDirectoriesUnder(built, seasons, none)) {
    for (int run = 0; run < runs; ++run) {
      season::BacktestOptions options;
      const auto start = Clock::now();
      const int tested = season::Backtest(seasons, options);
      const auto end = Clock::now();
      if (tested == 0) seasonsMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
  }
  // Restoring the buffer also clears the error state that the null buffer set on std::cout.
  std::cout.rdbuf(quiet);
  PrintFigure("import of a week's 15 games", importMs, "50 ms");
  PrintFigure("backtest of a season (240 games)", backtestMs, "50 ms");
  const std::string label = "backtest of the " + std::to_string(seasons.size()) + " played real seasons";
  PrintFigure(label.c_str(), seasonsMs, "1000 ms");
  // A CSV far larger than a season: it is read a line at a time, so memory stays that of a
  // small file (each game after the first is refused as listed again).
  const fs::path big = scratch / "big.csv";
  {
    // The inner block closes this stream, flushing the file before the child process reads it.
    std::ofstream out(big, std::ios::binary);
    std::string week = WeeksCsv(loaded, 5, 5);
    // Drops the header line, so it stands once at the top and only game rows repeat.
    const std::string rows = week.substr(week.find('\n') + 1);
    out << week;
    for (size_t size = week.size(); size < (size_t{64} << 20); size += rows.size()) out << rows;
  }
  const fs::path bigDir = scratch / "big";
  fs::create_directories(bigDir, ec);
  for (const auto& f : fs::directory_iterator(seasonDir, ec)) fs::copy(f.path(), bigDir / f.path().filename(), ec);
  const long peakKb = ImportPeakKb(big, bigDir);
  char measured[64];
  // With no reading the format is plain "skipped" and printf ignores the extra argument.
  std::snprintf(measured, sizeof measured, peakKb > 0 ? "%.1f MB" : "skipped", static_cast<double>(peakKb) / 1024);
  std::printf("  %-36s %-22s %-12s %d\n", "peak memory, import of a 64 MB CSV", measured, "16 MB",
              peakKb > 0 ? 1 : 0);
  fs::remove_all(scratch, ec);
}

}  // namespace spw::bench
