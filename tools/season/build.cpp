// spw-season build and dump: the sources to the six files and back.
#include <cstring>
#include <iostream>

#include "commands.hpp"
#include "files.hpp"
#include "outputs.hpp"
#include "store/helpfile.hpp"

namespace spw::season {

namespace {

// No sound file is larger: the season files have their sizes, the help index holds at most
// one entry for every topic number, and the help text and the sources (the shipped ones are
// under 30 KB) stay far below a megabyte.
size_t MostBytes(const std::string& name) {
  if (name == kScheduleFile) return static_cast<size_t>(kScheduleFileSize);
  if (name == kLastSeasonFile) return static_cast<size_t>(kLastSeasonFileSize);
  if (name == kTeamsFile) return static_cast<size_t>(kTeamsFileSize);
  if (name == "SPW.IDX") return static_cast<size_t>(kMaxHelpIndexBytes);
  if (name == "SPW-OPN.DAT") return 4007;
  return kMostSourceBytes;
}

// Outputs go only over regular files, and never over a file the command reads.
bool OutputsFree(const InputFiles& read, const fs::path& out, std::span<const char* const> outputs, bool force) {
  return OutputsAllowed(out, outputs, read) && TargetsFree(out, outputs, force);
}

}  // namespace

int Build(const fs::path& src, const fs::path& out, bool force) {
  if (!RecoverBeforeReading(src)) return 1;
  SeasonWriteLock lock(out);
  if (!lock.Free()) return 1;
  Errors errors;
  std::set<std::string> reported;
  FileSet sources = ReadFiles(src, kSourceFiles, MostBytes, errors, reported);
  InputFiles read;
  for (const char* name : kSourceFiles) read.Add(src / name, (src / name).string());
  bool free = OutputsFree(read, out, kOutputFiles, force);
  Season season;
  ParseSources(sources, season, errors, reported);
  Report(errors);
  if (!free || errors.Any()) return 1;
  return WriteFiles(out, EncodeSeason(season)) ? 0 : 1;
}

int Dump(const fs::path& dat, const fs::path& out, bool force, bool strict) {
  if (!RecoverBeforeReading(dat)) return 1;
  Errors errors;
  std::set<std::string> reported;
  FileSet files = ReadFiles(dat, kOutputFiles, MostBytes, errors, reported);
  SeasonWriteLock lock(out);
  if (!lock.Free()) return 1;
  InputFiles read;
  read.AddSeasonFiles(dat);
  bool free = OutputsFree(read, out, kSourceFiles, force);
  Season season;
  std::vector<CopyChoice> choices;
  DecodeSeason(files, season, errors, reported, &choices);
  // After data entry only the entering team's copy has the statistics: that copy is the
  // game. Two copies that both hold statistics and differ are told, the home team's taken.
  Errors warnings;
  for (const CopyChoice& c : choices) {
    if (!c.conflict) continue;
    (strict ? errors : warnings)
        .list.push_back("dump: " + GameLabel(season.names, c.week, c.visitor, c.home) + ": the two copies differ");
  }
  if (errors.Any()) {
    Report(errors);
    return 1;
  }
  FileSet sources = WriteSources(season);
  // The sources must build the very same bytes, the copies taken standing in both slots;
  // whatever still differs is reported too.
  FileSet expected = files;
  for (const CopyChoice& c : choices) {
    auto image = GameToBytes(c.chosen);
    for (int32_t n : {c.visitorRecord, c.homeRecord})
      expected[kScheduleFile].replace(static_cast<size_t>(n - 1) * kGameRecordLength, image.size(),
                                      reinterpret_cast<const char*>(image.data()), image.size());
  }
  Season again;
  ParseSources(sources, again, errors);
  if (!errors.Any()) {
    FileSet rebuilt = EncodeSeason(again);
    for (const auto& [name, bytes] : expected) {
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
