// The keys that work everywhere (F1 help, F10 exit question) and the way out.
#pragma once

#include <string>

#include "extras/colors.hpp"

namespace spw {

// F1 shows help for the current topic, F10 asks whether to exit; either empties key.
void GlobalKeys(std::string& key, const ColorSet& colors);
// Returns when a key other than F1 and F10 has been pressed or a mouse button is down.
void WaitKey(const ColorSet& colors);
// "Exit Program? (Y/N)": returns only when the answer is no.
void ConfirmExit(const ColorSet& colors);
// Stores the settings and ends the program.
[[noreturn]] void ExitProgram(const ColorSet& colors);

}  // namespace spw
