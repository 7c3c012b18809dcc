// spw-bench: runs the program in a pseudo-terminal and prints what it costs: bytes written
// and time to the last byte per key, idle CPU, start-up time and peak memory; and, in this
// process, the time to project the games of a week and of a season from the season files.
// It prints figures next to the peer bar and never passes or fails.
//
// Usage: spw-bench [--runs N] [--idle SECONDS] [--binary PATH] [--season DIR]
//        spw-bench --random-events N [--seed S] [--season DIR]
// The second form runs N random keys and mouse events through the main loop on the headless
// terminal with the checks of the unit tests, and prints events per second; a failed check
// prints its seed and event number.

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/records.hpp"
#include "e2e/pty_screen.hpp"
#include "handicap/projection.hpp"
#include "season_tools.hpp"
#include "shell/random_input.hpp"

namespace spw::bench {
namespace {

using e2e::Clock;
using e2e::PtyScreen;
namespace keys = e2e::keys;
namespace fs = std::filesystem;

constexpr int kSettleMs = 30;
constexpr int kStartTimeoutMs = 10000;
constexpr int kKeyTimeoutMs = 3000;
constexpr int kListItems = 30;

struct Options {
  int runs = 5;
  int idleSeconds = 10;
  std::string binary = SPW_BINARY;
  std::string season = SPW_SEASON_DIR;
  int64_t randomEvents = 0;
  uint64_t seed = 1;
};

struct Sample {
  double bytes = 0;
  double ms = 0;
};

// Everything gathered over all runs; a figure with no samples is printed as skipped.
struct Figures {
  std::vector<Sample> menuMove, dropDown, listMove, listScroll;
  std::vector<double> startupMs, welcomeMs, menuMs, idleCpu, idleBytes, peakKb;
  std::vector<double> projectWeekMs, projectSeasonMs;
  int weekGames = 0, seasonGames = 0;
  std::vector<std::string> notes;
};

void Note(Figures& f, const std::string& text) {
  if (std::find(f.notes.begin(), f.notes.end(), text) == f.notes.end()) f.notes.push_back(text);
}

double Millis(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t mid = v.size() / 2;
  return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// Sends one key and waits until the program has been quiet for kSettleMs: what it wrote,
// and how long after the key its last byte came.
Sample MeasureKey(PtyScreen& s, std::string_view key) {
  s.WaitSettled(kSettleMs, kKeyTimeoutMs);
  s.ClearRaw();
  s.MarkBytes();
  auto sent = Clock::now();
  s.Send(key);
  s.WaitSettled(kSettleMs, kKeyTimeoutMs);
  Sample out;
  out.bytes = static_cast<double>(s.BytesReceived());
  if (s.BytesReceived() > 0) out.ms = std::max(0.0, Millis(s.LastOutputTime() - sent));
  return out;
}

// utime + stime of the process in clock ticks, from /proc/PID/stat.
std::optional<long long> CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  // The command name may hold blanks; the fields after it are counted from its ')'.
  size_t close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) {
      stime = std::atoll(field.c_str());
      return utime + stime;
    }
  }
  return std::nullopt;
}

std::optional<double> PeakMemoryKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6);
  return std::nullopt;
}

bool MenuBarShown(const PtyScreen& s) {
  return s.Text(1, 2, 7) == "F1=Help" && s.Text(1, 11, 4) == "Data";
}
bool DataMenuOpen(const PtyScreen& s) { return s.Text(3, 12, 13) == "Data Entry..."; }
bool AnalysisMenuOpen(const PtyScreen& s) { return s.Text(3, 18, 8) == "Picks..."; }
// The team pick list: frame corner at row 3, column 34, names from row 4, column 36.
bool TeamListShown(const PtyScreen& s) {
  return s.Text(3, 34, 1) == "╔" && s.Text(4, 36, 13).find_first_not_of(' ') != std::string::npos;
}

// Start-up: spawn to the settled welcome window, plus a key to the settled menu bar.
bool MeasureStartUp(PtyScreen& s, Figures& f) {
  if (!s.WaitText(13, 16, "We Hope You Enjoy Using Spreadwise!", kStartTimeoutMs)) {
    if (s.Exited() || s.OutputClosed()) {
      Note(f, "the program ended at start-up (status " + std::to_string(s.WaitExit(1000)) +
                  ") after " + std::to_string(s.TotalBytes()) + " bytes of output");
      return false;
    }
    if (!MenuBarShown(s)) {
      Note(f, "start-up: neither the welcome window nor the menu bar appeared within 10 s");
      return false;
    }
    Note(f, "start-up: no welcome window; timed from spawn to the settled menu bar");
    s.WaitSettled(kSettleMs, kKeyTimeoutMs);
    f.startupMs.push_back(Millis(s.LastOutputTime() - s.SpawnTime()));
    return true;
  }
  s.WaitSettled(kSettleMs, kStartTimeoutMs);
  double welcome = Millis(s.LastOutputTime() - s.SpawnTime());
  auto sent = Clock::now();
  s.Send(" ");
  if (!s.WaitFor(MenuBarShown, kStartTimeoutMs, "the menu bar")) {
    Note(f, "start-up: the menu bar did not appear after a key at the welcome window");
    return false;
  }
  s.WaitSettled(kSettleMs, kStartTimeoutMs);
  double menu = Millis(s.LastOutputTime() - sent);
  f.welcomeMs.push_back(welcome);
  f.menuMs.push_back(menu);
  f.startupMs.push_back(welcome + menu);
  return true;
}

