#include "shell/startup.hpp"
#include "handicap/settings.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "data/interrupted_replacement.hpp"
#include "data/lock_holder.hpp"
#include "data/scratch_season.hpp"
#include "store/records.hpp"
#include "store/config.hpp"
#include "commands/reports/commands.hpp"
#include "shell/globalkeys.hpp"
#include "shell/menu.hpp"
#include "platform/headless.hpp"
#include "ui/help.hpp"
#include "ui/services.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;

struct ProgramEnded {
  int status;
};
[[noreturn]] void ThrowOnEnd(int status) { throw ProgramEnded{status}; }

TEST(CurrentWeek, FirstWeekNotBeforeTodayElse21) {
  WeekDateTable dates(22);
  for (int w = 1; w <= 21; ++w) dates[static_cast<size_t>(w)] = 950903 + (w - 1) * 7;  // not real dates; only the order counts
  struct Case { int32_t today; int16_t week; };
  for (Case c : {Case{940101, 1}, Case{950903, 1}, Case{950904, 2}, Case{950903 + 4 * 7, 5},
                 Case{950903 + 19 * 7, 20}, Case{950903 + 19 * 7 + 1, 21}, Case{991231, 21}}) {
    dates[0] = c.today;
    EXPECT_EQ(CurrentWeekFor(dates, kBuiltInShape), c.week) << c.today;
  }
  dates[0] = 950910;
  dates[1] = 0;  // a week without a date is always earlier than today
  dates[2] = 0;
  EXPECT_EQ(CurrentWeekFor(dates, kBuiltInShape), 3);
}

// The 1999 season: 17 Sundays from 09/12/99 to 01/02/00, its playoffs on 01/09/00 to 01/30/00. Today in
// January 2000 is after December 1999, and a 2026 today is after the whole season.
TEST(CurrentWeek, ASeasonIntoTheNextCentury) {
  SeasonShape shape1999;
  shape1999.year = 1999;
  WeekDateTable dates(22);
  const std::array<int32_t, 21> weeks = {990912, 990919, 990926, 991003, 991010, 991017, 991024,
                                         991031, 991107, 991114, 991121, 991128, 991205, 991212,
                                         991219, 991226, 102,    109,    116,    123,    130};
  for (size_t w = 1; w <= 21; ++w) dates[w] = weeks[w - 1];
  struct Case { int32_t today; int16_t week; };
  for (Case c : {Case{990901, 1}, Case{991220, 16}, Case{991227, 17}, Case{101, 17}, Case{102, 17},
                 Case{103, 18}, Case{110, 19}, Case{130, 21}, Case{131, 21}, Case{261225, 21}, Case{980101, 1}}) {
    dates[0] = c.today;
    EXPECT_EQ(CurrentWeekFor(dates, shape1999), c.week) << c.today;
  }
}

TEST(Today, OverrideMustBeSixDigitsOfADate) {
  int32_t v = 0;
  EXPECT_TRUE(ParseToday("951001", v));
  EXPECT_EQ(v, 951001);
  for (const char* bad : {"95101", "9510011", "95x001", "951301", "951000", ""}) EXPECT_FALSE(ParseToday(bad, v)) << bad;
}

// Runs start-up in a scratch copy of the shipped season files.
class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(SPW_SEASON_DIR) / "SCHED95P.DAT")) GTEST_SKIP() << "season files not built";
    scratch_.emplace(SPW_SEASON_DIR);
    dir_ = scratch_->Path();
    setenv("SPREADWISE_TODAY", "951001", 1);
    unsetenv("NO_COLOR");
  }
  void TearDown() override {
    if (!scratch_) return;
    ctx_.reset();  // its settings file and lock are let go before the directory goes
    unsetenv("SPREADWISE_TODAY");
    scratch_.reset();
  }
  // A fresh run: its own context on a new terminal and the menus as the program builds them.
  HeadlessTerminal* Start(bool color = true) {
    ctx_.reset();
    auto t = std::make_unique<HeadlessTerminal>(color, true);
    HeadlessTerminal* raw = t.get();
    ctx_ = std::make_unique<Context>(std::move(t));
    ctx_->endHandler = ThrowOnEnd;
    menu_ = ProgramMenu();
    return raw;
  }
  // Start-up up to its end; the error cases end the program instead.
  int RunStartUp(const std::vector<std::string>& args = {}) {
    try {
      StartUp(*ctx_, menu_, args);
    } catch (const ProgramEnded& e) {
      return e.status;
    }
    return -1;
  }
  void WriteConfig(std::initializer_list<int16_t> values) {
    std::ofstream out("CONFIG.DAT", std::ios::binary);
    for (int16_t v : values) out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>((v >> 8) & 0xFF));
  }
  std::optional<testing::ScratchSeason> scratch_;
  fs::path dir_;
  std::unique_ptr<Context> ctx_;
  MenuTable menu_;
};

