// The real program killed with SIGKILL at random moments while it analyses a game, takes two
// bets and stores a game's statistics, 20 times over in one season directory: after each kill
// every file holds whole records, every bet the screen confirmed before the kill is in the
// file, and the next start works.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e/program_fixture.hpp"

namespace spw::e2e {
namespace {

namespace fs = std::filesystem;

std::string Fields(const std::vector<int>& values) {
  std::string bytes;
  for (int v : values) {
    const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  }
  return bytes;
}

// One thing the user does: keys, then what the screen shows once the program has done it.
struct Action {
  std::string keys;
  std::function<bool(PtyScreen&)> done;
  std::string confirmsBet = {};  // the bet's record, once done shows it was taken
};

std::function<bool(PtyScreen&)> Shows(int row, int col, std::string text) {
  return [=](PtyScreen& s) { return s.WaitText(row, col, text); };
}

class CrashTest : public ProgramTest {
 protected:
  std::vector<Action> Script(int run) {
    const int first = 100 + run, second = 50 + run;
    std::vector<Action> a;
    // Analysis > Picks..., Arizona at Dallas: spread, totals line, vigorish.
    a.push_back({keys::Alt('a'), Shows(3, 18, "Picks...")});
    a.push_back({std::string(keys::Enter), Shows(4, 33, "Arizona       vs. DALLAS")});
    a.push_back({std::string(keys::Enter), Shows(23, 8, "Enter The Spread For DALLAS:")});
    a.push_back({"-3.5\r", Shows(23, 8, "Enter The Under/Over (Totals) Line:")});
    a.push_back({"41.5\r", Shows(23, 8, "Enter Vigorish:")});
    a.push_back({"10\r", Shows(23, 8, "Information Correct?  (Y/N)")});
    a.push_back({"y", Shows(23, 8, "Place A Bet?  (Y/N)")});
    a.push_back({"y", Shows(23, 8, "Enter Bet Type:")});
    a.push_back({"1", Shows(23, 8, "Select Your Team:")});
    a.push_back({"1", Shows(23, 8, "Enter Amount Bet On DALLAS")});
    a.push_back({std::to_string(first) + "\r", Shows(23, 8, "Information Correct?")});
    a.push_back({"y", Shows(23, 8, "Another Bet?  (Y/N)"), Fields({5, -1, 0, 8, 0, 1, 0, -1, -35, first, 100})});
    a.push_back({"y", Shows(23, 8, "Enter Bet Type:")});
    a.push_back({"3", Shows(23, 8, "Enter Amount Bet On Over")});
    a.push_back({std::to_string(second) + "\r", Shows(23, 8, "Information Correct?")});
    a.push_back({"y", Shows(4, 33, "Arizona       vs. DALLAS          -3.5"),
                 Fields({5, 2, 0, 8, 0, 1, 0, 1, 415, second, 100})});
    a.push_back({std::string(keys::Esc), [](PtyScreen& s) { return s.WaitGone("vs. DALLAS"); }});
    // Data > Data Entry..., a team's next game without statistics, typed in and saved.
    a.push_back({std::string(keys::Left), Shows(3, 12, "Data Entry...")});
    a.push_back({std::string(keys::Enter), Shows(4, 36, "Arizona")});
    a.push_back({std::string(keys::Down) + (run < 10 ? "" : std::string(keys::Down)) + std::string(keys::Enter),
                 Shows(4, 58, "1")});
    a.push_back({std::string(keys::Enter), Shows(8, 10, "Week # ")});
    for (const char* value : {"120", "210", "100", "180", "24", "17", "1", "2"})
      a.push_back({std::string(value) + "\r", [](PtyScreen&) { return true; }});
    a.push_back({"", Shows(18, 31, "Data Correct? (Y/N)")});
    a.push_back({"y", [](PtyScreen& s) { return s.WaitGone("Data Correct?"); }});
    a.push_back({keys::F(10), Shows(16, 31, "Exit Program? (Y/N)")});
    a.push_back({"y", [](PtyScreen& s) { return s.WaitExit() == 0; }});
    return a;
  }

  // Whole records in every file, and every confirmed bet in the bets file; true when so.
  bool CheckFiles(const std::vector<std::string>& confirmed) {
    const std::string schedule = File("SCHED95P.DAT"), bets = File("BETS95P.DAT"), picks = File("PICKS95P.DAT"),
                      config = File("CONFIG.DAT");
    bool ok = true;
    const auto expect = [&](bool holds, const std::string& what) {
      EXPECT_TRUE(holds) << what;
      ok = ok && holds;
    };
    expect(schedule.size() == 12360u, "SCHED95P.DAT is " + std::to_string(schedule.size()) + " bytes");
    expect(bets.size() % 22 == 0, "BETS95P.DAT holds a piece of a record");
    expect(picks.size() % 20 == 0, "PICKS95P.DAT holds a piece of a record");
    expect(config.empty() || config.size() == 10, "CONFIG.DAT is " + std::to_string(config.size()) + " bytes");
    for (const std::string& bet : confirmed) {
      bool found = false;
      for (size_t at = 0; at + 22 <= bets.size() && !found; at += 22) found = bets.compare(at, 22, bet) == 0;
      expect(found, "a bet confirmed before the kill is not in BETS95P.DAT");
    }
    return ok;
  }
};

TEST_F(CrashTest, KilledAtRandomMomentsItLosesNoConfirmedBetAndStartsAgain) {
  // Manual vigorish, so that the analysis asks for it; four previous games.
  {
    std::ofstream(fs::path(dir_.Path()) / "CONFIG.DAT", std::ios::binary) << Fields({3, 100, 0, 4, 0});
  }
  std::mt19937 random(20);
  std::vector<std::string> confirmed;
  int killed = 0, intact = 0;
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const std::vector<Action> script = Script(run);
    const size_t killAt = std::uniform_int_distribution<size_t>(0, script.size() - 2)(random);
    const int delayMs = std::uniform_int_distribution<int>(0, 12)(random);
    auto s = AtMenu();
    bool ended = false;
    for (size_t i = 0; i < script.size(); ++i) {
      if (!script[i].keys.empty()) s->Send(script[i].keys);
      if (i == killAt) {
        // Anywhere in what the program does with those keys, a write among them.
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(s->Pid(), SIGKILL);
        EXPECT_EQ(s->WaitExit(), 128 + SIGKILL);
        ++killed;
        ended = true;
        break;
      }
      ASSERT_TRUE(script[i].done(*s)) << "step " << i << "\n" << s->Dump();
      if (!script[i].confirmsBet.empty()) confirmed.push_back(script[i].confirmsBet);
    }
    ASSERT_TRUE(ended);
    bool ok = CheckFiles(confirmed);
    // The next start works, and ends as it should.
    auto next = AtMenu();
    EXPECT_FALSE(next->Contains("already running"));
    next->Send(keys::F(10));
    ASSERT_TRUE(next->WaitText(16, 31, "Exit Program? (Y/N)"));
    next->Send("y");
    const int status = next->WaitExit();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(File("CONFIG.DAT").size(), 10u);
    ok = ok && status == 0 && File("CONFIG.DAT").size() == 10u;
    if (ok) ++intact;
  }
  std::printf("[ figures  ] SIGKILL: %d runs killed, %d with every file intact and the next start working, "
              "%zu confirmed bets all present\n",
              killed, intact, confirmed.size());
}

}  // namespace
}  // namespace spw::e2e
