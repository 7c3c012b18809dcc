#include "ui/printer.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace spw {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Runs in a scratch current directory with SPREADWISE_PRINTER under the test's control.
class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/spw-printer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    old_ = fs::current_path();
    fs::current_path(dir_);
    if (const char* v = std::getenv("SPREADWISE_PRINTER")) saved_ = v;
    unsetenv("SPREADWISE_PRINTER");
    oldTimeout_ = PrinterTimeout();
  }
  void TearDown() override {
    PrinterEndJob();
    SetPrinterTimeout(oldTimeout_);
    if (saved_) {
      setenv("SPREADWISE_PRINTER", saved_->c_str(), 1);
    } else {
      unsetenv("SPREADWISE_PRINTER");
    }
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static void Use(const std::string& dest) { setenv("SPREADWISE_PRINTER", dest.c_str(), 1); }
  static int16_t Send(const std::string& text) {
    int16_t written = 123;
    PrinterWrite(1, text, written);
    return written;
  }
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
  fs::path old_;
  std::optional<std::string> saved_;
  int16_t oldTimeout_ = 0;
};

TEST_F(PrinterTest, DefaultFileGetsExactBytesAppended) {
  EXPECT_EQ(PrinterDestination(), "PRINTER.TXT");
  std::string line = "Week 3\r\n\x0c\xC9\0end"s;
  EXPECT_EQ(Send(line), -1);
  PrinterEndJob();
  EXPECT_EQ(Send("more"), -1);
  PrinterEndJob();
  EXPECT_EQ(Slurp(dir_ / "PRINTER.TXT"), line + "more");
}

TEST_F(PrinterTest, EmptyTextAndOtherPorts) {
  EXPECT_EQ(Send(""), -1);
  int16_t written = 5;
  PrinterWrite(2, "abc", written);
  EXPECT_EQ(written, 0);
  EXPECT_FALSE(fs::exists(dir_ / "PRINTER.TXT"));
}

TEST_F(PrinterTest, UnopenableDestinationRefusesEveryByte) {
  Use("/nonexistent/dir/x");
  EXPECT_EQ(Send("abc"), 0);
  EXPECT_EQ(Send("abc"), 0);  // still not ready on a retry
  EXPECT_EQ(Send(""), -1);
  // Once the destination can be opened, a retry gets through.
  Use((dir_ / "LPT1").string());
  EXPECT_EQ(Send("ok"), -1);
  PrinterEndJob();
  EXPECT_EQ(Slurp(dir_ / "LPT1"), "ok");
}

TEST_F(PrinterTest, SpoolerReceivesBytesByJobEnd) {
  fs::path out = dir_ / "spooled.txt";
  Use("|cat > '" + out.string() + "'");
  std::string text(20000, 'x');  // more than one pipe write
  text += "\r\nlast\r\n\x0c";
  EXPECT_EQ(Send(text), -1);
  EXPECT_EQ(Send("tail"), -1);
  PrinterEndJob();
  EXPECT_EQ(Slurp(out), text + "tail");
}

TEST_F(PrinterTest, SpoolerThatExitsMakesWritesFail) {
  Use("|true");
  int16_t written = -1;
  for (int k = 0; k < 300 && written == -1; ++k) {
    written = Send("abc");  // the first writes may reach the pipe before true has gone
    if (written == -1) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(written, 0);
}

// The wait limit is in ticks: at the print's limit of 1 a destination that stops taking bytes
// is given one tick (55 ms) before the byte is refused.
TEST_F(PrinterTest, StalledDestinationWaitsOnlyTheLimit) {
  SetPrinterTimeout(1);
  Use("|sleep 3");  // never reads: the pipe fills up
  const std::string block(1000, 'p');
  int16_t written = -1;
  auto elapsed = std::chrono::steady_clock::duration{};
  for (int k = 0; k < 2000 && written == -1; ++k) {
    auto start = std::chrono::steady_clock::now();
    written = Send(block);
    elapsed = std::chrono::steady_clock::now() - start;
  }
  EXPECT_GE(written, 0);
  EXPECT_LT(written, 1000);
  // One wait of about 55 ms, never less; a busy machine may make it longer, so no upper bound.
  EXPECT_GE(elapsed, std::chrono::milliseconds(50));
}

}  // namespace
}  // namespace spw
