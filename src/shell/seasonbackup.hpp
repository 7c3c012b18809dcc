// The run's backup of the season: the first command that changes the schedule, the bets or
// the picks leaves a backup of the three files as they were before it (store/backup.hpp).
// The files are read before each command until that backup is made, and compared after it,
// so a run that writes nothing makes none, and every command is covered without knowing it.
#pragma once

#include <string>

#include "store/backup.hpp"
#include "ui/context.hpp"

namespace spw {

class RunBackup {
 public:
  // Reads the season's three files, unless this run's backup is made already.
  explicit RunBackup(Context& ctx);
  // After the command: when the files changed, the backup of them as they were, stamped
  // stamp; a backup that cannot be made is told in a window (what the command saved stays).
  void AfterCommand(const std::string& stamp);
  void AfterCommand();  // stamped with the time now

 private:
  Context& ctx_;
  bool watching_ = false;
  SeasonSnapshot before_;
};

// The season's three data files, schedule, bets and picks, by their names.
std::vector<std::string> BackedUpFiles(const Context& ctx);

}  // namespace spw
