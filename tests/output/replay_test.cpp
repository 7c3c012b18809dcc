// Sessions of the program, recorded headless, replayed through the output layer into a
// terminal model (libvterm) for each terminal type the program serves. After every screen
// the program presented, the model must show that screen cell for cell: characters,
// colours (attributes on a terminal without colours) and the cursor; the rest of a larger
// terminal must stay blank in its default colours.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/scratch_season.hpp"
#include "e2e/pty_screen.hpp"
#include "store/config.hpp"
#include "shell/mainloop.hpp"
#include "shell/startup.hpp"
#include "base/cp437.hpp"
#include "platform/headless.hpp"
#include "platform/screen_writer.hpp"
#include "ui/services.hpp"

#include <curses.h>
#include <term.h>

namespace spw {
namespace {

namespace fs = std::filesystem;

// One step of a session: a screen to show, or something that happens to the terminal.
struct Frame {
  // Screen frames use grid and cursor, Resize frames use rows and cols, and CursesWrote carries
  // nothing but its label.
  enum class Kind : uint8_t { Screen, Resize, CursesWrote } kind = Kind::Screen;
  Grid grid{};
  CursorState cursor{};
  int rows = kScreenRows;  // Resize: the terminal's new size
  int cols = kScreenCols;
  std::string label;
};

// Keeps a copy of each presented screen in order, stamped with whatever label holds at that
// moment. One key can cause several frames, and they all carry the same name.
class RecordingTerminal : public HeadlessTerminal {
 public:
  using HeadlessTerminal::HeadlessTerminal;
  void Present(const Grid& grid, const CursorState& cursor) override {
    HeadlessTerminal::Present(grid, cursor);
    // The two zeros fill rows and cols, which Run reads for Resize frames alone.
    frames.push_back({Frame::Kind::Screen, grid, cursor, 0, 0, label});
  }
  std::vector<Frame> frames;
  std::string label;
};

// Thrown to unwind out of StartUp or MainLoop, so that the end of the program returns control to
// the recorder with the frames intact.
struct ProgramEnded {
  int status;
};
[[noreturn]] void ThrowOnEnd(int status) { throw ProgramEnded{status}; }

// A key for the session script, with the name the frames it causes carry.
struct Key {
  std::string key;
  std::string name;
  bool alt = false;
};

// X makes an extended key from a scan code, K takes the key string as it is. Both leave alt false,
// so a key pressed with Alt has to be written out as a full Key.
Key X(int scanCode, const std::string& name) { return {Ext(scanCode), name}; }
Key K(const std::string& key, const std::string& name) { return {key, name}; }
constexpr int kScanM = 50;

// The program from start-up through the menu, the team list (scrolled both ways), the
// help viewer, the calculator's tape (scrolled) and the exit question, in a copy of the
// tests' season.
std::vector<Frame> RecordProgramSession() {
  std::vector<Frame> frames;
  // Without the season's schedule file the result is empty, which the session test turns into a
  // skip.
  if (!fs::exists(fs::path(SPW_SEASON_DIR) / "SCHED95P.DAT")) return frames;
  testing::ScratchSeason scratch(SPW_SEASON_DIR);
  // The date is fixed at October 1, 1995 before StartUp, so the recorded screens do not change
  // with the day the test runs. It is cleared again at the end, whereas NO_COLOR stays unset for
  // the rest of the process.
  setenv("SPREADWISE_TODAY", "951001", 1);
  unsetenv("NO_COLOR");

  // Each key acts on the screen the previous one left, so adding or removing one shifts what the
  // later keys do. The names become frame labels, and the session test searches for several of
  // them.
  std::vector<Key> script = {K(" ", "welcome window closed")};
  for (int i = 0; i < 3; ++i) script.push_back(X(scan::Right, "menu title right"));
  script.push_back(X(scan::Left, "menu title left"));
  for (int i = 0; i < 4; ++i) script.push_back(X(scan::Down, "drop-down highlight down"));
  script.push_back(X(scan::Up, "drop-down highlight up"));
  script.push_back(X(scan::Left, "back to Data"));
  script.push_back(K("t", "Team Schedules..."));
  script.push_back(K("\r", "season list"));
  script.push_back(K("\r", "team list"));
  for (int i = 0; i < 22; ++i) script.push_back(X(scan::Down, "team list down"));
  for (int i = 0; i < 22; ++i) script.push_back(X(scan::Up, "team list up"));
  script.push_back(X(scan::End, "team list end"));
  script.push_back(X(scan::Home, "team list home"));
  script.push_back(K("\x1b", "team list closed"));
  script.push_back(K("\x1b", "season list closed"));
  script.push_back(X(scan::F1, "help"));
  script.push_back(X(scan::PgDn, "help page down"));
  script.push_back(X(scan::PgUp, "help page up"));
  script.push_back(K("q", "help closed"));
  // Written out in full because Alt must be set.
  script.push_back({Ext(kScanM), "Misc", true});
  script.push_back(K("\r", "calculator"));
  for (int i = 0; i < 10; ++i) {
    script.push_back(K("7", "calculator digit"));
    script.push_back(K("+", "calculator tape"));
  }
  script.push_back(K("\x1b", "calculator closed"));
  script.push_back(X(scan::F10, "exit question"));
  script.push_back(K("n", "exit question no"));
  script.push_back(X(scan::F10, "exit question again"));
  script.push_back(K("y", "exit"));

  {
    auto terminal = std::make_unique<RecordingTerminal>(true, true);
    // The context takes ownership of the terminal on the next line. This pointer stays usable for
    // the script and the frames only as long as ctx lives.
    RecordingTerminal* t = terminal.get();
    Context ctx(std::move(terminal));
    ctx.endHandler = ThrowOnEnd;
    MenuTable menu = ProgramMenu();
    size_t next = 0;
    t->label = "start-up";
    // Runs when the program waits for a key and none is queued, and supplies exactly one per wait.
    // The label changes before the key is pushed, so the screens the key causes get its name and
    // not the previous one. If the program still waits after the last key, the exception ends the
    // session with status -1.
    t->onExhausted = [&] {
      if (next >= script.size()) throw ProgramEnded{-1};
      t->label = script[next].name;
      t->PushKey(script[next].key, script[next].alt);
      ++next;
    };
    // Both ends arrive here as ProgramEnded: the confirmed exit through endHandler, and a script
    // that has run out. The status is not examined, so the session test checks the labels to learn
    // how far the recording got.
    try {
      StartUp(ctx, menu, {});
      MainLoop(ctx, menu);
    } catch (const ProgramEnded&) {
    }
    // Copied out before the closing brace destroys the context and the terminal with it.
    frames = t->frames;
  }
  unsetenv("SPREADWISE_TODAY");
  return frames;
}

// The terminal grows, shrinks back, and curses draws its own screen in between (the
// "too small" message), the way the terminal backend hands the screen over.
std::vector<Frame> WithTerminalEvents(std::vector<Frame> frames) {
  // A short or empty recording passes through unchanged, so an empty one still reads as empty to
  // the caller.
  if (frames.size() < 12) return frames;
  // Returns a copy, so the frame stays valid when the insertions below move the vector's contents.
  auto at = [&](size_t i) { return frames[i]; };
  // With 12 frames, third is 4: grow and the repeat of frame 4 go in at 5 and 6, making 14. Then
  // later is 28 / 3 = 9, and the other three go in at 10 to 12, making 17. The frames from 6 to 9
  // are therefore drawn on the 30x100 terminal.
  size_t third = frames.size() / 3;
  Frame grow{Frame::Kind::Resize, {}, {}, 30, 100, "terminal grows to 30x100"};
  Frame shrink{Frame::Kind::Resize, {}, {}, 25, 80, "terminal back to 25x80"};
  Frame curses{Frame::Kind::CursesWrote, {}, {}, 0, 0, "curses wrote its own screen"};
  Frame again = at(third);
  again.label += " (after the resize)";
  frames.insert(frames.begin() + static_cast<long>(third) + 1, {grow, again});
  size_t later = 2 * frames.size() / 3;
  Frame after = frames[later];
  after.label += " (after curses)";
  // The order matters: curses writes while the terminal is still large, the shrink then makes the
  // encoder forget the screen, and the repeated frame has to paint over the message.
  frames.insert(frames.begin() + static_cast<long>(later) + 1, {curses, shrink, after});
  return frames;
}

// A window of full-width text scrolled by one, two and three lines each way: where a
// scroll region pays.
std::vector<Frame> ScrollingTextSession() {
  std::vector<Frame> frames;
  auto page = [](int first) {
    Grid g{};
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        Cell& cell = g[static_cast<size_t>(CellIndex(row, col))];
        // The top and bottom rows stay the same on every page, so a scroll that included them
        // would have to be repaired.
        if (row == 1 || row == kScreenRows) {
          cell = {' ', 0x30};
        } else if (col == 1 || col == kScreenCols) {
          cell = {0xBA, 0x1F};
        } else {
          int line = first + row;
          // Every seventh line has another colour, so a scroll must carry the attributes along
          // with the characters.
          cell.attr = line % 7 == 0 ? 0x1E : 0x17;
          cell.ch = static_cast<uint8_t>("0123456789 abcdefghij"[(line * 3 + col) % 21]);
        }
      }
    }
    return g;
  };
  CursorState hidden{};
  int top = 0;
  // top runs through 1, 2, 4, 7, 6, 4, 1, 2 and 1, so the last frame, with the cursor shown, is
  // page(2).
  for (int step : {1, 1, 2, 3, -1, -2, -3, 1, -1}) {
    top += step;
    frames.push_back({Frame::Kind::Screen, page(top), hidden, 0, 0, "text scrolled by " + std::to_string(step)});
  }
  CursorState shown{12, 40, true};
  frames.push_back({Frame::Kind::Screen, page(top + 1), shown, 0, 0, "text scrolled, cursor shown"});
  return frames;
}

