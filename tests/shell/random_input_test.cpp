// Random keys and mouse events through the real start-up and main loop: four seeds of
// 100000 events each, every check holding after every command; the fourth in a season with
// traps laid (links at the settings' new-file names, a named pipe for PICKS95P.DAT).
// SPW_RANDOM_SEED and SPW_RANDOM_EVENTS run one seed for as many events instead, to replay a
// failure, with SPW_RANDOM_TRAPS=1 for the traps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "shell/random_input.hpp"

namespace spw {
namespace {

TEST(RandomInput, EveryCommandKeepsTheSeasonSoundUnderRandomKeysAndMouse) {
  std::vector<std::pair<uint64_t, bool>> seeds = {{1, false}, {2, false}, {3, false}, {4, true}};
  int64_t events = 100000;
  if (const char* seed = std::getenv("SPW_RANDOM_SEED")) {
    const char* traps = std::getenv("SPW_RANDOM_TRAPS");
    seeds = {{std::strtoull(seed, nullptr, 10), traps != nullptr && std::string(traps) == "1"}};
  }
  if (const char* count = std::getenv("SPW_RANDOM_EVENTS")) events = std::strtoll(count, nullptr, 10);
  for (const auto& [seed, traps] : seeds) {
    random_run::Options options;
    options.seed = seed;
    options.events = events;
    options.seasonDir = SPW_SEASON_DIR;
    options.traps = traps;
    const random_run::Result r = random_run::Run(options);
    EXPECT_EQ(r.failure, "") << "seed " << seed << ", event " << r.failureEvent << " (replay: SPW_RANDOM_SEED=" << seed
                             << " SPW_RANDOM_EVENTS=" << r.failureEvent << (traps ? " SPW_RANDOM_TRAPS=1" : "") << ")";
    EXPECT_EQ(r.events, r.failure.empty() ? events : r.failureEvent);
    std::printf("[ figures  ] seed %llu%s: %lld events, %lld commands, %lld starts, %.1f s (%.0f events/s); "
                "%lld bets and %lld picks added, %lld schedule records changed\n",
                static_cast<unsigned long long>(seed), traps ? " (traps)" : "", static_cast<long long>(r.events),
                static_cast<long long>(r.commands), static_cast<long long>(r.starts), r.seconds,
                r.seconds > 0 ? static_cast<double>(r.events) / r.seconds : 0.0, static_cast<long long>(r.betsAdded),
                static_cast<long long>(r.picksAdded), static_cast<long long>(r.scheduleChanged));
  }
}

}  // namespace
}  // namespace spw
