/*
 * Reads a season's files into memory and writes them out as dated backup directories, keeping a
 * limited number. ReadSnapshot fills the snapshot that WriteBackup takes, with a stamp in the form
 * BackupStamp makes. WriteBackup builds a staging directory, flushes it, renames it to a free name
 * and only then prunes. Pruning relies on ListBackups, which accepts only directories whose names
 * pass IsBackupName, so staging directories never count as backups. Failures come back as a path
 * and a reason.
 */
#include "store/backup.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/transfer.hpp"
#include "store/diskio.hpp"
#include "store/replace.hpp"

namespace spw {

namespace {

// The leading dot also keeps these names from passing IsBackupName, which wants digits first.
constexpr const char* kStagingPrefix = ".new-";
// A season file is a few kilobytes; one far larger is not the season's.
constexpr off_t kMostSnapshotBytes = 16 << 20;

std::string Join(const std::string& dir, const std::string& name) {
  return dir.empty() ? name : (dir.back() == '/' ? dir + name : dir + "/" + name);
}

BackupOutcome Failed(const std::string& path, int error) { return {false, "", path, std::strerror(error)}; }


// Flushing a directory puts its entries on the disk; flushing the files alone need not do that.
bool SyncDirectory(const std::string& dir) {
  Descriptor d(Disk().open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  return d.fd >= 0 && Disk().fsync(d.fd) == 0;
}

// A directory that cannot be opened gives an empty list, so a season without backups needs no
// special case.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  DIR* listing = ::opendir(dir.c_str());
  if (listing == nullptr) return names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  return names;
}

// A backup's directory and the files in it; false when any of it stays.
bool RemoveBackupDirectory(const std::string& path) {
  // In the loop below the unlink stands before "&& removed", so the remaining files are still
  // tried after one has failed. A file already gone counts as removed.
  bool removed = true;
  for (const std::string& name : Names(path))
    removed = (Disk().unlink(Join(path, name).c_str()) == 0 || errno == ENOENT) && removed;
  return removed && (::rmdir(path.c_str()) == 0 || errno == ENOENT);
}

// (stamp, number): "20261225-221530" is number 1, "20261225-221530-2" number 2.
std::pair<std::string, long> SortKey(const std::string& name) {
  // Expects a name that passed IsBackupName. The number is compared as a number, so "-10" ranks as
  // newer than "-9", which plain text order would reverse.
  if (name.size() == 15) return {name, 1};
  return {name.substr(0, 15), std::strtol(name.c_str() + 16, nullptr, 10)};
}

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Older backups beyond the kept ones, and what a stopped backup left. Nothing of it is a
// reason to call the backup just made a failure: what stays goes next time.
void Prune(const std::string& dir, const std::string& backups) {
  for (const std::string& name : Names(backups))
    if (name.starts_with(kStagingPrefix)) (void)RemoveBackupDirectory(Join(backups, name));
  const std::vector<std::string> kept = ListBackups(dir);
  // The list is newest first, so with twelve backups and ten kept, entries 10 and 11 are the two
  // oldest and go.
  for (size_t k = kBackupsKept; k < kept.size(); ++k) (void)RemoveBackupDirectory(Join(backups, kept[k]));
}

}  // namespace

bool IsBackupName(const std::string& name) {
  if (name.size() < 15 || name[8] != '-' || !AllDigits(name.substr(0, 8)) || !AllDigits(name.substr(9, 6)))
    return false;
  if (name.size() == 15) return true;
  // A 16-character name leaves an empty number, which AllDigits refuses. "-1" is refused too,
  // since the first backup of a stamp carries no number.
  const std::string number = name.substr(16);
  return name[15] == '-' && AllDigits(number) && number[0] != '0' && number.size() < 6 && number != "1";
}

// path is set before each file is opened, so after a failure it names the file at fault; success
// clears it. On failure the snapshot may hold the files read before that one.
bool ReadSnapshot(const std::string& dir, const std::vector<std::string>& names, SeasonSnapshot& snapshot,
                  std::string& path, std::string& reason) {
  snapshot.clear();
  for (const std::string& name : names) {
    BackupFile file{name, ""};
    path = Join(dir, name);
    struct stat info {};
    Descriptor in(OpenRegularFile(path.c_str(), O_RDONLY, 0, &info));
    if (in.fd < 0 && errno != ENOENT) {
      reason = std::strerror(errno);
      return false;
    }
    // A missing file skips this block and is stored with empty bytes.
    if (in.fd >= 0) {
      if (info.st_size > kMostSnapshotBytes) {
        reason = std::strerror(EFBIG);
        return false;
      }
      // The size found at opening fixes how much is read; fewer bytes than that make the whole
      // snapshot fail.
      file.bytes.assign(static_cast<size_t>(info.st_size), '\0');
      const Transfer got = TransferAll(file.bytes.size(), [&](size_t done) {
        return Disk().pread(in.fd, file.bytes.data() + done, file.bytes.size() - done, static_cast<off_t>(done));
      });
      if (got.done < file.bytes.size()) {
        reason = got.failed ? std::strerror(errno) : "a read came back short";
        return false;
      }
    }
    snapshot.push_back(std::move(file));
  }
  path.clear();
  return true;
}

std::string BackupStamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
  return text.data();
}

