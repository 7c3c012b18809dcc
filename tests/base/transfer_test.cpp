/*
 * Runs TransferAll against scripted step results and checks the total moved, the failure flag and
 * the offset each call was given.
 */
#include "base/transfer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace spw {
namespace {

// A step that returns the given results in turn (-1 with the given errno), recording where
// each was asked to start.
struct ScriptedStep {
  struct Result {
    ssize_t n;
    int error;
  };
  std::vector<Result> results;
  std::vector<size_t> starts;
  size_t next = 0;
  ssize_t operator()(size_t done) {
    starts.push_back(done);
    // A call beyond the script makes at() throw, so an unexpected extra step fails the test
    // instead of reading past the results.
    const Result r = results.at(next++);
    if (r.n < 0) errno = r.error;
    return r.n;
  }
};

TEST(TransferAllTest, PartialStepsInterruptionsEndsAndFailures) {
  struct Case {
    const char* name;
    size_t count;
    std::vector<ScriptedStep::Result> results;
    size_t done;
    bool failed;
    std::vector<size_t> starts;
  };
  const std::vector<Case> cases = {
      {"whole at once", 10, {{10, 0}}, 10, false, {0}},
      {"three parts", 10, {{4, 0}, {3, 0}, {3, 0}}, 10, false, {0, 4, 7}},
      {"a signal is retried where it stood", 10, {{4, 0}, {-1, EINTR}, {-1, EINTR}, {6, 0}}, 10, false, {0, 4, 4, 4}},
      {"end of file or a full disk", 10, {{4, 0}, {0, 0}}, 4, false, {0, 4}},
      {"a failure keeps its errno", 10, {{4, 0}, {-1, EIO}}, 4, true, {0, 4}},
      {"nothing to move calls nothing", 0, {}, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedStep step{c.results, {}, 0};
    // Cleared first, so that EIO found afterwards must come from this case's step.
    errno = 0;
    // The lambda refers to step rather than copying it, so the recorded starts can be read here
    // afterwards.
    const Transfer t = TransferAll(c.count, [&](size_t done) { return step(done); });
    EXPECT_EQ(t.done, c.done);
    EXPECT_EQ(t.failed, c.failed);
    if (c.failed) {
      EXPECT_EQ(errno, EIO);
    }
    // Shows retries as well as progress: 4 moved and two interruptions give 0, 4, 4, 4.
    EXPECT_EQ(step.starts, c.starts);
  }
}

}  // namespace
}  // namespace spw
