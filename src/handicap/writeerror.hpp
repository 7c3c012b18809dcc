// The window that tells the user a record did not reach the disk.
#pragma once

#include <string>

#include "ui/colorset.hpp"

namespace spw {

// The reason of the last failed write (errno's text), or a plain one when the system gave none.
std::string WriteFailureReason();
// "Cannot write FILE: reason" in a window of its own over rows 12..16 until a key; the screen
// under it comes back. It saves its own rectangle, so it may open over a pop-up window.
void ShowWriteError(const std::string& file, const std::string& reason, const ColorSet& colors);

}  // namespace spw
