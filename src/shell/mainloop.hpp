// The main menu loop and the table of commands behind the menu items.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "shell/menu.hpp"

namespace spw {

const MenuCommands& ProgramCommands();

// Called by the main loop just before and just after each command it runs; a test looks at
// the program between commands through them (nullptr: nothing).
using CommandHook = void (*)(Context& ctx, const MenuPosition& menu);
struct CommandHooks {
  CommandHook before = nullptr;
  CommandHook after = nullptr;
};

// The menu bar and the commands chosen from it, until the program ends.
[[noreturn]] void MainLoop(Context& ctx, MenuTable& table, const CommandHooks& hooks = {});

// Runs the command of the item of table the menu reports chosen; nothing for an item without
// one or a disabled item.
void RunMenuCommand(Context& ctx, MenuPosition& menu, MenuTable& table,
                    const MenuCommands& commands = ProgramCommands());

}  // namespace spw
