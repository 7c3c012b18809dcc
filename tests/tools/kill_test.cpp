// spw-season import and build --force killed while they replace a season's files: first just
// before each of their calls that change the disk in turn (SPW_SEASON_KILL_AT), then at random
// moments. Each time, once the next command has opened the directory, it holds the whole
// earlier set of files or the whole new one, byte for byte: nothing missing, nothing half of
// each, nothing left over. Before that, check names what the stopped command left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "store/records.hpp"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every name of dir with its bytes.
Files Listing(const fs::path& dir) {
  Files files;
  for (const auto& entry : fs::directory_iterator(dir))
    files[entry.path().filename().string()] = entry.is_directory() ? "<dir>" : Read(entry.path());
  return files;
}

std::string Names(const Files& files) {
  std::string names;
  for (const auto& [name, bytes] : files) names += " " + name + " (" + std::to_string(bytes.size()) + ")";
  return names;
}

bool HasLeftovers(const Files& files) {
  for (const auto& [name, bytes] : files)
    if (name.starts_with(".")) return true;
  return false;
}

struct Outcome {
  bool killed = false;  // ended by the SIGKILL
  int status = -1;      // its exit status otherwise
};

// Runs spw-season with args; killAt > 0 stops it at that call of the disk, delay >= 0 kills it
// after that long. Its output goes to out (when given) or nowhere.
Outcome SpwSeason(const std::vector<std::string>& args, int killAt,
                  std::chrono::microseconds delay = std::chrono::microseconds(-1), std::string* out = nullptr) {
  const fs::path capture = fs::temp_directory_path() / ("spw-kill-out-" + std::to_string(::getpid()));
  const pid_t child = ::fork();
  if (child == 0) {
    if (killAt > 0) ::setenv("SPW_SEASON_KILL_AT", std::to_string(killAt).c_str(), 1);
    const int sink = ::open(out != nullptr ? capture.c_str() : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(sink, 1);
    ::dup2(sink, 2);
    std::vector<char*> argv;
    std::string bin = SPW_SEASON_BIN;
    argv.push_back(bin.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(bin.c_str(), argv.data());
    ::_exit(127);
  }
  Outcome o;
  if (child < 0) return o;
  if (delay.count() >= 0) {
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  o.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (out != nullptr) {
    *out = Read(capture);
    fs::remove(capture);
  }
  return o;
}

// One command whose replacement is killed, and the commands that open the directory after.
struct Case {
  const char* name;
  std::function<void(const fs::path& dir)> prepare;        // lays out the earlier set
  std::function<std::vector<std::string>(const fs::path& dir)> command;
  std::vector<std::function<std::vector<std::string>(const fs::path& dir)>> next;  // taken in turn
};

class KillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(SPW_SEASON_DIR) / spw::kScheduleFile) ||
        !fs::exists(fs::path(SPW_SHIPPED_DIR) / spw::kScheduleFile))
      GTEST_SKIP() << "season files not built";
    root_ = fs::temp_directory_path() / ("spw-kill-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "in");
    std::ofstream(root_ / "in" / "week1.csv")
        << "week,visitor,home,visitor_points,visitor_rush,visitor_pass,visitor_turnovers,home_points,home_rush,"
           "home_pass,home_turnovers\n1,2,19,17,150,200,2,24,95,250,1\n1,4,1,20,80,310,0,13,130,180,3\n";
    std::ofstream(root_ / "in" / "bad.csv") << "week,visitor,home,spread\n1,Nobody,19,-3\n";
    fs::create_directories(root_ / "broken-src");
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }

  static void Copy(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    for (const auto& f : fs::directory_iterator(from)) fs::copy(f.path(), to / f.path().filename());
  }

  std::vector<Case> Cases() const {
    const fs::path in = root_ / "in", out = root_ / "out", broken = root_ / "broken-src";
    return {
        {"import",
         [](const fs::path& dir) {
           Copy(SPW_SEASON_DIR, dir);
           // Bets and a pick on the two games, so that all three files change.
           ASSERT_TRUE(spw::AppendBet((dir / spw::kBetsFile).string(), {1, -1, 0, 19, 0, 2, 0, -1, -35, 110, 100}));
           ASSERT_TRUE(spw::AppendBet((dir / spw::kBetsFile).string(), {1, 1, 0, 1, 0, 4, 0, 1, 330, 50, 100}));
           ASSERT_TRUE(spw::AppendPick((dir / spw::kPicksFile).string(), {1, 0, 4, 1, 70, 0, -1, 11, 0, 0}));
         },
         [in](const fs::path& dir) { return std::vector<std::string>{"import", (in / "week1.csv").string(), dir.string()}; },
         {[out](const fs::path& dir) { return std::vector<std::string>{"export", dir.string(), out.string(), "--force"}; },
          [in](const fs::path& dir) {
            return std::vector<std::string>{"import", "--lines", (in / "bad.csv").string(), dir.string()};
          },
          [](const fs::path& dir) { return std::vector<std::string>{"backtest", dir.string()}; }}},
        {"build --force",
         [](const fs::path& dir) {
           Copy(SPW_SHIPPED_DIR, dir);
           std::ofstream(dir / spw::kBetsFile, std::ios::binary) << std::string(22, '\x01');  // the user's, kept
         },
         [](const fs::path& dir) {
           return std::vector<std::string>{"build", "--force", SPW_FIXTURE_SRC, dir.string()};
         },
         {[out](const fs::path& dir) { return std::vector<std::string>{"dump", dir.string(), out.string(), "--force"}; },
          [broken](const fs::path& dir) {
            return std::vector<std::string>{"build", "--force", broken.string(), dir.string()};
          }}},
    };
  }

  // The directory after one stopped run: check names what was left and changes nothing; the
  // next command leaves the earlier or the new set. Returns 1 for the new set, 0 for the old.
  int AfterTheKill(const Case& c, const fs::path& dir, const Files& before, const Files& after, size_t turn,
                   const std::string& where) {
    SCOPED_TRACE(where);
    const Files left = Listing(dir);
    std::string report;
    SpwSeason({"check", dir.string()}, 0, std::chrono::microseconds(-1), &report);
    EXPECT_EQ(Listing(dir), left) << "check changed the directory";
    EXPECT_EQ(report.find(".spw-") != std::string::npos, HasLeftovers(left)) << Names(left) << "\n" << report;
    if (HasLeftovers(left)) ++leftBehind_;
    const Outcome next = SpwSeason(c.next[turn % c.next.size()](dir), 0);
    EXPECT_FALSE(next.killed);
    const Files now = Listing(dir);
    const bool old = now == before, fresh = now == after;
    EXPECT_TRUE(old || fresh) << "neither the earlier set nor the new one:" << Names(now);
    return fresh ? 1 : 0;
  }

  fs::path root_;
  int leftBehind_ = 0;
};

