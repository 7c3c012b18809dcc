// The desk accessories of the Misc menu and the colour command.
#pragma once

#include <cstdint>

#include "ui/context.hpp"

namespace spw {

// Lets the user pick a colour scheme; on Enter sets ctx.settings.colorScheme and applies it.
void ChooseScheme(Context& ctx);
void Calculator(Context& ctx);
void Calendar(Context& ctx);

}  // namespace spw
