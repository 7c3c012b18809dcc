// spw-bench --week-keys: one real week played through the screens by the scripts of
// week_script.cpp, every key counted, the season's files of the runs compared, and the keys
// printed by part. A figure, never a pass or a fail; a script that does not reach its screen
// stops the benchmark with the step and the screen.
#include "week_keys.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/pty_screen.hpp"
#include "season/commands.hpp"
#include "store/records.hpp"
#include "store/shape.hpp"
#include "week_script.hpp"

namespace spw::bench {
namespace {

namespace fs = std::filesystem;
using e2e::PtyScreen;
using week::Part;
using week::Run;

constexpr int kWeek = 7;
constexpr const char* kToday = "260101";  // outside the season: the program's own choice of week
constexpr const char* kImportFile = "week7.csv";
constexpr int kTimeoutMs = 15000;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Spill(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out.flush());
}

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string f;
  while (std::getline(in, f, ',')) fields.push_back(f);
  return fields;
}

// The header and the rows of a CSV whose week passes keep; comments dropped.
std::string Rows(const fs::path& csv, bool (*keep)(int week)) {
  std::ifstream in(csv);
  std::string line, out;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header || keep(std::atoi(line.c_str()))) out += line + "\n";
    header = false;
  }
  return out;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Imports a CSV into the season with the tool's own import, its summary kept off the table.
bool Import(const std::string& csv, const fs::path& file, const fs::path& dir, bool lines) {
  if (!Spill(file, csv)) return false;
  std::ostringstream quiet;
  std::streambuf* was = std::cout.rdbuf(quiet.rdbuf());
  const int rc = season::Import(file, dir, lines);
  std::cout.rdbuf(was);
  if (rc != 0) std::fprintf(stderr, "week keys: importing %s failed:\n%s", file.c_str(), quiet.str().c_str());
  return rc == 0;
}

// The week's games from the facts, in the order of the Picks list (by the visitor's number).
bool LoadWeek(const fs::path& facts, const fs::path& season, week::Week& out) {
  ReadFailure unread;
  const TeamNameTable names = ReadTeamNames((season / kTeamsFile).string(), kBuiltInShape, &unread);
  if (unread) {
    std::fprintf(stderr, "week keys: %s\n", unread.Message().c_str());
    return false;
  }
  out.teams.assign(1, "");
  for (size_t t = 1; t < names.size(); ++t) out.teams.push_back(Trimmed(names[t]));
  auto number = [&](const std::string& name) {
    const auto at = std::find(out.teams.begin(), out.teams.end(), name);
    return at == out.teams.end() ? 0 : static_cast<int>(at - out.teams.begin());
  };
  std::map<std::pair<std::string, std::string>, std::string> spreads;
  std::istringstream lines(Rows(facts / "lines.csv", [](int w) { return w == kWeek; }));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    const auto f = Split(line);
    if (f.size() == 4) spreads[{f[1], f[2]}] = f[3];
  }
  std::istringstream results(Rows(facts / "results.csv", [](int w) { return w == kWeek; }));
  std::getline(results, line);
  while (std::getline(results, line)) {
    const auto f = Split(line);
    if (f.size() != 11) continue;
    week::Game g;
    g.visitor = f[1];
    g.home = f[2];
    g.visitorNumber = number(g.visitor);
    g.homeNumber = number(g.home);
    for (int k = 0; k < 4; ++k) {
      g.visitorStats[k] = std::atoi(f[static_cast<size_t>(3 + k)].c_str());
      g.homeStats[k] = std::atoi(f[static_cast<size_t>(7 + k)].c_str());
    }
    const auto spread = spreads.find({g.visitor, g.home});
    if (g.visitorNumber == 0 || g.homeNumber == 0 || spread == spreads.end()) {
      std::fprintf(stderr, "week keys: %s at %s is not in the season or has no line\n", g.visitor.c_str(), g.home.c_str());
      return false;
    }
    g.spread = spread->second;
    out.games.push_back(g);
  }
  std::sort(out.games.begin(), out.games.end(),
            [](const week::Game& a, const week::Game& b) { return a.visitorNumber < b.visitorNumber; });
  out.importFile = kImportFile;
  return !out.games.empty();
}

struct Played {
  std::array<int, week::kPartCount> keys{};
  int bets = 0;  // bets placed on a play
  std::string schedule, bets_, picks;
  int Total() const {
    int sum = 0;
    for (int k : keys) sum += k;
    return sum;
  }
};