void MeasureMenu(PtyScreen& s, Figures& f, int repeats) {
  MeasureKey(s, keys::Right);  // F1=Help -> Data
  if (!DataMenuOpen(s)) {
    Note(f, "menu: Right from \"F1=Help\" did not open the Data menu; menu figures skipped");
    return;
  }
  for (int i = 0; i < repeats; ++i) {
    Sample m = MeasureKey(s, keys::Down);
    if (!DataMenuOpen(s)) {
      Note(f, "menu: the Data menu closed on Down");
      return;
    }
    f.menuMove.push_back(m);
  }
  for (int i = 0; i < repeats; ++i) {
    Sample right = MeasureKey(s, keys::Right);
    if (!AnalysisMenuOpen(s)) {
      Note(f, "drop-down: Right from Data did not show the Analysis menu; skipped");
      return;
    }
    Sample left = MeasureKey(s, keys::Left);
    if (!DataMenuOpen(s)) {
      Note(f, "drop-down: Left from Analysis did not show the Data menu; skipped");
      return;
    }
    f.dropDown.push_back(right);
    f.dropDown.push_back(left);
  }
}

// The team list of Data > "Team Schedules..." > "1995 Schedules": Down through all of it; a
// key that brings the second line to the top is a one-line scroll, one that leaves the top
// line a highlight move.
void MeasureList(PtyScreen& s, Figures& f) {
  if (!DataMenuOpen(s)) return;
  MeasureKey(s, keys::Home);
  MeasureKey(s, "t");
  MeasureKey(s, keys::Enter);
  if (s.Text(14, 8, 14) != "1995 Schedules") {
    Note(f, "list: \"Team Schedules...\" showed no season list at row 13, column 6; "
            "list figures skipped");
    MeasureKey(s, keys::Esc);
    return;
  }
  MeasureKey(s, keys::Enter);
  if (!TeamListShown(s)) {
    Note(f, "list: \"1995 Schedules\" showed no team list at row 3, column 34; "
            "list figures skipped");
    MeasureKey(s, keys::Esc);
    return;
  }
  // From the first item to the last: no Down wraps back to the top.
  for (int i = 1; i < kListItems; ++i) {
    std::string top = s.Text(4, 36, 13), second = s.Text(5, 36, 13);
    Sample m = MeasureKey(s, keys::Down);
    std::string newTop = s.Text(4, 36, 13);
    if (newTop == top)
      f.listMove.push_back(m);
    else if (newTop == second)
      f.listScroll.push_back(m);
    else
      Note(f, "list: a Down moved the list by more than one line; not counted");
  }
  if (f.listScroll.empty()) Note(f, "list: Down past the bottom never scrolled the team list");
  MeasureKey(s, keys::Esc);
  if (!MenuBarShown(s)) Note(f, "list: Esc did not bring the menu back");
}

void MeasureIdle(PtyScreen& s, Figures& f, int seconds) {
  s.WaitSettled(kSettleMs, kKeyTimeoutMs);
  auto before = CpuTicks(s.Pid());
  s.MarkBytes();
  auto start = Clock::now();
  auto end = start + std::chrono::seconds(seconds);
  while (Clock::now() < end && !s.OutputClosed()) {
    s.Pump(100);
    s.ClearRaw();
  }
  auto after = CpuTicks(s.Pid());
  double wall = Millis(Clock::now() - start) / 1000.0;
  if (!before || !after || wall <= 0) {
    Note(f, "idle: /proc/PID/stat could not be read");
    return;
  }
  double cpuSeconds = static_cast<double>(*after - *before) / static_cast<double>(sysconf(_SC_CLK_TCK));
  f.idleCpu.push_back(100.0 * cpuSeconds / wall);
  f.idleBytes.push_back(static_cast<double>(s.BytesReceived()));
}

void Quit(PtyScreen& s, Figures& f) {
  MeasureKey(s, keys::F(10));
  if (!s.Contains("Exit Program? (Y/N)")) {
    Note(f, "exit: F10 showed no \"Exit Program? (Y/N)\"; the program was killed");
    return;
  }
  s.Send("y");
  int status = s.WaitExit(kStartTimeoutMs);
  if (status != 0) Note(f, "exit: F10 then y ended with status " + std::to_string(status));
}

