// Every input that once crashed a fuzz target, replayed through the same target in a scratch
// directory: under the sanitizer build each is checked as the fuzzer checked it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/scratch_season.hpp"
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
  }
  testing::ScratchSeason scratch_{testing::kNoSeason};
};

// A target's own checks abort on what they find: in a child process that fails this test
// rather than ending the test program.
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
  });
}

// The shortest inputs: no bytes (each reader meets an empty file, or none, and the shipped
// season around it) and a single byte (a selector with nothing after it). Every target
// returns from each: no exception, no abort (the targets' own checks abort, among them a
// command still waiting after 200 Esc keys), nothing the sanitizers report, and no exit on
// the way: the child tells that it came back from all of them.
TEST_F(FuzzReplayTest, EveryTargetReturnsFromAnEmptyInputAndFromOneByte) {
  const std::string done = "returned from " + std::to_string(2 * Targets().size()) + " inputs";
  testing::InChildProcess(
      [this] {
        size_t returned = 0;
        const uint8_t one = 0x2d;
        for (const NamedTarget& target : Targets()) {
          SCOPED_TRACE(target.name);
          EXPECT_NO_THROW(target.run(nullptr, 0));
          EXPECT_NO_THROW(target.run(&one, 1));
          returned += 2;
        }
        std::fprintf(stderr, "returned from %zu inputs\n", returned);
      },
      done);
}

}  // namespace
}  // namespace spw::fuzz
