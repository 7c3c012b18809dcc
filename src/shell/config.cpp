#include "shell/config.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "data/records.hpp"
#include "shell/state.hpp"

namespace spw {

namespace {

// Held for the whole run, as the settings file stays open from start-up to the end.
int g_configFd = -1;
EndHandler g_endHandler = nullptr;

}  // namespace

void ReadStoredSettings(const std::string& file, ProgramState& state) {
  StoredSettings defaults{state.colorScheme, state.vigRate, state.autoVig, state.previousGames,
                          state.deleteImport};
  StoredSettings s = ReadSettings(file);
  // Records the file does not hold keep the state's current values.
  int64_t count = RecordCount(file, 2);
  state.colorScheme = count >= 1 ? s.colorScheme : defaults.colorScheme;
  state.vigRate = count >= 2 ? s.vigRate : defaults.vigRate;
  state.autoVig = count >= 3 ? s.autoVig : defaults.autoVig;
  state.previousGames = count >= 4 ? s.previousGames : defaults.previousGames;
  state.deleteImport = count >= 5 ? s.deleteImport : defaults.deleteImport;
}

bool WriteStoredSettings(const std::string& file, const ProgramState& state) {
  return WriteSettings(file, StoredSettings{state.colorScheme, state.vigRate, state.autoVig,
                                            state.previousGames, state.deleteImport});
}

bool OpenConfigFile() {
  CloseConfigFile();
  g_configFd = open(kConfigFile, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (g_configFd < 0) return false;
  ReadStoredSettings(kConfigFile, State());  // a short file leaves the settings it lacks as they are
  return true;
}

void WriteConfigFile() {
  if (g_configFd >= 0) (void)WriteStoredSettings(kConfigFile, State());
}

void CloseConfigFile() {
  if (g_configFd >= 0) close(g_configFd);
  g_configFd = -1;
}

void SetEndHandler(EndHandler handler) { g_endHandler = handler; }

void EndProgram(int status) {
  if (g_endHandler != nullptr) g_endHandler(status);
  std::exit(status);
}

}  // namespace spw
