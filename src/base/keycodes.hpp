// The keys as the program reads them: a character, or NUL and the scan code of an extended key.
#pragma once

#include <string>

namespace spw {

// The two-character text of an extended key: NUL and the scan code.
inline std::string Ext(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

// Scan codes the program tests.
namespace scan {
inline constexpr int F1 = 59, F10 = 68, Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77,
                     End = 79, Down = 80, PgDn = 81, Ins = 82, Del = 83, ShiftTab = 15;
}

}  // namespace spw
