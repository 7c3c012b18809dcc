// Every input that once crashed a fuzz target, replayed through the same target in a scratch
// directory: under the sanitizer build each is checked as the fuzzer checked it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/targets.hpp"
#include "shell/child_process.hpp"

namespace spw::fuzz {
namespace {

namespace fs = std::filesystem;

class FuzzReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool loaded = false;
    if (!loaded) LoadShippedSeason();
    loaded = true;
    before_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("spw-replay-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(before_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path before_, dir_;
};

TEST_F(FuzzReplayTest, EveryInputThatOnceCrashedATargetRunsThrough) {
  testing::InChildProcess([this] {
  int replayed = 0;
  for (const NamedTarget& target : Targets()) {
    const fs::path dir = fs::path(SPW_FUZZ_FIXTURES) / target.name;
    if (!fs::is_directory(dir)) continue;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(dir)) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
      SCOPED_TRACE(target.name + std::string(" ") + input.filename().string());
      std::ifstream in(input, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0);
  TearDown();  // the child removes its own scratch directory
  });
}

// The seeds' own shapes: the shipped files through each target, and nothing at all.
TEST_F(FuzzReplayTest, EveryTargetTakesAnEmptyInputAndOneByte) {
  testing::InChildProcess([this] {
    for (const NamedTarget& target : Targets()) {
      SCOPED_TRACE(target.name);
      target.run(nullptr, 0);
      const uint8_t one = 0x2d;
      target.run(&one, 1);
    }
    TearDown();
  });
}

}  // namespace
}  // namespace spw::fuzz
