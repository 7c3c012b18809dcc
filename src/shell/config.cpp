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

bool OpenConfigFile() {
  CloseConfigFile();
  g_configFd = open(kConfigFile, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (g_configFd < 0) return false;
  ReadSettings(kConfigFile, State());  // a short file leaves the settings it lacks as they are
  return true;
}

void WriteConfigFile() {
  if (g_configFd >= 0) WriteSettings(kConfigFile, State());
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
