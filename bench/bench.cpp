// spw-bench: runs the program in a pseudo-terminal and prints what each key costs, named
// by what the key does: the bytes written, the time from the key to the last byte and the
// program's CPU time, as medians, each against its target; then start-up, idle and peak
// memory. With --baseline it measures a second binary the same way and prints it beside.
// In this process it also times projecting the games of a week and of a season from the
// season files.
// It prints figures and never passes or fails; a screen that is not there is skipped with
// a note (the commands behind the newer screens may not be built yet).
//
// Usage: spw-bench [--runs N] [--idle SECONDS] [--binary PATH] [--baseline PATH] [--season DIR]
//        spw-bench --random-events N [--seed S] [--season DIR]
//        spw-bench --week-keys [--before PATH] [--binary PATH]
// The second form runs N random keys and mouse events through the main loop on the headless
// terminal with the checks of the unit tests, and prints events per second; a failed check
// prints its seed and event number. The third plays week 7 of the real 1995 season through
// the screens with scripted keys, on this build's program and on the program before (PATH),
// and prints the keys it took by part.

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "store/records.hpp"
#include "e2e/pty_screen.hpp"
#include "handicap/projection.hpp"
#include "season_tools.hpp"
#include "shell/random_input.hpp"
#include "week_keys.hpp"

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
  std::string baseline;
  std::string season = SPW_SEASON_DIR;
  int64_t randomEvents = 0;
  uint64_t seed = 1;
  bool weekKeys = false;
  std::string before;
};

struct Sample {
  double bytes = 0;
  double ms = 0;
  double cpuUs = 0;
};

// The keys measured, in the order they are printed, and the most bytes each may take.
struct KeyFigure {
  const char* id;
  const char* name;
  int targetBytes;  // 0: no target set
};
constexpr KeyFigure kKeyFigures[] = {
    {"open", "opening a drop-down", 700},
    {"close", "closing a drop-down", 0},
    {"right", "switching drop-downs Right", 500},
    {"left", "switching drop-downs Left", 500},
    {"menu", "highlight move in a drop-down", 62},
    {"list", "list move", 56},
    {"thumb", "list move with the thumb", 80},
    {"down", "list scroll Down", 312},
    {"up", "list scroll Up", 312},
    {"analysis", "opening the analysis window", 0},
    {"report", "report scroll by a line", 0},
    {"entry", "data-entry keystroke", 0},
    {"calcdigit", "calculator digit", 0},
    {"tape", "calculator tape: next line", 0},
    {"tapescroll", "calculator tape scroll", 0},
};

// Everything gathered over all runs of one binary.
struct Figures {
  std::map<std::string, std::vector<Sample>> keys;
  std::vector<double> startupMs, welcomeMs, menuMs, idleCpu, idleWakeups, idleBytes, peakKb, anonKb;
  std::vector<double> projectWeekMs, projectSeasonMs;
  int weekGames = 0, seasonGames = 0;
  std::vector<std::string> notes;
};

void Note(Figures& f, const std::string& text) {
  if (std::find(f.notes.begin(), f.notes.end(), text) == f.notes.end()) f.notes.push_back(text);
}

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t mid = v.size() / 2;
  return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// Nanoseconds the process has run on a CPU (the first field of /proc/PID/schedstat).
std::optional<long long> CpuNs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = 0;
  if (!(in >> ns)) return std::nullopt;
  return ns;
}

// Sends one key and waits until the program has been quiet for kSettleMs: what it wrote,
// how long after the key its last byte came, and the CPU time it took.
Sample MeasureKey(PtyScreen& s, std::string_view key) {
  s.WaitSettled(kSettleMs, kKeyTimeoutMs);
  s.ClearRaw();
  s.MarkBytes();
  auto cpuBefore = CpuNs(s.Pid());
  auto sent = Clock::now();
  s.Send(key);
  s.WaitSettled(kSettleMs, kKeyTimeoutMs);
  auto cpuAfter = CpuNs(s.Pid());
  Sample out;
  out.bytes = static_cast<double>(s.BytesReceived());
  if (s.BytesReceived() > 0) out.ms = std::max(0.0, Millis(s.LastOutputTime() - sent));
  if (cpuBefore && cpuAfter) out.cpuUs = static_cast<double>(*cpuAfter - *cpuBefore) / 1000.0;
  return out;
}

