// Making a season directory from a shipped season: the directory and its parents made as
// needed, the season's data files copied in, and never a file that is already there replaced.
#pragma once

#include <string>
#include <vector>

namespace spw {

// A shipped season's file that a season directory keeps a copy of: the season files
// (*.DAT, *.TXT) but the help and the opening picture, which are read where they are installed.
bool IsSeasonDataFile(const std::string& name);

// Makes path and its missing parents (mode 0755 less the umask). False with why when it
// cannot, or when path is there but no directory.
bool MakeDirectories(const std::string& path, std::string& why);

struct SeasonCopy {
  std::vector<std::string> copied;  // the names copied, in the order they were
  std::string problem;              // why the copy stopped ("" when it did not)
};
// Copies each data file of the directory from into to that to does not hold yet, the
// schedule last, so that a directory with a schedule holds a whole season. Each file is
// written under a temporary name, flushed and linked into place, so a file of the same name
// made meanwhile is never overwritten and a copy cut short leaves no half file under a
// season file's name.
SeasonCopy CopySeasonData(const std::string& from, const std::string& to);

// The modification time of a regular file in nanoseconds; -1 when there is none.
long long FileModifiedNs(const std::string& path);
// True when path names something, of any type (a broken link too).
bool PathIsThere(const std::string& path);
// The directory of the running program's file ("" when the system does not say).
std::string ExecutableDirectory();
// True when path is a directory, or a link to one.
bool IsDirectoryPath(const std::string& path);

// The installed share directory: fromProgram (relative to the program's own directory) when
// it is there, so that an installation moved or made with another prefix finds its files,
// else the configured one.
std::string InstalledShareDirectory(const std::string& fromProgram, const std::string& configured);

// The installed files of a season: the shipped one in shareDir, another year's in
// shareDir/seasons/YEAR.
std::string InstalledSeasonDirectory(const std::string& shareDir, int year = 0);

struct SeasonFiles;
// Points the help pair (SPW.IDX with its SPW.TXT) and the opening picture of files at the
// installed ones of the season's year when the season directory has none of its own, or
// has an older copy (so an upgrade brings new help); otherwise they stay the directory's.
// dir is the season directory (the working one by default).
void ChooseInstalledFiles(SeasonFiles& files, const std::string& shareDir, const std::string& dir = ".");

}  // namespace spw
