#include "reports/print.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/state.hpp"
#include "extras/colors.hpp"
#include "headless_console.hpp"
#include "ui/platform/headless.hpp"
#include "ui/printer.hpp"
#include "ui/services.hpp"

namespace spw {
namespace {

const std::string kPrinted = "Report Printed ...  Press Any Key To Continue";
const std::string kNotReady = "Printer Is Not Ready...        ";

class PrintReportTest : public ::testing::Test, protected HeadlessConsole {
 protected:
  PrintReportTest() : HeadlessConsole(true, true) {
    int16_t present = 0;
    MouseReset(present);
    MouseShow();
    colors_ = StartupColors(true);
    ApplyScheme(colors_, 3);
    colors_.mousePresent = present;
    State() = ProgramState{};
    State().helpTopic = 245;
    SetPrinterTimeout(20);
    UseTestPrinter(-1);
    Locate(14, 18);
  }
  ~PrintReportTest() override {
    StopTestPrinter();
    SetPrinterTimeout(20);  // the limit the program starts with, for the tests that follow
  }
  // Prints, answering each wait with the next reply; the screen at the cursor is noted at
  // every wait.
  bool Print(const std::vector<std::string>& lines, std::vector<std::function<void()>> replies) {
    size_t next = 0;
    term->onExhausted = [&, replies] {
      seen_.push_back(ScreenText(14, 18, 45));
      if (next >= replies.size()) throw std::runtime_error("an unexpected wait: " + seen_.back());
      replies[next++]();
    };
    return PrintReport(lines, static_cast<int>(lines.size()) - 1, 1, colors_);
  }
  std::function<void()> Key(const std::string& key) {
    return [this, key] { term->PushKey(key); };
  }
  ColorSet colors_;
  std::vector<std::string> seen_;
};

const std::vector<std::string> kReport = {"", "ABCDEFGHIJKLMNOP", "second", "", "fourth"};
const std::string kReportBytes = "ABCDEFGHIJKLMNOP\r\nsecond\r\n\r\n\r\nfourth\r\n\f";

TEST_F(PrintReportTest, LinesWithABlankLineBeforeTheThirdAndAFormFeed) {
  EXPECT_TRUE(Print(kReport, {Key(" ")}));
  EXPECT_EQ(TestPrinterBytes(), kReportBytes);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0], kPrinted);
  EXPECT_EQ(ScreenCell(14, 18).attr, colors_.textAttr);
  EXPECT_EQ(TestPrinterJobs(), 1);  // the job ends with the report, not at the program's end
  EXPECT_EQ(PrinterTimeout(), 20);
  EXPECT_TRUE(term->tones.empty());
  // Every report gets its form feed; a report of two lines has no blank line added.
  UseTestPrinter(-1);
  EXPECT_TRUE(Print({"", "a", "b"}, {Key(" ")}));
  EXPECT_EQ(TestPrinterBytes(), "a\r\nb\r\n\f");
}

TEST_F(PrintReportTest, StoppedPrinterResumesFromTheFirstCharacterNotTaken) {
  UseTestPrinter(10);
  int16_t limitDuringPrompt = 0;
  HelpTopic topicDuringPrompt = 0;
  std::string takenAtPrompt;
  int attrAtPrompt = 0;
  const bool done = Print(kReport, {[&] {
                                      limitDuringPrompt = PrinterTimeout();
                                      topicDuringPrompt = State().helpTopic;
                                      takenAtPrompt = TestPrinterBytes();
                                      attrAtPrompt = ScreenCell(14, 18).attr;
                                      TestPrinterAccept(3);  // takes a little more, then stops again
                                      term->PushKey("x");
                                    },
                                    [&] {
                                      TestPrinterAccept(-1);
                                      term->PushKey("\r");
                                    },
                                    Key(" ")});
  EXPECT_TRUE(done);
  ASSERT_EQ(seen_.size(), 3u);
  EXPECT_EQ(seen_[0].substr(0, kNotReady.size()), kNotReady);
  EXPECT_EQ(attrAtPrompt, colors_.textAttr + 128);  // blinking
  EXPECT_EQ(takenAtPrompt, "ABCDEFGHIJ");
  EXPECT_EQ(limitDuringPrompt, 1);
  EXPECT_EQ(topicDuringPrompt, 210);
  EXPECT_EQ(seen_[2], kPrinted);
  EXPECT_EQ(TestPrinterBytes(), kReportBytes);  // from character 11 on, nothing twice
  EXPECT_EQ((std::vector<int>{750, 480, 750, 480}), term->tones);
  EXPECT_EQ(PrinterTimeout(), 20);
  EXPECT_EQ(TestPrinterJobs(), 1);
}

TEST_F(PrintReportTest, EscOrTheRightButtonAbandonsAndTheNextReportStillEjects) {
  SetPrinterTimeout(7);
  // The printer stops in the last line, before the form feed goes out.
  UseTestPrinter(static_cast<int>(kReportBytes.size()) - 4);
  EXPECT_FALSE(Print(kReport, {Key("\x1b")}));
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(ScreenText(14, 18, 45).find("Report Printed"), std::string::npos);
  EXPECT_EQ(PrinterTimeout(), 7);
  EXPECT_EQ(TestPrinterJobs(), 1);  // an abandoned print ends its job too

  UseTestPrinter(5);
  seen_.clear();
  EXPECT_FALSE(Print(kReport, {[&] { term->PushMouse(20, 40, 2); }}));
  EXPECT_EQ(seen_.size(), 1u);
  term->PushMouse(20, 40, 0);
  (void)ReadKey();

  UseTestPrinter(-1);
  seen_.clear();
  EXPECT_TRUE(Print(kReport, {Key(" ")}));
  EXPECT_EQ(TestPrinterBytes(), kReportBytes);  // with its form feed
}

}  // namespace
}  // namespace spw