// One terminal set-up to replay on. newlineKeepsColumn is true when "\n" moves straight down, and
// false when the tty also returns to column 1.
struct TermCase {
  const char* term;
  bool newlineKeepsColumn;
  bool utf8 = true;  // else ASCII and the line-drawing set
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter in its
// messages.
void PrintTo(const TermCase& c, std::ostream* os) {
  *os << c.term << (c.newlineKeepsColumn ? "" : " with onlcr") << (c.utf8 ? "" : " without UTF-8");
}

// What the terminal model shows for a letter of the VT100 line-drawing set.
std::string LineDrawing(char letter) {
  // The encoder sends the letter but the model reports the character drawn, so Compare needs this
  // translation. A letter not listed stands for itself.
  switch (letter) {
    case 'j': return "\u2518";
    case 'k': return "\u2510";
    case 'l': return "\u250c";
    case 'm': return "\u2514";
    case 'n': return "\u253c";
    case 'q': return "\u2500";
    case 't': return "\u251c";
    case 'u': return "\u2524";
    case 'v': return "\u2534";
    case 'w': return "\u252c";
    case 'x': return "\u2502";
    case 'a': return "\u2592";
    case 'f': return "\u00b0";
    case 'g': return "\u00b1";
    case '~': return "\u00b7";
    case 'y': return "\u2264";
    case 'z': return "\u2265";
    case '{': return "\u03c0";
    case '}': return "\u00a3";
    case '`': return "\u25c6";
    default: return std::string(1, letter);
  }
}

// Run feeds each frame's encoded update to the model and has Compare check the result. The
// encoder's TermScreen and the model both live through the whole session, so an error in one
// update can also show up in later frames.
class Replay : public ::testing::TestWithParam<TermCase> {
 protected:
  // The capabilities of the terminal type from the terminfo database.
  bool LoadCaps(TermCaps& caps) {
    int err = 0;
    // setupterm replaces the process-wide cur_term, so the old one is kept and put back on both
    // ways out.
    TERMINAL* before = cur_term;
    // Passing &err makes setupterm return on an unknown terminal type instead of ending the
    // process.
    if (setupterm(GetParam().term, STDERR_FILENO, &err) != OK) {
      set_curterm(before);
      return false;
    }
    ReadTermCaps(caps, kScreenRows, kScreenCols, GetParam().utf8, GetParam().newlineKeepsColumn);
    // Curses sends this when it sets the terminal up: the line-drawing set made available.
    const char* enacs = tigetstr("enacs");
    // tigetstr gives null for an absent capability and -1 for a name that is not a string
    // capability; both become an empty string. The text is copied here because del_curterm below
    // frees the entry it belongs to.
    enableLineSet_ = enacs != nullptr && enacs != reinterpret_cast<char*>(-1) ? enacs : "";
    TERMINAL* mine = set_curterm(before);
    del_curterm(mine);
    return true;
  }

