// CONFIG.DAT, kept open from start-up to the end of the run, and the program's way out.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "store/state.hpp"

namespace spw {


// What start-up could do with CONFIG.DAT.
struct ConfigAccess {
  bool readable = false;  // the stored settings were read (an empty file keeps the defaults)
  bool writable = false;  // the settings can be written at exit
  std::string problem;    // why it cannot be written, when it cannot
};

enum class ConfigWrite : uint8_t { Written, NotWritable, Failed };

// How CONFIG.DAT and the new file beside it are opened: through the disk calls unless a test
// puts in one that fails the way a read-only file does for a user without root's rights
// (nullptr: the disk calls again).
using ConfigOpenFunction = int (*)(const char* path, int flags, mode_t mode);

// CONFIG.DAT, held open for the whole run: the settings are read and written through it and
// through nothing else.
class ConfigFile {
 public:
  ConfigFile();
  ~ConfigFile() { Close(); }
  ConfigFile(const ConfigFile&) = delete;
  ConfigFile& operator=(const ConfigFile&) = delete;

  // Opens CONFIG.DAT for the run (created empty when missing) and reads the five settings
  // into settings whenever it can be read, even when it cannot be written.
  ConfigAccess Open(ProgramState& settings);
  // Writes the five settings: into a new file beside CONFIG.DAT, made under a fresh name
  // (CONFIG.DAT.<process id>-<n>.new, never one that exists), that is then renamed over it,
  // so the earlier settings stay whole until the new ones are on the disk; through the handle
  // opened at start-up, flushed, when the name no longer stands for that file, when no new
  // file can be made, or when the disk or the quota is too full for the new file. A file
  // that could not be opened for writing is not tried again (start-up said so); Failed, with
  // the reason, when a write did not reach the disk.
  [[nodiscard]] ConfigWrite Write(const ProgramState& settings, std::string& reason);
  void Close();
  void SetOpenFunction(ConfigOpenFunction open);

 private:
  int fd_ = -1;
  bool writable_ = false;
  ConfigOpenFunction open_;
};

// Ends the program with status; a handler (tests install one) runs first and need not return.
using EndHandler = void (*)(int status);
[[noreturn]] void EndProgram(EndHandler handler, int status);

}  // namespace spw