TEST_F(StartUpTest, WelcomeWindowThenKeyThenTitleBoxBlanked) {
  HeadlessTerminal* t = Start();
  bool sawWelcome = false;
  t->onExhausted = [&] {
    sawWelcome = ctx_->screen.ScreenText(13, 16, 35) == "We Hope You Enjoy Using Spreadwise!" &&
                 ctx_->screen.ScreenText(14, 25, 31) == "\x04  Press Any Key To Continue  \x04";
    t->PushKey(" ");
  };
  EXPECT_EQ(RunStartUp(), -1);
  EXPECT_TRUE(sawWelcome);
  EXPECT_NE(ctx_->screen.ScreenText(13, 16, 35), "We Hope You Enjoy Using Spreadwise!");
  for (int c = 24; c <= 55; ++c) EXPECT_EQ(ctx_->screen.ScreenCell(3, c), (Cell{' ', 0})) << c;
  EXPECT_EQ(ctx_->screen.ScreenCell(10, 40).attr, 39);  // desktop of the default scheme 3
  EXPECT_EQ(ctx_->screen.ScreenCell(25, 40).attr, 48);
  EXPECT_EQ(ctx_->settings.currentWeek, 5);  // 951001 is the Sunday of week 5
  EXPECT_EQ(ctx_->settings.lastYearStats, -1);
  EXPECT_EQ(menu_.At(4, 5)->text, std::string("Last Year's Stats   \xFB"));
  EXPECT_EQ(menu_.At(4, 6)->text, std::string("Delete Import File  ") + '\0');
  EXPECT_EQ(menu_.At(6, 0)->text, "F10=Quit");
  EXPECT_TRUE(menu_.At(4, 7)->enabled);
  EXPECT_EQ(ctx_->season.teamNames[1].size(), 13u);
  EXPECT_EQ(fs::file_size("CONFIG.DAT"), 0u);
  const ProgramState& s = ctx_->settings;
  EXPECT_EQ(s.colorScheme, 3);
  EXPECT_EQ(s.vigRate, 100);
  EXPECT_EQ(s.autoVig, 0);
  EXPECT_EQ(s.previousGames, 11);
  EXPECT_EQ(s.deleteImport, 0);
}

TEST_F(StartUpTest, StoredSettingsAreTakenAsTheyAre) {
  WriteConfig({9, 70, -1, 3, -1});
  HeadlessTerminal* t = Start();
  t->PushKey("\r");
  EXPECT_EQ(RunStartUp(), -1);
  EXPECT_EQ(ctx_->settings.colorScheme, 9);  // no such scheme: the start-up colours stay
  EXPECT_EQ(ctx_->colors.desktopAttr, 30);
  EXPECT_EQ(ctx_->settings.vigRate, 70);
  EXPECT_EQ(ctx_->settings.autoVig, -1);
  EXPECT_EQ(ctx_->settings.previousGames, 3);
  EXPECT_EQ(ctx_->settings.deleteImport, -1);
}

// Root may write a read-only file, so the tests make the open for writing fail instead.
int RefuseWriting(const char* path, int flags, mode_t mode) {
  if ((flags & O_ACCMODE) != O_RDONLY) {
    errno = EACCES;
    return -1;
  }
  return open(path, flags, mode);
}
// A handle that takes no writes, as a full or failing disk would refuse them.
int WritesWillFail(const char* path, int flags, mode_t mode) {
  return open(path, (flags & ~O_ACCMODE) | O_RDONLY, mode);
}

