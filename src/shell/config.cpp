#include "shell/config.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "data/records.hpp"
#include "shell/state.hpp"

namespace spw {

namespace {

// Held for the whole run, as the settings file stays open from start-up to the end; the
// settings are read and written through it and through nothing else.
int g_configFd = -1;
bool g_configWritable = false;
EndHandler g_endHandler = nullptr;

int OpenSystem(const char* path, int flags, mode_t mode) { return open(path, flags, mode); }
ConfigOpenFunction g_open = OpenSystem;

StoredSettings SettingsOf(const ProgramState& state) {
  return StoredSettings{state.colorScheme, state.vigRate, state.autoVig, state.previousGames, state.deleteImport};
}

void TakeSettings(const StoredSettings& s, ProgramState& state) {
  state.colorScheme = s.colorScheme;
  state.vigRate = s.vigRate;
  state.autoVig = s.autoVig;
  state.previousGames = s.previousGames;
  state.deleteImport = s.deleteImport;
}

// Opens without hanging on a FIFO and without taking a terminal; a descriptor only for a
// plain file.
int OpenPlainFile(int flags, std::string& problem) {
  int fd = g_open(kConfigFile, flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    problem = std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    problem = S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a plain file";
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

void ReadStoredSettings(const std::string& file, ProgramState& state) {
  Bytes bytes;
  ReadRecord(file, 1, 10, bytes);
  // Records the file does not hold keep the state's current values.
  const int64_t held = std::min<int64_t>(RecordCount(file, 2), 5) * 2;
  TakeSettings(SettingsFromBytes(bytes.data(), static_cast<size_t>(held), SettingsOf(state)), state);
}

bool WriteStoredSettings(const std::string& file, const ProgramState& state) {
  return WriteSettings(file, SettingsOf(state));
}

ConfigAccess OpenConfigFile() {
  CloseConfigFile();
  ConfigAccess access;
  int fd = OpenPlainFile(O_RDWR | O_CREAT, access.problem);
  access.writable = fd >= 0;
  // A file that cannot be written may still be read: its settings are used all the same.
  if (fd < 0) {
    std::string ignored;
    fd = OpenPlainFile(O_RDONLY, ignored);
  }
  if (fd < 0) return access;
  std::array<uint8_t, 10> bytes{};
  size_t got = 0;
  while (got < bytes.size()) {
    ssize_t r = pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  // A short file leaves the settings it lacks as they are.
  TakeSettings(SettingsFromBytes(bytes.data(), got, SettingsOf(State())), State());
  access.readable = true;
  g_configFd = fd;
  g_configWritable = access.writable;
  return access;
}

ConfigWrite WriteConfigFile(std::string& reason) {
  if (g_configFd < 0 || !g_configWritable) {
    reason = "it could not be opened for writing";
    return ConfigWrite::NotWritable;
  }
  const std::array<uint8_t, 10> bytes = SettingsToBytes(SettingsOf(State()));
  size_t put = 0;
  while (put < bytes.size()) {
    ssize_t w = pwrite(g_configFd, bytes.data() + put, bytes.size() - put, static_cast<off_t>(put));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      reason = w < 0 ? std::strerror(errno) : "nothing was written";
      return ConfigWrite::Failed;
    }
    put += static_cast<size_t>(w);
  }
  if (fsync(g_configFd) != 0) {
    reason = std::strerror(errno);
    return ConfigWrite::Failed;
  }
  return ConfigWrite::Written;
}

void CloseConfigFile() {
  if (g_configFd >= 0) close(g_configFd);
  g_configFd = -1;
  g_configWritable = false;
}

void SetConfigOpenFunction(ConfigOpenFunction open) { g_open = open != nullptr ? open : OpenSystem; }

void SetEndHandler(EndHandler handler) { g_endHandler = handler; }

void EndProgram(int status) {
  if (g_endHandler != nullptr) g_endHandler(status);
  std::exit(status);
}

}  // namespace spw