TEST_F(KillTest, KilledAtEachCallOfItsReplacementLeavesTheOldSetOrTheNew) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const fs::path dir = root_ / "season";
    c.prepare(dir);
    const Files before = Listing(dir);
    ASSERT_EQ(SpwSeason(c.command(dir), 0).status, 0);
    const Files after = Listing(dir);
    ASSERT_NE(after, before);
    leftBehind_ = 0;
    int kills = 0, lastOld = 0, firstNew = 0;
    for (int at = 1; at < 400; ++at) {
      c.prepare(dir);
      const Outcome o = SpwSeason(c.command(dir), at);
      if (!o.killed) {
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(Listing(dir), after);
        break;
      }
      ++kills;
      const int fresh = AfterTheKill(c, dir, before, after, static_cast<size_t>(at), "killed at call " + std::to_string(at));
      if (fresh == 0) lastOld = at;
      if (fresh == 1 && firstNew == 0) firstNew = at;
    }
    // Killed before the journal is whole, the earlier set; from then on, the new one.
    EXPECT_GT(firstNew, 0);
    EXPECT_LT(lastOld, firstNew) << "the earlier set came back after the new one had counted";
    EXPECT_GE(kills, 10) << "the replacement's calls are not all seen";
    EXPECT_GT(leftBehind_, 0);
    std::printf("[ figures  ] %s: killed at each of %d calls: the earlier set before call %d, the new one from "
                "there; %d left files for the next command\n",
                c.name, kills, firstNew, leftBehind_);
  }
}

TEST_F(KillTest, KilledAtRandomMomentsLeavesTheOldSetOrTheNew) {
  const char* seed = std::getenv("SPW_KILL_SEED");
  std::mt19937 random(seed != nullptr ? static_cast<unsigned>(std::atoi(seed)) : 1u);
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const fs::path dir = root_ / "season";
    c.prepare(dir);
    const Files before = Listing(dir);
    // The shortest of three whole runs: how long one takes here.
    auto took = std::chrono::microseconds::max();
    for (int k = 0; k < 3; ++k) {
      c.prepare(dir);
      const auto started = std::chrono::steady_clock::now();
      ASSERT_EQ(SpwSeason(c.command(dir), 0).status, 0);
      took = std::min(took, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started));
    }
    const Files after = Listing(dir);
    // Delays over the whole run and a little past it, most of them in its last part, where
    // the files are written.
    std::uniform_int_distribution<long> delay(0, took.count() * 6 / 5);
    leftBehind_ = 0;
    int kills = 0, fresh = 0;
    const int runs = 40;
    for (int run = 0; run < runs; ++run) {
      c.prepare(dir);
      const long us = std::max(delay(random), delay(random));
      const Outcome o = SpwSeason(c.command(dir), 0, std::chrono::microseconds(us));
      kills += o.killed ? 1 : 0;
      fresh += AfterTheKill(c, dir, before, after, static_cast<size_t>(run), "killed after " + std::to_string(us) + " us");
    }
    std::printf("[ figures  ] %s: %d runs in %lld us each, %d killed; afterwards %d the new set, %d the earlier "
                "one; %d left files for the next command\n",
                c.name, runs, static_cast<long long>(took.count()), kills, fresh, runs - fresh, leftBehind_);
  }
}

}  // namespace
