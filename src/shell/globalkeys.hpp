// What F1 and F10 do everywhere, the exit question and the way out.
#pragma once

#include <string>

#include "ui/context.hpp"
#include "ui/keys.hpp"

namespace spw {

// F1 shows help for the current topic, F10 asks whether to exit; either empties key.
void ProgramGlobalKeys(std::string& key, Context& ctx);
// Makes every key loop below the shell use ProgramGlobalKeys.
void InstallGlobalKeys(Context& ctx);
// "Exit Program? (Y/N)": returns only when the answer is no.
void ConfirmExit(Context& ctx);
// Stores the settings and ends the program.
[[noreturn]] void ExitProgram(Context& ctx);

}  // namespace spw