  void Run(const std::vector<Frame>& frames) {
    TermCaps caps;
    if (!LoadCaps(caps)) GTEST_SKIP() << "no terminfo entry for " << GetParam().term;
    e2e::PtyScreen vt(kScreenRows, kScreenCols);
    // A tty that turns "\n" into "\r\n" is a terminal in newline mode.
    if (!GetParam().newlineKeepsColumn) vt.Feed("\x1b[20h");
    vt.Feed(enableLineSet_);
    // What the encoder believes the terminal shows. EncodeUpdate brings it up to date, which is
    // why a second call with the same frame must return nothing.
    TermScreen screen;
    size_t bytes = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
      const Frame& f = frames[i];
      // The model and the capabilities must change size together, or the encoder would work to
      // other margins than the model has. Nothing is sent until the next screen frame.
      if (f.kind == Frame::Kind::Resize) {
        vt.SetSize(f.rows, f.cols);
        caps.height = f.rows;
        caps.width = f.cols;
        ForgetScreen(screen);
        continue;
      }
      if (f.kind == Frame::Kind::CursesWrote) {
        vt.Feed(EncodeHandOver(caps, screen));
        // Fed straight to the model, bypassing EncodeUpdate, as output from another writer would
        // be.
        vt.Feed("\x1b[H\x1b[2JSpreadwise needs a terminal of at least 80 columns and 25 rows.");
        continue;
      }
      // With SPW_TIME set, prints the fastest of 100 encodings of the frame. Each works on its own
      // copy, made before the clock starts, so the real screen state has not advanced when the
      // checked update is encoded.
      if (getenv("SPW_TIME")) {
        TermScreen copy = screen;
        double us = 1e9;
        for (int k = 0; k < 100; ++k) { TermScreen c2 = copy; auto t0 = std::chrono::steady_clock::now(); EncodeUpdate(caps, c2, f.grid, f.cursor); us = std::min(us, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count()); }
        fprintf(stderr, "TIME %7.1f us  %s\n", us, f.label.c_str());
      }
      std::string out = EncodeUpdate(caps, screen, f.grid, f.cursor);
      bytes += out.size();
      vt.Feed(out);
      std::string problem = Compare(caps, vt, f);
      ASSERT_TRUE(problem.empty()) << GetParam().term << ", frame " << i << " (" << f.label << "): " << problem
                                   << "\nbytes sent: " << ::testing::PrintToString(out) << "\n" << vt.Dump(true);
      // Nothing changed: nothing to send.
      ASSERT_EQ(EncodeUpdate(caps, screen, f.grid, f.cursor), "") << "frame " << i << " (" << f.label << ")";
    }
    // Stores the session's total output in the test report, where the cost on different terminals
    // can be compared.
    RecordProperty("bytes", static_cast<int>(bytes));
  }

