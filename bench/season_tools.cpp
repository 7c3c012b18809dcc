#include "season_tools.hpp"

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

namespace spw::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MedianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Made-up statistics for every game of the week, as an import file.
std::string WeekCsv(const season::SeasonDir& s, int week) {
  std::string csv =
      "week,visitor,home,visitor_points,visitor_rush,visitor_pass,visitor_turnovers,home_points,home_rush,"
      "home_pass,home_turnovers\n";
  int k = 0;
  for (const season::GamePlace& p : season::RegularGames(s.slots)) {
    if (p.week != week) continue;
    ++k;
    std::ostringstream row;
    row << week << "," << p.visitor << "," << p.home << "," << (7 * k + week) % 38 << "," << 60 + (13 * k) % 120 << ","
        << 120 + (29 * k) % 200 << "," << k % 4 << "," << (11 * k + 3 * week) % 41 << "," << 70 + (17 * k) % 110 << ","
        << 140 + (23 * k) % 180 << "," << (k + week) % 3;
    csv += row.str() + "\n";
  }
  return csv;
}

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
  const fs::path scratch = fs::temp_directory_path() / ("spw-bench-season-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::create_directories(scratch, ec);
  season::Errors errors;
  season::SeasonDir loaded;
  if (ec || !season::LoadSeason(seasonDir, season::SeasonNeeds{}, loaded, errors)) {
    std::printf("  no season to work on: %s\n", errors.list.empty() ? ec.message().c_str() : errors.list[0].c_str());
    fs::remove_all(scratch, ec);
    return;
  }
  const fs::path csv = scratch / "week5.csv";
  std::ofstream(csv) << WeekCsv(loaded, 5);
  std::streambuf* quiet = std::cout.rdbuf(nullptr);  // the commands' own report is not timed output
  for (int run = 0; run < runs; ++run) {
    const fs::path dir = scratch / ("run" + std::to_string(run));
    fs::create_directories(dir, ec);
    for (const auto& f : fs::directory_iterator(seasonDir, ec)) fs::copy(f.path(), dir / f.path().filename(), ec);
    const auto start = Clock::now();
    const int status = season::Import(csv, dir, false);
    const auto end = Clock::now();
    if (status == 0) importMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::cout.rdbuf(quiet);
  PrintFigure("import of a week's 15 games", importMs, "50 ms");
  fs::remove_all(scratch, ec);
}

}  // namespace spw::bench
