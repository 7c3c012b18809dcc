// Every command that writes, under a disk that fails at each of its writes in turn: a full
// disk, an input/output error, a write cut short, a flush that fails, an open refused, a
// rename or a removal that fails. Each time the command shows its message in a window, the
// files are as they were before the step that failed (a step being what the user confirmed at
// once), and no file holds a piece of a record. The season tool's replacement of whole files
// goes through the same table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/data/commands.hpp"
#include "data/disk_faults.hpp"
#include "store/records.hpp"
#include "data/season_fixture.hpp"
#include "commands/extras/colors.hpp"
#include "commands/handicap/commands.hpp"
#include "commands/reports/commands.hpp"
#include "season/commands.hpp"
#include "season/files.hpp"
#include "shell/commands.hpp"
#include "shell/startup.hpp"
#include "store/seasonlock.hpp"
#include "reports/lines.hpp"
#include "store/config.hpp"
#include "shell/globalkeys.hpp"
#include "shell/menu.hpp"
#include "platform/headless.hpp"
#include "ui/services.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;
using testing::Fault;
using testing::FaultyDisk;

const std::string kEnter = "\r", kEsc = "\x1b", kDown = Ext(scan::Down);
constexpr std::array<Fault, 8> kFaults = {Fault::NoSpace,    Fault::NoQuota,     Fault::IoError,
                                          Fault::ShortWrite, Fault::SyncFails,   Fault::OpenRefused,
                                          Fault::RenameFails, Fault::UnlinkFails};

using Files = std::map<std::string, std::string>;

Files DirectoryFiles() {
  Files files;
  for (const auto& entry : fs::directory_iterator(".")) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] =
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return files;
}

// A file holding a piece of a record, or one left over by a write (a link planted by a test
// is not one).
std::string TornFile(const Files& files) {
  const std::map<std::string, size_t> lengths = {{kScheduleFile, 24}, {kLastSeasonFile, 24}, {kTeamsFile, 13},
                                                 {kBetsFile, 22},     {kPicksFile, 20},      {kConfigFile, 2}};
  for (const auto& [name, bytes] : files) {
    const auto length = lengths.find(name);
    if (length != lengths.end() && bytes.size() % length->second != 0) return name;
    if (name.starts_with("CONFIG.DAT.") && !fs::is_symlink(name)) return name;
  }
  return "";
}

struct ProgramEnded {
  int status;
};
void ThrowOnEnd(int status) { throw ProgramEnded{status}; }

// One command as the user runs it: the keys given at each wait, and which writes begin a step.
struct Scenario {
  const char* name;
  std::function<void(Context&)> setUp;
  std::vector<std::vector<std::string>> keys;
  std::vector<int> stepStarts;  // the first write (counted by opens) of each step
  std::string message;          // what the window says
  bool reasonShown = true;      // and the fault's reason with it
  std::function<void(Context&)> run;
};

struct Outcome {
  FaultyDisk::Counts counts;
  bool fired = false;
  bool messageShown = false;
  bool filesAsBefore = false;
  std::string shown;   // rows 10-14 when the message was looked for
  std::string later;   // the same rows at each wait after that
  std::string torn;    // a file with a piece of a record
  std::string error;   // the command did not end
  std::string failedRead;  // the file whose read was failed
};

bool IsReadFault(Fault f) { return f == Fault::ReadFails || f == Fault::ShortRead; }

// A scripted terminal for a run's own context.
std::unique_ptr<Terminal> Scripted(HeadlessTerminal*& term, bool mouse = false) {
  auto t = std::make_unique<HeadlessTerminal>(true, mouse);
  term = t.get();
  return t;
}

// The tables start-up reads, as a command finds them, and an end that the test can catch.
void StartedUp(Context& ctx) {
  ctx.season.teamNames = ReadTeamNames(kTeamsFile, kBuiltInShape);
  ctx.season.weekDates = ReadWeekDates(kScheduleFile, kBuiltInShape);
  ctx.season.weekDates[0] = 951001;
  ctx.colors = StartupColors(true);
  ApplyScheme(ctx.colors, 3);
  ctx.endHandler = ThrowOnEnd;
}

class DiskFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::SeasonBuilt()) GTEST_SKIP() << "season files not built";
  }
  void TearDown() override { scratch_.reset(); }
  void FreshSeason() {
    scratch_.reset();  // back where it began before the next copy is made
    scratch_ = std::make_unique<testing::ScratchSeason>();
  }

  Outcome RunOne(const Scenario& s, Fault fault, int at, bool lasting = false) {
    FreshSeason();
    HeadlessTerminal* term = nullptr;
    Context ctx(Scripted(term));
    StartedUp(ctx);
    s.setUp(ctx);
    Outcome out;
    term->exhaustAfterMs = 1000;
    Files stepStart = DirectoryFiles();
    FaultyDisk disk(fault, at, lasting);
    disk.beforeWrite = [&](int n) {
      for (int start : s.stepStarts)
        if (start == n) stepStart = DirectoryFiles();
    };
    // A read that fails must not be followed by a write: the files are compared with what
    // they held as it failed.
    disk.onReadFault = [&] { stepStart = DirectoryFiles(); };
    // Keys one at a time under a read fault, so that none typed ahead answers the window.
    std::vector<std::string> ahead;
    if (IsReadFault(fault))
      for (const auto& keys : s.keys) ahead.insert(ahead.end(), keys.begin(), keys.end());
    size_t next = 0;
    size_t group = 0;
    bool checked = false;
    int escapes = 0;
    term->onExhausted = [&] {
      if (disk.fired && !checked) {
        checked = true;
        for (int row = 10; row <= 14; ++row) out.shown += ctx.screen.ScreenText(row, 1, 80) + "\n";
        const std::string told =
            IsReadFault(fault) ? "Cannot read " + disk.failedRead + ": " + FaultReason(fault) : s.message;
        out.messageShown = out.shown.find(told) != std::string::npos &&
                           (!s.reasonShown || out.shown.find(FaultReason(fault)) != std::string::npos);
        out.filesAsBefore = DirectoryFiles() == stepStart;
        term->PushKey(" ");
        return;
      }
      if (checked)
        for (int row = 10; row <= 14; ++row) out.later += ctx.screen.ScreenText(row, 1, 80) + "\n";
      if (IsReadFault(fault)) {
        if (!disk.fired && next < ahead.size()) {
          term->PushKey(ahead[next++]);
          return;
        }
      } else if (!disk.fired && group < s.keys.size()) {
        for (const std::string& k : s.keys[group++]) term->PushKey(k);
        return;
      }
      if (++escapes > 50) throw std::runtime_error("the command does not end");
      term->PushKey(kEsc);
    };
    try {
      s.run(ctx);
    } catch (const std::exception& e) {
      out.error = e.what();
    }
    out.counts = disk.counts;
    out.fired = disk.fired;
    out.failedRead = disk.failedRead;
    out.torn = TornFile(DirectoryFiles());
    return out;
  }

  // Every fault at every write of the scenario; returns the number of faults injected.
  int RunTable(const Scenario& s) {
    const Outcome clean = RunOne(s, Fault::None, 0);
    EXPECT_EQ(clean.error, "") << s.name;
    EXPECT_GT(clean.counts.writes, 0) << s.name << ": nothing was written";
    int injected = 0;
    for (Fault fault : kFaults) {
      for (int at = 1; at <= FaultyDisk::CallsOfKind(fault, clean.counts); ++at) {
        SCOPED_TRACE(std::string(s.name) + ", " + testing::FaultName(fault) + " at write " + std::to_string(at));
        const Outcome o = RunOne(s, fault, at);
        EXPECT_TRUE(o.fired);
        EXPECT_EQ(o.error, "");
        EXPECT_TRUE(o.messageShown) << o.shown;
        EXPECT_TRUE(o.filesAsBefore) << "a file changed by the step that failed";
        EXPECT_EQ(o.later.find("half changed"), std::string::npos) << "the undo went through: " << o.later;
        EXPECT_EQ(o.torn, "");
        ++injected;
      }
    }
    std::printf("[ figures  ] %s: %d record writes, %d faults injected, each shown in a window\n", s.name,
                clean.counts.writes, injected);
    return injected;
  }

  // Each read of the scenario failed in turn, with an input/output error and cut short.
  int RunReadTable(const Scenario& s) {
    const Outcome clean = RunOne(s, Fault::None, 0);
    EXPECT_EQ(clean.error, "") << s.name;
    EXPECT_GT(clean.counts.reads, 0) << s.name << ": nothing was read";
    int injected = 0;
    for (Fault fault : {Fault::ReadFails, Fault::ShortRead}) {
      for (int at = 1; at <= clean.counts.reads; ++at) {
        SCOPED_TRACE(std::string(s.name) + ", " + testing::FaultName(fault) + " at read " + std::to_string(at));
        const Outcome o = RunOne(s, fault, at);
        EXPECT_TRUE(o.fired);
        EXPECT_EQ(o.error, "");
        EXPECT_NE(o.failedRead, "");
        EXPECT_TRUE(o.messageShown) << o.shown;
        EXPECT_TRUE(o.filesAsBefore) << "a file was written after the read failed";
        EXPECT_EQ(o.torn, "");
        ++injected;
      }
    }
    std::printf("[ figures  ] %s: %d reads, %d read faults injected, each shown in a window\n", s.name,
                clean.counts.reads, injected);
    return injected;
  }

  // The scratch directories are made in one of the test's own, so that a file written beside
  // them goes with it.
  testing::ScratchRoot root_;
  std::unique_ptr<testing::ScratchSeason> scratch_;
};

