#include "shell/state.hpp"

namespace spw {

ProgramState& State() {
  static ProgramState state;
  return state;
}

ColorSet& Colors() {
  static ColorSet colors;
  return colors;
}

std::array<std::string, 31>& TeamNames() {
  static std::array<std::string, 31> names;
  return names;
}

std::array<int32_t, 22>& WeekDates() {
  static std::array<int32_t, 22> dates{};
  return dates;
}

MenuGrid<std::string>& MenuTable() {
  static MenuGrid<std::string> table;
  return table;
}

MenuGrid<int16_t>& MenuDisabled() {
  static MenuGrid<int16_t> table{};
  return table;
}

MenuGrid<HelpTopic>& HelpTopics() {
  static MenuGrid<HelpTopic> table{};
  return table;
}

}  // namespace spw
