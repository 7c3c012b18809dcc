#include "base/keycodes.hpp"

#include <gtest/gtest.h>

namespace spw {
namespace {

TEST(KeyTest, CrossesToAndFromTheTextTheKeyboardGives) {
  struct Case {
    std::string text;
    Key key;
    bool roundTrips;
  };
  const Case cases[] = {
      {"", Key(), true},
      {"\r", kEnterKey, true},
      {"\x1b", kEscKey, true},
      {"a", Key::Char('a'), true},
      {std::string(1, '\0'), Key::Char('\0'), true},  // a NUL alone is a character
      {std::string(1, '\0') + 'H', Key::Extended(scan::Up), true},
      {std::string(1, '\0') + '\xFF', Key::Extended(255), true},
      {"ab", Key(), false},  // no extended key without its NUL
      {std::string(1, '\0') + "HP", Key(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(Key::FromText(c.text), c.key);
    if (c.roundTrips) {
      EXPECT_EQ(c.key.Text(), c.text);
    }
  }
  EXPECT_EQ(Key::Extended(scan::F1).Text(), Ext(scan::F1));
}

TEST(KeyTest, ACharacterAndAnExtendedKeyOfTheSameCodeDiffer) {
  // Up's scan code 72 is also the code of 'H'.
  EXPECT_NE(Key::Char('H'), Key::Extended(scan::Up));
  EXPECT_EQ(Key::Char('H').Scan(), 0);
  EXPECT_EQ(Key::Extended(scan::Up).Character(), '\0');
  EXPECT_NE(Key(), Key::Char('\0'));
}

}  // namespace
}  // namespace spw