// Bets and a pick on New Orleans (19) at home to Atlanta (2) in week 1.
void WeekOneBets() {
  const std::vector<BetRecord> bets = {
      {1, -1, 0, 19, 0, 2, 0, -1, -35, 100, 100},
      {1, 1, 0, 19, 0, 2, 0, 1, 445, 50, 100},
      {2, -1, 0, 19, 0, 29, 0, 0, 30, 100, 100},
  };
  for (const BetRecord& b : bets) ASSERT_TRUE(AppendBet(kBetsFile, b));
  ASSERT_TRUE(AppendPick(kPicksFile, {1, 0, 2, 19, 35, 0, -1, 11, 0, 0}));
}

// Statistics of a team's own copies of weeks 1..4, so that its week-5 game can be rated.
void FourGames(int team, std::array<int16_t, 4> own, std::array<int16_t, 4> other) {
  for (int week = 1; week <= 4; ++week) {
    const int32_t n = kBuiltInShape.GameRecordNumber(team, FindSlotUp(kScheduleFile, kBuiltInShape, team, week));
    GameRecord g;
    ASSERT_TRUE(ReadGame(kScheduleFile, n, g));
    const bool home = g.homeTeam == team;
    const auto& h = home ? own : other;
    const auto& v = home ? other : own;
    g.visitorPoints = v[0], g.visitorRushYards = v[1], g.visitorPassYards = v[2], g.visitorTurnovers = v[3];
    g.homePoints = h[0], g.homeRushYards = h[1], g.homePassYards = h[2], g.homeTurnovers = h[3];
    ASSERT_TRUE(WriteGame(kScheduleFile, n, g));
  }
}

