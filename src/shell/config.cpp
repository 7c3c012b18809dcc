#include "shell/config.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

#include "data/records.hpp"
#include "shell/state.hpp"

namespace spw {

namespace {

int g_configFd = -1;
EndHandler g_endHandler = nullptr;

std::array<int16_t*, 5> Fields() {
  ProgramState& s = State();
  return {&s.colorScheme, &s.vigRate, &s.autoVig, &s.previousGames, &s.deleteImport};
}

}  // namespace

bool OpenConfigFile() {
  CloseConfigFile();
  g_configFd = open("CONFIG.DAT", O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (g_configFd < 0) return false;
  std::array<uint8_t, 10> bytes{};
  ssize_t got = pread(g_configFd, bytes.data(), bytes.size(), 0);
  // A short file leaves the settings it does not hold at their defaults.
  auto fields = Fields();
  for (size_t i = 0; got > 0 && i < fields.size() && static_cast<ssize_t>(i * 2 + 2) <= got; ++i) {
    *fields[i] = GetInt16(bytes.data() + i * 2);
  }
  return true;
}

void WriteConfigFile() {
  if (g_configFd < 0) return;
  std::array<uint8_t, 10> bytes{};
  auto fields = Fields();
  for (size_t i = 0; i < fields.size(); ++i) PutInt16(bytes.data() + i * 2, *fields[i]);
  if (pwrite(g_configFd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size())) fsync(g_configFd);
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
