// The one-key questions of the analysis, bet and pairing screens, asked on row 23.
#pragma once

#include <string>

#include "ui/context.hpp"

namespace spw {

// Prints prompt at row 23, column 8 and waits for Esc or a key of allowed (letters taken in
// capitals; the first character of allowed is a placeholder that never matches). Every key
// goes through GlobalKeys. Returns the key: Esc or the capital.
std::string AskKey(const std::string& prompt, const std::string& allowed, Context& ctx);

}  // namespace spw