std::vector<std::string> Chars(const std::string& text) {
  std::vector<std::string> keys;
  for (char c : text) keys.emplace_back(1, c);
  return keys;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The team list opens on team 1: down to the number, then Enter.
std::vector<std::string> TeamKey(int number) {
  std::vector<std::string> keys(static_cast<size_t>(number - 1), kDown);
  keys.push_back(kEnter);
  return keys;
}

// New Orleans' (19) week-1 game saved, grading two bets and a pick: four record writes, the
// game into SCHED95P.DAT, the bets into BETS95P.DAT and the pick into PICKS95P.DAT, in turn.
Scenario DataEntryScenario() {
  return {"Data Entry with its grades",
          [](Context& ctx) {
            WeekOneBets();
            ctx.settings.selectedTeam = 19;
          },
          {Join({kEnter, kEnter}, Chars("120\r210\r100\r180\r24\r17\r1\r2\ry"))},
          {1},
          "Could not save the game: ",
          true,
          [](Context& ctx) {
            ctx.screen.Locate(3, 34);
            ChooseTeam(ctx.season.teamNames, ctx);
            if (ctx.settings.selectedTeam != 0) EnterGameData(ctx);
          }};
}

// The scenarios of the writing commands, and those that only read.
std::vector<Scenario> ReadingScenarios(const std::vector<Scenario>& writing) {
  std::vector<Scenario> all = writing;
  const auto reading = [](const char* name, std::function<void(Context&)> setUp,
                          std::vector<std::vector<std::string>> keys, std::function<void(Context&)> run) {
    return Scenario{name, std::move(setUp), std::move(keys), {}, "", false, std::move(run)};
  };
  all.push_back(reading("Missing Data", [](Context& ctx) { ctx.settings.currentWeek = 2; }, {{kEnter}, {kEnter}},
                        [](Context& ctx) { MissingData(ctx); }));
  all.push_back(reading("View Database", [](Context& ctx) { ctx.settings.selectedTeam = 3; }, {{kEnter}},
                        [](Context& ctx) { ViewDatabase(ctx); }));
  all.push_back(reading("View Picks", [](Context& ctx) { ctx.settings.currentWeek = 1; WeekOneBets(); }, {},
                        [](Context& ctx) { ShowWeeklyReport(kToScreen, kPicksReport, ctx); }));
  all.push_back(reading("Year To Date", [](Context& ctx) { ctx.settings.currentWeek = 2; WeekOneBets(); }, {},
                        [](Context& ctx) { ShowWeeklyReport(kToScreen, kYearToDateReport, ctx); }));
  all.push_back(reading("Team Schedules, this season", [](Context& ctx) { ctx.settings.selectedTeam = 19; }, {},
                        [](Context& ctx) { ShowTeamSchedule(kThisSeason, ctx); }));
  all.push_back(reading("Team Schedules, last season", [](Context& ctx) { ctx.settings.selectedTeam = 19; }, {},
                        [](Context& ctx) { ShowTeamSchedule(kLastSeason, ctx); }));
  all.push_back(reading("Turnovers", [](Context& ctx) { ctx.settings.currentWeek = 5; }, {{kEnter}},
                        [](Context& ctx) { ShowTurnoverStandings(ctx); }));
  return all;
}

TEST_F(DiskFaultsTest, EveryWritingCommandShowsTheFailureAndKeepsTheFiles) {
  int injected = 0;
  const std::vector<Scenario> scenarios = {
      DataEntryScenario(),
      {"Picks: the line, the pick and two bets",
       [](Context& ctx) {
         ctx.settings.currentWeek = 5;
         ctx.settings.lastYearStats = -1;
         ctx.settings.previousGames = 4;
         FourGames(8, {24, 120, 200, 1}, {17, 100, 180, 2});
         FourGames(1, {20, 110, 190, 2}, {21, 130, 210, 1});
       },
       {Join({kEnter}, Chars("-3.5\r41.5\r10\r")), {"y"}, Chars("y11100\r"), {"y"}, Chars("y350\r"), {"y"}},
       {1, 3, 4, 5},
       "Cannot write ",
       true,
       [](Context& ctx) { PicksCommand(ctx); }},
      {"Picks: a playoff game's teams, its line and its pick",
       [](Context& ctx) { ctx.settings.currentWeek = 18; },
       {Join(Join({kEnter}, TeamKey(3)), TeamKey(16)), {"y"}, Chars("-3\r\r10\r"), {"y"}},
       {1, 2, 3},
       "Cannot write ",
       true,
       [](Context& ctx) { PicksCommand(ctx); }},
      {"Home Field Advantage",
       [](Context& ctx) {
         ASSERT_TRUE(WriteHomeField(kScheduleFile, kBuiltInShape, 5, 3));
         ctx.settings.selectedTeam = 5;
       },
       {{kEnter, kDown, kEnter}},
       {1},
       "Cannot write SCHED95P.DAT",
       true,
       [](Context& ctx) { HomeFieldCommand(ctx); }},
      {"View Bets: a bet deleted",
       [](Context& ctx) {
         ctx.settings.currentWeek = 1;
         WeekOneBets();
       },
       {{kDown, kEnter, "Y"}},
       {1},
       "Cannot Write File",
       false,
       [](Context& ctx) { ShowWeeklyReport(kToScreen, 1, ctx); }},
  };
  for (const Scenario& s : scenarios) injected += RunTable(s);
  std::printf("[ figures  ] disk faults: %d injected into %zu commands\n", injected, scenarios.size());
  int readFaults = 0;
  const std::vector<Scenario> reading = ReadingScenarios(scenarios);
  for (const Scenario& s : reading) readFaults += RunReadTable(s);
  std::printf("[ figures  ] read faults: %d injected into %zu commands\n", readFaults, reading.size());
}

// A disk that stays full or broken after Data Entry's save fails refuses the undo too. The
// failure is shown as ever, then a second window names each file that the save had reached
// (the one that failed included when some of it may have got there): each record write that
// reached the disk, or was cut short, or whose flush failed may still be there. An open
// refused is a write that never began. Nothing reached, nothing is said to be half changed.
TEST_F(DiskFaultsTest, AnUndoTheDiskRefusesNamesTheFilesThatMayBeHalfChanged) {
  const Scenario s = DataEntryScenario();
  const Outcome clean = RunOne(s, Fault::None, 0);
  // The game, the other team's copy of it, two bets and a pick.
  ASSERT_EQ(clean.counts.writes, 5);
  ASSERT_EQ(clean.counts.opens, 5);
  ASSERT_EQ(clean.counts.syncs, 5);
  // What the window says once writes 1..n may be on the disk.
  const std::array<std::string, 6> reached = {
      "", "SCHED95P.DAT may be half changed", "SCHED95P.DAT may be half changed",
      "SCHED95P.DAT, BETS95P.DAT may be half changed", "SCHED95P.DAT, BETS95P.DAT may be half changed",
      "SCHED95P.DAT, BETS95P.DAT, PICKS95P.DAT may be half changed"};
  for (Fault fault : {Fault::NoSpace, Fault::NoQuota, Fault::IoError, Fault::ShortWrite, Fault::SyncFails,
                      Fault::OpenRefused}) {
    for (int at = 1; at <= 5; ++at) {
      SCOPED_TRACE(std::string(testing::FaultName(fault)) + " from write " + std::to_string(at) + " on");
      const Outcome o = RunOne(s, fault, at, true);
      EXPECT_EQ(o.error, "");
      EXPECT_TRUE(o.messageShown) << o.shown;
      const std::string& told = reached[static_cast<size_t>(fault == Fault::OpenRefused ? at - 1 : at)];
      if (told.empty()) {
        EXPECT_TRUE(o.filesAsBefore);
        EXPECT_EQ(o.later.find("half changed"), std::string::npos) << o.later;
      } else {
        EXPECT_NE(o.later.find(told), std::string::npos) << o.later;
      }
      EXPECT_EQ(o.torn, "");
    }
  }
}

// A game's line goes into the visitor's and the home team's copy. A fault at either write
// leaves both with the line they had; a disk that stays broken refuses putting the first copy
// back as well, and that is told: the copies may disagree.
TEST_F(DiskFaultsTest, AGameLineThatCannotBeTakenBackIsSaidToBeHalfChanged) {
  // Atlanta (2) at New Orleans (19) in week 1: the first copy is Atlanta's.
  const auto copies = [] {
    return std::array<int32_t, 2>{kBuiltInShape.GameRecordNumber(2, FindSlotDown(kScheduleFile, kBuiltInShape, 2, 1)),
                                  kBuiltInShape.GameRecordNumber(19, FindSlotDown(kScheduleFile, kBuiltInShape, 19, 1))};
  };
  struct Case {
    Fault fault;
    int at;
    bool lasting;
    bool halfChanged;
  };
  const std::vector<Case> cases = {
      {Fault::NoSpace, 1, false, false},     {Fault::NoSpace, 2, false, false},
      {Fault::ShortWrite, 2, false, false},  {Fault::SyncFails, 2, false, false},
      {Fault::OpenRefused, 2, false, false}, {Fault::OpenRefused, 1, true, false},
      {Fault::NoSpace, 1, true, true},       {Fault::NoSpace, 2, true, true},
      {Fault::ShortWrite, 2, true, true},    {Fault::SyncFails, 2, true, true},
      {Fault::OpenRefused, 2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(testing::FaultName(c.fault)) + " at " + std::to_string(c.at) +
                 (c.lasting ? " and after" : " once"));
    FreshSeason();
    GameRecord visitorBefore, homeBefore;
    ASSERT_TRUE(ReadGame(kScheduleFile, copies()[0], visitorBefore));
    ASSERT_TRUE(ReadGame(kScheduleFile, copies()[1], homeBefore));
    ASSERT_EQ(visitorBefore, homeBefore);
    ASSERT_NE(visitorBefore.lineTenths, -35);
    const Files before = DirectoryFiles();
    bool halfChanged = false;
    {
      FaultyDisk disk(c.fault, c.at, c.lasting);
      EXPECT_FALSE(WriteGameLine(kScheduleFile, kBuiltInShape, 1, 2, 19, -35, &halfChanged));
      EXPECT_TRUE(disk.fired);
    }
    EXPECT_EQ(halfChanged, c.halfChanged);
    if (!c.halfChanged) {
      EXPECT_TRUE(DirectoryFiles() == before) << "the copies were not both put back";
    }
    EXPECT_EQ(TornFile(DirectoryFiles()), "");
  }
  // And with a disk that works, both copies take the line.
  FreshSeason();
  bool halfChanged = false;
  ASSERT_TRUE(WriteGameLine(kScheduleFile, kBuiltInShape, 1, 2, 19, -35, &halfChanged));
  EXPECT_FALSE(halfChanged);
  for (int32_t n : copies()) {
    GameRecord g;
    ASSERT_TRUE(ReadGame(kScheduleFile, n, g));
    EXPECT_EQ(g.lineTenths, -35);
  }
}

// spw-season import and build --force under a disk that fails at each call of their
// replacement of the files in turn (the temporaries, the journal, the renames, the flushes of
// the directory, the journal's removal). The failure is told each time. Before the journal is
// down the files are as they were; after, the new set counts, and once the next command has
// opened the directory it is all in place. Either way nothing of the replacement is left.
TEST_F(DiskFaultsTest, SeasonToolReplacesItsFilesWholeOrNotAtAllUnderEveryFault) {
  struct ToolScenario {
    const char* name;
    std::function<void()> setUp;
    std::function<int(const fs::path& dir)> run;
  };
  const std::vector<ToolScenario> scenarios = {
      {"import",
       [] {
         WeekOneBets();
         std::ofstream("../week1.csv") << "week,visitor,home,visitor_points,visitor_rush,visitor_pass,"
                                          "visitor_turnovers,home_points,home_rush,home_pass,home_turnovers\n"
                                          "1,2,19,17,150,200,2,24,95,250,1\n";
       },
       [](const fs::path& dir) { return season::Import(dir.parent_path() / "week1.csv", dir, false); }},
      {"build --force", [] {}, [](const fs::path& dir) { return season::Build(SPW_SEASON_SRC, dir, true); }},
  };
  int injected = 0;
  for (const ToolScenario& s : scenarios) {
    // The run without faults: the calls it makes and the new set.
    FreshSeason();
    s.setUp();
    const Files before = DirectoryFiles();
    FaultyDisk::Counts clean;
    {
      FaultyDisk counting(Fault::None, 0);
      ::testing::internal::CaptureStdout();
      ASSERT_EQ(s.run(fs::current_path()), 0) << s.name;
      ::testing::internal::GetCapturedStdout();
      clean = counting.counts;
    }
    const Files after = DirectoryFiles();
    ASSERT_NE(after, before);
    int unchanged = 0, finishedLater = 0;
    for (Fault fault : kFaults) {
      for (int at = 1; at <= FaultyDisk::CallsOfKind(fault, clean); ++at) {
        SCOPED_TRACE(std::string(s.name) + ", " + testing::FaultName(fault) + " at call " + std::to_string(at));
        FreshSeason();
        s.setUp();
        const fs::path dir = fs::current_path();
        int status = -1;
        bool fired = false;
        std::string told;
        {
          FaultyDisk disk(fault, at);
          ::testing::internal::CaptureStdout();
          ::testing::internal::CaptureStderr();
          status = s.run(dir);
          ::testing::internal::GetCapturedStdout();
          told = ::testing::internal::GetCapturedStderr();
          fired = disk.fired;
        }
        EXPECT_TRUE(fired);
        ++injected;
        const Files now = DirectoryFiles();
        if (status != 0) {
          EXPECT_EQ(status, 1);
          EXPECT_NE(told.find(std::string(": cannot be written: ") + testing::FaultReason(fault)), std::string::npos) << told;
          EXPECT_TRUE(now == before) << "a failed command changed the files";
          ++unchanged;
          continue;
        }
        // Told unless the new set is already all in place.
        if (now != after) {
          EXPECT_NE(told.find(std::string("not all put in place yet")), std::string::npos) << told;
          EXPECT_NE(told.find(testing::FaultReason(fault)), std::string::npos) << told;
          ++finishedLater;
        }
        ::testing::internal::CaptureStderr();
        const bool recovered = season::RecoverBeforeReading(dir);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(recovered);
        EXPECT_TRUE(DirectoryFiles() == after) << "the next command did not put the new set in place";
      }
    }
    std::printf("[ figures  ] spw-season %s: %d opens, %d writes, %d flushes, %d renames, %d removals; of the faults, "
                "%d left the files as they were, %d left the new set to the next command\n",
                s.name, clean.opens, clean.writes, clean.syncs, clean.renames, clean.unlinks, unchanged, finishedLater);
  }
  std::printf("[ figures  ] spw-season: %d faults injected\n", injected);
}

// The settings are written at the end of the run, once the screen is given back. A disk or a
// quota too full for the new file still takes the ten bytes in place of the old ones, and so
// does CONFIG.DAT itself when no new file can be made; any other failure is said on standard
// error, and CONFIG.DAT keeps the settings it had. Links planted at the names the new file
// could take (the one it had before, and the first ones it tries now) are never written
// through: what they point at stays as it was, and CONFIG.DAT stays a file.
TEST_F(DiskFaultsTest, SettingsThatCannotBeWrittenAtTheEndKeepTheFileAsItWas) {
  char outside[] = "/tmp/spw-outsideXXXXXX";
  ASSERT_NE(mkdtemp(outside), nullptr);
  const fs::path victim = fs::path(outside) / "victim", nowhere = fs::path(outside) / "made-through-a-link";
  const std::string stem = "CONFIG.DAT." + std::to_string(getpid()) + "-";
  const std::vector<std::string> links = {"CONFIG.DAT.new", stem + "1.new", stem + "2.new"};
  const std::string dangling = stem + "3.new";
  const auto run = [&](Fault fault, int at, bool planted, FaultyDisk::Counts* counts) {
    FreshSeason();
    {
      std::ofstream out(kConfigFile, std::ios::binary);
      out.write("\x03\0\x64\0\0\0\x0b\0\0\0", 10);
    }
    std::ofstream(victim, std::ios::binary | std::ios::trunc) << "not the settings of anyone";
    if (planted) {
      for (const std::string& link : links) fs::create_symlink(victim, link);
      fs::create_symlink(nowhere, dangling);
    }
    HeadlessTerminal* term = nullptr;
    Context ctx(Scripted(term));
    StartedUp(ctx);
    EXPECT_TRUE(ctx.config.Open(ctx.settings).writable);
    ctx.settings.previousGames = 6;
    const Files before = DirectoryFiles();
    FaultyDisk disk(fault, at);
    int status = -1;
    try {
      ExitProgram(ctx);
    } catch (const ProgramEnded& e) {
      status = e.status;
    }
    if (counts != nullptr) *counts = disk.counts;
    const Files after = DirectoryFiles();
    EXPECT_EQ(TornFile(after), "");
    const bool written = fault == Fault::None || fault == Fault::NoSpace || fault == Fault::NoQuota ||
                         fault == Fault::ShortWrite || fault == Fault::OpenRefused;
    EXPECT_EQ(status, written ? 0 : 1);
    if (written) {
      EXPECT_EQ(ReadSettings(kConfigFile).previousGames, 6);
      EXPECT_EQ(fs::file_size(kConfigFile), 10u);
    } else {
      EXPECT_EQ(ctx.screen.ExitMessage(), std::string("spreadwise: cannot write CONFIG.DAT: ") + testing::FaultReason(fault) +
                                   "; the settings of this run were not saved");
      EXPECT_EQ(after, before);
    }
    EXPECT_EQ(fs::symlink_status(kConfigFile).type(), fs::file_type::regular);
    std::ifstream in(victim, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the settings of anyone");
    if (planted) {
      for (const std::string& link : links) EXPECT_EQ(fs::read_symlink(link), victim) << link;
      EXPECT_EQ(fs::read_symlink(dangling), nowhere);
      EXPECT_FALSE(fs::exists(nowhere));
    }
  };
  int injected = 0;
  for (const bool planted : {false, true}) {
    FaultyDisk::Counts clean;
    run(Fault::None, 0, planted, &clean);
    for (Fault fault : kFaults) {
      for (int at = 1; at <= FaultyDisk::CallsOfKind(fault, clean); ++at) {
        SCOPED_TRACE(std::string(testing::FaultName(fault)) + " at " + std::to_string(at) +
                     (planted ? ", links planted" : ""));
        run(fault, at, planted, nullptr);
        ++injected;
      }
    }
  }
  fs::remove_all(outside);
  std::printf("[ figures  ] CONFIG.DAT at the end: %d faults injected\n", injected);
}

}  // namespace
}  // namespace spw