TEST_F(StartUpTest, ASettingsFileThatCannotBeWrittenIsReadAndTheUserIsToldOnce) {
  WriteConfig({5, 70, -1, 4, -1});
  HeadlessTerminal* t = Start();
  ctx_->config.SetOpenFunction(RefuseWriting);
  std::string warning;
  int waits = 0;
  t->onExhausted = [&] {
    if (++waits == 2) warning = ctx_->screen.ScreenText(12, 12, 48) + "|" + ctx_->screen.ScreenText(13, 12, 47);
    t->PushKey(" ");
  };
  EXPECT_EQ(RunStartUp(), -1);
  EXPECT_EQ(waits, 2);  // the welcome, then the warning, and nothing more
  EXPECT_EQ(warning, "CONFIG.DAT cannot be written: Permission denied.|Settings changed in this run will not be saved.");
  EXPECT_NE(ctx_->screen.ScreenText(12, 12, 10), "CONFIG.DAT");  // the window is gone
  const ProgramState& s = ctx_->settings;
  EXPECT_EQ((std::array<int16_t, 5>{s.colorScheme, s.vigRate, s.autoVig, s.previousGames, s.deleteImport}),
            (std::array<int16_t, 5>{5, 70, -1, 4, -1}));
  // At the end nothing is tried again and nothing more is said.
  ctx_->settings.vigRate = 50;
  try {
    ExitProgram(*ctx_);
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.status, 0);
  }
  EXPECT_EQ(ctx_->screen.ExitMessage(), "");
  EXPECT_EQ(fs::file_size("CONFIG.DAT"), 10u);
  EXPECT_EQ(ReadSettings("CONFIG.DAT").vigRate, 70);
}

TEST_F(StartUpTest, ASettingsFileThatCannotBeReadKeepsTheDefaultsAndSaysSo) {
  fs::create_directory("CONFIG.DAT");
  HeadlessTerminal* t = Start();
  std::string warning;
  int waits = 0;
  t->onExhausted = [&] {
    if (++waits == 2) warning = ctx_->screen.ScreenText(12, 12, 53);
    t->PushKey(" ");
  };
  EXPECT_EQ(RunStartUp(), -1);
  EXPECT_EQ(warning, "CONFIG.DAT cannot be read or written: Is a directory.");
  EXPECT_EQ(ctx_->settings.colorScheme, 3);
  EXPECT_EQ(ctx_->settings.previousGames, 11);
}

TEST_F(StartUpTest, TheSettingsGoThroughTheHandleKeptOpenAndAFailedWriteIsReported) {
  WriteConfig({2, 60, 0, 9, 0});
  HeadlessTerminal* t = Start();
  t->PushKey(" ");
  ASSERT_EQ(RunStartUp(), -1);
  // The file kept open is the one written, whatever now stands under its name.
  fs::rename("CONFIG.DAT", "MOVED.DAT");
  ctx_->settings.previousGames = 5;
  int status = -1;
  try {
    ExitProgram(*ctx_);
  } catch (const ProgramEnded& e) {
    status = e.status;
  }
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fs::exists("CONFIG.DAT"));
  EXPECT_EQ(ReadSettings("MOVED.DAT").previousGames, 5);
  EXPECT_EQ(ReadSettings("MOVED.DAT").vigRate, 60);

  fs::rename("MOVED.DAT", "CONFIG.DAT");
  t = Start();
  ctx_->config.SetOpenFunction(WritesWillFail);
  t->PushKey(" ");
  ASSERT_EQ(RunStartUp(), -1);
  EXPECT_EQ(ctx_->settings.previousGames, 5);
  ctx_->settings.previousGames = 8;
  try {
    ExitProgram(*ctx_);
  } catch (const ProgramEnded& e) {
    status = e.status;
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ctx_->screen.ExitMessage(), "spreadwise: cannot write CONFIG.DAT: Bad file descriptor; the settings of this run were not saved");
  EXPECT_EQ(ReadSettings("CONFIG.DAT").previousGames, 5);
}

