// Runs a test's body in a child process, for a body whose effects reach the whole process:
// code that ends it (an abort, or an exit with no end handler to stop it) or the disk-call
// table left changed. The child's failures go to its standard error, which the parent shows,
// and fail the test through its exit status. With a pattern, the child's standard error must
// also match it: a body that prints what it finished shows that it was not cut short by an
// exit of 0.
#pragma once

#include <gtest/gtest-spi.h>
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
        // A death test's child prints no results of its own: its failures are kept and told
        // on standard error, where the parent's report shows them.
        ::testing::TestPartResultArray results;
        {
          ::testing::ScopedFakeTestPartResultReporter keep(
              ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
          body();
        }
        bool failed = false;
        for (int k = 0; k < results.size(); ++k) {
          const ::testing::TestPartResult& r = results.GetTestPartResult(k);
          if (!r.failed()) continue;
          failed = true;
          std::fprintf(stderr, "%s:%d: Failure\n%s\n", r.file_name() != nullptr ? r.file_name() : "?",
                       r.line_number(), r.message());
        }
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(failed ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), stderrPattern)
      << "the body failed in its child process (its failures are shown under Actual msg)";
}

}  // namespace spw::testing
