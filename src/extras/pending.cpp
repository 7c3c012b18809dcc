// Accessories whose screens are not built yet: each returns to the menu at once.
#include "extras/commands.hpp"

namespace spw {

void ChooseScheme(ColorSet&) {}

}  // namespace spw
