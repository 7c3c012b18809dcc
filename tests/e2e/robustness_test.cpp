// The real program in a pseudo-terminal where things go wrong: a directory that is no
// season, files that cannot be written, keys in bursts, slow key pairs, a terminal that is
// too small or of an unusable type.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/program_fixture.hpp"

namespace spw::e2e {
namespace {

namespace fs = std::filesystem;

TEST_F(ProgramTest, StartedOutsideASeasonItSaysWhereItLookedAndPointsToRunSh) {
  TempDir empty;
  ASSERT_TRUE(empty.Ok());
  PtyScreen s(ProgramSpec(empty.Path()));
  EXPECT_EQ(s.WaitExit(), 1);
  EXPECT_TRUE(s.Contains("ERROR:  File < SCHED95P.DAT > Is Not Found On Disk!")) << s.Dump();
  EXPECT_TRUE(s.Contains("SCHED95P.DAT is not there in " + empty.Path())) << s.Dump();
  EXPECT_TRUE(s.Contains("start it in a season directory; ./run.sh prepares one")) << s.Dump();
}

}  // namespace
}  // namespace spw::e2e
