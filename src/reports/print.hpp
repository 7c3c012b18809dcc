// Report printing: the lines of a report sent to the printer one at a time, with a prompt
// when the printer does not take them.
#pragma once

#include <span>
#include <string>

#include "ui/colorset.hpp"

namespace spw {

// Sends lines[1..count] (element 0 unused), each ending in CR LF, a blank line before line
// 3 and a form feed after the report that fills the page (reportsPerPage reports; the
// program always passes 1). A printer that stops brings up "Printer Is Not Ready..." at the
// cursor: any key goes on from the first character not taken, Esc or the right button
// abandons the print. Every print ends the printer job. Messages appear at the cursor.
// Returns true when the whole report was printed.
bool PrintReport(std::span<const std::string> lines, int count, int reportsPerPage, const ColorSet& colors);

}  // namespace spw
