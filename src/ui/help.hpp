// Context help: sections of SPW.TXT found through the index SPW.IDX, shown 12 lines at a time.
#pragma once

#include "store/helpfile.hpp"
#include "ui/colorset.hpp"

namespace spw {

void ShowHelp(HelpTopic topic, const ColorSet& colors);

}  // namespace spw
