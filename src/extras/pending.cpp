// Accessories whose screens are not built yet: each returns to the menu at once.
#include "extras/commands.hpp"

namespace spw {

void Calculator(int16_t&, const ColorSet&) {}
void Calendar(const ColorSet&) {}

}  // namespace spw
