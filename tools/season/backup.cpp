// spw-season backup and restore: the season's schedule, bets and picks copied under
// backup/ of its directory (store/backup.hpp), and one such copy put back.
#include <algorithm>
#include <ctime>
#include <iostream>

#include "base/text.hpp"
#include "commands.hpp"
#include "files.hpp"
#include "outputs.hpp"
#include "store/backup.hpp"

namespace spw::season {

namespace {

// The season's three data files; false after reporting a directory without one season or
// without a sound shape.
bool DataFiles(const fs::path& dir, SeasonShape& shape, SeasonFiles& files) {
  Errors errors;
  int year = 0;
  // The year comes first because ReadSeasonShape needs it.
  if (!FindSeason(dir, year, errors)) {
    Report(errors);
    return false;
  }
  std::vector<FileProblem> problems;
  if (!ReadSeasonShape(dir, year, shape, problems)) {
    // Shape problems name their file relative to dir, so dir is put in front and the report shows
    // a path the user can open.
    for (const FileProblem& p : problems) errors.Add((dir / p.file).string(), p.line, p.message);
    Report(errors);
    return false;
  }
  // Set only on success: after false the caller must use neither shape nor files.
  files = SeasonFilesFor(year);
  return true;
}

// Reading, the search for missing files and the messages all take their names from this list, so a
// backup and a restore cover the same three files.
std::vector<std::string> DataNames(const SeasonFiles& files) { return {files.schedule, files.bets, files.picks}; }

std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// A backup of the files of dir as they are now; its name, or "" after reporting.
std::string BackUpNow(const fs::path& dir, const SeasonFiles& files) {
  // The empty string is the only sign of failure, so callers must test for it before using the
  // name. The reason has been printed by then.
  SeasonSnapshot snapshot;
  std::string path, reason;
  if (!ReadSnapshot(dir.string(), DataNames(files), snapshot, path, reason)) {
    std::cerr << ShownText(path) << ": cannot be read: " << reason << "\n";
    return "";
  }
  const BackupOutcome made = WriteBackup(dir.string(), snapshot, BackupStamp(std::time(nullptr)));
  if (!made.made) {
    std::cerr << ShownText(made.path) << ": cannot be written: " << made.reason << "\n";
    return "";
  }
  return made.name;
}

// Why a backup's file cannot stand for the season's: "" when it can.
std::string SizeProblem(const BackupFile& file, const SeasonFiles& files, const SeasonShape& shape) {
  // Signed like the sizes the shape gives, so the comparisons below do not mix signed and
  // unsigned.
  const auto size = static_cast<int64_t>(file.bytes.size());
  // The schedule has exactly one right size, fixed by the season's shape. Bets and picks are
  // lists, so any whole number of records up to kMaxListRecords will do, and an empty file passes
  // with 0 records.
  if (file.name == files.schedule && size != shape.ScheduleFileSize())
    return "holds " + std::to_string(size) + " bytes, not the " + std::to_string(shape.ScheduleFileSize()) +
           " of the season's schedule";
  // The schedule gets the pick length here too, but the next test leaves it out.
  const int64_t record = file.name == files.bets ? kBetRecordLength : kPickRecordLength;
  if (file.name != files.schedule && (size % record != 0 || size / record > kMaxListRecords))
    return "holds " + std::to_string(size) + " bytes, not whole records of " + std::to_string(record);
  return "";
}

}  // namespace

int Backup(const fs::path& dir) {
  // A copy taken while the program writes could hold half a change.
  SeasonWriteLock lock(dir);
  // The lock lives until the function returns, so it covers both reading the files and writing the
  // copy.
  if (!lock.Free()) return 1;
  SeasonShape shape;
  SeasonFiles files;
  if (!DataFiles(dir, shape, files)) return 1;
  const std::string name = BackUpNow(dir, files);
  if (name.empty()) {
    std::cerr << "no backup was made\n";
    return 1;
  }
  std::cout << Listed(DataNames(files)) << " backed up in " << ShownText((dir / kBackupDirectory / name).string()) << "\n";
  return 0;
}

// An empty when lists the backups and changes nothing. Otherwise the order matters: the chosen
// backup is checked completely, then the current files are backed up, and only then is anything
// replaced. A refusal at any earlier step leaves the season's files untouched.
int Restore(const fs::path& dir, const std::string& when) {
  const fs::path backups = dir / kBackupDirectory;
  const std::vector<std::string> found = ListBackups(dir.string());
  if (when.empty()) {
    if (found.empty()) {
      std::cout << "no backups in " << ShownText(backups.string()) << "\n";
      return 0;
    }
    std::cout << "backups in " << ShownText(backups.string()) << ", newest first:\n";
    for (const std::string& name : found) std::cout << "  " << name << "\n";
    std::cout << "nothing was restored: name one (or latest) to put it back\n";
    return 0;
  }
  SeasonWriteLock lock(dir);
  if (!lock.Free()) return 1;
  SeasonShape shape;
  SeasonFiles files;
  if (!DataFiles(dir, shape, files)) return 1;
  // The list runs newest first, so its front is the latest. With no backups "latest" becomes empty
  // and is refused below like an unknown name.
  const std::string chosen = when == "latest" ? (found.empty() ? "" : found.front()) : when;
  // Only a name from the list is accepted, so text such as "../1995" is never joined to the backup
  // path.
  if (chosen.empty() || std::find(found.begin(), found.end(), chosen) == found.end()) {
    std::cerr << ShownText(backups.string()) << ": no backup " << Quoted(when) << "; nothing was restored\n";
    return 1;
  }
  const fs::path from = backups / chosen;
  SeasonSnapshot snapshot;
  std::string path, reason;
  bool sound = ReadSnapshot(from.string(), DataNames(files), snapshot, path, reason);
  if (!sound) std::cerr << ShownText(path) << ": cannot be read: " << reason << "\n";
  // Presence needs a test of its own, because the size check below sees only the files that are in
  // the snapshot.
  for (const std::string& name : DataNames(files)) {
    if (!sound) break;
    // With an error code the test does not throw: a file that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (!fs::is_regular_file(from / name, ec)) {
      std::cerr << ShownText((from / name).string()) << ": file is missing\n";
      sound = false;
    }
  }
  for (const BackupFile& file : snapshot) {
    // The first problem ends the checks, so one is reported and not a list.
    if (!sound) break;
    if (const std::string problem = SizeProblem(file, files, shape); !problem.empty()) {
      std::cerr << ShownText((from / file.name).string()) << ": " << problem << "\n";
      sound = false;
    }
  }
  if (!sound) {
    std::cerr << "nothing was restored\n";
    return 1;
  }
  // The files replaced are a backup too, so that a restore can itself be taken back.
  const std::string kept = BackUpNow(dir, files);
  // Without this copy the restore could not be undone, so it stops before the first write.
  if (kept.empty()) {
    std::cerr << "the current files could not be backed up; nothing was restored\n";
    return 1;
  }
  FileSet set;
  for (const BackupFile& file : snapshot) set[file.name] = file.bytes;
  std::vector<const char*> names;
  // The pointers refer to the keys inside set, which must stay unchanged while names is in use.
  for (const auto& [name, content] : set) names.push_back(name.c_str());
  // No inputs are declared: the backup's bytes are already in memory, and the outputs are meant to
  // replace the season's own files.
  if (!OutputsAllowed(dir, names, InputFiles{})) return 1;
  if (!WriteFiles(dir, set, Replace::kInPlace)) {
    std::cerr << "nothing was restored: the season's files are as they were\n";
    return 1;
  }
  std::cout << chosen << " restored into " << ShownText(dir.string()) << " (" << Listed(DataNames(files))
            << "); the files it replaced are backup " << kept << "\n";
  return 0;
}

}  // namespace spw::season