// The settings at the end go into a new file renamed over CONFIG.DAT, so that a run killed
// halfway leaves the old settings whole; a CONFIG.DAT that is a link stays one.
TEST_F(StartUpTest, TheSettingsAreWrittenBesideTheFileAndRenamedIntoPlace) {
  WriteConfig({2, 60, 0, 9, 0});
  const auto run = [&](int16_t games) {
    HeadlessTerminal* t = Start();
    t->PushKey(" ");
    ASSERT_EQ(RunStartUp(), -1);
    ctx_->settings.previousGames = games;
    try {
      ExitProgram(*ctx_);
    } catch (const ProgramEnded& e) {
      EXPECT_EQ(e.status, 0);
    }
  };
  struct stat before {}, after {};
  ASSERT_EQ(stat("CONFIG.DAT", &before), 0);
  run(5);
  ASSERT_EQ(stat("CONFIG.DAT", &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "written in place";
  for (const auto& entry : fs::directory_iterator("."))
    EXPECT_FALSE(entry.path().filename().string().starts_with("CONFIG.DAT.")) << entry.path() << " left behind";
  EXPECT_EQ(fs::file_size("CONFIG.DAT"), 10u);
  EXPECT_EQ(ReadSettings("CONFIG.DAT").previousGames, 5);
  EXPECT_EQ(ReadSettings("CONFIG.DAT").vigRate, 60);

  fs::rename("CONFIG.DAT", "SETTINGS.DAT");
  fs::create_symlink("SETTINGS.DAT", "CONFIG.DAT");
  run(7);
  EXPECT_TRUE(fs::is_symlink("CONFIG.DAT"));
  EXPECT_EQ(ReadSettings("SETTINGS.DAT").previousGames, 7);
}

TEST_F(StartUpTest, AHugeSettingsFileKeepsItsValues) {
  WriteConfig({5, 70, -1, 4, -1});
  fs::resize_file("CONFIG.DAT", uint64_t{5} << 30);  // sparse: no disk used
  HeadlessTerminal* t = Start();
  t->PushKey(" ");
  ASSERT_EQ(RunStartUp(), -1);
  EXPECT_EQ(ctx_->settings.colorScheme, 5);
  EXPECT_EQ(ctx_->settings.deleteImport, -1);
  try {
    ExitProgram(*ctx_);
  } catch (const ProgramEnded&) {
  }
  StoredSettings s = ReadSettings("CONFIG.DAT");
  EXPECT_EQ((std::array<int16_t, 5>{s.colorScheme, s.vigRate, s.autoVig, s.previousGames, s.deleteImport}),
            (std::array<int16_t, 5>{5, 70, -1, 4, -1}));
}

TEST_F(StartUpTest, MonochromeSwitchAndSchemeOneSwitchTogether) {
  HeadlessTerminal* t = Start();
  t->PushKey("x");
  EXPECT_EQ(RunStartUp({"/m", "/B"}), -1);
  EXPECT_EQ(ctx_->settings.isColor, 0);
  EXPECT_EQ(ctx_->settings.colorScheme, 1);
  EXPECT_EQ(ctx_->colors.barAttr, 112);
  EXPECT_FALSE(menu_.At(4, 7)->enabled);
}

// Monochrome by /B, -b, --mono or a NO_COLOR that is not empty: the stored scheme (3, from
// empty settings) stays in force and Screen Colors cannot be chosen.
TEST_F(StartUpTest, MonochromeKeepsTheStoredSchemeAndGreysScreenColors) {
  struct Case {
    std::vector<std::string> args;
    const char* noColor;
    bool screenColors;
  };
  for (const Case& c : {Case{{}, nullptr, true}, Case{{"/b"}, nullptr, false}, Case{{"-b"}, nullptr, false},
                        Case{{"--mono"}, nullptr, false}, Case{{}, "1", false}, Case{{}, "", true}}) {
    if (c.noColor != nullptr) setenv("NO_COLOR", c.noColor, 1);
    HeadlessTerminal* t = Start();
    t->PushKey("x");
    EXPECT_EQ(RunStartUp(c.args), -1);
    unsetenv("NO_COLOR");
    const std::string shown = ::testing::PrintToString(c.args) + " NO_COLOR=" + (c.noColor ? c.noColor : "(unset)");
    EXPECT_EQ(ctx_->settings.colorScheme, 3) << shown;
    EXPECT_EQ(ctx_->colors.barAttr, 48) << shown;
    EXPECT_EQ(menu_.At(4, 7)->enabled, c.screenColors) << shown;
  }
}

TEST_F(StartUpTest, WeekSixLeavesLastYearsStatsOff) {
  setenv("SPREADWISE_TODAY", "951008", 1);
  HeadlessTerminal* t = Start();
  t->PushKey("x");
  RunStartUp();
  EXPECT_EQ(ctx_->settings.currentWeek, 6);
  EXPECT_EQ(ctx_->settings.lastYearStats, 0);
  EXPECT_EQ(menu_.At(4, 5)->text.back(), '\0');
}

TEST_F(StartUpTest, MissingFileEndsWithItsNameInTheErrorBox) {
  fs::remove("SPW1994.DAT");
  Start();
  EXPECT_EQ(RunStartUp(), 1);
  EXPECT_EQ(ctx_->screen.ScreenText(17, 14, 50), "ERROR:  File < SPW1994.DAT > Is Not Found On Disk!");
  EXPECT_EQ(ctx_->screen.ScreenCell(16, 12).ch, 0xC9);
  EXPECT_EQ(ctx_->screen.ScreenCell(17, 14).attr, 112);
  EXPECT_FALSE(fs::exists("CONFIG.DAT"));
}

// Outside the season's span the week comes from the games entered, and the status row says
// which; inside it, the status row is the opening picture's.
TEST_F(StartUpTest, OutsideTheSeasonItStartsAfterTheLastWeekEntered) {
  for (int t = 1; t <= kBuiltInShape.teams; ++t) {
    const TeamSlots slots = ReadTeamSlots(kScheduleFile, kBuiltInShape, t, false);
    for (int w : {1, 2}) {
      const int s = FindSlotUp(slots, kBuiltInShape.regularWeeks, w);
      if (s < 0) continue;
      GameRecord g = slots[static_cast<size_t>(s)];
      g.homePoints = 17;
      ASSERT_TRUE(WriteGame(kScheduleFile, kBuiltInShape.GameRecordNumber(t, s), g));
    }
  }
  HeadlessTerminal* term = Start();
  term->PushKey(" ");
  ASSERT_EQ(RunStartUp(), -1);
  EXPECT_EQ(ctx_->settings.currentWeek, 5);
  EXPECT_EQ(ctx_->screen.ScreenText(25, 1, 80).find("Week"), std::string::npos);

  setenv("SPREADWISE_TODAY", "261225", 1);
  term = Start();
  term->PushKey(" ");
  ASSERT_EQ(RunStartUp(), -1);
  EXPECT_EQ(ctx_->settings.currentWeek, 3);
  EXPECT_EQ(ctx_->screen.ScreenText(25, 1, 80),
            " Spreadwise   1995 Season  Week 3   Against The Line         F1=Help  F10=Quit  ");
  EXPECT_EQ(ctx_->screen.ScreenCell(25, 28).attr, ctx_->colors.barAttr);
}

// The season is the one whose schedule the directory holds, and its files carry its year: a
// 2024 season reads TEAMS24P.DAT and SPW2023.DAT, names its year in its texts and keeps its
// bets in BETS24P.DAT. Two schedules end start-up naming both, before any file is made.
TEST_F(StartUpTest, TheSeasonIsTheOneItsScheduleNames) {
  fs::rename("SCHED95P.DAT", "SCHED24P.DAT");
  fs::rename("TEAMS95P.DAT", "TEAMS24P.DAT");
  fs::rename("SPW1994.DAT", "SPW2023.DAT");
  // Only 1995 has its shape built in: another season without its shape file does not start.
  Start();
  EXPECT_EQ(RunStartUp(), 1);
  EXPECT_EQ(ctx_->screen.ScreenText(17, 14, 44), "ERROR:  File < SHAPE24P.TXT > Cannot Be Used");
  EXPECT_NE(ctx_->screen.ExitMessage().find("SHAPE24P.TXT is not there"), std::string::npos);
  SeasonShape shape;  // the 1995 league in 2024
  shape.year = 2024;
  std::ofstream("SHAPE24P.TXT") << FormatShape(shape);
  HeadlessTerminal* term = Start();
  term->PushKey(" ");
  ASSERT_EQ(RunStartUp(), -1) << ctx_->screen.ExitMessage();
  EXPECT_EQ(ctx_->season.shape, shape);
  EXPECT_EQ(ctx_->season.files.year, 2024);
  EXPECT_EQ(ctx_->season.files.bets, "BETS24P.DAT");
  EXPECT_EQ(ctx_->season.teamNames[19], "New Orleans  ");
  ctx_->settings.selectedTeam = 19;
  std::string shown;  // the screen while the schedule waits for its key
  term->onExhausted = [&] {
    shown = ctx_->screen.ScreenText(1, 1, 80 * 25);
    term->PushKey("\x1b");
  };
  ShowTeamSchedule(kThisSeason, *ctx_);
  EXPECT_NE(shown.find("2024 Schedule For New Orleans"), std::string::npos) << shown;
  ShowTeamSchedule(kLastSeason, *ctx_);
  EXPECT_NE(shown.find("2023 Schedule For New Orleans"), std::string::npos) << shown;
  EXPECT_FALSE(fs::exists("BETS95P.DAT"));

  fs::copy_file("SCHED24P.DAT", "SCHED95P.DAT");
  Start();
  EXPECT_EQ(RunStartUp(), 1);
  EXPECT_EQ(ctx_->screen.ScreenText(17, 14, 45), "ERROR:  More Than One Season Here: 1995, 2024");
  EXPECT_NE(ctx_->screen.ExitMessage().find("(SCHED95P.DAT, SCHED24P.DAT)"), std::string::npos) << ctx_->screen.ExitMessage();
}

// Another program holds the season: said in the error box before any file is made or opened,
// even with a required file missing; the message left on standard error names the holder.
TEST_F(StartUpTest, ASeasonHeldByAnotherProgramEndsBeforeAnyFileIsTouched) {
  fs::remove("SPW1994.DAT");
  testing::LockHolderProcess other(".", "spw-season");
  ASSERT_TRUE(other.Holding());
  struct stat before {};
  ASSERT_EQ(stat(".", &before), 0);
  Start();
  EXPECT_EQ(RunStartUp(), 1);
  EXPECT_EQ(ctx_->screen.ScreenText(17, 14, 48), "Spreadwise is already running in this directory.");
  EXPECT_EQ(ctx_->screen.ScreenCell(16, 12).ch, 0xC9);
  EXPECT_EQ(ctx_->screen.ScreenCell(16, 67).ch, 0xBB);
  EXPECT_EQ(ctx_->screen.ExitMessage(), "spreadwise: Spreadwise is already running in this directory.\nspreadwise: the other one is "
                           "spw-season (process " + std::to_string(other.Pid()) + "), in " + dir_.string());
  struct stat after {};
  ASSERT_EQ(stat(".", &after), 0);
  EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);  // not even the disk test's scratch file
  EXPECT_FALSE(fs::exists("CONFIG.DAT"));
  other.End();
  EXPECT_EQ(RunStartUp(), 1);  // now the missing file is what stops it
  EXPECT_EQ(ctx_->screen.ScreenText(17, 14, 50), "ERROR:  File < SPW1994.DAT > Is Not Found On Disk!");
}

TEST_F(StartUpTest, ARequiredFileThatCannotBeReadCountsAsMissing) {
  struct Case {
    const char* name;
    bool directory;  // else the file loses its read permission (meaningless for root)
  };
  for (Case c : {Case{"TEAMS95P.DAT", true}, Case{"SCHED95P.DAT", true}, Case{"TEAMS95P.DAT", false}}) {
    SCOPED_TRACE(std::string(c.name) + (c.directory ? " directory" : " unreadable"));
    if (!c.directory && geteuid() == 0) continue;
    fs::copy_file(c.name, "saved", fs::copy_options::overwrite_existing);
    if (c.directory) {
      fs::remove(c.name);
      fs::create_directory(c.name);
    } else {
      fs::permissions(c.name, fs::perms::none);
    }
    Start();
    EXPECT_EQ(RunStartUp(), 1);
    EXPECT_EQ(ctx_->screen.ScreenText(17, 14, 51), "ERROR:  File < " + std::string(c.name) + " > Is Not Found On Disk!");
    // Standard error says where it looked, what is wrong and how to get a season.
    const std::string& said = ctx_->screen.ExitMessage();
    EXPECT_NE(said.find(" in " + dir_.string()), std::string::npos) << said;
    EXPECT_NE(said.find(c.directory ? "is a directory" : "Permission denied"), std::string::npos) << said;
    EXPECT_NE(said.find("./run.sh prepares"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists("CONFIG.DAT"));
    fs::remove_all(c.name);
    fs::rename("saved", c.name);
  }
}

// A directory's name is outside bytes too: the message after the terminal is given back
// shows its control characters escaped, so that it cannot retitle or clear the terminal.
TEST_F(StartUpTest, TheDirectoryInTheErrorShowsItsControlCharactersEscaped) {
  const fs::path odd = dir_ / "season\x1b]0;retitled\x07\x1b[2J";
  fs::create_directory(odd);
  for (const char* name : {"SCHED95P.DAT", "SPW1994.DAT", "SPW.IDX", "SPW-OPN.DAT"}) fs::copy(name, odd / name);
  fs::current_path(odd);
  Start();
  EXPECT_EQ(RunStartUp(), 1);
  fs::current_path(dir_);
  EXPECT_EQ(ctx_->screen.ScreenText(17, 14, 51), "ERROR:  File < TEAMS95P.DAT > Is Not Found On Disk!");
  const std::string& said = ctx_->screen.ExitMessage();
  EXPECT_NE(said.find("TEAMS95P.DAT is not there in " + dir_.string() + "/season\\x1b]0;retitled\\x07\\x1b[2J\n"),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
  EXPECT_EQ(said.find('\x07'), std::string::npos) << said;
}

TEST_F(StartUpTest, FilesReadWholeAreRefusedWhenFarTooLarge) {
  for (const char* name : {"SPW.IDX", "BETS95P.DAT", "PICKS95P.DAT"}) {
    SCOPED_TRACE(name);
    const uint64_t before = fs::exists(name) ? fs::file_size(name) : 0;
    std::ofstream(name, std::ios::app).close();
    fs::resize_file(name, uint64_t{1} << 30);  // sparse: no disk used
    Start();
    EXPECT_EQ(RunStartUp(), 1);
    EXPECT_EQ(ctx_->screen.ScreenText(17, 14, 31 + static_cast<int>(std::strlen(name))),
              "ERROR:  File < " + std::string(name) + " > Is Too Large!");
    EXPECT_NE(ctx_->screen.ExitMessage().find("is 1073741824 bytes"), std::string::npos) << ctx_->screen.ExitMessage();
    fs::resize_file(name, before);
  }
}

TEST_F(StartUpTest, UnwritableDirectoryEndsWithTheWriteProtectMessage) {
  // root writes through permissions: make the directory immutable instead.
  std::string chattr = "chattr +i '" + dir_.string() + "' 2>/dev/null";
  if (geteuid() == 0 ? std::system(chattr.c_str()) != 0
                     : (fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec), false)) {
    GTEST_SKIP() << "cannot make a directory unwritable here";
  }
  Start();
  int status = RunStartUp();
  if (geteuid() == 0) std::system(("chattr -i '" + dir_.string() + "'").c_str());
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ctx_->screen.ScreenText(17, 14, 52), "ERROR:  Disk Is Write Protected.  Please Correct ...");
  EXPECT_FALSE(fs::exists(dir_ / "LIKE-WOW.MAN"));
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> DirectoryFiles() {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(".")) files[entry.path().filename().string()] = FileBytes(entry.path());
  return files;
}

// A season tool stopped while it replaced files here: start-up finishes a whole journal's
// renames, or removes a torn journal and the temporaries, before it reads a file. What it
// reads (week 1's date, team 1's name) is then all of the new set or all of the earlier one,
// and nothing of the replacement is left.
TEST_F(StartUpTest, AReplacementStoppedHalfwayIsFinishedOrUndoneBeforeAFileIsRead) {
  using testing::Stopped;
  std::map<std::string, std::string> changed = {{"SCHED95P.DAT", FileBytes("SCHED95P.DAT")},
                                                {"TEAMS95P.DAT", FileBytes("TEAMS95P.DAT")}};
  ASSERT_EQ(changed["SCHED95P.DAT"].substr(60, 6), "950903");
  ASSERT_EQ(changed["TEAMS95P.DAT"].substr(78, 13), "Arizona      ");
  changed["SCHED95P.DAT"].replace(60, 6, "950902");
  changed["TEAMS95P.DAT"].replace(78, 13, "Phoenix      ");
  const auto before = DirectoryFiles();
  auto after = before;
  for (const auto& [name, bytes] : changed) after[name] = bytes;
  for (Stopped stopped : {Stopped::kWritingTemporaries, Stopped::kWritingJournal, Stopped::kBeforeRenames,
                          Stopped::kHalfRenamed, Stopped::kAllRenamed}) {
    SCOPED_TRACE(static_cast<int>(stopped));
    for (const auto& [name, bytes] : before) std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
    const bool counts = testing::LayOutStoppedReplacement(".", changed, stopped);
    Start()->PushKey("\r");
    ASSERT_EQ(RunStartUp(), -1) << ctx_->screen.ExitMessage();
    EXPECT_EQ(ctx_->season.weekDates[1], counts ? 950902 : 950903);
    EXPECT_EQ(ctx_->season.teamNames[1], counts ? "Phoenix      " : "Arizona      ");
    auto now = DirectoryFiles();
    now.erase("CONFIG.DAT");  // made by the start-up
    EXPECT_TRUE(now == (counts ? after : before));
    ctx_->config.Close();
    fs::remove("CONFIG.DAT");
  }
}

// One that cannot be finished (a directory stands where a file is to go) stops the program
// before it reads anything, with where and why on standard error.
TEST_F(StartUpTest, AStoppedReplacementThatCannotBeFinishedEndsTheRun) {
  fs::remove("BETS95P.DAT");
  fs::create_directory("BETS95P.DAT");
  testing::LayOutStoppedReplacement(".", {{"BETS95P.DAT", std::string(22, '\0')}}, testing::Stopped::kBeforeRenames);
  Start();
  EXPECT_EQ(RunStartUp(), 1);
  EXPECT_EQ(ctx_->screen.ScreenText(17, 14, 44), "ERROR:  Cannot Finish An Interrupted Update!");
  EXPECT_EQ(ctx_->screen.ExitMessage(), "spreadwise: Cannot Finish An Interrupted Update!\nspreadwise: files of " + dir_.string() +
                               " were being replaced when that was stopped, and it cannot be finished: "
                               "./BETS95P.DAT: Is a directory");
  EXPECT_TRUE(fs::exists(".spw-journal"));
  EXPECT_FALSE(fs::exists("CONFIG.DAT"));
  fs::remove("BETS95P.DAT");
}

TEST_F(StartUpTest, ExitQuestionNoGivesBackTheScreenYesWritesTheSettings) {
  HeadlessTerminal* t = Start();
  t->PushKey(" ");
  ASSERT_EQ(RunStartUp(), -1);
  Grid before = ctx_->screen.ScreenGrid();
  ctx_->screen.Locate(7, 9);
  t->PushKeys("qX");
  t->PushKey(Ext(scan::F1));  // ignored by the question
  t->PushKey("n");
  ConfirmExit(*ctx_);
  EXPECT_EQ(ctx_->screen.ScreenGrid(), before);
  EXPECT_EQ(ctx_->screen.CursorRow(), 7);
  EXPECT_EQ(ctx_->screen.CursorCol(), 9);

  ctx_->settings.vigRate = 60;
  ctx_->settings.previousGames = 7;
  t->PushKey("Y");
  int status = -1;
  try {
    ConfirmExit(*ctx_);
  } catch (const ProgramEnded& e) {
    status = e.status;
  }
  EXPECT_EQ(status, 0);
  std::ifstream in("CONFIG.DAT", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, std::string("\x03\0\x3C\0\0\0\x07\0\0\0", 10));
  EXPECT_EQ(ctx_->screen.CursorRow(), 23);
}

TEST_F(StartUpTest, ExitBoxIsBlackOnLightGreyAndColoursComeBack) {
  HeadlessTerminal* t = Start();
  t->PushKey(" ");
  ASSERT_EQ(RunStartUp(), -1);
  bool checked = false;
  t->onExhausted = [&] {
    EXPECT_EQ(ctx_->screen.ScreenText(16, 31, 19), "Exit Program? (Y/N)");
    EXPECT_EQ(ctx_->screen.ScreenCell(16, 31).attr, 112);
    EXPECT_EQ(ctx_->screen.ScreenCell(15, 29).ch, 0xC9);
    EXPECT_EQ(ctx_->screen.ScreenCell(17, 51).ch, 0xBC);
    checked = true;
    t->PushKey("N");
  };
  std::string key = Ext(scan::F10);
  GlobalKeys(key, *ctx_);
  EXPECT_TRUE(checked);
  EXPECT_EQ(key, "");
  EXPECT_EQ(ctx_->colors.windowAttr, 49);
}

}  // namespace
}  // namespace spw

