/*
 * Derives a season's file names from its year, reads the shape file among them and finds which
 * seasons a directory holds. SeasonFilesFor comes first: ReadSeasonShape goes by the year it
 * stored, both to fall back on the built-in shape and to refuse another year's. Nothing is kept
 * between calls, and the caller's shape is written only on success.
 */
#include "store/seasonfiles.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/transfer.hpp"

#include "store/diskio.hpp"
#include "store/teamnames.hpp"

namespace spw {

namespace {

std::string TwoDigits(int year) {
  char text[3];
  // The second remainder brings a negative year into 00..99 too, so the text fits its three bytes:
  // 2005 gives "05", -1 gives "99".
  std::snprintf(text, sizeof text, "%02d", ((year % 100) + 100) % 100);
  return text;
}

// The year of a schedule file's name, or 0 for a name of another form.
int YearOfScheduleName(const std::string& name) {
  // The length is tested first, so the digits at 5 and 6 are there to be read.
  if (name.size() != 12 || name.compare(0, 5, "SCHED") != 0 || name.compare(7, 5, "P.DAT") != 0) return 0;
  const auto d1 = static_cast<unsigned char>(name[5]);
  const auto d2 = static_cast<unsigned char>(name[6]);
  if (!std::isdigit(d1) || !std::isdigit(d2)) return 0;
  return SeasonYearOfDigits((d1 - '0') * 10 + (d2 - '0'));
}

}  // namespace

SeasonFiles SeasonFilesFor(int year) {
  const std::string yy = TwoDigits(year);
  SeasonFiles files;
  files.year = year;
  files.schedule = "SCHED" + yy + "P.DAT";
  files.teams = "TEAMS" + yy + "P.DAT";
  files.bets = "BETS" + yy + "P.DAT";
  files.picks = "PICKS" + yy + "P.DAT";
  files.lastSeason = "SPW" + std::to_string(year - 1) + ".DAT";
  files.shape = ShapeFileName(year);
  files.names = NamesFileName(year);
  return files;
}

bool ReadSeasonShape(const SeasonFiles& files, SeasonShape& shape, std::string& problem) {
  struct stat st {};
  const int fd = OpenRegularFile(files.shape.c_str(), O_RDONLY, 0644, &st);
  if (fd < 0) {
    // Only a missing file falls back; a 1995 shape file that is there but cannot be opened is a
    // failure.
    if (errno == ENOENT && files.year == kBuiltInShape.year) {
      shape = kBuiltInShape;
      return true;
    }
    problem = files.shape + (errno == ENOENT ? " is not there" : std::string(": ") + std::strerror(errno));
    return false;
  }
  // Tested before the text is allocated, so the file's size cannot ask for unbounded memory.
  if (st.st_size > kMostShapeBytes) {
    close(fd);
    problem = files.shape + " is too large (" + std::to_string(st.st_size) + " bytes)";
    return false;
  }
  std::string text(static_cast<size_t>(st.st_size), '\0');
  const Transfer got = TransferAll(text.size(), [&](size_t done) {
    return Disk().pread(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
  });
  // Saved before close, which may change errno.
  const int error = errno;
  close(fd);
  if (got.failed || got.done < text.size()) {
    problem = files.shape + ": " + (got.failed ? std::strerror(error) : "a read came back short");
    return false;
  }
  std::vector<std::string> problems;
  SeasonShape read = ParseShape(text, problems);
  // The year is compared only after a clean parse, as a failed one may still hold the default
  // year.
  if (problems.empty() && read.year != files.year)
    problems.push_back("the shape is of the " + std::to_string(read.year) + " season");
  if (!problems.empty()) {
    problem = files.shape + " " + problems.front();
    return false;
  }
  shape = read;
  return true;
}

std::vector<int> SeasonsInDirectory(const std::string& directory) {
  std::vector<int> years;
  DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return years;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    const int year = YearOfScheduleName(name);
    if (year == 0) continue;
    struct stat st {};
    const std::string path = (directory.empty() ? std::string(".") : directory) + "/" + name;
    if (Disk().stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) years.push_back(year);
  }
  ::closedir(listing);
  // readdir gives names in no set order.
  std::sort(years.begin(), years.end());
  return years;
}

}  // namespace spw
