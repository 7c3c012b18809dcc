// What the help files must hold for the viewer to show them whole: the topics the program
// asks for, each with a section, and the size of a section and of its lines. The viewer reads
// by these, the season builder refuses a help text that breaks them, and the tests open
// every topic.
#pragma once

#include <array>
#include <cstddef>

#include "ui/help.hpp"

namespace spw {

// From the menus, the lists, the forms and the printer prompt.
inline constexpr std::array<HelpTopic, 35> kRequiredHelpTopics = {
    10,  20,  30,  33,  37,  40,  50,  60,  80,  90,  100, 105, 106, 107, 108, 109, 110, 120,
    130, 150, 160, 170, 190, 200, 210, 220, 223, 225, 227, 230, 240, 245, 250, 255, 260};

inline constexpr int kHelpSectionLines = 85;  // lines read of a section, the two hidden ones included
inline constexpr size_t kHelpLineWidth = 69;  // the window's columns 6..74

}  // namespace spw
