/*
 * Decides whether a command may write its outputs, telling files apart by device and inode rather
 * than by path. The caller first fills an InputFiles with what the command reads, since
 * OutputsAllowed can only notice a clash with a file already added. OutputsAllowed then looks at
 * the directory and at the outputs in turn, prints a reason for whatever it refuses and returns a
 * single verdict. It only inspects; the writing is left to the caller.
 */
#include "outputs.hpp"

#include <sys/stat.h>

#include <array>
#include <iostream>

#include "store/records.hpp"
#include "store/seasonfiles.hpp"
#include "base/text.hpp"

namespace spw::season {

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 9> kSeasonFiles = {"SCHED95P.DAT", "SPW1994.DAT", "TEAMS95P.DAT",
                                                     "SPW.IDX",      "SPW.TXT",     "SPW-OPN.DAT",
                                                     kBetsFile,      kPicksFile,    kConfigFile};

// What stands at a path, in words.
std::string KindOf(mode_t mode) {
  if (S_ISREG(mode)) return "a file";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe (FIFO)";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

// Returns false so that a check can print its reason and set its verdict in one statement.
bool Refuse(const fs::path& path, const std::string& why) {
  std::cerr << ShownText(path.string()) << ": " << why << ": refused, even with --force; nothing was written\n";
  return false;
}

}  // namespace

void InputFiles::Add(const fs::path& path, const std::string& name) {
  struct stat info {};
  // A path that stat can't examine is left out, and emplace keeps the first name when two paths
  // lead to one file.
  if (::stat(path.c_str(), &info) == 0) files_.emplace(std::make_pair(info.st_dev, info.st_ino), name);
}

void InputFiles::AddSeasonFiles(const fs::path& dir) {
  for (const char* name : kSeasonFiles) Add(dir / name, (dir / name).string());
  for (int year : SeasonsInDirectory(dir.string())) {
    const SeasonFiles files = SeasonFilesFor(year);
    for (const std::string& name : {files.schedule, files.lastSeason, files.teams, files.bets, files.picks, files.shape, files.names})
      Add(dir / name, (dir / name).string());
  }
}

const std::string* InputFiles::Find(dev_t device, ino_t inode) const {
  auto it = files_.find({device, inode});
  return it == files_.end() ? nullptr : &it->second;
}

bool OutputsAllowed(const fs::path& dir, std::span<const char* const> names, const InputFiles& inputs) {
  struct stat info {};
  if (::stat(dir.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
    return Refuse(dir, "is " + KindOf(info.st_mode) + ", not a directory to write in");
  // Goes only from true to false, so a later good output can't undo an earlier refusal.
  bool allowed = true;
  for (const char* name : names) {
    const fs::path path = dir / name;
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) continue;  // nothing there: the write makes it
    // A hard link, another spelling or a symbolic link to a file read is still that file.
    struct stat target {};
    // A symbolic link whose target is gone fails stat and matches no input, but lstat saw the link
    // itself, so the next test still refuses it.
    const std::string* input = ::stat(path.c_str(), &target) == 0 ? inputs.Find(target.st_dev, target.st_ino) : nullptr;
    if (input != nullptr)
      allowed = Refuse(path, "is the very file " + ShownText(*input) + ", which this command reads");
    else if (!S_ISREG(entry.st_mode))
      allowed = Refuse(path, "is " + KindOf(entry.st_mode) + ", and only a regular file is replaced");
  }
  return allowed;
}

}  // namespace spw::season
