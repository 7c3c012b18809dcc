// The real terminal: the 80x25 grid shown at the top left of the terminal through our own
// output encoder, curses setting the terminal up; keys and mouse read from standard input
// and decoded by KeyDecoder.
#pragma once

#include <memory>
#include <string>

#include "platform/terminal.hpp"

namespace spw {

// Takes over the terminal. nullptr, with whyNot saying what is wrong, when standard input or
// output is not a terminal, TERM is unset or unknown, or the terminal cannot address the
// cursor. The terminal is restored when the object goes, at exit and on fatal signals.
// With monochrome, the screen is shown in bold, reverse and underline only, as a monochrome
// display shows the colour bytes, and no colour is ever sent.
std::unique_ptr<Terminal> OpenCursesTerminal(std::string& whyNot, bool monochrome = false);

}  // namespace spw
