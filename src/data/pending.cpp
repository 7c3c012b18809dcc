// Data commands whose screens are not built yet: each returns to the menu at once.
#include "data/commands.hpp"
#include "data/state.hpp"

namespace spw {

void ChooseTeam(std::span<std::string>, const ColorSet&) { State().selectedTeam = 0; }
void EnterGameData(const ColorSet&) {}

}  // namespace spw
