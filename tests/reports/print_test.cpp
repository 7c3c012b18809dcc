#include "commands/reports/print.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/state.hpp"
#include "commands/extras/colors.hpp"
#include "data/scratch_season.hpp"
#include "headless_console.hpp"
#include "platform/headless.hpp"
#include "store/printer.hpp"
#include "ui/services.hpp"

namespace spw {
namespace {

const std::string kPrinted = "Report Printed ...  Press Any Key To Continue";
const std::string kNotReady = "Printer Is Not Ready...        ";

std::string Padded(std::string text) {
  text.resize(45, ' ');
  return text;
}

class PrintReportTest : public ::testing::Test, protected HeadlessConsole {
 protected:
  PrintReportTest() : HeadlessConsole(true, true) {
    int16_t present = 0;
    ctx.screen.MouseReset(present);
    ctx.screen.MouseShow();
    ctx.colors = StartupColors(true);
    ApplyScheme(ctx.colors, 3);
    ctx.colors.mousePresent = present;
    ctx.settings.helpTopic = 245;
    ctx.printer.UseTest(-1);
    ctx.screen.Locate(14, 18);
  }
  // Prints, answering each wait with the next reply; the screen at the cursor is noted at
  // every wait.
  bool Print(const std::vector<std::string>& lines, std::vector<std::function<void()>> replies) {
    size_t next = 0;
    term->onExhausted = [&, replies] {
      seen_.push_back(ctx.screen.ScreenText(14, 18, 45));
      if (next >= replies.size()) throw std::runtime_error("an unexpected wait: " + seen_.back());
      replies[next++]();
    };
    return PrintReport(lines, static_cast<int>(lines.size()) - 1, 1, ctx);
  }
  std::function<void()> Key(const std::string& key) {
    return [this, key] { term->PushKey(key); };
  }
  std::vector<std::string> seen_;
};

const std::vector<std::string> kReport = {"", "ABCDEFGHIJKLMNOP", "second", "", "fourth"};
const std::string kReportBytes = "ABCDEFGHIJKLMNOP\r\nsecond\r\n\r\n\r\nfourth\r\n\f";

TEST_F(PrintReportTest, LinesWithABlankLineBeforeTheThirdAndAFormFeed) {
  EXPECT_TRUE(Print(kReport, {Key(" ")}));
  EXPECT_EQ(ctx.printer.TestBytes(), kReportBytes);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0], kPrinted);
  EXPECT_EQ(ctx.screen.ScreenCell(14, 18).attr, ctx.colors.textAttr);
  EXPECT_EQ(ctx.printer.TestJobs(), 1);  // the job ends with the report, not at the program's end
  EXPECT_EQ(ctx.printer.Timeout(), 20);
  EXPECT_TRUE(term->tones.empty());
  // Every report gets its form feed; a report of two lines has no blank line added.
  ctx.printer.UseTest(-1);
  EXPECT_TRUE(Print({"", "a", "b"}, {Key(" ")}));
  EXPECT_EQ(ctx.printer.TestBytes(), "a\r\nb\r\n\f");
}

// The closing message says where the report went, in a box below it until the key.
TEST_F(PrintReportTest, ThePrintedReportSaysWhereItWent) {
  setenv("SPREADWISE_PRINTER", "|lp -d desk", 1);
  std::string box;
  EXPECT_TRUE(Print(kReport, {[&] {
                box = ctx.screen.ScreenText(18, 18, 8) + "|" + ctx.screen.ScreenText(19, 18, 22);
                term->PushKey(" ");
              }}));
  unsetenv("SPREADWISE_PRINTER");
  EXPECT_EQ(seen_[0], kPrinted);
  EXPECT_EQ(box, "Sent To:|the command lp -d desk");
  EXPECT_EQ(ctx.screen.ScreenText(18, 18, 8), std::string(8, ' ')) << "the box goes with the key";
}

TEST(PrinterDestinationText, SpoolerCommandOrFullPath) {
  EXPECT_EQ(PrinterDestinationText("|lp", "/home/u/s"), "the command lp");
  EXPECT_EQ(PrinterDestinationText("|  lpr -P desk", "/home/u/s"), "the command lpr -P desk");
  EXPECT_EQ(PrinterDestinationText("PRINTER.TXT", "/home/u/s"), "/home/u/s/PRINTER.TXT");
  EXPECT_EQ(PrinterDestinationText("/dev/usb/lp0", "/home/u/s"), "/dev/usb/lp0");
  EXPECT_EQ(PrinterDestinationText("out/p.txt", "/"), "/out/p.txt");
}