bool Reached(PtyScreen& s, const week::Wait& w) {
  if (w.text.empty()) return true;
  if (w.gone) return s.WaitGone(w.text, kTimeoutMs);
  if (w.row == 0) return s.WaitAnywhere(w.text, kTimeoutMs);
  return s.WaitText(w.row, w.col, w.text, kTimeoutMs);
}

// Plays one script in a copy of the season; false, once it is said why, when it stops.
bool Play(Run run, bool oneVisit, const std::string& binary, const fs::path& dir, const week::Week& wk, Played& out) {
  e2e::LaunchSpec launch;
  launch.program = binary;
  launch.env = {std::string("SPREADWISE_TODAY=") + kToday};
  launch.workDir = dir.string();
  PtyScreen s(launch);
  if (!s.Started()) {
    std::fprintf(stderr, "week keys: %s: %s did not start: %s\n", week::RunName(run), binary.c_str(), s.StartError().c_str());
    return false;
  }
  s.SetReportTimeouts(false);
  if (!s.WaitAnywhere("We Hope You Enjoy Using Spreadwise!", kTimeoutMs)) {
    std::fprintf(stderr, "week keys: %s: no welcome window\n%s", week::RunName(run), s.Dump().c_str());
    return false;
  }
  week::Screen screen{[&s](int row, int col, int len) { return s.Text(row, col, len); }};
  for (week::Step step : week::Script(run, wk, oneVisit)) {
    if (step.decide) {
      step.decide(screen, step);
      if (step.part == Part::Bets && step.keys.size() > 1) ++out.bets;
    }
    for (const std::string& key : step.keys) {
      s.Send(key);
      ++out.keys[static_cast<size_t>(step.part)];
    }
    if (!Reached(s, step.wait)) {
      std::fprintf(stderr, "week keys: %s stopped at %s: the screen never %s \"%s\"\n%s", week::RunName(run),
                   step.what.c_str(), step.wait.gone ? "lost" : "showed", step.wait.text.c_str(), s.Dump().c_str());
      return false;
    }
  }
  if (s.WaitExit(kTimeoutMs) != 0) {
    std::fprintf(stderr, "week keys: %s: the program did not end with status 0\n", week::RunName(run));
    return false;
  }
  out.schedule = Slurp(dir / kScheduleFile);
  out.bets_ = Slurp(dir / kBetsFile);
  out.picks = Slurp(dir / kPicksFile);
  return true;
}

// Where two files part: the first record that differs, or that one is longer.
std::string Difference(const std::string& a, const std::string& b, size_t record) {
  for (size_t at = 0; at < std::max(a.size(), b.size()); at += record)
    if (a.compare(at, record, b, at, record) != 0) {
      return "record " + std::to_string(at / record + 1) + " of " + std::to_string(a.size() / record) + " and " +
             std::to_string(b.size() / record) + " differs";
    }
  return "";
}

struct Entry {
  Run run;
  std::string binary;
  Played played;
};

// The runs of one way of working the week, played in copies of base: false, once it is said
// why, when a script stops or the runs' files differ.
bool Measure(const WeekKeysOptions& o, bool oneVisit, const week::Week& wk, const fs::path& base,
             const fs::path& scratch, const std::string& weekCsv, std::vector<Entry>& runs) {
  std::error_code ec;
  if (!o.before.empty()) runs.push_back({Run::Before, o.before, {}});
  runs.push_back({Run::AfterByHand, o.after, {}});
  runs.push_back({Run::AfterByImport, o.after, {}});
  for (Entry& e : runs) {
    const fs::path dir = scratch / (std::string(week::RunName(e.run)) + (oneVisit ? ", one visit" : ""));
    fs::create_directories(dir, ec);
    for (const auto& f : fs::directory_iterator(base, ec)) fs::copy(f.path(), dir / f.path().filename(), ec);
    if (e.run == Run::AfterByImport && !Spill(dir / kImportFile, weekCsv)) return false;
    if (!Play(e.run, oneVisit, e.binary, dir, wk, e.played)) return false;
  }
  // The runs did the same week's work only if the season's files agree.
  const Played& first = runs.front().played;
  for (size_t k = 1; k < runs.size(); ++k) {
    const Played& p = runs[k].played;
    const std::string sched = Difference(first.schedule, p.schedule, 24);
    const std::string bets = Difference(first.bets_, p.bets_, 22);
    if (!sched.empty() || !bets.empty() || first.bets != p.bets) {
      std::fprintf(stderr, "week keys: the runs \"%s\" and \"%s\" did not do the same week's work:%s%s%s%s%s\n",
                   week::RunName(runs.front().run), week::RunName(runs[k].run), sched.empty() ? "" : " SCHED95P.DAT ",
                   sched.c_str(), bets.empty() ? "" : " BETS95P.DAT ", bets.c_str(),
                   first.bets != p.bets ? " (a different number of plays bet)" : "");
      return false;
    }
  }
  return true;
}

