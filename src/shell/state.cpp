/*
 * Keeps the shell's single colour set and menu table, each built on first use.
 */
#include "shell/state.hpp"

namespace spw {

ColorSet& Colors() {
  static ColorSet colors;
  return colors;
}

MenuTable& Menu() {
  static MenuTable table = ProgramMenu();
  return table;
}

}  // namespace spw