TEST_F(PrintReportTest, StoppedPrinterResumesFromTheFirstCharacterNotTaken) {
  ctx.printer.UseTest(10);
  int16_t limitDuringPrompt = 0;
  HelpTopic topicDuringPrompt = 0;
  std::string takenAtPrompt;
  int attrAtPrompt = 0;
  const bool done = Print(kReport, {[&] {
                                      limitDuringPrompt = ctx.printer.Timeout();
                                      topicDuringPrompt = ctx.settings.helpTopic;
                                      takenAtPrompt = ctx.printer.TestBytes();
                                      attrAtPrompt = ctx.screen.ScreenCell(14, 18).attr;
                                      ctx.printer.TestAccept(3);  // takes a little more, then stops again
                                      term->PushKey("x");
                                    },
                                    [&] {
                                      ctx.printer.TestAccept(-1);
                                      term->PushKey("\r");
                                    },
                                    Key(" ")});
  EXPECT_TRUE(done);
  ASSERT_EQ(seen_.size(), 3u);
  EXPECT_EQ(seen_[0].substr(0, kNotReady.size()), kNotReady);
  EXPECT_EQ(attrAtPrompt, ctx.colors.textAttr + 128);  // blinking
  EXPECT_EQ(takenAtPrompt, "ABCDEFGHIJ");
  EXPECT_EQ(limitDuringPrompt, 1);
  EXPECT_EQ(topicDuringPrompt, 210);
  EXPECT_EQ(seen_[2], kPrinted);
  EXPECT_EQ(ctx.printer.TestBytes(), kReportBytes);  // from character 11 on, nothing twice
  EXPECT_EQ((std::vector<int>{750, 480, 750, 480}), term->tones);
  EXPECT_EQ(ctx.printer.Timeout(), 20);
  EXPECT_EQ(ctx.printer.TestJobs(), 1);
}

TEST_F(PrintReportTest, EscOrTheRightButtonAbandonsAndTheNextReportStillEjects) {
  ctx.printer.SetTimeout(7);
  // The printer stops in the last line, before the form feed goes out.
  ctx.printer.UseTest(static_cast<int>(kReportBytes.size()) - 4);
  EXPECT_FALSE(Print(kReport, {Key("\x1b")}));
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(ctx.screen.ScreenText(14, 18, 45).find("Report Printed"), std::string::npos);
  EXPECT_EQ(ctx.printer.Timeout(), 7);
  EXPECT_EQ(ctx.printer.TestJobs(), 1);  // an abandoned print ends its job too

  ctx.printer.UseTest(5);
  seen_.clear();
  EXPECT_FALSE(Print(kReport, {[&] { term->PushMouse(20, 40, 2); }}));
  EXPECT_EQ(seen_.size(), 1u);
  term->PushMouse(20, 40, 0);
  (void)ctx.screen.ReadKey();

  ctx.printer.UseTest(-1);
  seen_.clear();
  EXPECT_TRUE(Print(kReport, {Key(" ")}));
  EXPECT_EQ(ctx.printer.TestBytes(), kReportBytes);  // with its form feed
}

// The real printer, a spooler command, run in a scratch directory.
class SpoolerPrintTest : public PrintReportTest {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv("SPREADWISE_PRINTER")) saved_ = v;
    ctx.printer.StopTest();
    // Something under the boxes, so that one that does not give the screen back shows.
    background_ = PaintBusyScreen(ctx.screen);
    ctx.screen.Locate(14, 18);
  }
  void TearDown() override {
    ctx.printer.CancelJob();
    if (saved_) {
      setenv("SPREADWISE_PRINTER", saved_->c_str(), 1);
    } else {
      unsetenv("SPREADWISE_PRINTER");
    }
  }
  static void UseSpooler(const std::string& command) { setenv("SPREADWISE_PRINTER", ("|" + command).c_str(), 1); }
  // The test process has no child left, running or waiting to be reaped.
  static bool NoChildren() {
    errno = 0;
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
  }
  std::string Out() const {
    std::ifstream in(dir_ / "out", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The box under the message line: its frame and its two lines.
  struct Detail {
    bool framed = false;
    std::string first, second;
  };
  Detail ReadDetail() const {
    return {ctx.screen.ScreenCell(17, 16).ch == 0xC9 && ctx.screen.ScreenCell(20, 64).ch == 0xBC && ctx.screen.ScreenCell(18, 16).ch == 0xBA,
            ctx.screen.ScreenText(18, 18, 45), ctx.screen.ScreenText(19, 18, 45)};
  }
  void ExpectScreenGivenBack() const {
    for (int r = 15; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) ASSERT_EQ(ctx.screen.ScreenCell(r, c), background_[static_cast<size_t>(CellIndex(r, c))]) << r << "," << c;
    }
  }
  testing::ScratchSeason scratch_{testing::kNoSeason};
  const std::filesystem::path dir_ = scratch_.Path();
  std::optional<std::string> saved_;
  Grid background_{};
};

