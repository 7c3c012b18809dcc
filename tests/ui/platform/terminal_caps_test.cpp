// The capability record: its strings filled in with parameters (by hand-worked cases, and
// against terminfo's own tiparm for every entry installed here), the padding strip, the
// colour swap, and reading a terminal type.
#include "platform/terminal_caps.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <curses.h>
#include <term.h>

namespace spw {
namespace {

constexpr const char* kXtermSetaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";

TEST(TerminalCaps, ParametersFilledInByTerminfosRules) {
  struct Case {
    const char* cap;
    int p1, p2;
    std::string want;
  };
  const Case cases[] = {
      {"\x1b[%i%p1%d;%p2%dH", 4, 9, "\x1b[5;10H"},  // %i: one-based
      {"\x1b[%p1%dX", 40, 0, "\x1b[40X"},
      {"%%%p1%d", 3, 0, "%3"},
      // xterm's colours: three branches of one condition.
      {kXtermSetaf, 1, 0, "\x1b[31m"},
      {kXtermSetaf, 12, 0, "\x1b[94m"},
      {kXtermSetaf, 100, 0, "\x1b[38;5;100m"},
      // rep: the character, then CSI with the count less one.
      {"%p1%c\x1b[%p2%{1}%-%db", 'x', 5, "x\x1b[4b"},
      // Addressing by characters offset by a space, and a NUL sent as 0200.
      {"\x1b=%p1%' '%+%c%p2%' '%+%c", 3, 0, "\x1b=# "},
      {"%p1%c", 0, 0, "\x80"},
      // printf's conversions, flags and widths.
      {"%p1%02d", 7, 0, "07"},
      {"%p1%3d|", 7, 0, "  7|"},
      {"%p1%:-3d|", 7, 0, "7  |"},
      {"%p1%x %p1%X %p1%o", 255, 0, "ff FF 377"},
      // Operands in the order pushed; division by zero gives 0.
      {"%p1%p2%-%d", 10, 3, "7"},
      {"%p1%p2%/%d,%p1%p2%m%d", 7, 0, "0,0"},
      {"%p1%p2%m%d", 7, 3, "1"},
      {"%p1%{2}%*%{1}%+%d", 20, 0, "41"},
      {"%p1%{6}%&%d %p1%{8}%|%d %p1%{5}%^%d", 6, 0, "6 14 3"},
      {"%p1%!%d %p2%!%d %p1%~%d", 0, 4, "1 0 -1"},
      {"%p1%Pa%ga%ga%+%d", 4, 0, "8"},
      {"%p1%PA%gA%d", 9, 0, "9"},
      // Conditions: comparisons, else-if chains, nesting, logical and/or.
      {"%?%p1%p2%>%tbig%esmall%;", 5, 3, "big"},
      {"%?%p1%p2%>%tbig%esmall%;", 3, 5, "small"},
      {"%?%p1%{1}%=%tone%e%p1%{2}%=%ttwo%eother%;", 2, 0, "two"},
      {"%?%p1%{1}%=%tone%e%p1%{2}%=%ttwo%eother%;", 3, 0, "other"},
      {"%?%p1%{1}%=%tone%e%p1%{2}%=%ttwo%eother%;", 1, 0, "one"},
      {"%?%p1%t[%?%p2%tb%ec%;]%;.", 1, 0, "[c]."},
      {"%?%p1%t[%?%p2%tb%ec%;]%;.", 0, 1, "."},
      {"%?%p1%p2%A%ty%en%;%?%p1%p2%O%ty%en%;", 1, 0, "ny"},
      {"%?%p1%t%'%'%c%;.", 1, 0, "%."},  // a quoted "%" inside a branch, taken and skipped
      {"%?%p1%t%'%'%c%;.", 0, 0, "."},
      // Padding is text here; it is stripped from the capabilities before use.
      {"\x1b[%p1%dX$<5>", 3, 0, "\x1b[3X$<5>"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_TRUE(ExpandCap(c.cap, c.p1, c.p2, out)) << ::testing::PrintToString(c.cap);
    EXPECT_EQ(out, c.want) << ::testing::PrintToString(c.cap) << " with " << c.p1 << ", " << c.p2;
  }
  // Strings, unknown operators and broken strings cannot be filled with numbers.
  for (const char* broken : {"%p1%s", "%p1%l%d", "%p0%d", "%{12", "%q", "abc%", "%'x", "%Pz%g1"}) {
    std::string out;
    EXPECT_FALSE(ExpandCap(broken, 1, 2, out)) << broken;
    EXPECT_EQ(FormatCap(broken, 1, 2), "") << broken;
  }
  EXPECT_EQ(FormatCap("", 1, 2), "");
}

// Every entry of the terminfo database on this machine.
std::vector<std::string> TerminfoEntries() {
  std::set<std::string> names;
  std::vector<std::string> dirs = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  if (const char* own = std::getenv("TERMINFO")) dirs.emplace_back(own);
  for (const std::string& dir : dirs) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file(ec)) names.insert(it->path().filename().string());
    }
  }
  return {names.begin(), names.end()};
}

// What tiparm makes of the capability with these parameters, or nothing.
std::optional<std::string> Tiparm(const char* cap, int p1, int p2) {
  const char* s = tiparm(cap, p1, p2);
  if (s == nullptr) return std::nullopt;
  return std::string(s);
}

