// A test's own context on the scripted terminal. A fixture derives from it (after
// ::testing::Test) and drives term; the context ends with the fixture.
#pragma once

#include <memory>
#include <string>

#include "platform/headless.hpp"
#include "ui/context.hpp"

namespace spw {

class HeadlessConsole {
 protected:
  explicit HeadlessConsole(bool color = true, bool mouse = false) : ctx(Make(color, mouse, term)) {}

  HeadlessTerminal* term = nullptr;
  Context ctx;

 private:
  static std::unique_ptr<Terminal> Make(bool color, bool mouse, HeadlessTerminal*& term) {
    auto t = std::make_unique<HeadlessTerminal>(color, mouse);
    term = t.get();
    return t;
  }
};

// Fills the screen with letters in many colours, so that a restore that misses a cell shows,
// and returns that screen.
inline Grid PaintBusyScreen(Screen& screen) {
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col)
      screen.PrintAtRowCol(std::string(1, static_cast<char>('a' + (row * 7 + col) % 26)), row, col, (row * 13 + col) % 128);
  return screen.ScreenGrid();
}

}  // namespace spw
