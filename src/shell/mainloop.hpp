// The main menu loop and the table of commands behind the menu items.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "shell/menu.hpp"

namespace spw {

[[noreturn]] void MainLoop();

const MenuCommands& ProgramCommands();

// Called by the main loop just before and just after each command it runs; a test looks at
// the program between commands through them (nullptr: nothing).
using CommandHook = void (*)(const MenuPosition& menu);
void SetCommandHooks(CommandHook before, CommandHook after);

// Runs the command of the item of table the menu reports chosen; nothing for an item without
// one or a disabled item.
void RunMenuCommand(MenuPosition& menu, MenuTable& table, const MenuCommands& commands = ProgramCommands());

}  // namespace spw
