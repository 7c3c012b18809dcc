// The keys that work everywhere. Every loop that reads keys hands each key to GlobalKeys;
// what F1 and F10 do belongs to the program, which installs it at start-up. Until then (and
// in tests that install nothing) the two keys pass through unchanged.
#pragma once

#include <string>

#include "ui/colorset.hpp"

namespace spw {

// Acts on F1 or F10 and empties key when it did.
using GlobalKeyHook = void (*)(std::string& key, const ColorSet& colors);
void SetGlobalKeyHook(GlobalKeyHook hook);

// F1 shows help for the current topic, F10 asks whether to exit; either empties key.
void GlobalKeys(std::string& key, const ColorSet& colors);
// Returns when a key other than F1 and F10 has been pressed or a mouse button is down.
void WaitKey(const ColorSet& colors);

}  // namespace spw
