// Start-up: switches, colours, the disk and file checks, the season's tables, the settings,
// the current week, the opening screen and the welcome window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/menu.hpp"
#include "ui/context.hpp"

namespace spw {

// args are the command-line arguments after the program name (switches only: main has
// refused any other); menu is the menu bar's table,
// whose switches and enabled items start-up sets.
void StartUp(Context& ctx, MenuTable& menu, const std::vector<std::string>& args);

// Today as YYMMDD: SPREADWISE_TODAY when it holds a valid date, else the system date.
int32_t TodayNumber();
bool ParseToday(const std::string& text, int32_t& value);

}  // namespace spw
