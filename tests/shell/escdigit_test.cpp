// Escape and then a digit, across the whole program on the headless terminal, the bytes going
// through the key decoder as a terminal sends them. A digit stays a digit wherever a digit
// means something; 1 and 0 stand for F1 and F10 only where a digit means nothing, and only
// after an Esc that did nothing there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/records.hpp"
#include "data/season_fixture.hpp"
#include "store/config.hpp"
#include "shell/mainloop.hpp"
#include "shell/startup.hpp"
#include "shell/menu.hpp"
#include "ui/PULLDOWN.hpp"
#include "platform/headless.hpp"
#include "ui/services.hpp"

namespace spw {
namespace {

struct ProgramEnded {
  int status;
};
[[noreturn]] void ThrowOnEnd(int status) { throw ProgramEnded{status}; }

// xterm's bytes.
const std::string kRight = "\x1b[C", kF1 = "\x1bOP", kF10 = "\x1b[21~", kEnter = "\r";
std::string Alt(char letter) { return std::string("\x1b") + letter; }

// The first line each help section shows.
const std::string kDataEntryHelp = "Data Entry stores the statistics of one game as one team saw them.";
const std::string kSettingsHelp = "The window shows the settings in force:";
const std::string kDataCorrectHelp = "Y saves the figures (\"Updating DataBase..\") and grades the game;";

class EscDigitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::SeasonBuilt()) GTEST_SKIP() << "season files not built";
    season_ = std::make_unique<testing::ScratchSeason>();
    setenv("SPREADWISE_TODAY", "951001", 1);  // week 5
    unsetenv("NO_COLOR");
  }
  void TearDown() override {
    ctx_.reset();
    unsetenv("SPREADWISE_TODAY");
    season_.reset();
  }

  // The program from start-up, past the welcome window, as a fresh run with its own context.
  // Each step runs when the program waits with nothing left to read; after the last, F10 and
  // Y end it.
  void Run(const std::vector<std::function<void()>>& steps) {
    ctx_.reset();
    auto t = std::make_unique<HeadlessTerminal>(true, false);
    term = t.get();
    ctx_ = std::make_unique<Context>(std::move(t));
    ctx_->endHandler = ThrowOnEnd;
    MenuTable menu = ProgramMenu();
    size_t next = 0;
    bool ending = false;
    Send(" ");
    term->onExhausted = [&] {
      if (next < steps.size()) {
        steps[next++]();
        return;
      }
      if (ending) throw std::runtime_error("F10 and Y did not end the program");
      ending = true;
      Send(kF10);
      Send("y");
    };
    try {
      StartUp(*ctx_, menu, {});
      MainLoop(*ctx_, menu);
    } catch (const ProgramEnded& e) {
      EXPECT_EQ(e.status, 0);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << Screen();
    }
    EXPECT_EQ(next, steps.size()) << "steps left over";
  }

  // One read of the terminal.
  void Send(const std::string& bytes) { term->PushBytes(bytes); }
  // Esc on its own, then bytes some time later (a quarter of a second unless told).
  void EscThen(const std::string& bytes, int ticks = 5) {
    Send("\x1b");
    term->PushPause(ticks);
    Send(bytes);
  }
  // Enter on each list on the way, the way it is typed: one key at a time.
  void Keys(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) Send(k);
  }

  bool HelpShown() const { return ctx_->screen.ScreenCell(8, 4).ch == 0xC9; }  // the help window's corner
  std::string HelpLine(size_t length) const { return ctx_->screen.ScreenText(9, 6, static_cast<int>(length)); }
  bool ExitQuestionShown() const { return ctx_->screen.ScreenText(16, 31, 19) == "Exit Program? (Y/N)"; }
  std::string Screen() const {
    std::string out;
    for (int r = 1; r <= kScreenRows; ++r) {
      std::string row = ctx_->screen.ScreenText(r, 1, kScreenCols);
      for (char& c : row)
        if (c == '\0') c = ' ';
      out += row + "\n";
    }
    return out;
  }

  HeadlessTerminal* term = nullptr;
  std::unique_ptr<Context> ctx_;

 private:
  std::unique_ptr<testing::ScratchSeason> season_;
};

TEST_F(EscDigitTest, AtTheMenuBarEscThenOneOrZeroIsF1OrF10) {
  Run({[&] {
         Send(kRight);  // Data, "Data Entry..." highlighted
         EscThen("1");
       },
       [&] {
         ASSERT_TRUE(HelpShown()) << Screen();
         EXPECT_EQ(HelpLine(kDataEntryHelp.size()), kDataEntryHelp);
         Send("q");
         EscThen("0");
       },
       [&] {
         EXPECT_FALSE(HelpShown());
         ASSERT_TRUE(ExitQuestionShown()) << Screen();
         Send("n");
         EscThen("1", 20);  // more than a second later: a 1
       },
       [&] {
         EXPECT_FALSE(ExitQuestionShown());
         EXPECT_FALSE(HelpShown()) << Screen();
         EXPECT_EQ(ctx_->screen.ScreenText(3, 12, 13), "Data Entry...");
       }});
}

