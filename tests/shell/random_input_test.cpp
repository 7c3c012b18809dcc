// Random keys and mouse events through the real start-up and main loop: three seeds of
// 100000 events each, every check holding after every command. SPW_RANDOM_SEED and
// SPW_RANDOM_EVENTS run one seed for as many events instead, to replay a failure.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/child_process.hpp"
#include "shell/random_input.hpp"

namespace spw {
namespace {

TEST(RandomInput, EveryCommandKeepsTheSeasonSoundUnderRandomKeysAndMouse) {
  testing::InChildProcess([] {
  std::vector<uint64_t> seeds = {1, 2, 3};
  int64_t events = 100000;
  if (const char* seed = std::getenv("SPW_RANDOM_SEED")) seeds = {std::strtoull(seed, nullptr, 10)};
  if (const char* count = std::getenv("SPW_RANDOM_EVENTS")) events = std::strtoll(count, nullptr, 10);
  for (uint64_t seed : seeds) {
    random_run::Options options;
    options.seed = seed;
    options.events = events;
    options.seasonDir = SPW_SEASON_DIR;
    const random_run::Result r = random_run::Run(options);
    EXPECT_EQ(r.failure, "") << "seed " << seed << ", event " << r.failureEvent
                             << " (replay: SPW_RANDOM_SEED=" << seed << " SPW_RANDOM_EVENTS=" << r.failureEvent << ")";
    EXPECT_EQ(r.events, r.failure.empty() ? events : r.failureEvent);
    std::printf("[ figures  ] seed %llu: %lld events, %lld commands, %lld starts, %.1f s (%.0f events/s); "
                "%lld bets and %lld picks added, %lld schedule records changed\n",
                static_cast<unsigned long long>(seed), static_cast<long long>(r.events),
                static_cast<long long>(r.commands), static_cast<long long>(r.starts), r.seconds,
                r.seconds > 0 ? static_cast<double>(r.events) / r.seconds : 0.0, static_cast<long long>(r.betsAdded),
                static_cast<long long>(r.picksAdded), static_cast<long long>(r.scheduleChanged));
  }
  });
}

}  // namespace
}  // namespace spw