// Every game of a week as (home, visitor), found from the visiting team's slots.
std::vector<std::pair<int, int>> GamesOfWeek(int week) {
  std::vector<std::pair<int, int>> games;
  for (int team = 1; team <= kTeamCount; ++team) {
    const auto slots = ReadTeamSlots(kScheduleFile, team, false);
    const int slot = FindSlotUp(slots, week);
    if (slot >= 0 && slots[static_cast<size_t>(slot)].visitorTeam == team)
      games.emplace_back(slots[static_cast<size_t>(slot)].homeTeam, team);
  }
  return games;
}

// ProjectMatchup in this process over a copy of the season, as the analysis calls it (files
// read on every call, nothing cached): the games of week 5, and every game of weeks 2..17,
// with 11 previous games and last season on, so that both files are read.
void MeasureProjections(const Options& o, Figures& f) {
  e2e::TempDir dir("spw-bench");
  std::error_code ec;
  const fs::path old = fs::current_path(ec);
  if (!dir.Ok() || !dir.CopyFrom(o.season)) {
    Note(f, "projection: could not copy " + o.season + "; skipped");
    return;
  }
  fs::current_path(dir.Path(), ec);
  std::vector<std::vector<std::pair<int, int>>> weeks(18);
  for (int week = 2; week <= 17; ++week) weeks[static_cast<size_t>(week)] = GamesOfWeek(week);
  long checksum = 0;
  auto project = [&](int week) {
    const ProjectionSettings settings{week, 11, true};
    for (const auto& [home, visitor] : weeks[static_cast<size_t>(week)]) {
      const MatchupProjection p = ProjectMatchupFromFiles(home, visitor, settings);
      checksum += p.homeYardsScore + p.visitorRatioScore + p.projectedTotal;
    }
  };
  f.weekGames = static_cast<int>(weeks[5].size());
  f.seasonGames = 0;
  for (int week = 2; week <= 17; ++week) f.seasonGames += static_cast<int>(weeks[static_cast<size_t>(week)].size());
  if (f.seasonGames == 0) Note(f, "projection: the season copy has no games in weeks 2..17");
  for (int run = 0; run < std::max(o.runs, 5); ++run) {
    auto start = Clock::now();
    project(5);
    f.projectWeekMs.push_back(Millis(Clock::now() - start));
    start = Clock::now();
    for (int week = 2; week <= 17; ++week) project(week);
    f.projectSeasonMs.push_back(Millis(Clock::now() - start));
  }
  if (checksum == 42) std::printf(" ");  // keeps the calls from being optimised away
  fs::current_path(old, ec);
}

void OneRun(const Options& o, Figures& f, bool measureIdle) {
  e2e::TempDir dir("spw-bench");
  if (!dir.Ok()) {
    Note(f, "could not make a temporary directory");
    return;
  }
  std::error_code ec;
  if (!fs::is_directory(o.season, ec))
    Note(f, "no season directory " + o.season + ": the program runs without its data files");
  else if (!dir.CopyFrom(o.season))
    Note(f, "could not copy " + o.season + " to " + dir.Path());
  e2e::LaunchSpec launch = e2e::ProgramSpec(dir.Path());
  launch.program = o.binary;
  PtyScreen s(launch);
  s.SetReportTimeouts(false);
  if (!s.Started()) {
    Note(f, "could not start " + o.binary + ": " + s.StartError());
  } else if (MeasureStartUp(s, f)) {
    MeasureMenu(s, f, 10);
    MeasureList(s, f);
    if (measureIdle && MenuBarShown(s)) MeasureIdle(s, f, o.idleSeconds);
    if (auto kb = PeakMemoryKb(s.Pid())) f.peakKb.push_back(*kb);
    Quit(s, f);
  } else if (auto kb = PeakMemoryKb(s.Pid())) {
    f.peakKb.push_back(*kb);
  }
}