  static std::string Where(int row, int col) { return "row " + std::to_string(row) + ", column " + std::to_string(col); }

  // Returns a description of the first difference found, or an empty string when the model matches
  // the frame.
  std::string Compare(const TermCaps& caps, const e2e::PtyScreen& vt, const Frame& f) {
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        // A terminal that wraps at once never gets its bottom-right cell.
        if (caps.autoMargin && !caps.eatNewlineGlitch && row == caps.height && col == caps.width) continue;
        const Cell cell = f.grid[static_cast<size_t>(CellIndex(row, col))];
        const Glyph& g = caps.glyphs[cell.ch];
        // For a line-drawing glyph the first byte is the set's letter; otherwise the glyph's bytes
        // are the very text the model should hold.
        std::string want = g.acs ? LineDrawing(g.bytes[0]) : std::string(g.bytes.data(), g.length);
        std::string have = vt.Text(row, col, 1);
        if (have != want) return Where(row, col) + ": \"" + have + "\" instead of \"" + want + "\"";
        const Pen& pen = caps.pens[cell.attr];
        // Without colours the colour byte cannot be read back, so the check is on the four
        // attributes its pen asks for, and on the colours being left at their defaults.
        if (caps.depth == ColorDepth::None) {
          bool ok = vt.Reverse(row, col) == ((pen.flags & kPenReverse) != 0) &&
                    vt.Bold(row, col) == ((pen.flags & kPenBold) != 0) &&
                    vt.Blink(row, col) == ((pen.flags & kPenBlink) != 0) &&
                    vt.Underline(row, col) == ((pen.flags & kPenUnderline) != 0) && vt.DefaultColors(row, col);
          if (!ok) {
            return Where(row, col) + ": reverse " + std::to_string(vt.Reverse(row, col)) + " bold " +
                   std::to_string(vt.Bold(row, col)) + " blink " + std::to_string(vt.Blink(row, col)) + " underline " +
                   std::to_string(vt.Underline(row, col)) + " default colours " + std::to_string(vt.DefaultColors(row, col)) +
                   " for colour byte " + std::to_string(cell.attr);
          }
        } else if (vt.Attr(row, col) != cell.attr) {
          return Where(row, col) + ": colour byte " + std::to_string(vt.Attr(row, col)) + " instead of " +
                 std::to_string(cell.attr);
        }
      }
    }
    // Finds cells to check only while the model is larger than 80x25. At 30x100 these are rows 26
    // to 30 and columns 81 to 100.
    for (int row = 1; row <= vt.Rows(); ++row) {
      for (int col = 1; col <= vt.Cols(); ++col) {
        if (row <= kScreenRows && col <= kScreenCols) continue;
        if (vt.Text(row, col, 1) != " " || !vt.DefaultColors(row, col))
          return Where(row, col) + " is outside the 80x25 area and not blank in the default colours";
      }
    }
    if (f.cursor.visible) {
      if (!vt.CursorVisible()) return "the cursor is hidden";
      if (vt.CursorPos() != e2e::ScreenPos{f.cursor.row, f.cursor.col})
        return "the cursor stands at " + Where(vt.CursorPos().row, vt.CursorPos().col);
    } else if (vt.CursorVisible() && !caps.civis.empty()) {
      return "the cursor is shown";
    }
    return {};
  }

  std::string enableLineSet_;
};

