#include "base/text.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace spw {
namespace {

struct FormatCase {
  const char* number;
  const char* mask;
  const char* expected;
};

TEST(FormatNumber, MaskTable) {
  const FormatCase cases[] = {
      // The documented examples.
      {" 1234.5", "######,.##", "  1,234.50"},
      {"-5", "+$$######,.##", "       -$5.00"},
      {" .5", "+###.#", "  +0.5"},
      // Rounding half up on the first cut digit, carrying through nines.
      {" 9.995", "##.##", "10.00"},
      {" 99.96", "###.#", "100.0"},
      {" .995", "#.##", "1.00"},
      {"-12.25", "###.#", "-12.3"},
      {" 12.24", "###.#", " 12.2"},
      {" 2.5", "##.", " 3."},
      {" 2.5", "##", " 3"},
      {" 999.5", "#####,", " 1,000"},
      // Pad short decimals with zeros; zero and lone fractions.
      {" 3", "##.##", " 3.00"},
      {" 0", "+##", " +0"},
      {" 0", ".##", ".00"},
      {" .25", ".##", ".25"},
      {" .5", "$$#.#", " $0.5"},
      // Fill characters and floating dollar.
      {" 12.5", "**###.##", "***12.50"},
      {" 12.5", "**$###.##", "***$12.50"},
      {" 3", "$$###", "   $3"},
      {"-3", "$$###", "  -$3"},
      // Separators only when the mask holds exactly one ",".
      {" 1234567", "##########,", "  1,234,567"},
      {" 1234567", "##,##,###", "  1234567"},
      {" 123", "######,", "    123"},
      // Overflow: "%" leftmost, the characters that did not fit are lost.
      {" 12345", "###", "%45"},
      {"-123", "###", "%23"},
      {" 9.995", "#.##", "%.00"},
      {" .995", ".##", "%00"},
      {" 5", "", ""},
      // Exponent forms are expanded first.
      {" 1.5E+07", "##########", "  15000000"},
      {" 2D+05", "#######", " 200000"},
      {"-1.2E-03", "##.####", "-0.0012"},
      {" 5E-02", ".#", ".1"},
      {" 1.234567E+16", "##################", " 12345670000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.number, c.mask), c.expected) << '"' << c.number << "\" by \"" << c.mask << '"';
  }
}

TEST(FormatNumber, ResultAlwaysAsLongAsMask) {
  for (double v : {0.0, -0.004, 7.5, -99999.99, 1e7, 1e20, -1e-9}) {
    for (const char* mask : {"#", "+#.#", "$$##,.##", "**$#.##", ".#", "+**##"}) {
      EXPECT_EQ(FormatNumber(NumberText(v), mask).size(), std::string(mask).size()) << v << ' ' << mask;
    }
  }
}

TEST(NumberText, Table) {
  const struct {
    double value;
    const char* expected;
  } cases[] = {
      {3, " 3"},
      {-3.5, "-3.5"},
      {0.5, " .5"},
      {0, " 0"},
      {-0.0, " 0"},
      {100, " 100"},
      {1234567.8, " 1234568"},  // single precision: 7 significant digits
      {0.1f, " .1"},
      {2.0 / 3.0, " .6666667"},
      {-0.001, "-.001"},
      {123.456, " 123.456"},
      {1e15, " 1000000000000000"},
      {1e16, " 1E+16"},
      {-1e20, "-1E+20"},
      {1e-7, " .0000001"},
      {-2.5e-8, "-2.5E-08"},
      {1.2345678e-9, " 1.234568E-09"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.expected) << c.value;
}

TEST(RoundHalfEven, Table) {
  const struct {
    double value;
    int32_t expected;
  } cases[] = {
      {2.5, 2},   {3.5, 4},   {0.5, 0},   {1.5, 2},   {-0.5, 0},  {-2.5, -2}, {-3.5, -4},
      {2.4, 2},   {2.6, 3},   {-2.6, -3}, {-2.4, -2}, {7.0, 7},   {1e12, std::numeric_limits<int32_t>::max()},
      {-1e12, std::numeric_limits<int32_t>::min()},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
}

TEST(DivTrunc, TowardZeroAndSafe) {
  EXPECT_EQ(DivTrunc(-7, 2), -3);
  EXPECT_EQ(DivTrunc(7, -2), -3);
  EXPECT_EQ(DivTrunc(-7, -2), 3);
  EXPECT_EQ(DivTrunc(5, 0), 0);
  EXPECT_EQ(DivTrunc(std::numeric_limits<int32_t>::min(), -1), std::numeric_limits<int32_t>::max());
}

TEST(TableHelpers, FirstLastFillSmaller) {
  EXPECT_EQ(FirstCharCode(""), -1);
  EXPECT_EQ(FirstCharCode("\xC9x"), 201);  // code page 437 bytes are not negative

  std::array<std::string, 6> items{"", "a", "", "b", "", ""};
  EXPECT_EQ(LastNonEmpty(items, 5), 3);
  EXPECT_EQ(LastNonEmpty(items, 2), 1);
  EXPECT_EQ(LastNonEmpty(items, 99), 3);  // n past the table is clamped
  std::array<std::string, 3> empty{};
  EXPECT_EQ(LastNonEmpty(empty, 2), 0);

  std::array<int16_t, 4> cells{9, 9, 9, 9};
  FillSequence(cells, 5, 3);
  EXPECT_EQ(cells, (std::array<int16_t, 4>{5, 6, 7, 9}));
  FillSequence(cells, 0, 10);  // never writes past the table
  EXPECT_EQ(cells, (std::array<int16_t, 4>{0, 1, 2, 3}));

  EXPECT_EQ(Smaller(-3, 2), -3);
  EXPECT_EQ(Smaller(4, 4), 4);
}

// The partition sort written out step by step, to pin down the order of equal keys.
void ReferenceSort(const std::vector<int16_t>& keys, std::vector<int16_t>& pos, int lo, int hi, bool desc) {
  if (lo == hi) return;
  auto key = [&](int k) { return keys[pos[k]]; };
  int16_t pivot = key((lo + hi) / 2);
  int i = lo;
  int j = hi;
  do {
    if (!desc) {
      while (key(i) < pivot && i < hi) i++;
      while (key(j) > pivot && j > lo) j--;
    } else {
      while (key(i) > pivot && i < hi) i++;
      while (key(j) < pivot && j > lo) j--;
    }
    if (i <= j) {
      if (i != j) std::swap(pos[i], pos[j]);
      i++;
      j--;
    }
  } while (!(i > j));
  if (lo < j) ReferenceSort(keys, pos, lo, j, desc);
  if (i < hi) ReferenceSort(keys, pos, i, hi, desc);
}

TEST(SortIndex, MatchesPartitionOrderOnTies) {
  std::mt19937 rng(1995);
  for (int round = 0; round < 300; ++round) {
    int n = 2 + static_cast<int>(rng() % 120);
    int range = 1 + static_cast<int>(rng() % 6);  // few distinct keys: many ties
    std::vector<int16_t> keys(n);
    for (auto& k : keys) k = static_cast<int16_t>(static_cast<int>(rng() % range) - 2);
    for (int desc : {0, 1}) {
      std::vector<int16_t> pos(n);
      FillSequence(pos, 0, n);
      std::vector<int16_t> expected = pos;
      ReferenceSort(keys, expected, 0, n - 1, desc != 0);
      SortIndex(keys, pos, n, desc);
      ASSERT_EQ(pos, expected) << "round " << round << " desc " << desc;
      for (int k = 1; k < n; ++k) {
        ASSERT_TRUE(desc ? keys[pos[k - 1]] >= keys[pos[k]] : keys[pos[k - 1]] <= keys[pos[k]]);
      }
    }
  }
}

TEST(SortIndex, LeavesTableAloneOrStaysInside) {
  std::vector<int16_t> keys{3, 1, 2};
  std::vector<int16_t> pos{0, 1, 2};
  SortIndex(keys, pos, 1, 0);
  SortIndex(keys, pos, 32768, 0);
  EXPECT_EQ(pos, (std::vector<int16_t>{0, 1, 2}));

  SortIndex(keys, pos, 50, 0);  // count clamped to the positions held
  EXPECT_EQ(pos, (std::vector<int16_t>{1, 2, 0}));

  std::vector<int16_t> bad{0, 7, 1};  // 7 points past the keys
  SortIndex(keys, bad, 3, 0);
  EXPECT_EQ(bad, (std::vector<int16_t>{0, 7, 1}));

  // The largest table sorts without exhausting the stack.
  std::vector<int16_t> big(32767);
  std::vector<int16_t> bigPos(32767);
  for (int k = 0; k < 32767; ++k) big[k] = static_cast<int16_t>(k % 2 == 0 ? k : 32767 - k);
  FillSequence(bigPos, 0, 32767);
  SortIndex(big, bigPos, 32767, 1);
  for (int k = 1; k < 32767; ++k) ASSERT_GE(big[bigPos[k - 1]], big[bigPos[k]]);
}

}  // namespace
}  // namespace spw

namespace spw {
namespace {

TEST(DateText, CutFromTheNumberText) {
  EXPECT_EQ(DateText(950903), "09/03");
  EXPECT_EQ(DateText(950903, true), "09/03/95");
  EXPECT_EQ(DateText(951231, true), "12/31/95");
  EXPECT_EQ(DateText(101, true), "01/01/00");  // 000101: the zeros of the year 2000 kept
  EXPECT_EQ(DateText(20908, true), "09/08/02");
  EXPECT_EQ(DateText(20908), "09/08");
  EXPECT_EQ(DateText(0), "/ 0");
}

}  // namespace
}  // namespace spw

namespace spw {
namespace {

// What a terminal would act on is shown as an escape; readable text, UTF-8 included, as it is.
TEST(ShownText, EscapesWhatATerminalWouldActOn) {
  struct Case {
    std::string bytes, shown;
  };
  const std::vector<Case> cases = {
      {"Atlanta", "Atlanta"},
      {"\x1b]0;retitled\x07", "\\x1b]0;retitled\\x07"},
      {std::string("At\0lanta", 8), "At\\0lanta"},
      {"a\tb\r\nc", "a\\tb\\r\\nc"},
      {"\x7f", "\\x7f"},
      {"C:\\season", "C:\\\\season"},
      {"Se\xC3\xB1ores \xE2\x95\x90 \xF0\x9F\x8F\x88", "Se\xC3\xB1ores \xE2\x95\x90 \xF0\x9F\x8F\x88"},
      {"\xC2\x9B" "31m", "\\xc2\\x9b31m"},     // C1 CSI, which some terminals take for ESC [
      {"\xC2\xA0", "\xC2\xA0"},               // the first character after the C1 controls
      {"\xFF\xFE", "\\xff\\xfe"},             // not UTF-8
      {"ab\xC3", "ab\\xc3"},                  // a sequence cut short at the end
      {"\xC0\xAF", "\\xc0\\xaf"},             // overlong "/"
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},    // a surrogate
      {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // beyond U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(ShownText(c.bytes), c.shown) << c.shown;
}

// A field is cut after 40 characters as they are shown, never inside an escape or a
// character, and "..." says that it goes on.
TEST(ShownText, CutsLongFieldsWhereTheySayTheyAreCut) {
  const std::string forty(40, 'a');
  EXPECT_EQ(ShownText(forty, kShownFieldLength), forty);
  EXPECT_EQ(ShownText(forty + "b", kShownFieldLength), forty + "...");
  EXPECT_EQ(ShownText(std::string(39, 'a') + "\x1b", kShownFieldLength), std::string(39, 'a') + "...");
  EXPECT_EQ(ShownText(std::string(36, 'a') + "\x1b", kShownFieldLength), std::string(36, 'a') + "\\x1b");
  std::string accents;
  for (int k = 0; k < 45; ++k) accents += "\xC3\xA9";
  EXPECT_EQ(ShownText(accents, kShownFieldLength), accents.substr(0, 80) + "...");
  const std::string shown = ShownText(std::string(10 << 20, '\0'), kShownFieldLength);
  std::string twenty;
  for (int k = 0; k < 20; ++k) twenty += "\\0";
  EXPECT_EQ(shown, twenty + "...");
  EXPECT_EQ(ShownText("", kShownFieldLength), "");
}

}  // namespace
}  // namespace spw
