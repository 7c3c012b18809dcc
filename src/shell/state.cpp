#include "shell/state.hpp"

namespace spw {

ColorSet& Colors() {
  static ColorSet colors;
  return colors;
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