BackupOutcome WriteBackup(const std::string& dir, const SeasonSnapshot& snapshot, const std::string& stamp) {
  const std::string backups = Join(dir, kBackupDirectory);
  if (::mkdir(backups.c_str(), 0777) != 0 && errno != EEXIST) return Failed(backups, errno);
  struct stat info {};
  if (Disk().stat(backups.c_str(), &info) != 0) return Failed(backups, errno);
  if (!S_ISDIR(info.st_mode)) return Failed(backups, ENOTDIR);

  std::string staging;
  for (int tries = 1;; ++tries) {
    // Process id and try number keep staging names apart, as in ".new-20261225-221530.4321.1".
    // Only a name already taken leads to another try, up to 100.
    staging = Join(backups, kStagingPrefix + stamp + "." + std::to_string(::getpid()) + "." + std::to_string(tries));
    if (::mkdir(staging.c_str(), 0777) == 0) break;
    if (errno != EEXIST || tries == 100) return Failed(staging, errno);
  }
  // error arrives by value, so the calls that remove the staging directory cannot change the
  // reason reported.
  auto undo = [&](const std::string& path, int error) {
    (void)RemoveBackupDirectory(staging);
    return Failed(path, error);
  };
  for (const BackupFile& f : snapshot)
    if (!WriteNewFile(Join(staging, f.name), f.bytes)) return undo(Join(backups, f.name), errno);
  // The staged entries must be on the disk before the rename gives them a name that counts as a
  // backup.
  if (!SyncDirectory(staging)) return undo(staging, errno);

  // The first free name of the stamp: a rename would put the backup over an empty directory.
  std::string name = stamp;
  // Tries the bare stamp, then "-2" up to "-99"; when all 99 are taken the backup fails.
  for (int number = 2; Disk().lstat(Join(backups, name).c_str(), &info) == 0; ++number) {
    if (number > 99) return undo(Join(backups, name), EEXIST);
    name = stamp + "-" + std::to_string(number);
  }
  if (Disk().rename(staging.c_str(), Join(backups, name).c_str()) != 0) return undo(Join(backups, name), errno);
  // A flush of the new name that fails leaves the backup whole under it all the same, for
  // the system to write out with the directory later.
  (void)SyncDirectory(backups);
  Prune(dir, backups);
  return {true, name, "", ""};
}

std::vector<std::string> ListBackups(const std::string& dir) {
  const std::string backups = Join(dir, kBackupDirectory);
  std::vector<std::string> found;
  for (const std::string& name : Names(backups)) {
    struct stat info {};
    // lstat does not follow links, so a link to a directory is not listed and Prune never picks it
    // for removal.
    if (IsBackupName(name) && ::lstat(Join(backups, name).c_str(), &info) == 0 && S_ISDIR(info.st_mode))
      found.push_back(name);
  }
  std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) { return SortKey(a) > SortKey(b); });
  return found;
}

}  // namespace spw
