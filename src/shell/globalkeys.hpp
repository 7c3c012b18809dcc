// What F1 and F10 do everywhere, the exit question and the way out.
#pragma once

#include <string>

#include "ui/colorset.hpp"
#include "ui/keys.hpp"

namespace spw {

// F1 shows help for the current topic, F10 asks whether to exit; either empties key.
void ProgramGlobalKeys(std::string& key, const ColorSet& colors);
// Makes every key loop below the shell use ProgramGlobalKeys.
void InstallGlobalKeys();
// "Exit Program? (Y/N)": returns only when the answer is no.
void ConfirmExit(const ColorSet& colors);
// Stores the settings and ends the program.
[[noreturn]] void ExitProgram(const ColorSet& colors);

}  // namespace spw
