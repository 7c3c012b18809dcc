// The Settings menu in the real program: the week of games with its effect on the menus,
// the home-field points in the schedule file, the colour scheme and the stored settings.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_fixture.hpp"

namespace spw::e2e {
namespace {

constexpr int kHighlight = 31;  // scheme 3's selection bar: white on blue
const std::string kCheck = "\u221a";

// Opens Settings and runs the item of the given row (1 = "Date Of Games..."), with the mouse:
// a key sent right behind an Alt key could be read as part of it.
bool ChooseSetting(PtyScreen& s, int row, int highlight = kHighlight) {
  s.Click(1, 37);
  if (!s.WaitFor([&](const PtyScreen& p) { return p.Text(3, 37, 16) == "Date Of Games..." && p.Attr(3, 37) == highlight; },
                 kDefaultTimeoutMs, "Settings open on its first item")) {
    return false;
  }
  s.WaitSettled();
  return s.Click(row + 2, 40);
}

// The week list at row 13, column 45: type a letter (or nothing) and press Enter.
bool ChooseWeek(PtyScreen& s, const std::string& keysToSend) {
  if (!ChooseSetting(s, 1)) return false;
  if (!s.WaitText(13, 45, "\u2554")) return false;
  s.WaitSettled();
  s.Send(keysToSend);
  s.WaitSettled();
  s.Send(keys::Enter);
  return s.WaitFor([](const PtyScreen& p) { return p.Text(13, 45, 1) != "\u2554"; }, kDefaultTimeoutMs, "week list closed");
}

// The Data menu's "Missing Data..." attribute: 48 available, 55 disabled (scheme 3).
int MissingDataAttr(PtyScreen& s) {
  s.Click(1, 12);
  if (!s.WaitFor([](const PtyScreen& p) { return p.Text(4, 12, 15) == "Missing Data..." && p.Attr(3, 12) == kHighlight; },
                 kDefaultTimeoutMs, "Data open")) {
    return -1;
  }
  s.WaitSettled();
  return s.Attr(4, 12);
}

std::string SettingsWindowLine(PtyScreen& s, int row) {
  if (!ChooseSetting(s, 8)) return "";
  if (!s.WaitText(14, 40, "\u2554")) return "";
  s.WaitSettled();
  std::string line = s.Text(row, 42, 26);
  s.Send("x");
  s.WaitFor([](const PtyScreen& p) { return p.Text(14, 40, 1) != "\u2554"; }, kDefaultTimeoutMs, "window closed");
  return line;
}

TEST_F(ProgramTest, WeekOfGamesToTheWildCardAndBack) {
  auto s = AtMenu();  // 951001: week 5
  ASSERT_TRUE(ChooseSetting(*s, 1));
  ASSERT_TRUE(s->WaitText(13, 45, "\u2554"));
  s->WaitSettled();
  EXPECT_EQ(s->Text(18, 47, 8), "10/01/95");  // opens on the current week
  EXPECT_EQ(s->Attr(18, 47), kHighlight);
  EXPECT_EQ(s->Text(22, 45, 1), "\u255a");
  s->Send(keys::Down);
  s->WaitSettled();
  s->Send(keys::Esc);  // Esc after moving keeps week 5
  ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.Text(13, 45, 1) != "\u2554"; }, kDefaultTimeoutMs, "list closed"));
  EXPECT_EQ(SettingsWindowLine(*s, 16), "Week Number... 5          ");

  ASSERT_TRUE(ChooseWeek(*s, "w"));  // "Wild Cd.", week 18
  EXPECT_EQ(SettingsWindowLine(*s, 15), "Date Of Games...12/31/95  ");
  EXPECT_EQ(SettingsWindowLine(*s, 16), "Week Number... 18         ");
  EXPECT_EQ(MissingDataAttr(*s), 48);

  // Last year's statistics off in week 18; the list now opens on "Wild Cd." and "c" finds "Con. Ch.".
  ASSERT_TRUE(ChooseSetting(*s, 5));
  ASSERT_TRUE(s->WaitText(7, 37, "Last Year's Stats    "));
  ASSERT_TRUE(ChooseWeek(*s, "c"));
  EXPECT_EQ(SettingsWindowLine(*s, 16), "Week Number... 20         ");
  EXPECT_EQ(MissingDataAttr(*s), 55);

  ASSERT_TRUE(ChooseWeek(*s, std::string(keys::Home) + std::string(keys::Down)));  // week 2
  EXPECT_EQ(SettingsWindowLine(*s, 15), "Date Of Games...09/10/95  ");
  EXPECT_EQ(MissingDataAttr(*s), 48);
  s->Click(1, 37);
  ASSERT_TRUE(s->WaitText(7, 37, "Last Year's Stats   " + kCheck));  // switched on again below week 4
  ASSERT_TRUE(ChooseSetting(*s, 5));  // and it stays on in week 2
  s->WaitSettled();
  EXPECT_EQ(s->Text(7, 37, 21), "Last Year's Stats   " + kCheck);
}

