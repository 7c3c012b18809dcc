// Every help topic the program asks for, from the menus, the lists, the forms and the
// printer prompt: the help files must hold a section for each. The season builder refuses
// a help text that lacks one, and the tests open each of them.
#pragma once

#include <array>

#include "ui/help.hpp"

namespace spw {

inline constexpr std::array<HelpTopic, 35> kRequiredHelpTopics = {
    10,  20,  30,  33,  37,  40,  50,  60,  80,  90,  100, 105, 106, 107, 108, 109, 110, 120,
    130, 150, 160, 170, 190, 200, 210, 220, 223, 225, 227, 230, 240, 245, 250, 255, 260};

}  // namespace spw