std::string KeyFigure(const std::vector<Sample>& v) {
  if (v.empty()) return "skipped";
  std::vector<double> bytes, ms;
  for (const Sample& s : v) {
    bytes.push_back(s.bytes);
    ms.push_back(s.ms);
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f bytes, %.1f ms", Median(bytes), Median(ms));
  return buf;
}

std::string Figure(const std::vector<double>& v, const char* format, double scale = 1) {
  if (v.empty()) return "skipped";
  char buf[64];
  std::snprintf(buf, sizeof buf, format, Median(v) * scale);
  return buf;
}

void PrintRow(const char* name, const std::string& measured, const char* bar, size_t samples) {
  std::printf("  %-36s %-22s %-12s %zu\n", name, measured.c_str(), bar, samples);
}

void PrintTable(const Options& o, const Figures& f) {
  std::printf("spw-bench: %s, %d run(s), SPREADWISE_TODAY=951001, settled = %d ms without "
              "output\nmedians; key figures are bytes written and time to the last byte\n\n",
              o.binary.c_str(), o.runs, kSettleMs);
  std::printf("  %-36s %-22s %-12s %s\n", "figure", "measured", "peer bar", "samples");
  PrintRow("highlight move in a menu", KeyFigure(f.menuMove), "72 bytes", f.menuMove.size());
  PrintRow("highlight move in a 30-item list", KeyFigure(f.listMove), "72 bytes",
           f.listMove.size());
  PrintRow("one-line list scroll", KeyFigure(f.listScroll), "300 bytes", f.listScroll.size());
  PrintRow("opening a drop-down", KeyFigure(f.dropDown), "700 bytes", f.dropDown.size());
  std::string idleName = "idle CPU over " + std::to_string(o.idleSeconds) + " s";
  PrintRow(idleName.c_str(), Figure(f.idleCpu, "%.2f%%"), "0.00%", f.idleCpu.size());
  PrintRow("settled start-up", Figure(f.startupMs, "%.1f ms"), "8 ms", f.startupMs.size());
  PrintRow("peak memory (VmHWM)", Figure(f.peakKb, "%.1f MB", 1.0 / 1024), "3.5 MB",
           f.peakKb.size());
  const std::string weekName = "projecting week 5 (" + std::to_string(f.weekGames) + " games)";
  PrintRow(weekName.c_str(), Figure(f.projectWeekMs, "%.2f ms"), "-", f.projectWeekMs.size());
  const std::string seasonName = "projecting weeks 2..17 (" + std::to_string(f.seasonGames) + " games)";
  PrintRow(seasonName.c_str(), Figure(f.projectSeasonMs, "%.2f ms"), "20 ms", f.projectSeasonMs.size());
  if (!f.welcomeMs.empty())
    std::printf("\n  start-up: %.1f ms to the settled welcome window, %.1f ms from the key to "
                "the settled menu bar\n",
                Median(f.welcomeMs), Median(f.menuMs));
  if (!f.idleBytes.empty())
    std::printf("  idle: %.0f bytes written while the menu sat idle\n", Median(f.idleBytes));
  if (!f.notes.empty()) {
    std::printf("\nnotes:\n");
    for (const std::string& n : f.notes) std::printf("  - %s\n", n.c_str());
  }
}

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--runs" && hasValue)
      o.runs = std::max(1, std::atoi(argv[++i]));
    else if (a == "--idle" && hasValue)
      o.idleSeconds = std::max(0, std::atoi(argv[++i]));
    else if (a == "--binary" && hasValue)
      o.binary = argv[++i];
    else if (a == "--season" && hasValue)
      o.season = argv[++i];
    else if (a == "--random-events" && hasValue)
      o.randomEvents = std::max<int64_t>(1, std::atoll(argv[++i]));
    else if (a == "--seed" && hasValue)
      o.seed = std::strtoull(argv[++i], nullptr, 10);
    else
      return false;
  }
  return true;
}

}  // namespace
}  // namespace spw::bench

int main(int argc, char** argv) {
  using namespace spw::bench;
  Options o;
  if (!ParseArgs(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: spw-bench [--runs N] [--idle SECONDS] [--binary PATH] [--season DIR]\n"
                 "       spw-bench --random-events N [--seed S] [--season DIR]\n");
    return 2;
  }
  if (o.randomEvents > 0) {
    spw::random_run::Options r;
    r.seed = o.seed;
    r.events = o.randomEvents;
    r.seasonDir = o.season;
    const spw::random_run::Result got = spw::random_run::Run(r);
    std::printf("random input, seed %llu: %lld events, %lld commands, %lld starts in %.1f s: %.0f events per second\n",
                static_cast<unsigned long long>(o.seed), static_cast<long long>(got.events),
                static_cast<long long>(got.commands), static_cast<long long>(got.starts), got.seconds,
                got.seconds > 0 ? static_cast<double>(got.events) / got.seconds : 0.0);
    if (!got.failure.empty()) {
      std::printf("FAILED at seed %llu, event %lld: %s\n", static_cast<unsigned long long>(o.seed),
                  static_cast<long long>(got.failureEvent), got.failure.c_str());
      return 1;
    }
    return 0;
  }
  Figures f;
  MeasureProjections(o, f);
  for (int run = 0; run < o.runs; ++run) {
    // Idle CPU is a long measurement that averages by itself: the first run takes it.
    OneRun(o, f, run == 0 && o.idleSeconds > 0);
  }
  PrintTable(o, f);
  MeasureSeasonTools(o.runs, o.season);
  return 0;
}
