#include "store/printer.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/scratch_season.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Runs in a scratch current directory with SPREADWISE_PRINTER under the test's control.
class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv("SPREADWISE_PRINTER")) saved_ = v;
    unsetenv("SPREADWISE_PRINTER");
  }
  void TearDown() override {
    printer_.EndJob();
    if (saved_) {
      setenv("SPREADWISE_PRINTER", saved_->c_str(), 1);
    } else {
      unsetenv("SPREADWISE_PRINTER");
    }
  }
  static void Use(const std::string& dest) { setenv("SPREADWISE_PRINTER", dest.c_str(), 1); }
  int16_t Send(const std::string& text) {
    int16_t written = 123;
    printer_.Write(1, text, written);
    return written;
  }
  // The test process has no child left, running or waiting to be reaped.
  static bool NoChildren() {
    errno = 0;
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
  }
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  testing::ScratchSeason scratch_{testing::kNoSeason};
  const fs::path dir_ = scratch_.Path();
  std::optional<std::string> saved_;
  Printer printer_;
};

TEST_F(PrinterTest, DefaultFileGetsExactBytesAppended) {
  EXPECT_EQ(PrinterDestination(), "PRINTER.TXT");
  std::string line = "Week 3\r\n\x0c\xC9\0end"s;
  EXPECT_EQ(Send(line), -1);
  printer_.EndJob();
  EXPECT_EQ(Send("more"), -1);
  printer_.EndJob();
  EXPECT_EQ(Slurp(dir_ / "PRINTER.TXT"), line + "more");
}

TEST_F(PrinterTest, EmptyTextAndOtherPorts) {
  EXPECT_EQ(Send(""), -1);
  int16_t written = 5;
  printer_.Write(2, "abc", written);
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
  printer_.EndJob();
  EXPECT_EQ(Slurp(dir_ / "LPT1"), "ok");
}

TEST_F(PrinterTest, SpoolerReceivesBytesByJobEnd) {
  fs::path out = dir_ / "spooled.txt";
  Use("|cat > '" + out.string() + "'");
  std::string text(20000, 'x');  // more than one pipe write
  text += "\r\nlast\r\n\x0c";
  EXPECT_EQ(Send(text), -1);
  EXPECT_EQ(Send("tail"), -1);
  printer_.EndJob();
  EXPECT_EQ(Slurp(out), text + "tail");
}

