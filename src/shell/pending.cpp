// Shell commands whose screens are not built yet: each returns to the menu at once.
#include "shell/commands.hpp"

namespace spw {

void MissingData(const ColorSet&) {}
void ViewDatabase(const ColorSet&) {}

}  // namespace spw
