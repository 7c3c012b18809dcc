// Runs a test's body in a child process: the program-wide state that commands keep between
// calls (the open list, remembered choices, the printer, the global keys) stays there, away
// from the tests that run after it. The child's failures are printed as usual and fail the
// test through its exit status. With a pattern, the child's standard error must also match
// it: a body that prints what it finished shows that it was not cut short by an exit of 0.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "data/scratch_season.hpp"

namespace spw::testing {

inline void InChildProcess(const std::function<void()>& body, const std::string& stderrPattern = "") {
  // A fresh run of the test program, not a copy of this one: the child starts from the state
  // of a program just started, whatever ran before, so a seed replays the same way alone.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child's exit runs no destructors: its scratch directories go with this one.
  ScratchRoot scratch;
  EXPECT_EXIT(
      {
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), stderrPattern)
      << "the body failed in its child process (its failures are printed above)";
}

}  // namespace spw::testing