// A spooler has printed a job only when it exits with status 0 having read all of it; its
// first line of error output, made safe for the screen, says why not.
TEST_F(PrinterTest, SpoolerEndDecidesWhetherTheJobWasPrinted) {
  const std::string text = std::string(400, 'a') + std::string(600, 'b');  // 1000 bytes
  struct Case {
    std::string command;
    PrinterStatus status;
    std::string problem;  // "" when printed
    std::string out;      // what the spooler passed on to the file "out"
  };
  const std::vector<Case> cases = {
      {"cat > out", PrinterStatus::Ready, "", text},
      {"cat > out; echo 'a warning only' >&2", PrinterStatus::Ready, "", text},
      {"nonexistent-spw-spooler", PrinterStatus::SpoolerFailed, "nonexistent-spw-spooler", ""},
      {"exit 1", PrinterStatus::SpoolerFailed, "Spooler Ended With Status 1", ""},
      {"true", PrinterStatus::SpoolerFailed, "Spooler Read Only 0 Of 1000 Bytes", ""},
      {"head -c 100 > out", PrinterStatus::SpoolerFailed, "Spooler Read Only 100 Of 1000 Bytes", text.substr(0, 100)},
      {"cat > out; kill -TERM $$", PrinterStatus::SpoolerFailed, "Spooler Stopped By Signal 15", text},
      // Only the first line that holds something, with its controls made harmless and its
      // UTF-8 turned into the screen's code page.
      {"printf '\\n  \\nlp: \\033[31mno\\tprinter\\007 caf\\303\\251\\r\\nsecond line\\n' >&2; exit 3",
       PrinterStatus::SpoolerFailed, "lp: ?[31mno printer? caf\x82", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    fs::remove(dir_ / "out");
    Use("|" + c.command);
    EXPECT_EQ(Send(text.substr(0, 400)), -1);
    EXPECT_EQ(Send(text.substr(400)), -1);  // taken by the pipe, whatever becomes of it
    EXPECT_EQ(printer_.FinishJob(60000), c.status);
    if (c.command == "nonexistent-spw-spooler") {
      EXPECT_NE(printer_.Problem().find("nonexistent-spw-spooler"), std::string::npos) << printer_.Problem();
      EXPECT_NE(printer_.Problem().find("not found"), std::string::npos) << printer_.Problem();
    } else if (!c.problem.empty()) {
      EXPECT_EQ(printer_.Problem(), c.problem);
    }
    EXPECT_EQ(Slurp(dir_ / "out"), c.out);
    EXPECT_TRUE(NoChildren());  // the spooler is reaped, not left a zombie
  }
  Use("|");
  EXPECT_EQ(Send("x"), 0);
  EXPECT_EQ(printer_.WriteStatus(), PrinterStatus::SpoolerFailed);
  EXPECT_EQ(printer_.FinishJob(0), PrinterStatus::SpoolerFailed);
  EXPECT_EQ(printer_.Problem(), "No Spooler Command After |");
}

TEST_F(PrinterTest, SpoolerThatHasEndedFailsTheJobOnceItsPipeIsFull) {
  printer_.SetTimeout(1);
  Use("|true");
  const std::string block(100000, 'x');  // more than the pipe holds
  ASSERT_GE(Send(block), 0);
  // Until true has gone, a full pipe looks like a printer that is merely slow.
  for (int k = 0; k < 1000 && printer_.WriteStatus() == PrinterStatus::NotReady; ++k) EXPECT_EQ(Send("0123456789"), 0);
  EXPECT_EQ(printer_.WriteStatus(), PrinterStatus::SpoolerFailed);
  EXPECT_EQ(printer_.FinishJob(0), PrinterStatus::SpoolerFailed);
  EXPECT_TRUE(printer_.Problem().starts_with("Spooler Read Only 0 Of ")) << printer_.Problem();
  EXPECT_TRUE(NoChildren());
}

// A spooler that never ends is stopped when its job is given up, however it treats SIGTERM:
// one print after another leaves no process behind.
TEST_F(PrinterTest, SpoolerGivenUpIsStoppedAndReaped) {
  for (const std::string command : {"exec sleep 60", "trap '' TERM; sleep 60; sleep 60", "sleep 60 & wait", "exec sleep 60"}) {
    SCOPED_TRACE(command);
    Use("|" + command);
    EXPECT_EQ(Send("a report\r\n\f"), -1);
    EXPECT_EQ(printer_.FinishJob(0), PrinterStatus::SpoolerBusy);
    EXPECT_EQ(printer_.FinishJob(20), PrinterStatus::SpoolerBusy);  // waiting on for the same job
    printer_.CancelJob();
    EXPECT_TRUE(NoChildren());
  }
  // One left waiting on is given up when the next job starts.
  Use("|exec sleep 60");
  EXPECT_EQ(Send("first"), -1);
  EXPECT_EQ(printer_.FinishJob(0), PrinterStatus::SpoolerBusy);
  Use("|cat > out");
  EXPECT_EQ(Send("second"), -1);
  EXPECT_EQ(printer_.FinishJob(60000), PrinterStatus::Ready);
  EXPECT_EQ(Slurp(dir_ / "out"), "second");
  EXPECT_TRUE(NoChildren());
  // And a printer that goes gives up the job it is still sending.
  {
    Printer other;
    Use("|exec sleep 60");
    int16_t written = 0;
    other.Write(1, "never finished", written);
    EXPECT_EQ(written, -1);
    EXPECT_FALSE(NoChildren());
  }
  EXPECT_TRUE(NoChildren());
}

// Whatever the name says, a destination that is one of the season's files is never written,
// and one that the open would have made is not left behind.
TEST_F(PrinterTest, SeasonFilesAreRefusedAsPrinters) {
  const std::vector<std::string> season = {"SCHED95P.DAT", "TEAMS95P.DAT", "BETS95P.DAT", "PICKS95P.DAT", "SPW1994.DAT",
                                           "CONFIG.DAT",   "SPW.IDX",      "SPW.TXT",     "SPW-OPN.DAT"};
  for (const std::string& name : season) std::ofstream(dir_ / name, std::ios::binary) << "season " << name;
  fs::create_symlink("TEAMS95P.DAT", dir_ / "printer-link");
  fs::create_hard_link(dir_ / "SPW1994.DAT", dir_ / "printer-hard");
  struct Case {
    std::string destination;
    std::string file;
  };
  std::vector<Case> cases;
  for (const std::string& name : season) cases.push_back({name, name});
  cases.push_back({"./SCHED95P.DAT", "SCHED95P.DAT"});
  cases.push_back({(dir_ / "CONFIG.DAT").string(), "CONFIG.DAT"});
  cases.push_back({"printer-link", "TEAMS95P.DAT"});
  cases.push_back({"printer-hard", "SPW1994.DAT"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    Use(c.destination);
    EXPECT_EQ(Send("report\r\n"), 0);
    EXPECT_EQ(printer_.WriteStatus(), PrinterStatus::SeasonFile);
    EXPECT_EQ(printer_.Problem(), "The Printer Is The Season File " + c.file);
    EXPECT_EQ(printer_.FinishJob(0), PrinterStatus::Ready);
  }
  for (const std::string& name : season) EXPECT_EQ(Slurp(dir_ / name), "season " + name);
  // A season file not made yet is not made by printing into it.
  fs::remove(dir_ / "PICKS95P.DAT");
  fs::create_symlink("PICKS95P.DAT", dir_ / "dangling-link");
  for (const std::string destination : {"PICKS95P.DAT", "dangling-link"}) {
    SCOPED_TRACE(destination);
    Use(destination);
    EXPECT_EQ(Send("report\r\n"), 0);
    EXPECT_EQ(printer_.WriteStatus(), PrinterStatus::SeasonFile);
    EXPECT_FALSE(fs::exists(dir_ / "PICKS95P.DAT"));
  }
  // Any other file is a printer.
  Use("REPORT.TXT");
  EXPECT_EQ(Send("report\r\n"), -1);
  EXPECT_EQ(printer_.FinishJob(0), PrinterStatus::Ready);
  EXPECT_EQ(Slurp(dir_ / "REPORT.TXT"), "report\r\n");
}

// The wait limit is in ticks: at the print's limit of 1 a destination that stops taking bytes
// is given one tick (55 ms) before the byte is refused.
TEST_F(PrinterTest, StalledDestinationWaitsOnlyTheLimit) {
  EXPECT_EQ(printer_.Timeout(), 20);  // a new printer's limit
  printer_.SetTimeout(1);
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
  EXPECT_EQ(printer_.WriteStatus(), PrinterStatus::NotReady);  // still running: the job can go on
  // One wait of about 55 ms, never less; a busy machine may make it longer, so no upper bound.
  EXPECT_GE(elapsed, std::chrono::milliseconds(50));
  printer_.CancelJob();
  EXPECT_TRUE(NoChildren());
}

}  // namespace
}  // namespace spw
