/*
 * Drives the help window on a headless terminal and checks which lines of a section it shows,
 * where paging stops and what the screen holds once it closes. The fixture writes a small text and
 * index pair into the current directory and loads the index into the context, and ShowHelp then
 * finds a topic through it. Keys are fed from a handler that runs when the terminal has none left,
 * so the screen can be read between two keys. The last test does the same with the shipped help
 * files.
 */
#include "ui/help.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "commands/extras/colors.hpp"
#include "data/scratch_season.hpp"
#include "headless_console.hpp"
#include "platform/headless.hpp"
#include "store/helpfile.hpp"
#include "ui/context.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;

// A scratch directory with an SPW.TXT of sections whose "|" line is line L, topic = L.
class HelpTest : public ::testing::Test, protected HeadlessConsole {
 protected:
  void SetUp() override {
    std::string text;
    std::string index;
    for (int last : {15, 16, 17, 30, 90}) {
      // Taken before the section's lines are added, so it is the byte where the section starts.
      // Section 15 takes 9 * 12 + 5 * 13 + 3 = 176 bytes, so section 16 starts at 176.
      int32_t offset = static_cast<int32_t>(text.size());
      for (int k = 1; k < last; ++k) text += "T" + std::to_string(last) + " line " + std::to_string(k) + "\r\n";
      text += "|\r\n";
      // An entry is six bytes, low byte first: four of offset, two of topic. Section 16 gives B0
      // 00 00 00 10 00.
      for (int b = 0; b < 4; ++b) index += static_cast<char>((offset >> (8 * b)) & 0xFF);
      index += static_cast<char>(last & 0xFF);
      index += static_cast<char>(last >> 8);
    }
    index += "xyz";  // a partial entry is not read
    std::ofstream("SPW.TXT", std::ios::binary) << text;
    std::ofstream("SPW.IDX", std::ios::binary) << index;
    ctx.colors = StartupColors(true);
    ctx.help = LoadHelpIndex();
  }
  // Shows topic, pressing keys; at each key's turn records the window's 12 rows.
  std::vector<std::vector<std::string>> Pages(int16_t topic, const std::vector<std::string>& keys) {
    std::vector<std::vector<std::string>> pages;
    size_t next = 0;
    // Runs each time ShowHelp wants a key and none is queued, so the page is recorded before the
    // key acts on it. Once the keys are used up it sends Esc, which ends ShowHelp; n keys
    // therefore give n + 1 pages. The handler refers to locals of this call, so a later ShowHelp
    // needs its own handler or keys queued beforehand.
    term->onExhausted = [&] {
      std::vector<std::string> rows;
      for (int r = 9; r <= 20; ++r) rows.push_back(ctx.screen.ScreenText(r, 6, 69));
      pages.push_back(rows);
      term->PushKey(next < keys.size() ? keys[next++] : "\x1b");
    };
    ShowHelp(topic, ctx);
    return pages;
  }
  // Padded to the 69 columns that Pages reads, so a whole row can be compared.
  static std::string Line(int last, int k) {
    std::string s = "T" + std::to_string(last) + " line " + std::to_string(k);
    s.resize(69, ' ');
    return s;
  }
  // Constructed before SetUp runs, so the files written there by bare name land in the scratch
  // directory.
  testing::ScratchSeason scratch_{testing::kNoSeason};
};

// Five entries give a size of 6: the loaded index holds one element more than the entries read.
TEST_F(HelpTest, IndexSkipsThePartialEntry) { EXPECT_EQ(ctx.help.size(), 6u); }

TEST_F(HelpTest, AnIndexFarBeyondItsFormatIsNotRead) {
  // Sparse: a gigabyte that costs no disk, and must cost no memory either.
  fs::resize_file("SPW.IDX", 1ull << 30);
  ctx.help = LoadHelpIndex();
  // Only the extra element is left, as no entry was read.
  EXPECT_EQ(ctx.help.size(), 1u);
  fs::resize_file("SPW.IDX", kMaxHelpIndexBytes);
  ctx.help = LoadHelpIndex();
  EXPECT_EQ(ctx.help.size(), 65537u);  // the largest index still read
}

