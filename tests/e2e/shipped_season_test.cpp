// The real program on the season that ships: the real 1995 schedule and 1994 results.
#include <gtest/gtest.h>

#include "e2e/program_fixture.hpp"

namespace spw::e2e {
namespace {

class ShippedSeasonTest : public ProgramTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    ASSERT_TRUE(dir_.CopyFrom(SPW_SHIPPED_DIR));
  }
};

TEST_F(ShippedSeasonTest, StartsOnTheRealSeasonAndListsLastSeasonsTeams) {
  auto s = AtMenu({}, "950904");  // the Monday of week 1
  s->Send(keys::Right);
  ASSERT_TRUE(s->WaitText(3, 12, "Data Entry..."));
  s->Send("t");
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(15, 8, "1994 Schedules"));
  s->WaitSettled();
  s->Send(keys::Down);
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(4, 36, "Arizona"));
  s->Send(keys::End);
  ASSERT_TRUE(s->WaitText(20, 36, "Washington"));
  s->WaitSettled();
  EXPECT_EQ(s->Text(15, 36, 13), "St. Louis    ");  // team 25: the Los Angeles Rams of 1994
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitGone("Washington"));
  s->Send(keys::F(10));
  ASSERT_TRUE(s->WaitAnywhere("Exit Program? (Y/N)"));
  s->Send("y");
  EXPECT_EQ(s->WaitExit(), 0);
}

}  // namespace
}  // namespace spw::e2e
