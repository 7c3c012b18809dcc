// Report printing: the lines of a report sent to the printer one at a time, with a prompt
// when the printer does not take them.
#pragma once

#include <span>
#include <string>

#include "ui/context.hpp"

namespace spw {

// Sends lines[1..count] (element 0 unused), each ending in CR LF, a blank line before line
// 3 and a form feed after the report that fills the page (reportsPerPage reports; the
// program always passes 1), as one printer job. The caller's window is put on the terminal
// first and stays while the job goes out. A printer that stops brings up "Printer Is Not
// Ready..." at the cursor: any key goes on from the first character not taken, Esc or the
// right button abandons the print. A spooler that ends without printing the whole report
// brings up the same prompt with its first line of error output in a box below: any key
// sends the whole report again as a new job. A spooler still busy ten seconds after it has
// the report brings the prompt up too, and a key waits on; Esc or the right button gives
// up at any time and stops it. A printer file that is one of the season's files is refused
// with a message. Returns true when the whole report was printed.
[[nodiscard]] bool PrintReport(std::span<const std::string> lines, int count, int reportsPerPage, Context& ctx);

}  // namespace spw