void Keep(Figures& f, const char* id, const Sample& s) { f.keys[id].push_back(s); }

// The rows of a rectangle as text, to tell what a key did to it.
std::vector<std::string> Rows(const PtyScreen& s, int top, int bottom, int col, int width) {
  std::vector<std::string> out;
  for (int r = top; r <= bottom; ++r) out.push_back(s.Text(r, col, width));
  return out;
}

// The rectangle's rows now show what they showed `by` rows further down before (the last
// two rows that came up may hold the new entry or the highlight).
bool ScrolledUp(const std::vector<std::string>& before, const std::vector<std::string>& after, size_t by) {
  if (before.size() <= by + 3) return false;
  for (size_t i = 0; i + by + 2 < before.size(); ++i) {
    if (after[i] != before[i + by]) return false;
  }
  return before[0] != after[0];
}

// A figure in kB from /proc/PID/status ("VmHWM:", "RssAnon:").
std::optional<double> StatusKb(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + field.size());
  return std::nullopt;
}

std::optional<double> PeakMemoryKb(pid_t pid) { return StatusKb(pid, "VmHWM:"); }

// Voluntary plus involuntary context switches: each is a wake-up of the process.
std::optional<long long> Switches(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  long long total = 0;
  int found = 0;
  while (std::getline(in, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
      total += std::atoll(line.c_str() + line.find(':') + 1);
      ++found;
    }
  }
  if (found == 0) return std::nullopt;
  return total;
}

bool MenuBarShown(const PtyScreen& s) { return s.Text(1, 2, 7) == "F1=Help" && s.Text(1, 11, 4) == "Data"; }
bool DataMenuOpen(const PtyScreen& s) { return s.Text(3, 12, 13) == "Data Entry..."; }
bool AnalysisMenuOpen(const PtyScreen& s) { return s.Text(3, 18, 8) == "Picks..."; }
// The team pick list: frame corner at row 3, column 34, names from row 4, column 36.
bool TeamListShown(const PtyScreen& s) {
  return s.Text(3, 34, 1) == "╔" && s.Text(4, 36, 13).find_first_not_of(' ') != std::string::npos;
}

