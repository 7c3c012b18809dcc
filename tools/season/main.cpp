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

#include "files.hpp"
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
