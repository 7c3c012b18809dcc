// spw-season build and dump: the sources to the season's files and back.
#include <cstring>
#include <iostream>

#include "commands.hpp"
#include "files.hpp"
#include "outputs.hpp"
#include "base/cp437.hpp"
#include "base/text.hpp"
#include "store/seasonfiles.hpp"
#include "store/helpfile.hpp"

namespace spw::season {

namespace {

// No sound file is larger: the season files have the sizes their shape gives them, the help
// index holds at most one entry for every topic number, and the help text and the sources
// (the shipped ones are under 30 KB) stay far below a megabyte.
SizeLimit MostBytes(const Season& season) {
  return [&season](const std::string& name) {
    const SeasonShape& shape = season.shape;
    const SeasonFiles files = season.Files();
    if (name == files.schedule) return static_cast<size_t>(shape.ScheduleFileSize());
    if (name == files.lastSeason) return static_cast<size_t>(shape.LastSeasonFileSize());
    if (name == files.teams) return static_cast<size_t>(shape.TeamsFileSize());
    if (name == "SPW.IDX") return static_cast<size_t>(kMaxHelpIndexBytes);
    if (name == "SPW-OPN.DAT") return size_t{4007};
    return kMostSourceBytes;
  };
}

size_t MostSourceBytes(const std::string&) { return kMostSourceBytes; }

std::vector<const char*> Pointers(const std::vector<std::string>& names) {
  std::vector<const char*> pointers;
  for (const std::string& name : names) pointers.push_back(name.c_str());
  return pointers;
}

// Outputs go only over regular files, and never over a file the command reads.
bool OutputsFree(const InputFiles& read, const fs::path& out, std::span<const char* const> outputs, bool force) {
  return OutputsAllowed(out, outputs, read) && TargetsFree(out, outputs, force);
}

// A directory holds one season: the files of another are not put beside them.
bool OnlySeasonThere(const fs::path& out, int year) {
  bool alone = true;
  for (int other : SeasonsInDirectory(out.string())) {
    if (other == year) continue;
    std::cerr << ShownText((out / SeasonFilesFor(other).schedule).string()) << ": " << out.string()
              << " holds the " << other << " season; the " << year
              << " season goes in a directory of its own: refused, even with --force; nothing was written\n";
    alone = false;
  }
  return alone;
}

std::string TeamName(const Season& s, int team) {
  if (!s.shape.ValidTeam(team) || s.names[static_cast<size_t>(team)].empty()) return "team " + std::to_string(team);
  return Cp437ToUtf8(s.names[static_cast<size_t>(team)]);
}

}  // namespace

int Build(const fs::path& src, const fs::path& out, bool force) {
  if (!RecoverBeforeReading(src)) return 1;
  SeasonWriteLock lock(out);
  if (!lock.Free()) return 1;
  Errors errors;
  std::set<std::string> reported;
  FileSet sources = ReadFiles(src, kShapedSourceFiles, MostSourceBytes, errors, reported);
  InputFiles read;
  for (const char* name : kShapedSourceFiles) read.Add(src / name, (src / name).string());
  Season season;
  ParseSources(sources, season, errors, reported);
  const std::vector<std::string> outputs = OutputNames(season);
  bool free = OutputsFree(read, out, Pointers(outputs), force);
  free = OnlySeasonThere(out, season.shape.year) && free;
  Report(errors);
  if (!free || errors.Any()) return 1;
  return WriteFiles(out, EncodeSeason(season)) ? 0 : 1;
}

int Dump(const fs::path& dat, const fs::path& out, bool force, bool strict) {
  if (!RecoverBeforeReading(dat)) return 1;
  Errors errors;
  std::set<std::string> reported;
  // The season is the one whose schedule is there; its shape says how large its files are.
  const std::vector<int> years = SeasonsInDirectory(dat.string());
  const int year = years.empty() ? 1995 : years.front();
  if (years.size() > 1) {
    std::string list;
    for (int y : years) list += (list.empty() ? "" : ", ") + std::to_string(y);
    errors.Add(dat.string(), 0, "holds the schedules of several seasons (" + list + "): one is dumped at a time");
    Report(errors);
    return 1;
  }
  const std::string shapeName = SeasonFilesFor(year).shape;
  FileSet files = ReadFiles(dat, std::array<const char*, 1>{shapeName.c_str()},
                            [](const std::string&) { return static_cast<size_t>(kMostShapeBytes); }, errors, reported);
  Season shaped;
  if (!ShapeOfFiles(files, year, shaped, errors, reported)) {
    Report(errors);
    return 1;
  }
  std::vector<std::string> dataNames = OutputNames(shaped);
  if (shaped.shaped) dataNames.pop_back();  // the shape file, read already
  dataNames.push_back(shaped.Files().names);  // when it is there
  files.merge(ReadFiles(dat, Pointers(dataNames), MostBytes(shaped), errors, reported));
  SeasonWriteLock lock(out);
  if (!lock.Free()) return 1;
  InputFiles read;
  read.AddSeasonFiles(dat);
  const std::span<const char* const> sourceNames =
      shaped.shaped ? std::span<const char* const>(kShapedSourceFiles) : std::span<const char* const>(kSourceFiles);
  bool free = OutputsFree(read, out, sourceNames, force);
  Season season;
  std::vector<CopyChoice> choices;
  DecodeSeason(files, season, errors, reported, &choices);
  // After data entry only the entering team's copy has the statistics: that copy is the
  // game. Two copies that both hold statistics and differ are told, the home team's taken.
  Errors warnings;
  for (const CopyChoice& c : choices) {
    if (!c.conflict) continue;
    (strict ? errors : warnings)
        .list.push_back("dump: week " + std::to_string(c.week) + " " + TeamName(season, c.visitor) + " at " +
                        TeamName(season, c.home) + ": the two copies differ");
  }
  if (errors.Any()) {
    Report(errors);
    return 1;
  }
  FileSet sources = WriteSources(season);
  // The sources must build the very same bytes, the copies taken standing in both slots;
  // whatever still differs is reported too.
  FileSet expected = files;
  const std::string schedule = season.Files().schedule;
  for (const CopyChoice& c : choices) {
    auto image = GameToBytes(c.chosen);
    for (int32_t n : {c.visitorRecord, c.homeRecord})
      expected[schedule].replace(static_cast<size_t>(n - 1) * kGameRecordLength, image.size(),
                                 reinterpret_cast<const char*>(image.data()), image.size());
  }
  Season again;
  ParseSources(sources, again, errors);
  if (!errors.Any()) {
    FileSet rebuilt = EncodeSeason(again);
    for (const auto& [name, bytes] : expected) {
      // The names file is text that people edit: its table goes into teams.csv, its
      // comments and spacing do not.
      if (name == season.Files().names) continue;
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
  Report(warnings);
  if (!free) return 1;
  return WriteFiles(out, sources) ? 0 : 1;
}

}  // namespace spw::season
