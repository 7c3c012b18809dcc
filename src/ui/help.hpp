// Context help: sections of SPW.TXT found through the index SPW.IDX, shown 12 lines at a time.
#pragma once

#include "store/helpfile.hpp"
#include "ui/context.hpp"

namespace spw {

void ShowHelp(HelpTopic topic, Context& ctx);

}  // namespace spw