namespace spw {
namespace {

// Today's date for start-up while it lives.
struct TodayIs {
  explicit TodayIs(const char* date) { setenv("SPREADWISE_TODAY", date, 1); }
  ~TodayIs() { unsetenv("SPREADWISE_TODAY"); }
  TodayIs(const TodayIs&) = delete;
  TodayIs& operator=(const TodayIs&) = delete;
};

// Start-up reads the team names, the week dates and the opening picture before anything else:
// a failed read of any ends the run with a window naming the file, and nothing is written.
// (The picture read again at the end is only drawn.)
TEST_F(DiskFaultsTest, StartUpTellsAReadThatFailsAndWritesNothingFromIt) {
  const TodayIs today("951001");
  const auto run = [&](Fault fault, int at, FaultyDisk::Counts* counts) {
    FreshSeason();
    {
      std::ofstream out(kConfigFile, std::ios::binary);
      out.write("\x03\0\x64\0\0\0\x0b\0\0\0", 10);
    }
    HeadlessTerminal* term = nullptr;
    Context ctx(Scripted(term, true));
    StartedUp(ctx);
    MenuTable menu = ProgramMenu();
    term->exhaustAfterMs = 1000;
    term->onExhausted = [&] { term->PushKey(" "); };
    const Files before = DirectoryFiles();
    FaultyDisk disk(fault, at);
    int status = -1;
    int readsInStartUp = -1;
    try {
      StartUp(ctx, menu, {});
      readsInStartUp = disk.counts.reads;
      ctx.settings.previousGames = 6;  // a change that would be saved at the end
      ExitProgram(ctx);
    } catch (const ProgramEnded& e) {
      status = e.status;
    }
    if (counts != nullptr) *counts = disk.counts;
    const bool atTheEnd = readsInStartUp >= 0 && at > readsInStartUp;
    if (fault == Fault::None || (atTheEnd && disk.failedRead == kOpeningScreenFile)) return;
    const std::string told = "Cannot read " + disk.failedRead + ": " + FaultReason(fault);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ctx.screen.ScreenText(17, 14, 8 + static_cast<int>(told.size())), "ERROR:  " + told);
    EXPECT_NE(ctx.screen.ExitMessage().find(told), std::string::npos) << ctx.screen.ExitMessage();
    EXPECT_TRUE(DirectoryFiles() == before) << "a file was written from what could not be read";
  };
  FaultyDisk::Counts clean;
  run(Fault::None, 0, &clean);
  ASSERT_GE(clean.reads, 2);
  for (Fault fault : {Fault::ReadFails, Fault::ShortRead}) {
    for (int at = 1; at <= clean.reads; ++at) {
      SCOPED_TRACE(std::string(testing::FaultName(fault)) + " at read " + std::to_string(at));
      run(fault, at, nullptr);
    }
  }
}

}  // namespace
}  // namespace spw
