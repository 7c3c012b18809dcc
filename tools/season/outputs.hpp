// Where a command of the season tool may write: over nothing or over a regular file only,
// and never over a file that it reads, by whatever path, spelling or link it is named.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <utility>

namespace spw::season {

// The files a command reads, each known by its device and inode.
class InputFiles {
 public:
  // The file at path when there is one, links followed; named in a refusal as name.
  void Add(const std::filesystem::path& path, const std::string& name);
  // Every file of a season directory that is there: the files the builder makes, the bets,
  // the picks and the settings, of the 1995 season and of every season whose schedule is there.
  void AddSeasonFiles(const std::filesystem::path& dir);
  // The name of the input that is the file of this device and inode, or nullptr.
  const std::string* Find(dev_t device, ino_t inode) const;

 private:
  std::map<std::pair<dev_t, ino_t>, std::string> files_;
};

// The outputs named in dir: dir a directory or not there yet (the write makes it), and each
// output not there yet or a regular file that is none of inputs (a symbolic link is not
// followed, nor replaced). Each refusal is named on standard error, --force or not; true
// when there is none.
bool OutputsAllowed(const std::filesystem::path& dir, std::span<const char* const> names, const InputFiles& inputs);

}  // namespace spw::season