// Start-up: spawn to the settled welcome window, plus a key to the settled menu bar.
bool StartUp(PtyScreen& s, Figures& f) {
  if (!s.WaitText(13, 16, "We Hope You Enjoy Using Spreadwise!", kStartTimeoutMs)) {
    if (s.Exited() || s.OutputClosed()) {
      Note(f, "the program ended at start-up (status " + std::to_string(s.WaitExit(1000)) + ") after " +
                  std::to_string(s.TotalBytes()) + " bytes of output");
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

// From the bar with "F1=Help" lit: Right opens the Data drop-down, Left closes it again;
// then highlight moves inside it and switches to Analysis and back.
void MeasureMenu(PtyScreen& s, Figures& f, int repeats) {
  for (int i = 0; i < repeats; ++i) {
    Sample open = MeasureKey(s, keys::Right);
    if (!DataMenuOpen(s)) {
      Note(f, "menu: Right from \"F1=Help\" did not open the Data drop-down; menu figures skipped");
      return;
    }
    Sample close = MeasureKey(s, keys::Left);
    if (DataMenuOpen(s) || !MenuBarShown(s)) {
      Note(f, "menu: Left from Data did not close its drop-down; menu figures skipped");
      return;
    }
    Keep(f, "open", open);
    Keep(f, "close", close);
  }
  MeasureKey(s, keys::Right);
  for (int i = 0; i < 2 * repeats; ++i) {
    Sample m = MeasureKey(s, keys::Down);
    if (!DataMenuOpen(s)) {
      Note(f, "menu: the Data drop-down closed on Down");
      return;
    }
    Keep(f, "menu", m);
  }
  for (int i = 0; i < repeats; ++i) {
    Sample right = MeasureKey(s, keys::Right);
    if (!AnalysisMenuOpen(s)) {
      Note(f, "drop-down: Right from Data did not show the Analysis drop-down; skipped");
      return;
    }
    Sample left = MeasureKey(s, keys::Left);
    if (!DataMenuOpen(s)) {
      Note(f, "drop-down: Left from Analysis did not show the Data drop-down; skipped");
      return;
    }
    Keep(f, "right", right);
    Keep(f, "left", left);
  }
}

// One key in the team list, told apart by what it did: the list scrolled (its top line
// changed), the thumb moved (the scroll bar changed), or only the highlight moved.
void ListKey(PtyScreen& s, Figures& f, std::string_view key, const char* scrollId) {
  std::string top = s.Text(4, 36, 13);
  std::vector<std::string> bar = Rows(s, 5, 19, 50, 1);
  Sample m = MeasureKey(s, key);
  if (s.Text(4, 36, 13) != top) {
    Keep(f, scrollId, m);
  } else if (Rows(s, 5, 19, 50, 1) != bar) {
    Keep(f, "thumb", m);
  } else {
    Keep(f, "list", m);
  }
}

// The team list of Data > "Team Schedules..." > "1995 Schedules": Down to the end and Up
// back to the start.
void MeasureList(PtyScreen& s, Figures& f) {
  if (!DataMenuOpen(s)) return;
  MeasureKey(s, keys::Home);
  MeasureKey(s, "t");
  MeasureKey(s, keys::Enter);
  if (s.Text(14, 8, 14) != "1995 Schedules") {
    Note(f, "list: \"Team Schedules...\" showed no season list at row 13, column 6; list figures skipped");
    MeasureKey(s, keys::Esc);
    return;
  }
  MeasureKey(s, keys::Enter);
  if (!TeamListShown(s)) {
    Note(f, "list: \"1995 Schedules\" showed no team list at row 3, column 34; list figures skipped");
    MeasureKey(s, keys::Esc);
    return;
  }
  for (int i = 1; i < kListItems; ++i) ListKey(s, f, keys::Down, "down");
  for (int i = 1; i < kListItems; ++i) ListKey(s, f, keys::Up, "up");
  if (f.keys["down"].empty()) Note(f, "list: Down past the bottom never scrolled the team list");
  MeasureKey(s, keys::Esc);
  if (!MenuBarShown(s)) Note(f, "list: Esc did not bring the menu back");
}

// Analysis > "Picks..." and Enter on the first game of the week: the analysis window.
void MeasureAnalysis(PtyScreen& s, Figures& f) {
  s.Send(keys::Alt('a'));
  if (!s.WaitFor(AnalysisMenuOpen, kKeyTimeoutMs, "the Analysis drop-down")) return;
  MeasureKey(s, keys::Enter);
  Sample open = MeasureKey(s, keys::Enter);
  if (!s.Contains("Enter The Spread For")) {
    Note(f, "analysis: \"Picks...\" and Enter showed no \"Enter The Spread For\" (the command may not be built yet)");
    return;
  }
  Keep(f, "analysis", open);
}

// Reports > "View..." > "Bets" with more bets than the window shows: Down to the bottom
// of the window and on, each key that moves the nine data rows up by one counted.
void MeasureReport(PtyScreen& s, Figures& f) {
  s.Send(keys::Alt('r'));
  if (!s.WaitText(3, 28, "View...", kKeyTimeoutMs)) return;
  MeasureKey(s, keys::Enter);
  if (s.Text(4, 45, 4) != "Bets") {
    Note(f, "report: \"View...\" showed no report list");
    return;
  }
  MeasureKey(s, keys::Enter);
  for (int i = 0; i < 14; ++i) {
    std::vector<std::string> before = Rows(s, 15, 23, 6, 69);
    Sample m = MeasureKey(s, keys::Down);
    if (ScrolledUp(before, Rows(s, 15, 23, 6, 69), 1)) Keep(f, "report", m);
  }
  if (f.keys["report"].empty()) Note(f, "report: Down never scrolled the bets report (the command may not be built yet)");
}

// Data > "Data Entry...", the first team and its first week: digits typed in the form.
void MeasureEntry(PtyScreen& s, Figures& f) {
  s.Send(keys::Right);
  if (!s.WaitFor(DataMenuOpen, kKeyTimeoutMs, "the Data drop-down")) return;
  MeasureKey(s, keys::Enter);
  MeasureKey(s, keys::Enter);
  MeasureKey(s, keys::Enter);
  if (!s.Contains("Data For:")) {
    Note(f, "data entry: no form with \"Data For:\" after choosing a team and a week (the command may not be built yet)");
    return;
  }
  for (const char* digit : {"1", "2"}) Keep(f, "entry", MeasureKey(s, digit));
}

// Misc > "Calculator": digits and "+" until the tape has scrolled a few times.
void MeasureCalculator(PtyScreen& s, Figures& f) {
  s.Send(keys::Alt('m'));
  if (!s.WaitText(3, 47, "Calculator", kKeyTimeoutMs)) return;
  MeasureKey(s, keys::Enter);
  if (!s.Contains("Calculator \u255e")) {
    Note(f, "calculator: no window titled \"Calculator\" (the command may not be built yet)");
    return;
  }
  for (int i = 0; i < 12; ++i) {
    Keep(f, "calcdigit", MeasureKey(s, "7"));
    std::vector<std::string> before = Rows(s, 6, 20, 17, 20);
    Sample plus = MeasureKey(s, "+");
    Keep(f, ScrolledUp(before, Rows(s, 6, 20, 17, 20), 2) ? "tapescroll" : "tape", plus);
  }
}

void MeasureIdle(PtyScreen& s, Figures& f, int seconds) {
  s.WaitSettled(kSettleMs, kKeyTimeoutMs);
  auto before = CpuNs(s.Pid());
  auto switchesBefore = Switches(s.Pid());
  s.MarkBytes();
  auto start = Clock::now();
  auto end = start + std::chrono::seconds(seconds);
  while (Clock::now() < end && !s.OutputClosed()) {
    s.Pump(100);
    s.ClearRaw();
  }
  auto after = CpuNs(s.Pid());
  auto switchesAfter = Switches(s.Pid());
  double wall = Millis(Clock::now() - start) / 1000.0;
  if (!before || !after || wall <= 0) {
    Note(f, "idle: /proc/PID/schedstat could not be read");
    return;
  }
  f.idleCpu.push_back(100.0 * static_cast<double>(*after - *before) / 1e9 / wall);
  if (switchesBefore && switchesAfter) f.idleWakeups.push_back(static_cast<double>(*switchesAfter - *switchesBefore) / wall);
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
  for (int team = 1; team <= kBuiltInShape.teams; ++team) {
    const auto slots = ReadTeamSlots(kScheduleFile, kBuiltInShape, team, false);
    const int slot = FindSlotUp(slots, kBuiltInShape.regularWeeks, week);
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
      const MatchupProjection p = ProjectMatchupFromFiles(spw::SeasonFiles{}, kBuiltInShape, home, visitor, settings);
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

// More bets in the current week (5 for the fixed date) than the report window shows.
bool WriteBets(const std::string& dir) {
  std::string file = (fs::path(dir) / kBetsFile).string();
  for (int16_t i = 0; i < 14; ++i) {
    BetRecord bet;
    bet.week = 5;
    bet.kind = -1;
    bet.team = static_cast<int16_t>(1 + i);
    bet.otherTeam = static_cast<int16_t>(16 + i);
    bet.lineTenths = static_cast<int16_t>(-30 + 5 * i);
    bet.amount = static_cast<int16_t>(100 + 10 * i);
    bet.vigTenths = 100;
    if (!AppendBet(file, bet)) return false;
  }
  return true;
}

using Scenario = void (*)(const Options&, PtyScreen&, Figures&, bool first);

void CoreScenario(const Options& o, PtyScreen& s, Figures& f, bool first) {
  MeasureMenu(s, f, 5);
  MeasureList(s, f);
  if (first && o.idleSeconds > 0 && MenuBarShown(s)) MeasureIdle(s, f, o.idleSeconds);
  if (auto kb = PeakMemoryKb(s.Pid())) f.peakKb.push_back(*kb);
  // The program's own memory; VmHWM adds the pages of code and libraries it has touched,
  // which move by tens of kB from run to run with the page cache.
  if (auto kb = StatusKb(s.Pid(), "RssAnon:")) f.anonKb.push_back(*kb);
  Quit(s, f);
}

void AnalysisScenario(const Options&, PtyScreen& s, Figures& f, bool) { MeasureAnalysis(s, f); }
void ReportScenario(const Options&, PtyScreen& s, Figures& f, bool) { MeasureReport(s, f); }
void EntryScenario(const Options&, PtyScreen& s, Figures& f, bool) { MeasureEntry(s, f); }
void CalculatorScenario(const Options&, PtyScreen& s, Figures& f, bool) { MeasureCalculator(s, f); }

// One start of the program in a fresh copy of the season, its start-up timed; peak memory
// is taken in the core scenario, which goes through the menu and the team list.
void OneRun(const Options& o, const std::string& binary, Figures& f, Scenario scenario, bool core, bool first) {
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
  if (scenario == ReportScenario && !WriteBets(dir.Path())) Note(f, "report: could not write the bets file");
  e2e::LaunchSpec launch = e2e::ProgramSpec(dir.Path());
  launch.program = binary;
  PtyScreen s(launch);
  s.SetReportTimeouts(false);
  if (!s.Started()) {
    Note(f, "could not start " + binary + ": " + s.StartError());
  } else if (StartUp(s, f)) {
    scenario(o, s, f, first);
  } else if (auto kb = PeakMemoryKb(s.Pid()); kb && core) {
    f.peakKb.push_back(*kb);
  }
}

// One round of every scenario; idle is a long measurement that averages by itself, so the
// first round alone takes it.
void MeasureRound(const Options& o, const std::string& binary, Figures& f, int run) {
  OneRun(o, binary, f, CoreScenario, true, run == 0);
  OneRun(o, binary, f, AnalysisScenario, false, false);
  OneRun(o, binary, f, ReportScenario, false, false);
  OneRun(o, binary, f, EntryScenario, false, false);
  OneRun(o, binary, f, CalculatorScenario, false, false);
}

// ---- printing ----

std::string Fmt(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

struct KeyMedians {
  bool have = false;
  double bytes = 0, ms = 0, cpuUs = 0;
  size_t samples = 0;
};

KeyMedians MediansOf(const std::vector<Sample>& v) {
  KeyMedians m;
  if (v.empty()) return m;
  std::vector<double> bytes, ms, cpu;
  for (const Sample& s : v) {
    bytes.push_back(s.bytes);
    ms.push_back(s.ms);
    cpu.push_back(s.cpuUs);
  }
  m = {true, Median(bytes), Median(ms), Median(cpu), v.size()};
  return m;
}

std::string KeyText(const KeyMedians& m) {
  if (!m.have) return "skipped";
  return Fmt("%.0f B", m.bytes) + Fmt(" %.2f ms", m.ms) + Fmt(" %.0f us", m.cpuUs);
}

// Every key sample of a binary, for the latency and CPU per key over all keys.
std::vector<Sample> AllKeys(const Figures& f) {
  std::vector<Sample> all;
  for (const auto& [id, v] : f.keys) all.insert(all.end(), v.begin(), v.end());
  return all;
}

const char* Met(bool known, bool ok) { return !known ? "" : ok ? "met" : "NOT MET"; }

void PrintRow(const std::string& name, const std::string& target, const std::string& after,
              const std::string& before, const char* met, bool withBaseline) {
  if (withBaseline) {
    std::printf("  %-34s %-10s %-26s %-26s %s\n", name.c_str(), target.c_str(), before.c_str(), after.c_str(), met);
  } else {
    std::printf("  %-34s %-10s %-26s %s\n", name.c_str(), target.c_str(), after.c_str(), met);
  }
}

void PrintTable(const Options& o, const Figures& now, const Figures* base) {
  bool withBase = base != nullptr;
  std::printf("spw-bench: %s, %d run(s), SPREADWISE_TODAY=951001, TERM=%s, 80x25, settled = %d ms without output\n",
              o.binary.c_str(), o.runs, e2e::HarnessTerm().c_str(), kSettleMs);
  if (withBase) std::printf("baseline: %s\n", o.baseline.c_str());
  std::printf("keys: median bytes written, time from the key to the last byte, CPU time of the program\n\n");
  if (withBase) {
    PrintRow("key", "target", "after", "before", "", true);
  } else {
    PrintRow("key", "target", "measured", "", "", false);
  }
  for (const KeyFigure& k : kKeyFigures) {
    auto find = [&](const Figures& f) {
      auto it = f.keys.find(k.id);
      return it == f.keys.end() ? KeyMedians{} : MediansOf(it->second);
    };
    KeyMedians a = find(now);
    KeyMedians b = base ? find(*base) : KeyMedians{};
    std::string target = k.targetBytes > 0 ? "<= " + std::to_string(k.targetBytes) + " B" : "-";
    const char* met = Met(a.have && k.targetBytes > 0, a.bytes <= k.targetBytes);
    PrintRow(k.name, target, KeyText(a) + (a.have ? " (" + std::to_string(a.samples) + ")" : ""), KeyText(b), met,
             withBase);
  }

  // Latency and CPU per key: over every key measured; no worse than the baseline, or than
  // the figures the program had before it wrote its own output (0.20 ms to the last byte).
  KeyMedians all = MediansOf(AllKeys(now));
  KeyMedians allBase = base ? MediansOf(AllKeys(*base)) : KeyMedians{};
  std::printf("\n");
  auto compare = [&](const std::string& name, bool have, double value, bool haveBase, double baseValue,
                     double fixedTarget, const char* format, const char* unit) {
    double target = haveBase ? baseValue : fixedTarget;
    bool known = have && (haveBase || fixedTarget >= 0);
    std::string targetText = haveBase || fixedTarget >= 0 ? "<= " + Fmt(format, target) + unit : "-";
    PrintRow(name, targetText, have ? Fmt(format, value) + unit : "skipped",
             haveBase ? Fmt(format, baseValue) + unit : "", Met(known, value <= target + 1e-9), withBase);
  };
  compare("time to the last byte, all keys", all.have, all.ms, allBase.have, allBase.ms, 0.20, "%.2f", " ms");
  compare("CPU per key, all keys", all.have, all.cpuUs, allBase.have, allBase.cpuUs, -1, "%.0f", " us");
  compare("settled start-up", !now.startupMs.empty(), Median(now.startupMs), base && !base->startupMs.empty(),
          base ? Median(base->startupMs) : 0, 4.3, "%.1f", " ms");
  compare("idle CPU over " + std::to_string(o.idleSeconds) + " s", !now.idleCpu.empty(), Median(now.idleCpu),
          base && !base->idleCpu.empty(), base ? Median(base->idleCpu) : 0, 0.0, "%.2f", " %");
  compare("idle wake-ups", !now.idleWakeups.empty(), Median(now.idleWakeups), base && !base->idleWakeups.empty(),
          base ? Median(base->idleWakeups) : 0, 0.0, "%.1f", " /s");
  compare("peak memory (VmHWM)", !now.peakKb.empty(), Median(now.peakKb) / 1024, base && !base->peakKb.empty(),
          base ? Median(base->peakKb) / 1024 : 0, 3.5, "%.2f", " MB");
  compare("private memory (RssAnon)", !now.anonKb.empty(), Median(now.anonKb), base && !base->anonKb.empty(),
          base ? Median(base->anonKb) : 0, -1, "%.0f", " kB");
  PrintRow("projecting week 5 (" + std::to_string(now.weekGames) + " games)", "-",
           now.projectWeekMs.empty() ? "skipped" : Fmt("%.2f ms", Median(now.projectWeekMs)), "", "", withBase);
  compare("projecting weeks 2..17 (" + std::to_string(now.seasonGames) + " games)", !now.projectSeasonMs.empty(),
          Median(now.projectSeasonMs), false, 0, 20, "%.2f", " ms");
  std::printf("\n  latency, CPU, start-up and memory vary with the machine's load; their targets are %s\n",
              withBase ? "the baseline's figures" : "the figures before the program wrote its own output");
  std::printf("  VmHWM counts the pages of code the kernel maps around each one used (fault-around): it\n"
              "  moves by tens of kB with the layout of the binary; RssAnon is the program's own memory\n");
  if (!now.welcomeMs.empty())
    std::printf("  start-up: %.1f ms to the settled welcome window, %.1f ms from the key to the settled menu bar\n",
                Median(now.welcomeMs), Median(now.menuMs));
  if (!now.idleBytes.empty()) std::printf("  idle: %.0f bytes written while the menu sat idle\n", Median(now.idleBytes));
  auto notes = [](const char* who, const Figures& f) {
    if (f.notes.empty()) return;
    std::printf("\nnotes%s:\n", who);
    for (const std::string& n : f.notes) std::printf("  - %s\n", n.c_str());
  };
  notes("", now);
  if (base) notes(" (baseline)", *base);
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
    else if (a == "--baseline" && hasValue)
      o.baseline = argv[++i];
    else if (a == "--season" && hasValue)
      o.season = argv[++i];
    else if (a == "--random-events" && hasValue)
      o.randomEvents = std::max<int64_t>(1, std::atoll(argv[++i]));
    else if (a == "--seed" && hasValue)
      o.seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--week-keys")
      o.weekKeys = true;
    else if (a == "--before" && hasValue)
      o.before = argv[++i];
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
                 "usage: spw-bench [--runs N] [--idle SECONDS] [--binary PATH] [--baseline PATH] [--season DIR]\n"
                 "       spw-bench --random-events N [--seed S] [--season DIR]\n"
                 "       spw-bench --week-keys [--before PATH] [--binary PATH]\n");
    return 2;
  }
  if (o.weekKeys) return RunWeekKeys({o.before, o.binary, SPW_SHIPPED_SEASON, SPW_REAL_1995});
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
  // With a baseline the rounds alternate, so that the machine's load falls on both alike.
  Figures now, base;
  for (int run = 0; run < o.runs; ++run) {
    MeasureRound(o, o.binary, now, run);
    if (!o.baseline.empty()) MeasureRound(o, o.baseline, base, run);
  }
  MeasureProjections(o, now);
  PrintTable(o, now, o.baseline.empty() ? nullptr : &base);
  MeasureSeasonTools(o.runs, o.season);
  return 0;
}