void PrintTable(const std::vector<Entry>& runs) {
  const Played& first = runs.front().played;
  std::printf("  %-22s", "keys");
  for (const Entry& e : runs) std::printf(" %18s", week::RunName(e.run));
  std::printf("\n");
  for (int part = 0; part < week::kPartCount; ++part) {
    std::printf("  %-22s", week::PartName(static_cast<Part>(part)));
    for (const Entry& e : runs) std::printf(" %18d", e.played.keys[static_cast<size_t>(part)]);
    std::printf("\n");
  }
  std::printf("  %-22s", "total");
  for (const Entry& e : runs) std::printf(" %18d", e.played.Total());
  std::printf("\n");
  if (runs.front().run == Run::Before) {
    std::printf("  %-22s %18s", "of the keys before", "");
    for (size_t k = 1; k < runs.size(); ++k)
      std::printf(" %17.0f%%", 100.0 * runs[k].played.Total() / std::max(1, first.Total()));
    std::printf("\n");
  }
}

}  // namespace

int RunWeekKeys(const WeekKeysOptions& o) {
  std::error_code ec;
  const fs::path scratch = fs::temp_directory_path(ec) / ("spw-week-keys." + std::to_string(::getpid()));
  fs::remove_all(scratch, ec);
  const fs::path base = scratch / "weeks-1-6";
  fs::create_directories(base, ec);
  for (const auto& f : fs::directory_iterator(o.season, ec)) fs::copy(f.path(), base / f.path().filename(), ec);
  if (ec) {
    std::fprintf(stderr, "week keys: cannot copy %s: %s\n", o.season.c_str(), ec.message().c_str());
    return 1;
  }
  // Weeks 1-6 entered, with their closing lines, as a season is by the seventh week.
  const fs::path facts = o.facts;
  auto early = [](int w) { return w >= 1 && w < kWeek; };
  if (!Import(Rows(facts / "results.csv", early), scratch / "results-1-6.csv", base, false) ||
      !Import(Rows(facts / "lines.csv", early), scratch / "lines-1-6.csv", base, true))
    return 1;
  week::Week wk;
  if (!LoadWeek(facts, base, wk)) return 1;
  const std::string weekCsv = Rows(facts / "results.csv", [](int w) { return w == kWeek; });
  if (o.before.empty()) std::printf("(no --before PATH: the program before is not measured)\n");

  std::vector<Entry> twice, once;
  if (!Measure(o, false, wk, base, scratch, weekCsv, twice) || !Measure(o, true, wk, base, scratch, weekCsv, once)) {
    std::fprintf(stderr, "week keys: the scratch seasons stay in %s\n", scratch.c_str());
    return 1;
  }
  const Played& first = twice.front().played;
  std::printf("Keys of week %d of the 1995 season: %zu games, %d plays bet; each line stored through its game's\n"
              "analysis when it comes out, the analysis read again to bet\n",
              kWeek, wk.games.size(), first.bets);
  PrintTable(twice);
  std::printf("The same week with each game's analysis opened once, its line stored and its play bet together\n");
  PrintTable(once);
  int graded = 0;
  // A bet's third field is its result: 0 while the game has no statistics.
  for (size_t at = 4; at + 1 < first.bets_.size(); at += 22) graded += first.bets_[at] != 0 || first.bets_[at + 1] != 0;
  std::printf("In every run SCHED95P.DAT has the same bytes and BETS95P.DAT the same %zu records, %d of them graded\n",
              first.bets_.size() / 22, graded);
  // The picks are not held to agree: analysing a game again replaces its pick.
  bool picksAgree = true;
  for (const std::vector<Entry>* runs : {&twice, &once})
    for (size_t k = 0; k < runs->size(); ++k) {
      const std::string picks = Difference(first.picks, (*runs)[k].played.picks, 20);
      if (picks.empty()) continue;
      picksAgree = false;
      std::printf("PICKS95P.DAT of \"%s\"%s: %s from the first run's\n", week::RunName((*runs)[k].run),
                  runs == &once ? " (one visit)" : "", picks.c_str());
    }
  if (picksAgree) std::printf("and PICKS95P.DAT the same %zu records\n", first.picks.size() / 20);
  fs::remove_all(scratch, ec);
  return 0;
}

}  // namespace spw::bench
