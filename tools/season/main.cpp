// spw-season: builds the season, help and opening screen files from their sources, and
// dumps a set of files back to sources.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>

#include "season.hpp"

namespace fs = std::filesystem;

namespace spw::season {

namespace {

const char* kUsage = R"(Usage:
  spw-season build SRC_DIR OUT_DIR [--force]
  spw-season dump DAT_DIR OUT_DIR [--force]
  spw-season --help

build  reads the season sources in SRC_DIR, checks all of them, and only when every check
       passes writes SCHED95P.DAT, SPW1994.DAT, TEAMS95P.DAT, SPW.IDX, SPW.TXT and
       SPW-OPN.DAT into OUT_DIR. Each problem is reported as "file:line: message" on
       standard error; then the exit status is 1 and nothing is written.
dump   reads those six files from DAT_DIR and writes their sources into OUT_DIR, so that
       dump then build gives the same six files byte for byte. What the sources cannot
       hold (the two copies of a game that differ, reserved bytes that are not zero, a help
       section the help format cannot hold, ...) is reported on standard error with where
       it is; then the exit status is 1 and nothing is written.

Neither replaces a file without being told: when OUT_DIR already holds any of the files the
command would write (a season directory's SCHED95P.DAT holds the games entered there), each
one is named on standard error, the exit status is 1 and nothing is written. --force,
before or after the directories, replaces them. The files are written under temporary names
and renamed into place only when every one of them was written, so a failure leaves the
files that were there as they were.

Sources (UTF-8 text, a byte-order mark allowed, LF or CRLF; a header line with exactly these
columns; lines starting with "#" are comments; fields separated by commas, no quoting, no
commas inside texts):
  teams.csv             team,name,division,home_field: 30 rows, teams 1..30 in order; name
                        1..13 characters of code page 437; division 1 American East,
                        2 American Central, 3 American West, 4 National East, 5 National
                        Central, 6 National West (every division used); home_field 0..9.
  weeks.csv             week,date: 21 rows, weeks 1..21 in order, date YYMMDD, each date
                        after the one of the week before.
  schedule.csv          week,visitor,home,line,visitor_points,visitor_rush,visitor_pass,
                        visitor_turnovers,home_points,home_rush,home_pass,home_turnovers:
                        one row per game of weeks 1..17, any order; line in tenths seen
                        from the home team (-35 = home favoured by 3.5) or NL; statistics
                        whole numbers, points and turnovers 0 or more (all 0 before the
                        game is played). Every team plays 16 games in 16 different weeks
                        (one bye) and never itself.
  playoffs.csv          week,game,caption,visitor,home,line: 11 rows, week 18 games 1-4,
                        19 games 1-4, 20 games 1-2, 21 game 1; caption 1..24 characters;
                        visitor and home both 0 (not known yet) or both teams; line as above.
  lastseason_weeks.csv  week,date: 17 rows, as weeks.csv.
  lastseason.csv        as schedule.csv, last season: teams 4 and 14 (the new teams) do not
                        appear, every other team has 16 games.
  help.txt              "@topic N" starts a section (several "@topic" lines in a row share
                        it); its first two lines are hidden (a title and a blank line), the
                        rest is shown. ASCII 32..126 only, at most 69 characters a line and
                        85 lines a section, no line starting with "|"; trailing blank lines
                        of a section are dropped; "#" lines before the first section are
                        comments. Required topics: 10 20 30 33 37 40 50 60 80 90 100 105
                        106 107 108 109 110 120 130 150 160 170 190 200 210 220 223 225 227
                        230 240 245 250 255 260.
  opening.txt           25 picture lines of 80 characters (code page 437 characters), a line
                        "@colors", lines "@color X NNN" (legend letter or digit X, attribute
                        0-255), then 25 lines of 80 legend characters, one per cell. Rows
                        2-4, columns 24-55 hold the title box (blanked after start-up); rows
                        6-23 and 25 take the program's colours.
)";

// Closes a descriptor it owns when it goes.
struct Descriptor {
  int fd = -1;
  Descriptor() = default;
  explicit Descriptor(int f) : fd(f) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  // Closes now and tells whether the close succeeded (a late write error shows here).
  bool Close() {
    int f = fd;
    fd = -1;
    return ::close(f) == 0;
  }
};

std::string Reason(int error) { return std::strerror(error); }

enum class ReadResult { kRead, kMissing, kFailed };

// A whole file; kFailed with why when it exists but cannot be read.
ReadResult ReadFile(const fs::path& path, std::string& content, std::string& why) {
  // Not blocking, so that a pipe in a file's place is refused instead of waited on.
  Descriptor in(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (in.fd < 0) {
    if (errno == ENOENT) return ReadResult::kMissing;
    why = "cannot be read: " + Reason(errno);
    return ReadResult::kFailed;
  }
  struct stat info {};
  if (::fstat(in.fd, &info) != 0) {
    why = "cannot be read: " + Reason(errno);
    return ReadResult::kFailed;
  }
  if (S_ISDIR(info.st_mode)) {
    why = "is a directory";
    return ReadResult::kFailed;
  }
  if (!S_ISREG(info.st_mode)) {
    why = "is not a regular file";
    return ReadResult::kFailed;
  }
  content.clear();
  std::array<char, 65536> buffer;
  while (true) {
    ssize_t n = ::read(in.fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "cannot be read: " + Reason(errno);
      return ReadResult::kFailed;
    }
    if (n == 0) return ReadResult::kRead;
    content.append(buffer.data(), static_cast<size_t>(n));
  }
}

// The named files of dir. One that exists but cannot be read is reported here and listed in
// reported; a missing one is left for the checks to report.
template <size_t N>
FileSet ReadFiles(const fs::path& dir, const std::array<const char*, N>& names, Errors& errors,
                  std::set<std::string>& reported) {
  FileSet files;
  struct stat info {};
  std::string problem;
  if (::stat(dir.c_str(), &info) != 0)
    problem = "cannot be read: " + Reason(errno);
  else if (!S_ISDIR(info.st_mode))
    problem = "is not a directory";
  if (!problem.empty()) {  // one message, not one per file
    errors.Add(dir.string(), 0, problem);
    for (const char* name : names) reported.insert(name);
    return files;
  }
  for (const char* name : names) {
    std::string content, why;
    switch (ReadFile(dir / name, content, why)) {
      case ReadResult::kRead:
        files[name] = std::move(content);
        break;
      case ReadResult::kFailed:
        errors.Add(name, 0, why);
        reported.insert(name);
        break;
      case ReadResult::kMissing:
        break;
    }
  }
  return files;
}

void Report(const Errors& errors) {
  for (const std::string& e : errors.list) std::cerr << e << "\n";
}

// Without force, names each of the files that dir already holds; true when none is there.
template <size_t N>
bool TargetsFree(const fs::path& dir, const std::array<const char*, N>& names, bool force) {
  if (force) return true;
  bool free = true;
  for (const char* name : names) {
    struct stat info {};
    if (::lstat((dir / name).c_str(), &info) == 0) {
      std::cerr << (dir / name).string() << ": already exists (--force replaces it)\n";
      free = false;
    }
  }
  return free;
}

// A name in dir that nothing holds yet, for a file of ours on its way in or out.
fs::path SpareName(const fs::path& dir, const std::string& name, const char* suffix, int& counter) {
  while (true) {
    fs::path path = dir / ("." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + suffix);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return path;
  }
}

// Writes content to a new file of a name no other file has, and makes it reach the disk.
bool WriteTemporary(const fs::path& dir, const std::string& name, const std::string& content, int& counter,
                    fs::path& temp, std::string& why) {
  Descriptor out;
  for (int tries = 0; out.fd < 0; ++tries) {
    temp = SpareName(dir, name, ".tmp", counter);
    out.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out.fd < 0 && (errno != EEXIST || tries >= 100)) {
      why = Reason(errno);
      temp.clear();
      return false;
    }
  }
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::write(out.fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = Reason(errno);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(out.fd) != 0 || !out.Close()) {
    why = Reason(errno);
    return false;
  }
  return true;
}

bool SyncDirectory(const fs::path& dir, std::string& why) {
  Descriptor d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (d.fd < 0 || ::fsync(d.fd) != 0) {
    why = Reason(errno);
    return false;
  }
  return true;
}

struct Placing {
  fs::path target, temp, old;  // old: where the earlier file waits until the set is in place
  bool placed = false;
};

// Puts back the earlier files of the placings done so far, or takes away the new ones that
// had none; tells of an earlier file that could not be put back.
void Restore(std::vector<Placing>& placings) {
  for (Placing& p : placings) {
    if (p.placed && p.old.empty()) {
      ::unlink(p.target.c_str());
    } else if (!p.old.empty() && ::rename(p.old.c_str(), p.target.c_str()) != 0) {
      std::cerr << p.target.string() << ": the earlier file could not be put back (" << Reason(errno)
                << "); it is kept as " << p.old.string() << "\n";
    }
    p.placed = false;
    p.old.clear();
  }
}

// Every file goes to a temporary name first; only when all of them reached the disk are they
// renamed into place, and a failure on the way puts every earlier file back. So the set is
// replaced whole or not at all.
bool WriteFiles(const fs::path& dir, const FileSet& files) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    std::cerr << dir.string() << ": cannot be written: " << ec.message() << "\n";
    return false;
  }
  std::vector<Placing> placings;
  int counter = 0;
  bool ok = true;
  for (const auto& [name, content] : files) {
    Placing p;
    p.target = dir / name;
    std::string why;
    if (!WriteTemporary(dir, name, content, counter, p.temp, why)) {
      std::cerr << p.target.string() << ": cannot be written: " << why << "\n";
      if (!p.temp.empty()) ::unlink(p.temp.c_str());
      ok = false;
      break;
    }
    placings.push_back(p);
  }
  for (size_t k = 0; ok && k < placings.size(); ++k) {
    Placing& p = placings[k];
    struct stat info {};
    // A directory in the file's place stays; the rename below then fails and says why.
    if (::lstat(p.target.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
      fs::path old = SpareName(dir, p.target.filename().string(), ".old", counter);
      if (::rename(p.target.c_str(), old.c_str()) != 0) {
        std::cerr << p.target.string() << ": cannot be written: " << Reason(errno) << "\n";
        ok = false;
        break;
      }
      p.old = old;
    }
    if (::rename(p.temp.c_str(), p.target.c_str()) != 0) {
      std::cerr << p.target.string() << ": cannot be written: " << Reason(errno) << "\n";
      ok = false;
      break;
    }
    p.placed = true;
  }
  std::string why;
  if (ok && !SyncDirectory(dir, why)) {
    std::cerr << dir.string() << ": cannot be written: " << why << "\n";
    ok = false;
  }
  if (ok) {
    for (const Placing& p : placings)
      if (!p.old.empty()) ::unlink(p.old.c_str());
    return true;
  }
  for (const Placing& p : placings)
    if (!p.placed) ::unlink(p.temp.c_str());
  Restore(placings);
  SyncDirectory(dir, why);
  return false;
}

int Build(const fs::path& src, const fs::path& out, bool force) {
  Errors errors;
  std::set<std::string> reported;
  FileSet sources = ReadFiles(src, kSourceFiles, errors, reported);
  bool free = TargetsFree(out, kOutputFiles, force);
  Season season;
  ParseSources(sources, season, errors, reported);
  Report(errors);
  if (!free || errors.Any()) return 1;
  return WriteFiles(out, EncodeSeason(season)) ? 0 : 1;
}

int Dump(const fs::path& dat, const fs::path& out, bool force) {
  Errors errors;
  std::set<std::string> reported;
  FileSet files = ReadFiles(dat, kOutputFiles, errors, reported);
  bool free = TargetsFree(out, kSourceFiles, force);
  Season season;
  DecodeSeason(files, season, errors, reported);
  if (errors.Any()) {
    Report(errors);
    return 1;
  }
  FileSet sources = WriteSources(season);
  // The sources must build the very same bytes; whatever still differs is reported too.
  Season again;
  ParseSources(sources, again, errors);
  if (!errors.Any()) {
    FileSet rebuilt = EncodeSeason(again);
    for (const auto& [name, bytes] : files) {
      const std::string& other = rebuilt[name];
      size_t at = 0;
      while (at < bytes.size() && at < other.size() && bytes[at] == other[at]) ++at;
      if (at != bytes.size() || at != other.size())
        errors.Add(name, 0, "byte " + std::to_string(at) + " cannot be expressed in the sources");
    }
  } else {
    errors.list.insert(errors.list.begin(), "the files hold values the sources do not allow:");
  }
  if (errors.Any()) {
    Report(errors);
    return 1;
  }
  if (!free) return 1;
  return WriteFiles(out, sources) ? 0 : 1;
}

}  // namespace

}  // namespace spw::season

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::cout << spw::season::kUsage;
    return args.empty() ? 1 : 0;
  }
  // --force may stand anywhere after the command; any other option is a mistake.
  bool force = false;
  std::vector<std::string> dirs;
  bool unknown = false;
  for (size_t k = 1; k < args.size(); ++k) {
    if (args[k] == "--force")
      force = true;
    else if (args[k].size() > 1 && args[k][0] == '-')
      unknown = true;
    else
      dirs.push_back(args[k]);
  }
  if (!unknown && dirs.size() == 2 && args[0] == "build") return spw::season::Build(dirs[0], dirs[1], force);
  if (!unknown && dirs.size() == 2 && args[0] == "dump") return spw::season::Dump(dirs[0], dirs[1], force);
  std::cerr << spw::season::kUsage;
  return 2;
}
