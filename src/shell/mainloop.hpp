// The main menu loop and the table of commands behind the menu items.
#pragma once

#include <cstdint>

namespace spw {

[[noreturn]] void MainLoop();

// Runs the command of a menu item (the loop's dispatch); column and row as the menu reports them.
void RunMenuCommand(int16_t column, int16_t row, int16_t& action);

}  // namespace spw
