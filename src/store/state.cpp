/*
 * Holds the program's settings, team names and week dates as single objects shared by all callers.
 */
#include "store/state.hpp"

namespace spw {

ProgramState& State() {
  static ProgramState state;
  return state;
}

std::array<std::string, 31>& TeamNames() {
  static std::array<std::string, 31> names;
  return names;
}

std::array<int32_t, 22>& WeekDates() {
  static std::array<int32_t, 22> dates{};
  return dates;
}

}  // namespace spw
