// The shell's own tables: the menu bar's table and the colours in force. The settings and
// season tables are in store/state.hpp.
#pragma once

#include "shell/menu.hpp"
#include "store/state.hpp"
#include "ui/colorset.hpp"

namespace spw {

ColorSet& Colors();
MenuTable& Menu();

}  // namespace spw