TEST_F(EscDigitTest, AfterAnEscThatClosedAListTheDigitIsADigit) {
  Run({[&] {
         Send(Alt('r'));
         Send(kEnter);  // View...: the report list
       },
       [&] {
         ASSERT_EQ(ctx_->screen.ScreenText(4, 45, 4), "Bets") << Screen();
         EscThen("1");  // the Esc closes the list; the 1 reaches the menu, where it does nothing
       },
       [&] {
         EXPECT_NE(ctx_->screen.ScreenText(4, 45, 4), "Bets");
         EXPECT_FALSE(HelpShown()) << Screen();
         EXPECT_EQ(ctx_->screen.ScreenText(3, 28, 7), "View...");
         EscThen("1");  // an Esc at the menu bar changes nothing: this 1 is F1
       },
       [&] {
         EXPECT_TRUE(HelpShown()) << Screen();
         Send("q");
       }});
}

TEST_F(EscDigitTest, AViewerTakesAltOneAsF1AndClosesOnEscBeforeADigit) {
  const std::string settingsLine = "Date Of Games...10/01/95";
  Run({[&] {
         Send(Alt('s'));
         Send("c");  // Current Settings
         Send(kEnter);
       },
       [&] {
         ASSERT_EQ(ctx_->screen.ScreenText(15, 42, 24), settingsLine) << Screen();
         Send("\x1b" "1");  // Escape and 1 together, as a terminal sends Alt+1
       },
       [&] {
         ASSERT_TRUE(HelpShown()) << Screen();
         EXPECT_EQ(HelpLine(kSettingsHelp.size()), kSettingsHelp);
         Send("q");
       },
       [&] {
         EXPECT_FALSE(HelpShown());
         EXPECT_EQ(ctx_->screen.ScreenText(15, 42, 24), settingsLine) << "the viewer waits on";
         EscThen("1");  // Esc closes the viewer; the 1 after it is a 1 at the menu
       },
       [&] {
         EXPECT_NE(ctx_->screen.ScreenText(15, 42, 24), settingsLine);
         EXPECT_FALSE(HelpShown()) << Screen();
       }});
}

// F1 in each list that searches by digits, Esc to close the help, and at once a digit: the
// digit moves the highlight to the next item that starts with it.
TEST_F(EscDigitTest, ADigitRightAfterAnEscReachesEachPickListsSearch) {
  struct Case {
    const char* name;
    std::vector<std::string> toList;
    std::string digit;
    std::vector<std::string> after;  // Enter on this list and the ones that follow
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      // 4 to 11 games, the count in force (11) highlighted: the next item with a 1 is 10.
      {"Previous Games Used", {Alt('s'), "p", kEnter}, "1", {kEnter},
       [this] { EXPECT_EQ(ctx_->settings.previousGames, 10); }},
      // 0 to 9 points for the first team.
      {"Home Field Advantage", {Alt('s'), "h", kEnter, kEnter}, "7", {kEnter},
       [] { EXPECT_EQ(ReadHomeField(kScheduleFile, kBuiltInShape, 1), 7); }},
      // The dates of the weeks, week 5 (10/01/95) highlighted: the next with a 1 is 10/08/95.
      {"Date Of Games", {Alt('s'), kEnter}, "1", {kEnter}, [this] { EXPECT_EQ(ctx_->settings.currentWeek, 6); }},
      // "1995 Schedules" highlighted: the next with a 1 is "1994 Schedules".
      {"Team Schedules", {Alt('d'), "t", kEnter}, "1", {kEnter, kEnter},
       [this] { EXPECT_EQ(ctx_->screen.ScreenText(3, 40, 25), "1994 Schedule For Arizona") << Screen(); }},
      // The first team's weeks, week 1 highlighted (none has figures): the next with a 1 is 10.
      {"Data Entry's weeks", {Alt('d'), kEnter, kEnter}, "1", {kEnter},
       [this] { EXPECT_EQ(ctx_->screen.ScreenText(8, 10, 9), "Week # 10") << Screen(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run({[&] {
           Keys(c.toList);
           Send(kF1);
         },
         [&] {
           ASSERT_TRUE(HelpShown()) << Screen();
           EscThen(c.digit);
           Keys(c.after);
         },
         [&] {
           EXPECT_FALSE(HelpShown()) << Screen();
           c.check();
         }});
  }
}

TEST_F(EscDigitTest, AtDataCorrectEscThenOneOrZeroIsF1OrF10) {
  Run({[&] {
         Keys({Alt('d'), kEnter, kEnter, kEnter});  // Data Entry, the first team, week 1
         for (int row = 0; row < 8; ++row) Keys({"1", kEnter});
       },
       [&] {
         ASSERT_EQ(ctx_->screen.ScreenText(18, 31, 19), "Data Correct? (Y/N)") << Screen();
         EscThen("1");  // Esc does nothing at the question: F1
       },
       [&] {
         ASSERT_TRUE(HelpShown()) << Screen();
         EXPECT_EQ(HelpLine(kDataCorrectHelp.size()), kDataCorrectHelp);
         Send("q");
         EscThen("0");
       },
       [&] {
         ASSERT_TRUE(ExitQuestionShown()) << Screen();
         Send("n");
       },
       [&] {
         EXPECT_EQ(ctx_->screen.ScreenText(18, 31, 19), "Data Correct? (Y/N)") << "still asked";
         Send("y");
       },
       [&] {
         EXPECT_NE(ctx_->screen.ScreenText(18, 31, 19), "Data Correct? (Y/N)");
         GameRecord game;
         ASSERT_TRUE(ReadGame(kScheduleFile, kBuiltInShape.GameRecordNumber(1, 0), game));
         EXPECT_EQ(game.homeRushYards + game.visitorRushYards, 2) << "the figures were saved";
       }});
}

}  // namespace
}  // namespace spw
