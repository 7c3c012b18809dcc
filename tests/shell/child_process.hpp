// Runs a test's body in a child process: the program-wide state that commands keep between
// calls (the open list, remembered choices, the printer, the global keys) stays there, away
// from the tests that run after it. The child's failures are printed as usual and fail the
// test through its exit status.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace spw::testing {

inline void InChildProcess(const std::function<void()>& body) {
  // A fresh run of the test program, not a copy of this one: the child starts from the state
  // of a program just started, whatever ran before, so a seed replays the same way alone.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "")
      << "the body failed in its child process (its failures are printed above)";
}

}  // namespace spw::testing
