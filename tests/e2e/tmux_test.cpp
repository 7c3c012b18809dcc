// The program inside a real tmux, which keeps its own copy of the screen from what it
// understood of the program's output and draws that on the outer terminal. Every screen of
// a session must read there as it reads with the program straight on the terminal, both with
// TERM=tmux-256color and with TERM=xterm-256color, which many tmux set-ups give programs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/program_fixture.hpp"

namespace spw::e2e {
namespace {

std::string FindTmux() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    const std::string path = std::string(dir) + "/tmux";
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

struct Step {
  std::string keys;
  std::string shows;  // text the direct screen shows once the keys have taken effect
};

// Menus, a drop-down switch both ways, the team list scrolled down and up, the analysis
// window, the help viewer, the calculator's tape and the week list.
std::vector<Step> Session() {
  std::vector<Step> steps = {{std::string(keys::Right), "Data Entry..."},
                             {std::string(keys::Right), "Picks..."},
                             {std::string(keys::Left), "Data Entry..."},
                             {std::string(keys::Enter), "Arizona"}};
  for (int k = 0; k < 22; ++k) steps.push_back({std::string(keys::Down), ""});
  for (int k = 0; k < 22; ++k) steps.push_back({std::string(keys::Up), ""});
  steps.push_back({std::string(keys::Enter), ""});
  steps.push_back({std::string(keys::Esc), ""});
  steps.push_back({std::string(keys::Esc), ""});
  steps.push_back({keys::Alt('a'), "Picks..."});
  steps.push_back({std::string(keys::Enter), "vs. DALLAS"});
  steps.push_back({std::string(keys::Down), ""});
  steps.push_back({std::string(keys::Esc), ""});
  steps.push_back({keys::F(1), ""});
  steps.push_back({std::string(keys::PgDn), ""});
  steps.push_back({std::string(keys::Esc), ""});
  steps.push_back({keys::Alt('m'), "Calculator"});
  steps.push_back({std::string(keys::Enter), "Calculator \u255e"});
  for (const char* entry : {"12\r", "+30\r", "*2\r", "-5\r", "/3\r", "+1\r", "-2\r", "+7\r", "*4\r", "\r"})
    steps.push_back({entry, ""});
  steps.push_back({std::string(keys::Esc), ""});
  steps.push_back({keys::Alt('s'), "Date Of Games..."});
  steps.push_back({std::string(keys::Enter), "09/03/95"});
  for (int k = 0; k < 12; ++k) steps.push_back({std::string(keys::Down), ""});
  steps.push_back({std::string(keys::Esc), ""});
  return steps;
}

// The first cell where the two screens differ in character, in background, or in the
// foreground of a character that is not blank; "" when none.
std::string Difference(const PtyScreen& direct, const PtyScreen& tmux) {
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const std::string a = direct.Text(row, col, 1), b = tmux.Text(row, col, 1);
      const bool blank = a == " ";
      if (a != b || direct.Bg(row, col) != tmux.Bg(row, col) ||
          (!blank && direct.Fg(row, col) != tmux.Fg(row, col)))
        return "row " + std::to_string(row) + " column " + std::to_string(col) + ": \"" + a + "\" in " +
               std::to_string(direct.Attr(row, col)) + " straight, \"" + b + "\" in " +
               std::to_string(tmux.Attr(row, col)) + " under tmux\n  straight: " + direct.Row(row) +
               "\n  tmux:     " + tmux.Row(row);
    }
  }
  return "";
}

class TmuxTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_TRUE(tmuxDir_.Ok());
    ASSERT_TRUE(tmuxDir_.CopyFrom(SPW_SEASON_DIR));
  }
  void TearDown() override { KillServer(); }
  void KillServer() {
    if (socket_.empty()) return;
    const std::string kill = "'" + tmux_ + "' -S '" + socket_ + "' kill-server >/dev/null 2>&1";
    [[maybe_unused]] int ignored = std::system(kill.c_str());
    socket_.clear();
  }
  // The program in a tmux of its own (a private server with its socket in the scratch
  // directory, no status line) in a second copy of the season, drawn on a terminal of the
  // harness's type.
  std::unique_ptr<PtyScreen> UnderTmux(const std::string& innerTerm) {
    const std::string conf = tmuxDir_.Path() + "/tmux.conf";
    std::ofstream(conf) << "set -g status off\nset -s escape-time 0\n";
    socket_ = tmuxDir_.Path() + "/tmux-" + innerTerm;
    LaunchSpec launch;
    launch.program = "/usr/bin/env";
    launch.args = {"-u", "TMUX", tmux_, "-S", socket_, "-f", conf, "new-session", "-x", "80", "-y", "25",
                   "-c", tmuxDir_.Path(),
                   "env TERM=" + innerTerm + " SPREADWISE_TODAY=951001 '" + std::string(SPW_BINARY) + "'"};
    launch.workDir = tmuxDir_.Path();
    return std::make_unique<PtyScreen>(launch);
  }
  std::string tmux_ = FindTmux();
  std::string socket_;
  TempDir tmuxDir_{"spw-e2e-tmux"};
};

TEST_F(TmuxTest, EveryScreenReadsAsItDoesWithoutTmux) {
  if (HarnessTerm() != "xterm-256color") GTEST_SKIP() << "tmux draws for its own terminal: one type is enough";
  if (tmux_.empty()) GTEST_SKIP() << "tmux is not installed";
  for (const char* inner : {"xterm-256color", "tmux-256color"}) {
    SCOPED_TRACE(std::string("TERM=") + inner + " inside tmux");
    auto direct = AtMenu();
    auto tmux = UnderTmux(inner);
    ASSERT_TRUE(tmux && tmux->Started());
    ASSERT_TRUE(tmux->WaitText(13, 16, kWelcome));
    tmux->Send(" ");
    ASSERT_TRUE(tmux->WaitText(1, 2, "F1=Help"));
    int number = 0;
    for (const Step& step : Session()) {
      ++number;
      direct->Send(step.keys);
      tmux->Send(step.keys);
      if (!step.shows.empty()) {
        ASSERT_TRUE(direct->WaitAnywhere(step.shows)) << "step " << number;
      }
      direct->WaitSettled();
      // Both screens keep reading meanwhile: either may still be drawing on a busy machine.
      tmux->SetReportTimeouts(false);
      const bool same = tmux->WaitFor([&](const PtyScreen& t) {
        direct->Pump(0);
        return Difference(*direct, t).empty();
      });
      ASSERT_TRUE(same) << "step " << number << ": " << Difference(*direct, *tmux);
    }
    direct.reset();
    tmux.reset();
    KillServer();
  }
}

}  // namespace
}  // namespace spw::e2e