TEST_P(Replay, ProgramSessionMenuListsHelpAndResize) {
  // Static, so the session is recorded once per process and shared by the terminal types run in
  // it.
  static const std::vector<Frame> frames = WithTerminalEvents(RecordProgramSession());
  if (frames.empty()) GTEST_SKIP() << "season files not built";
  // The session reached every screen it is meant to replay.
  for (const char* label : {"drop-down highlight down", "team list down", "team list up", "help page down",
                            "calculator tape", "terminal grows to 30x100", "exit question"}) {
    // rfind with position 0 tests for a prefix, so labels with an added "(after the resize)" still
    // count.
    ASSERT_TRUE(std::any_of(frames.begin(), frames.end(), [&](const Frame& f) { return f.label.rfind(label, 0) == 0; }))
        << label;
  }
  Run(frames);
}

TEST_P(Replay, ScrollingText) { Run(ScrollingTextSession()); }

INSTANTIATE_TEST_SUITE_P(Terminals, Replay,
                         ::testing::Values(TermCase{"xterm-256color", true}, TermCase{"xterm-256color", false},
                                           TermCase{"xterm", true}, TermCase{"screen-256color", true},
                                           TermCase{"tmux-256color", true}, TermCase{"linux", true},
                                           TermCase{"linux", false}, TermCase{"vt100", true},
                                           TermCase{"ansi", false}, TermCase{"xterm-256color", true, false},
                                           TermCase{"screen-256color", true, false}, TermCase{"linux", true, false},
                                           TermCase{"vt100", true, false}),
                         [](const ::testing::TestParamInfo<TermCase>& p) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique, hence the replaced hyphens and the suffixes. The ASCII case
                           // of xterm-256color becomes xterm_256color_ascii.
                           std::string name = p.param.term;
                           for (char& ch : name) {
                             if (ch == '-') ch = '_';
                           }
                           return name + (p.param.newlineKeepsColumn ? "" : "_onlcr") + (p.param.utf8 ? "" : "_ascii");
                         });

}  // namespace
}  // namespace spw
