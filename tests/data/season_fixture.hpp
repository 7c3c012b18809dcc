// A headless session in a scratch copy of the tests' made-up season, with the team names and week
// dates loaded as start-up loads them. Steps queued with Then() run one after the other
// whenever the command under test waits with no keys left.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "data/scratch_season.hpp"
#include "store/records.hpp"
#include "store/state.hpp"
#include "ui/context.hpp"
#include "ui/keys.hpp"
#include "platform/headless.hpp"

namespace spw::testing {

namespace fs = std::filesystem;

inline bool SeasonBuilt() { return fs::exists(fs::path(SPW_SEASON_DIR) / kScheduleFile); }

class SeasonTest : public ::testing::Test {
 protected:
  SeasonTest() : ctx(MakeTerminal(term)) {}

  void SetUp() override {
    if (!SeasonBuilt()) GTEST_SKIP() << "season files not built";
    scratch_ = std::make_unique<ScratchSeason>();
    term->onExhausted = [this] {
      if (steps_.empty()) throw std::runtime_error("the command waits for a key the test did not give");
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step();
    };
    ctx.season.teamNames = ReadTeamNames(kTeamsFile, kBuiltInShape);
    ctx.season.weekDates = ReadWeekDates(kScheduleFile, kBuiltInShape);
    ctx.colors.textAttr = 0x30;
    ctx.colors.windowAttr = 0x31;
    ctx.colors.barAttr = 0x30;
    ctx.colors.highlightAttr = 0x1F;
  }
  void TearDown() override { scratch_.reset(); }

  void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
  bool StepsDone() const { return steps_.empty(); }
  void Keys(std::initializer_list<std::string> keys) {
    for (const std::string& k : keys) term->PushKey(k);
  }

  // Makes a file refuse writes (immutable for root, read-only otherwise); false when the
  // file system will not.
  static bool SetWritable(const std::string& file, bool writable) {
    if (!fs::exists(file)) return true;
    if (geteuid() == 0) {
      const std::string cmd = std::string("chattr ") + (writable ? "-i" : "+i") + " '" + file + "' 2>/dev/null";
      return std::system(cmd.c_str()) == 0;
    }
    return chmod(file.c_str(), writable ? 0644 : 0444) == 0;
  }

  static std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static GameRecord Slot(int team, int slot) {
    GameRecord g;
    ReadGame(kScheduleFile, kBuiltInShape.GameRecordNumber(team, slot), g);
    return g;
  }
  static void PutSlot(int team, int slot, const GameRecord& g) {
    ASSERT_TRUE(WriteGame(kScheduleFile, kBuiltInShape.GameRecordNumber(team, slot), g));
  }

  HeadlessTerminal* term = nullptr;
  Context ctx;

 private:
  static std::unique_ptr<Terminal> MakeTerminal(HeadlessTerminal*& term) {
    auto t = std::make_unique<HeadlessTerminal>(true, false);
    term = t.get();
    return t;
  }
  std::deque<std::function<void()>> steps_;
  std::unique_ptr<ScratchSeason> scratch_;
};

}  // namespace spw::testing