const std::vector<std::string> kLong = {"", std::string(70, 'A'), std::string(70, 'B'), "", "end"};
const std::string kLongBytes = std::string(70, 'A') + "\r\n" + std::string(70, 'B') + "\r\n\r\n\r\nend\r\n\f";  // 154

// A spooler that cannot run, fails or reads only part of the report has not printed it: the
// not-ready prompt with the spooler's reason, nothing counted, no process left.
TEST_F(SpoolerPrintTest, SpoolerFailuresAreNotReadyAndNotCounted) {
  struct Case {
    std::string command;
    std::string problem;  // "" for the shell's own words on a missing command
  };
  for (const Case& c : std::vector<Case>{{"nonexistent-spw-spooler", ""},
                                         {"exit 1", "Spooler Ended With Status 1"},
                                         {"true", "Spooler Read Only 0 Of 154 Bytes"},
                                         {"head -c 100", "Spooler Read Only 100 Of 154 Bytes"}}) {
    SCOPED_TRACE(c.command);
    UseSpooler(c.command);
    seen_.clear();
    term->tones.clear();
    Detail detail;
    int attr = 0;
    HelpTopic topic = 0;
    EXPECT_FALSE(Print(kLong, {[&] {
      detail = ReadDetail();
      attr = ctx.screen.ScreenCell(14, 18).attr;
      topic = ctx.settings.helpTopic;
      term->PushKey("\x1b");
    }}));
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].substr(0, kNotReady.size()), kNotReady);
    EXPECT_EQ(attr, ctx.colors.textAttr + 128);
    EXPECT_EQ(topic, 210);
    EXPECT_EQ((std::vector<int>{750, 480}), term->tones);
    EXPECT_TRUE(detail.framed);
    if (c.problem.empty()) {
      EXPECT_NE(detail.first.find("nonexistent-spw-spooler"), std::string::npos) << detail.first;
      EXPECT_NE(detail.first.find("not found"), std::string::npos) << detail.first;
    } else {
      EXPECT_EQ(detail.first, Padded(c.problem));
    }
    EXPECT_EQ(detail.second, Padded("Any Key Sends The Whole Report Again"));
    EXPECT_EQ(ctx.printer.Timeout(), 20);
    ExpectScreenGivenBack();
    EXPECT_TRUE(NoChildren());
  }
  // Not one of them counted: the next report still gets its form feed.
  ctx.printer.UseTest(-1);
  seen_.clear();
  EXPECT_TRUE(Print(kReport, {Key(" ")}));
  EXPECT_EQ(ctx.printer.TestBytes(), kReportBytes);
}

// The spooler has gone, so a key sends all of the report again as a new job, never the rest.
TEST_F(SpoolerPrintTest, RetryAfterASpoolerFailureSendsTheWholeReportAgain) {
  UseSpooler("if [ -e tried ]; then cat >> out; else touch tried; head -c 10 >> out; fi");
  Detail detail;
  EXPECT_TRUE(Print(kLong, {[&] {
                              detail = ReadDetail();
                              term->PushKey("x");
                            },
                            Key(" ")}));
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(detail.first, Padded("Spooler Read Only 10 Of 154 Bytes"));
  EXPECT_EQ(seen_[1], kPrinted);
  EXPECT_EQ(Out(), kLongBytes.substr(0, 10) + kLongBytes);
  EXPECT_TRUE(NoChildren());
}

// A spooler that never ends: after ten seconds the prompt, where a key waits on and Esc
// stops it; the right button gives up while it is waited on.
TEST_F(SpoolerPrintTest, SpoolerThatNeverEndsIsWaitedOnOrGivenUp) {
  UseSpooler("exec sleep 60");
  std::vector<Detail> details;
  term->PushPause(182);  // ten seconds go by
  EXPECT_FALSE(Print(kLong, {[&] {
                               details.push_back(ReadDetail());
                               term->PushKey(" ");
                               term->PushPause(182);
                             },
                             [&] {
                               details.push_back(ReadDetail());
                               term->PushKey("\x1b");
                             }}));
  ASSERT_EQ(details.size(), 2u);
  for (const Detail& d : details) {
    EXPECT_TRUE(d.framed);
    EXPECT_EQ(d.first, Padded("Spooler Has Not Finished After 10 Seconds"));
    EXPECT_EQ(d.second, Padded("Any Key Waits Again, Esc Stops The Spooler"));
  }
  EXPECT_EQ(seen_[0].substr(0, kNotReady.size()), kNotReady);
  ExpectScreenGivenBack();
  EXPECT_TRUE(NoChildren());

  // Given up before the ten seconds are out: no prompt at all.
  term->PushMouse(20, 40, 2);
  seen_.clear();
  EXPECT_FALSE(Print(kLong, {}));
  EXPECT_TRUE(NoChildren());
  term->PushMouse(20, 40, 0);
  (void)ctx.screen.ReadKey();
}

}  // namespace
}  // namespace spw
