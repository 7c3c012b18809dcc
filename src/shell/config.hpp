// CONFIG.DAT, kept open from start-up to the end of the run, and the program's way out.
#pragma once

#include <string>

#include "data/state.hpp"

namespace spw {

// The five stored settings of a CONFIG.DAT into the state; records the file lacks keep the
// state's values.
void ReadStoredSettings(const std::string& file, ProgramState& state);
bool WriteStoredSettings(const std::string& file, const ProgramState& state);

// Opens (creating it empty when missing) and reads the five settings into the program state;
// an empty file keeps the defaults. False when the file cannot be opened or created.
bool OpenConfigFile();
// Writes the five settings from the program state.
void WriteConfigFile();
void CloseConfigFile();

// Ends the program with status (tests install a handler that does not return to the caller).
[[noreturn]] void EndProgram(int status);
using EndHandler = void (*)(int status);
void SetEndHandler(EndHandler handler);

}  // namespace spw