TEST(TerminalCaps, ParametersFilledInAsTerminfoDoesForEveryInstalledTerminal) {
  // The parameterised strings the program sends, with the values it gives them.
  struct Use {
    const char* name;
    int firstTo, secondTo;  // parameters 0..firstTo and 0..secondTo (-1: one parameter)
  };
  const Use uses[] = {{"cup", 30, 99}, {"csr", 30, 30}, {"hpa", 99, -1},   {"vpa", 30, -1},
                      {"cuf", 99, -1}, {"cub", 99, -1}, {"cuu", 30, -1},   {"cud", 30, -1},
                      {"ech", 99, -1}, {"indn", 5, -1}, {"rin", 5, -1},    {"setaf", 255, -1},
                      {"setab", 255, -1}, {"setf", 15, -1}, {"setb", 15, -1}, {"Ss", 6, -1}};
  std::vector<std::string> entries = TerminfoEntries();
  if (entries.empty()) GTEST_SKIP() << "no terminfo database";
  TERMINAL* before = cur_term;
  int terminals = 0, compared = 0;
  for (const std::string& name : entries) {
    int err = 0;
    if (setupterm(name.c_str(), STDERR_FILENO, &err) != OK) continue;
    ++terminals;
    for (const Use& use : uses) {
      const char* cap = tigetstr(use.name);
      if (cap == nullptr || cap == reinterpret_cast<char*>(-1)) continue;
      for (int a = 0; a <= use.firstTo; ++a) {
        for (int b = 0; b <= std::max(use.secondTo, 0); ++b) {
          std::optional<std::string> want = Tiparm(cap, a, b);
          if (!want) continue;
          std::string out;
          ASSERT_TRUE(ExpandCap(cap, a, b, out)) << name << " " << use.name << " " << ::testing::PrintToString(cap);
          ASSERT_EQ(out, *want) << name << " " << use.name << " " << ::testing::PrintToString(cap) << " with " << a
                                << ", " << b;
          ++compared;
        }
      }
    }
    const char* rep = tigetstr("rep");
    if (rep != nullptr && rep != reinterpret_cast<char*>(-1)) {
      for (int n = 1; n <= 99; ++n) {
        std::string out;
        ASSERT_TRUE(ExpandCap(rep, 'x', n, out)) << name;
        ASSERT_EQ(out, Tiparm(rep, 'x', n).value_or("")) << name << " rep " << n;
      }
    }
    TERMINAL* mine = set_curterm(before);
    del_curterm(mine);
  }
  EXPECT_GT(terminals, 0);
  RecordProperty("terminals", terminals);
  RecordProperty("compared", compared);
}

TEST(TerminalCaps, PaddingStrippedAndColoursSwapped) {
  EXPECT_EQ(StripPadding("\x1b[H$<5>\x1b[2J$<50/*>"), "\x1b[H\x1b[2J");
  EXPECT_EQ(StripPadding("$5 $<2"), "$5 $<2");  // no delay there
  // Text-mode order: blue 1, green 2, cyan 3, red 4; ANSI's: red 1, green 2, yellow 3, blue 4.
  const int ansiOf[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int color = 0; color < 16; ++color) EXPECT_EQ(AnsiColor(color), ansiOf[color]) << color;
  // The backend's strings lose their padding with the rest.
  TermCaps caps;
  caps.rmcup = "\x1b[?1049l$<2>";
  caps.setShape = "\x1b[%p1%d q$<1>";
  PrepareTermCaps(caps, true);
  EXPECT_EQ(caps.rmcup, "\x1b[?1049l");
  EXPECT_EQ(FormatCap(caps.setShape, 2), "\x1b[2 q");
}

// TERM as a test sets it, put back afterwards.
class TermVariable {
 public:
  TermVariable() {
    const char* now = std::getenv("TERM");
    if (now != nullptr) saved_ = now;
  }
  ~TermVariable() {
    if (saved_) {
      setenv("TERM", saved_->c_str(), 1);
    } else {
      unsetenv("TERM");
    }
  }
  TermVariable(const TermVariable&) = delete;
  TermVariable& operator=(const TermVariable&) = delete;

 private:
  std::optional<std::string> saved_;
};

TEST(TerminalCaps, TerminalTypeReadOrRefused) {
  TermVariable term;
  TERMINAL* before = cur_term;
  TermCaps caps;
  unsetenv("TERM");
  EXPECT_EQ(ReadTerminalType(caps, true), "the terminal type is unknown: TERM is not set");
  setenv("TERM", "no-such-terminal-anywhere", 1);
  EXPECT_EQ(ReadTerminalType(caps, true), "unknown terminal type 'no-such-terminal-anywhere'");
  setenv("TERM", "dumb", 1);
  EXPECT_EQ(ReadTerminalType(caps, true), "this terminal cannot address the cursor (TERM=dumb)");
  setenv("TERM", "xterm-256color", 1);
  ASSERT_EQ(ReadTerminalType(caps, true), "");
  // Read whole: what the writer uses and what the backend uses.
  EXPECT_EQ(FormatCap(caps.cup, 4, 9), "\x1b[5;10H");
  EXPECT_EQ(caps.depth, ColorDepth::Sixteen);
  EXPECT_EQ(caps.smkx, "\x1b[?1h\x1b=");
  EXPECT_EQ(FormatCap(caps.setShape, 4), "\x1b[4 q");
  EXPECT_FALSE(caps.blockIsVeryVisible);
  EXPECT_EQ(caps.pens[0x1E], (Pen{11, 4, 0}));  // yellow on blue
  set_curterm(before);
}

}  // namespace
}  // namespace spw
