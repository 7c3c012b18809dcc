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

TEST_F(ShippedSeasonTest, LastSeasonsRealResultsInTheTeamSchedule) {
  auto s = AtMenu({}, "950904");  // the Monday of week 1
  s->Send(keys::Right);
  ASSERT_TRUE(s->WaitText(3, 12, "Data Entry..."));
  s->Send("t");
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitAnywhere("1994 Schedules"));
  s->WaitSettled();
  s->Send(keys::Down);
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(4, 36, "Arizona"));
  s->WaitSettled();
  s->Send("d");  // Dallas, the first team with a D
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(3, 40, "1994 Schedule For Dallas"));
  s->WaitSettled();
  // 12-4, no closing lines shipped; week 1 at Pittsburgh, the bye in week 4, Thanksgiving's
  // game under its week's Sunday.
  EXPECT_EQ(s->Text(4, 31, 24), "Record:  12- 4- 0  (75%)");
  EXPECT_EQ(s->Text(5, 31, 22), "A.T.S.:  0- 0- 0  (0%)");
  EXPECT_EQ(s->Text(4, 60, 13), "Total PF: 414");
  EXPECT_EQ(s->Text(5, 60, 13), "Total PA: 248");
  EXPECT_EQ(s->Text(8, 29, 38), "09/04  PITTSBURGH      26    9      NL");
  EXPECT_EQ(s->Text(10, 29, 38), "09/18  Detroit         17   20      NL");
  EXPECT_EQ(s->Text(11, 29, 38), "10/02  WASHINGTON      34    7      NL");
  EXPECT_EQ(s->Text(19, 29, 38), "11/27  Green Bay       42   31      NL");
  EXPECT_EQ(s->Text(23, 29, 38), "12/25  NY GIANTS       10   15      NL");
  s->Send(" ");
  ASSERT_TRUE(s->WaitGone("1994 Schedule For"));
  s->WaitSettled();
  s->Send(keys::End);
  ASSERT_TRUE(s->WaitText(20, 36, "Washington"));
  s->WaitSettled();
  EXPECT_EQ(s->Text(15, 36, 13), "St. Louis    ");  // team 25: the Los Angeles Rams of 1994
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitGone("Washington"));
  s->WaitSettled();
  s->Send(keys::F(10));
  ASSERT_TRUE(s->WaitAnywhere("Exit Program? (Y/N)"));
  s->Send("y");
  EXPECT_EQ(s->WaitExit(), 0);
}

}  // namespace
}  // namespace spw::e2e
