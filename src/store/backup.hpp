// Backups of a season's three data files (schedule, bets, picks) under "backup/" of the
// season directory, one directory per backup named by its date and time:
//   backup/20261225-221530/SCHED95P.DAT, BETS95P.DAT, PICKS95P.DAT
// A backup is written whole under a hidden name (".new-..."), flushed, and renamed into
// place, so one half made never counts; a second backup in the same second is named
// "20261225-221530-2". The newest ten are kept: older ones go after a good backup only.
//
// The files are written through the disk layer (store/diskio.hpp), so tests can fail each.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace spw {

inline constexpr const char* kBackupDirectory = "backup";
inline constexpr size_t kBackupsKept = 10;

// One data file as it stood: a missing file is kept as an empty one, which reads the same.
struct BackupFile {
  std::string name;  // within the season directory: no '/'
  std::string bytes;
};
using SeasonSnapshot = std::vector<BackupFile>;

// The named files of dir read whole; false, with the file and why, when one exists but
// cannot be read whole or is not a regular file.
bool ReadSnapshot(const std::string& dir, const std::vector<std::string>& names, SeasonSnapshot& snapshot,
                  std::string& path, std::string& reason);

// "20261225-221530", from the local time.
std::string BackupStamp(std::time_t when);

struct BackupOutcome {
  bool made = false;
  std::string name;    // the backup's directory under backup/, when made
  std::string path;    // where it failed, when not made
  std::string reason;  // the system's reason
};

// Writes snapshot as a new backup of dir, stamped stamp, then removes the oldest beyond
// kBackupsKept (and what a stopped backup left). Nothing counts as a backup unless made.
BackupOutcome WriteBackup(const std::string& dir, const SeasonSnapshot& snapshot, const std::string& stamp);

// The backups under dir/backup, newest first (names only: "20261225-221530-2").
std::vector<std::string> ListBackups(const std::string& dir);

// Whether name reads as a backup's: "YYYYMMDD-HHMMSS" or that with "-N" (N from 2).
bool IsBackupName(const std::string& name);

}  // namespace spw