TEST_F(HelpTest, OnePageSectionHasNoArrowAndPgDnDoesNothing) {
  auto pages = Pages(15, {Ext(scan::PgDn)});
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0][0], Line(15, 3));
  EXPECT_EQ(pages[0][11].substr(0, 13), "T15 line 14  ");
  EXPECT_EQ(pages[0][11][68], ' ');  // no arrow
  EXPECT_EQ(pages[1], pages[0]);
}

TEST_F(HelpTest, ArrowOnlyWhenTopPlus16IsBelowL) {
  auto at16 = Pages(16, {Ext(scan::PgDn)});
  EXPECT_EQ(at16[0][11][68], ' ');
  EXPECT_EQ(at16[1], at16[0]);  // line 15 is never shown
  auto at17 = Pages(17, {Ext(scan::PgDn)});
  EXPECT_EQ(at17[0][11][68], '\x19');
  EXPECT_EQ(at17[1][0], Line(17, 15));
  EXPECT_EQ(at17[1][1], Line(17, 16));
  EXPECT_EQ(at17[1][2], std::string(69, ' '));
}

TEST_F(HelpTest, EndHomeAndStepsOfTwelve) {
  auto pages = Pages(30, {Ext(scan::End), Ext(scan::Home), Ext(scan::Down), Ext(scan::Up), Ext(scan::PgUp)});
  ASSERT_EQ(pages.size(), 6u);
  // End goes on in twelves while top + 16 is below L = 30: 12 + 16 = 28 still is, 24 + 16 = 40 is
  // not. Row 0 shows line top + 3 = 27.
  EXPECT_EQ(pages[1][0], Line(30, 27));  // top 24
  EXPECT_EQ(pages[1][2], Line(30, 29));
  EXPECT_EQ(pages[1][3], std::string(69, ' '));
  EXPECT_EQ(pages[2][0], Line(30, 3));
  EXPECT_EQ(pages[3][0], Line(30, 15));
  EXPECT_EQ(pages[4][0], Line(30, 3));
  EXPECT_EQ(pages[5][0], Line(30, 3));  // PgUp at the top redraws the same page
}

TEST_F(HelpTest, SectionIsCutAfterLine85) {
  auto pages = Pages(90, {Ext(scan::End)});
  EXPECT_EQ(pages[1][0], Line(90, 75));  // L = 86: top 72
  EXPECT_EQ(pages[1][10], Line(90, 85));
  EXPECT_EQ(pages[1][11], std::string(69, ' '));
}

TEST_F(HelpTest, AnyOtherKeyClosesAndEverythingComesBack) {
  for (const std::string& key : {std::string("\r"), std::string("\x1b"), std::string("q"), Ext(scan::F1), Ext(scan::F10)}) {
    // Lies within the rows and columns the window covers, so the comparison fails if the window
    // does not put back what it hid.
    ctx.screen.PrintAtRowCol("under the window", 10, 10, 0x1E);
    ctx.screen.Locate(4, 7);
    Grid before = ctx.screen.ScreenGrid();
    // Queued before the call, so this one key has to close the window.
    term->PushKey(key);
    ShowHelp(17, ctx);
    EXPECT_EQ(ctx.screen.ScreenGrid(), before);
    EXPECT_EQ(ctx.screen.CursorRow(), 4);
    EXPECT_EQ(ctx.screen.CursorCol(), 7);
  }
}