TEST_F(ProgramTest, HomeFieldPointsReachTheScheduleFile) {
  const std::string before = File("SCHED95P.DAT").substr(0, 60);
  ASSERT_EQ(before.substr(14, 2), std::string("\x03\x00", 2));  // Dallas, team 8: 3 points
  auto s = AtMenu();
  ASSERT_TRUE(ChooseSetting(*s, 3));
  ASSERT_TRUE(s->WaitText(4, 6, "Arizona"));
  s->WaitSettled();
  s->Send("d");
  ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.Attr(11, 6) == kHighlight; }, kDefaultTimeoutMs, "Dallas"));
  EXPECT_EQ(s->Text(11, 6, 6), "Dallas");
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(7, 26, "\u2554"));
  s->WaitSettled();
  EXPECT_EQ(s->Attr(11, 28), kHighlight);  // on "3", Dallas's value
  EXPECT_EQ(s->Text(11, 28, 1), "3");
  s->Send("7");
  s->WaitSettled();
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitGone("Arizona"));
  s->WaitSettled();
  EXPECT_NE(s->Text(7, 26, 1), "\u2554");
  std::string expected = before;
  expected[14] = '\x07';
  EXPECT_EQ(File("SCHED95P.DAT").substr(0, 60), expected);

  // Again: the team list opens on Dallas and the points on "7"; Esc there writes nothing.
  ASSERT_TRUE(ChooseSetting(*s, 3));
  ASSERT_TRUE(s->WaitText(11, 6, "Dallas"));
  s->WaitSettled();
  EXPECT_EQ(s->Attr(11, 6), kHighlight);
  s->Send(keys::Enter);
  ASSERT_TRUE(s->WaitText(7, 26, "\u2554"));
  s->WaitSettled();
  EXPECT_EQ(s->Attr(15, 28), kHighlight);
  s->Send(keys::Down);
  s->WaitSettled();
  s->Send(keys::Esc);
  ASSERT_TRUE(s->WaitGone("Dallas"));
  EXPECT_EQ(File("SCHED95P.DAT").substr(0, 60), expected);
}

TEST_F(ProgramTest, SchemeAndSettingsAreStoredAtExit) {
  {
    auto s = AtMenu();
    ASSERT_TRUE(ChooseSetting(*s, 7));
    ASSERT_TRUE(s->WaitText(16, 47, "Navy / Azure"));
    s->WaitSettled();
    EXPECT_EQ(s->Attr(16, 47), kHighlight);  // the scheme in force
    s->Send(keys::Up);
    s->WaitSettled();
    s->Send(keys::Enter);  // "Reverse Monochrome"
    ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.Attr(1, 12) == 15; }, kDefaultTimeoutMs, "white-on-black bar"));
    s->WaitSettled();
    EXPECT_EQ(s->Attr(1, 36), 8);     // the highlighted title: dark grey on black
    EXPECT_EQ(s->Attr(12, 5), 112);   // desktop
    EXPECT_EQ(s->Attr(25, 40), 15);   // status row
    EXPECT_EQ(s->Attr(9, 37), 112);   // the drop-down's selection bar on "Screen Colors..."
    EXPECT_FALSE(s->Contains("Navy / Azure"));

    constexpr int kNewHighlight = 112;
    ASSERT_TRUE(ChooseSetting(*s, 2, kNewHighlight));  // Vigorish: Auto, 9%
    ASSERT_TRUE(s->WaitText(14, 47, "Auto Vig"));
    s->WaitSettled();
    s->Send(keys::Enter);
    ASSERT_TRUE(s->WaitText(14, 66, "10%"));
    s->WaitSettled();
    s->Send(keys::Down);
    s->WaitSettled();
    s->Send(keys::Enter);
    ASSERT_TRUE(s->WaitGone("Auto Vig"));
    ASSERT_TRUE(ChooseSetting(*s, 4, kNewHighlight));  // Previous Games: 8
    ASSERT_TRUE(s->WaitText(14, 69, "11"));
    s->WaitSettled();
    s->Send("8");
    s->WaitSettled();
    s->Send(keys::Enter);
    ASSERT_TRUE(s->WaitFor([](const PtyScreen& p) { return p.Text(6, 67, 1) != "\u2554"; }, kDefaultTimeoutMs, "list closed"));
    ASSERT_TRUE(ChooseSetting(*s, 6, kNewHighlight));  // Delete Import File on
    ASSERT_TRUE(s->WaitText(8, 37, "Delete Import File  " + kCheck));
    s->WaitSettled();
    s->Send(keys::F(10));
    ASSERT_TRUE(s->WaitAnywhere("Exit Program? (Y/N)"));
    s->Send("y");
    EXPECT_EQ(s->WaitExit(), 0);
  }
  EXPECT_EQ(File("CONFIG.DAT"), std::string("\x02\x00\x5a\x00\xff\xff\x08\x00\xff\xff", 10));

  auto s = Launch();  // the next run starts with them
  ASSERT_TRUE(s->WaitText(13, 16, kWelcome));
  s->WaitSettled();
  EXPECT_EQ(s->Attr(13, 16), 15);
  s->Send(" ");
  ASSERT_TRUE(s->WaitText(1, 2, "F1=Help"));
  s->WaitSettled();
  EXPECT_EQ(s->Attr(1, 12), 15);
  ASSERT_TRUE(ChooseSetting(*s, 8, 112));
  ASSERT_TRUE(s->WaitText(14, 40, "\u2554"));
  s->WaitSettled();
  EXPECT_EQ(s->Text(17, 42, 21), "Vigorish...Auto  (9%)");
  EXPECT_EQ(s->Text(18, 42, 24), "Previous Games Used... 8");
  EXPECT_EQ(s->Text(8, 37, 21), "Delete Import File  " + kCheck);
}

}  // namespace
}  // namespace spw::e2e
