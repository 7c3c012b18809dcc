// The window that tells the user a record did not reach the disk.
#pragma once

#include <string>

#include "ui/colorset.hpp"

namespace spw {

// The reason of the last failed write (errno's text), or a plain one when the system gave none.
std::string WriteFailureReason();
// "Cannot write FILE: reason" as the program's message window shows it (centred on rows
// 11-13, until a key or a button), but keeping its own copy of the screen under it, so that
// it can open over the analysis window, which holds the pop-up window's.
void ShowWriteError(const std::string& file, const std::string& reason, const ColorSet& colors);

}  // namespace spw