TEST_F(HelpTest, LongLinesOfAHandEditedFileAreCutToTheWindow) {
  // Topic 7: a 100-character line on the first shown row, a 600-byte one on the last.
  std::string text = "title\r\n\r\n" + std::string(100, 'a') + "\r\n";
  for (int k = 4; k < 14; ++k) text += "line " + std::to_string(k) + "\r\n";
  text += std::string(600, 'z') + "\r\n|\r\n";
  std::ofstream("SPW.TXT", std::ios::binary) << text;
  // The length is given because the entry contains zero bytes, which would otherwise end the
  // string at once. It reads offset 0, topic 7.
  std::ofstream("SPW.IDX", std::ios::binary) << std::string("\0\0\0\0\x07\0", 6);
  ctx.help = LoadHelpIndex();
  // Each row gets its own letter and attribute, so a cell restored from the wrong row shows up.
  // Row 23 is 'A' + 23 = 'X'.
  for (int r = 1; r <= kScreenRows; ++r) ctx.screen.PrintAtRowCol(std::string(80, static_cast<char>('A' + r)), r, 1, r);
  Grid before = ctx.screen.ScreenGrid();
  bool checked = false;
  term->onExhausted = [&] {
    EXPECT_EQ(ctx.screen.ScreenText(9, 6, 69), std::string(69, 'a'));
    EXPECT_EQ(ctx.screen.ScreenText(20, 6, 69), std::string(69, 'z'));
    // Column 75 is the first one after the 69 text columns that start at 6, where an uncut line
    // would overwrite the frame.
    for (int r : {9, 20}) EXPECT_EQ(ctx.screen.ScreenCell(r, 75).ch, 0xBA) << r;  // the frame stays
    EXPECT_EQ(ctx.screen.ScreenText(10, 6, 6), "line 4");
    EXPECT_EQ(ctx.screen.ScreenText(23, 1, 80), std::string(80, 'X'));  // below the box and its shadow
    checked = true;
    term->PushKey("\x1b");
  };
  ShowHelp(7, ctx);
  EXPECT_TRUE(checked);
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenCols; ++c) {
      ASSERT_EQ(ctx.screen.ScreenCell(r, c), before[CellIndex(r, c)]) << "row " << r << " col " << c;
    }
  }
}

TEST_F(HelpTest, MissingTextFileAndUnknownTopicShowAMessage) {
  auto unknown = Pages(999, {});
  EXPECT_EQ(unknown[0][1].substr(0, 37), " No Help Is Available For This Topic.");
  // The index stays loaded in the context, so topic 15 is still known and only its text is gone.
  fs::remove("SPW.TXT");
  auto missing = Pages(15, {Ext(scan::PgDn)});
  EXPECT_EQ(missing[0][1].substr(0, 37), " Help File < SPW.TXT > Is Not Found !");
  EXPECT_EQ(missing[1], missing[0]);
}

// The shipped help: every topic the program asks for opens a section of its own.
TEST(ShippedHelp, EveryTopicHasItsSection) {
  if (!fs::exists(fs::path(SPW_SHIPPED_DIR) / "SPW.IDX")) GTEST_SKIP() << "season files not built";
  testing::ScratchSeason season(SPW_SHIPPED_DIR);
  auto t = std::make_unique<HeadlessTerminal>();
  // Kept because the context takes over the terminal on the next line; valid only as long as ctx
  // lives.
  HeadlessTerminal* term = t.get();
  Context ctx(std::move(t));
  ctx.help = LoadHelpIndex();
  ctx.colors = StartupColors(true);
  for (HelpTopic topic : kRequiredHelpTopics) {
    std::string first;
    term->onExhausted = [&] {
      first = ctx.screen.ScreenText(9, 6, 69);
      term->PushKey("\x1b");
    };
    ShowHelp(topic, ctx);
    // Row 9 shows a section's third line, so that line must not be blank in the help of a required
    // topic.
    EXPECT_NE(first.find_first_not_of(' '), std::string::npos) << topic;
    EXPECT_EQ(first.find("No Help Is Available"), std::string::npos) << topic;
  }
}

}  // namespace
}  // namespace spw