namespace spw {
namespace {

// A season without help or opening picture of its own (as the installed program makes it)
// starts on the installed ones, and its help is read from there.
TEST_F(StartUpTest, TheInstalledHelpAndPictureStandInForMissingOnes) {
  const fs::path share = dir_ / "installed";
  fs::create_directories(share);
  for (const char* name : {"SPW.IDX", "SPW.TXT", "SPW-OPN.DAT"}) fs::rename(name, share / name);
  HeadlessTerminal* t = Start();
  ctx_->season.installedDir = share.string();
  t->PushKey(" ");
  EXPECT_EQ(RunStartUp(), -1) << ctx_->screen.ExitMessage();
  EXPECT_EQ(ctx_->season.files.helpText, (share / "SPW.TXT").string());
  EXPECT_GT(ctx_->help.size(), 1u);
  // The opening picture's rows 1-5 came from the installed file, not a blank screen.
  EXPECT_NE(ctx_->screen.ScreenText(2, 1, 80), std::string(80, ' '));
  std::string shown;
  t->onExhausted = [&] {
    shown = ctx_->screen.ScreenText(12, 6, 69);
    t->PushKey("\x1b");
  };
  ShowHelp(10, *ctx_);
  EXPECT_EQ(shown.find("Not Found"), std::string::npos) << shown;
  EXPECT_NE(shown, std::string(69, ' '));
}

}  // namespace
}  // namespace spw
