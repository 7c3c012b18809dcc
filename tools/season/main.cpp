// spw-season: builds the season, help and opening screen files from their sources, and
// dumps a set of files back to sources.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "season.hpp"

namespace fs = std::filesystem;

namespace spw::season {

namespace {

const char* kUsage = R"(Usage:
  spw-season build SRC_DIR OUT_DIR
  spw-season dump DAT_DIR OUT_DIR
  spw-season --help

build  reads the season sources in SRC_DIR, checks all of them, and only when every check
       passes writes SCHED95P.DAT, SPW1994.DAT, TEAMS95P.DAT, SPW.IDX, SPW.TXT and
       SPW-OPN.DAT into OUT_DIR (replacing earlier ones). Each problem is reported as
       "file:line: message" on standard error; then the exit status is 1 and nothing is
       written.
dump   reads those six files from DAT_DIR and writes their sources into OUT_DIR, so that
       dump then build gives the same six files byte for byte. What the sources cannot
       hold (the two copies of a game that differ, reserved bytes that are not zero, a help
       section the help format cannot hold, ...) is reported on standard error with where
       it is; then the exit status is 1 and nothing is written.

Sources (UTF-8 text, LF or CRLF; a header line with exactly these columns; lines starting
with "#" are comments; fields separated by commas, no quoting, no commas inside texts):
  teams.csv             team,name,division,home_field: 30 rows, teams 1..30 in order; name
                        1..13 characters of code page 437; division 1 American East,
                        2 American Central, 3 American West, 4 National East, 5 National
                        Central, 6 National West (every division used); home_field 0..9.
  weeks.csv             week,date: 21 rows, weeks 1..21 in order, date YYMMDD.
  schedule.csv          week,visitor,home,line,visitor_points,visitor_rush,visitor_pass,
                        visitor_turnovers,home_points,home_rush,home_pass,home_turnovers:
                        one row per game of weeks 1..17, any order; line in tenths seen
                        from the home team (-35 = home favoured by 3.5) or NL; statistics
                        whole numbers (0 before the game is played). Every team plays 16
                        games in 16 different weeks (one bye) and never itself.
  playoffs.csv          week,game,caption,visitor,home,line: 11 rows, week 18 games 1-4,
                        19 games 1-4, 20 games 1-2, 21 game 1; caption 1..24 characters;
                        visitor and home both 0 (not known yet) or both teams; line as above.
  lastseason_weeks.csv  week,date: 17 rows.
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

bool ReadFile(const fs::path& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  content = buffer.str();
  return true;
}

template <size_t N>
FileSet ReadFiles(const fs::path& dir, const std::array<const char*, N>& names) {
  FileSet files;
  for (const char* name : names) {
    std::string content;
    if (ReadFile(dir / name, content)) files[name] = content;
  }
  return files;
}

void Report(const Errors& errors) {
  for (const std::string& e : errors.list) std::cerr << e << "\n";
}

// All files go to temporary names first and are renamed only when every one was written,
// so a failure never leaves half a set behind.
bool WriteFiles(const fs::path& dir, const FileSet& files) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::vector<std::pair<fs::path, fs::path>> done;
  bool ok = true;
  for (const auto& [name, content] : files) {
    fs::path target = dir / name;
    fs::path temp = dir / ("." + name + ".tmp");
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    done.push_back({temp, target});
    if (!out) {
      std::cerr << target.string() << ": cannot be written\n";
      ok = false;
      break;
    }
  }
  for (const auto& [temp, target] : done) {
    if (ok) {
      fs::rename(temp, target, ec);
      if (ec) {
        std::cerr << target.string() << ": cannot be written: " << ec.message() << "\n";
        ok = false;
      }
    } else {
      fs::remove(temp, ec);
    }
  }
  return ok;
}

int Build(const fs::path& src, const fs::path& out) {
  Season season;
  Errors errors;
  ParseSources(ReadFiles(src, kSourceFiles), season, errors);
  if (errors.Any()) {
    Report(errors);
    return 1;
  }
  return WriteFiles(out, EncodeSeason(season)) ? 0 : 1;
}

int Dump(const fs::path& dat, const fs::path& out) {
  FileSet files = ReadFiles(dat, kOutputFiles);
  Season season;
  Errors errors;
  DecodeSeason(files, season, errors);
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
  if (args.size() == 3 && args[0] == "build") return spw::season::Build(args[1], args[2]);
  if (args.size() == 3 && args[0] == "dump") return spw::season::Dump(args[1], args[2]);
  std::cerr << spw::season::kUsage;
  return 2;
}
