/*
 * Reads one season's files from a directory into a SeasonDir and turns their bytes into game
 * slots, team names, bets and picks, and back into bytes for writing. LoadSeason runs the whole
 * path: it finds the year, reads the shape, loads the files whose sizes the shape dictates, and
 * ends in SeasonFromBytes, which derives the decoded tables from the raw images. The Put and Bytes
 * functions go the other way and change images in memory, with nothing written to disk here.
 * FindGame, RegularGames and CountedGame work on the decoded slots, where a regular game can stand
 * twice, once under each team.
 */
#include "seasondir.hpp"

#include <algorithm>
#include <cstdlib>

#include "files.hpp"
#include "outputs.hpp"
#include "base/cp437.hpp"

namespace spw::season {

namespace {

// No bounds check here: callers first make sure that the whole record lies inside the image.
const uint8_t* Bytes(const std::string& image, size_t offset) {
  return reinterpret_cast<const uint8_t*>(image.data()) + offset;
}

constexpr size_t kSettingsBytes = 10;  // the five records; the program reads no more
constexpr const char* kListTooLarge = "more than the 65535 records the program reads: it does not start with it";

// Record numbers start at 1, so record 1 is at offset 0. Number 0 must be ruled out before a size
// test: its offset wraps around, and adding one record length gives 0, which would pass as inside
// the file.
size_t GameOffset(int32_t recordNumber) { return static_cast<size_t>(recordNumber - 1) * kGameRecordLength; }

// A file that must be there with exactly its size; a larger one is not read past it.
bool Required(const fs::path& dir, const std::string& name, size_t size, std::string& bytes, Errors& errors) {
  std::string why;
  int64_t length = 0;
  const fs::path path = dir / name;
  switch (ReadFile(path, bytes, why, size, length)) {
    case ReadResult::kMissing:
      errors.Add(path.string(), 0, "file is missing");
      return false;
    case ReadResult::kFailed:
      errors.Add(path.string(), 0, why);
      return false;
    case ReadResult::kRead:
      break;
  }
  // Both sizes are compared: length tells of a file that is larger than what was read,
  // bytes.size() of a read that brought less than asked.
  if (length != static_cast<int64_t>(size) || bytes.size() != size) {
    errors.Add(path.string(), 0, "is " + std::to_string(length) + " bytes, needs " + std::to_string(size) +
                                     " (spw-season check tells more)");
    return false;
  }
  return true;
}

// A file that may be missing, read up to limit bytes. With tooLarge, a longer file is refused
// with that reason; without, only its first limit bytes count, as the program reads it.
bool Optional(const fs::path& dir, const std::string& name, size_t limit, const char* tooLarge, std::string& bytes,
              bool& present, Errors& errors) {
  std::string why;
  int64_t length = 0;
  const fs::path path = dir / name;
  // Cleared up front, so that a missing file comes back as success with empty bytes and present
  // false.
  bytes.clear();
  present = false;
  switch (ReadFile(path, bytes, why, limit, length)) {
    case ReadResult::kMissing:
      return true;
    case ReadResult::kFailed:
      errors.Add(path.string(), 0, why);
      return false;
    case ReadResult::kRead:
      break;
  }
  // The tooLarge text doubles as the switch: with nullptr a long file passes and its first limit
  // bytes are used.
  if (tooLarge != nullptr && length > static_cast<int64_t>(limit)) {
    errors.Add(path.string(), 0, "is " + std::to_string(length) + " bytes, " + tooLarge);
    bytes.clear();
    return false;
  }
  present = true;
  return true;
}

// Every team's slots, zero where the image does not hold them.
Slots ReadSlots(const SeasonShape& shape, const std::string& image, bool lastSeason) {
  const int games = lastSeason ? shape.lastGamesPerTeam : shape.gamesPerTeam;
  // Indexed by team number, so entry 0 exists and stays empty.
  Slots slots(static_cast<size_t>(shape.teams + 1));
  for (int t = 1; t <= shape.teams; ++t) {
    TeamSlots& team = slots[static_cast<size_t>(t)];
    team.resize(static_cast<size_t>(games));
    for (int s = 0; s < games; ++s) {
      // The image may be empty, as last season's is when it was not asked for; every slot then
      // stays zero instead of being read out of bounds.
      const int32_t n = lastSeason ? shape.LastSeasonRecordNumber(t, s) : shape.GameRecordNumber(t, s);
      if (n > 0 && GameOffset(n) + kGameRecordLength <= image.size())
        team[static_cast<size_t>(s)] = GameFromBytes(Bytes(image, GameOffset(n)));
    }
  }
  return slots;
}

std::string YearList(const std::vector<int>& years) {
  std::string text;
  for (int y : years) text += (text.empty() ? "" : ", ") + std::to_string(y);
  return text;
}

const GameRecord& SlotOf(const Slots& slots, int team, int slot) {
  return slots[static_cast<size_t>(team)][static_cast<size_t>(slot)];
}

// Decodes whole records only: 50 bytes at L = 22 give two records and the last 6 bytes are
// ignored. The decoder takes a bare pointer, so the compiler cannot check that L matches what it
// reads.
template <typename Record, size_t L>
std::vector<Record> Records(const std::string& bytes, Record (*decode)(const uint8_t*)) {
  std::vector<Record> out;
  for (size_t at = 0; at + L <= bytes.size(); at += L) out.push_back(decode(Bytes(bytes, at)));
  return out;
}

// Lays the records over the earlier content instead of starting afresh, so bytes past the last
// record survive. With 50 bytes before and L = 22, three records grow the text to 66 bytes, while
// one record leaves bytes 22 to 49 as they were. Passing fewer records therefore does not shorten
// the file.
template <typename Record, size_t L>
std::string RecordBytes(const std::vector<Record>& records, const std::string& before,
                        std::array<uint8_t, L> (*encode)(const Record&)) {
  std::string out = before;
  if (out.size() < records.size() * L) out.resize(records.size() * L, '\0');
  for (size_t k = 0; k < records.size(); ++k) {
    auto image = encode(records[k]);
    out.replace(k * L, L, reinterpret_cast<const char*>(image.data()), L);
  }
  return out;
}

}  // namespace

// An empty result means that exactly one season is there, which FindSeason relies on when it takes
// the first year.
std::string SeasonsProblem(const std::vector<int>& years) {
  if (years.empty()) return "no season here (no SCHEDyyP.DAT)";
  if (years.size() > 1) return "more than one season here: " + YearList(years);
  return "";
}

bool FindSeason(const fs::path& dir, int& year, Errors& errors) {
  const std::vector<int> years = SeasonsInDirectory(dir.string());
  if (const std::string problem = SeasonsProblem(years); !problem.empty()) {
    errors.Add(dir.string(), 0, problem);
    return false;
  }
  year = years.front();
  return true;
}

// A problem "line N: ..." as the file's line.
void AddProblems(const std::string& name, const std::vector<std::string>& found, std::vector<FileProblem>& problems) {
  for (const std::string& p : found) {
    const size_t colon = p.find(": ");
    const int line = p.starts_with("line ") ? std::atoi(p.c_str() + 5) : 0;
    if (line > 0 && colon != std::string::npos)
      problems.push_back({name, line, p.substr(colon + 2)});
    else
      problems.push_back({name, 0, p});
  }
}

// The caller's shape is assigned on success alone; after a failure it holds what it held before.
bool ReadSeasonShape(const fs::path& dir, int year, SeasonShape& shape, std::vector<FileProblem>& problems) {
  const std::string name = ShapeFileName(year);
  std::string text, why;
  int64_t length = 0;
  // Far more than any shape file holds: the largest league's is under 1 KB.
  constexpr size_t kMostShapeBytes = 64 * 1024;
  switch (ReadFile(dir / name, text, why, kMostShapeBytes, length)) {
    case ReadResult::kMissing:
      if (year == kBuiltInShape.year) {
        shape = kBuiltInShape;
        return true;
      }
      problems.push_back({name, 0, "file is missing (every season but 1995 carries its shape)"});
      return false;
    case ReadResult::kFailed:
      problems.push_back({name, 0, why});
      return false;
    case ReadResult::kRead:
      break;
  }
  if (length > static_cast<int64_t>(kMostShapeBytes)) {
    problems.push_back({name, 0, "is " + std::to_string(length) + " bytes, more than any shape file holds"});
    return false;
  }
  std::vector<std::string> found;
  SeasonShape read = ParseShape(text, found);
  // The year is compared only when the text parsed without problems, so a broken file is not also
  // blamed for a year that may never have been read.
  if (found.empty() && read.year != year)
    found.push_back("the shape is of the " + std::to_string(read.year) + " season, the files are of " +
                    std::to_string(year));
  AddProblems(name, found, problems);
  if (!found.empty()) return false;
  shape = read;
  return true;
}

const NamesTable& BuiltInNames1995() {
  // Parsed on the first call and kept for the life of the program, so the returned reference stays
  // valid. Should the text not parse, the table still has its full size, with empty entries.
  static const NamesTable table = [] {
    static constexpr const char* kTeams =
#include "season/teams1995.inc"
        ;
    Season season;
    Errors errors;
    NamesTable read(static_cast<size_t>(kBuiltInShape.teams) + 1);
    if (ParseTeamsSource(kTeams, season, errors))
      for (size_t t = 1; t < read.size(); ++t) read[t] = season.aliases[t];
    return read;
  }();
  return table;
}

// A missing names file is a success with present false and an empty table; the caller decides
// whether other names take its place.
bool ReadSeasonNames(const fs::path& dir, int year, int teams, NamesTable& table, bool& present,
                     std::vector<FileProblem>& problems) {
  const std::string name = NamesFileName(year);
  std::string text, why;
  int64_t length = 0;
  present = false;
  table.clear();
  switch (ReadFile(dir / name, text, why, static_cast<size_t>(kMostNamesBytes), length)) {
    case ReadResult::kMissing:
      return true;
    case ReadResult::kFailed:
      problems.push_back({name, 0, why});
      return false;
    case ReadResult::kRead:
      break;
  }
  // Set before the content is judged: a file that is too long or does not parse still counts as
  // present, though the function fails and the table stays empty.
  present = true;
  if (length > kMostNamesBytes) {
    problems.push_back({name, 0, "is " + std::to_string(length) + " bytes, more than any names file holds"});
    return false;
  }
  std::vector<std::string> found;
  NamesTable read = ParseNames(text, teams, found);
  AddProblems(name, found, problems);
  if (!found.empty()) return false;
  table = read;
  return true;
}

// On failure s may be partly filled: the raw images read so far are there, but the decoded tables
// are not. Use it only after true.
bool LoadSeason(const fs::path& dir, const SeasonNeeds& needs, SeasonDir& s, Errors& errors) {
  s = SeasonDir{};
  s.dir = dir;
  int year = 0;
  if (!FindSeason(dir, year, errors)) return false;
  std::vector<FileProblem> problems;
  // The shape has to come first, since the exact sizes demanded of the schedule, teams and last
  // season files are computed from it.
  if (!ReadSeasonShape(dir, year, s.shape, problems)) {
    for (const FileProblem& p : problems) errors.Add((dir / p.file).string(), p.line, p.message);
    return false;
  }
  s.files = SeasonFilesFor(year);
  bool ok = Required(dir, s.files.schedule, static_cast<size_t>(s.shape.ScheduleFileSize()), s.schedule, errors);
  // The call stands before "&& ok" here and below, so a failure does not skip the files after it
  // and one run reports the problems of them all.
  ok = Required(dir, s.files.teams, static_cast<size_t>(s.shape.TeamsFileSize()), s.teams, errors) && ok;
  if (needs.lastSeason)
    ok = Required(dir, s.files.lastSeason, static_cast<size_t>(s.shape.LastSeasonFileSize()), s.lastSeason, errors) &&
         ok;
  if (needs.betsAndPicks) {
    ok = Optional(dir, s.files.bets, kMostBetBytes, kListTooLarge, s.bets, s.hasBets, errors) && ok;
    ok = Optional(dir, s.files.picks, kMostPickBytes, kListTooLarge, s.picks, s.hasPicks, errors) && ok;
  }
  if (needs.settings) {
    std::string bytes;
    ok = Optional(dir, kConfigFile, kSettingsBytes, nullptr, bytes, s.hasSettings, errors) && ok;
    // The program's own reading of the settings: a record the file lacks keeps its default.
    if (s.hasSettings) s.settings = SettingsFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  problems.clear();
  if (!ReadSeasonNames(dir, year, s.shape.teams, s.aliases, s.hasNamesFile, problems)) {
    for (const FileProblem& p : problems) errors.Add((dir / p.file).string(), p.line, p.message);
    ok = false;
  }
  // The year alone is not enough: a 1995 directory whose shape file differs from the built-in
  // shape may number its teams otherwise, so it gets no built-in names.
  if (!s.hasNamesFile && year == kBuiltInShape.year && s.shape == kBuiltInShape) s.aliases = BuiltInNames1995();
  if (!ok) return false;
  SeasonFromBytes(s);
  return true;
}

// Rebuilds the decoded tables from the raw images, replacing what they held. Edits made in the
// slots or records but not yet put back into the images are lost by calling it.
void SeasonFromBytes(SeasonDir& s) {
  s.slots = ReadSlots(s.shape, s.schedule, false);
  s.lastSlots = ReadSlots(s.shape, s.lastSeason, true);
  s.names.assign(static_cast<size_t>(s.shape.teams + 1), "");
  for (int t = 1; t <= s.shape.teams; ++t) {
    // The names start after six name-length pieces: team 1 is at 6 * kTeamNameLength, team 2 at 7
    // times it.
    const size_t at = static_cast<size_t>(t + 5) * kTeamNameLength;
    std::string name = at < s.teams.size() ? s.teams.substr(at, kTeamNameLength) : "";
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
    s.names[static_cast<size_t>(t)] = name;
  }
  // Files that were not loaded or do not exist have empty images and give empty lists.
  s.betRecords = Records<BetRecord, 22>(s.bets, BetFromBytes);
  s.pickRecords = Records<PickRecord, 20>(s.picks, PickFromBytes);
}

// Goes through each season found instead of using FindSeason, so a directory with two seasons,
// which LoadSeason refuses, still has the files of both added.
void AddSeasonInputs(InputFiles& inputs, const fs::path& dir) {
  inputs.AddSeasonFiles(dir);
  for (int year : SeasonsInDirectory(dir.string())) {
    const SeasonFiles f = SeasonFilesFor(year);
    for (const std::string& name : {f.schedule, f.teams, f.bets, f.picks, f.lastSeason, f.shape, f.names})
      inputs.Add(dir / name, (dir / name).string());
  }
}

// The schedule must already have its full size, and slots an entry for each team and game. Each
// record is replaced by one of the same length, so the size and the records with other numbers
// stay as they are.
void PutAllSlots(const SeasonShape& shape, const Slots& slots, std::string& schedule) {
  for (int t = 1; t <= shape.teams; ++t) {
    for (int s = 0; s < shape.gamesPerTeam; ++s) {
      auto image = GameToBytes(SlotOf(slots, t, s));
      schedule.replace(GameOffset(shape.GameRecordNumber(t, s)), image.size(),
                       reinterpret_cast<const char*>(image.data()), image.size());
    }
  }
}

GameRecord PlayoffGame(const SeasonDir& s, int week, int game) {
  const int32_t n = s.shape.PlayoffGameRecordNumber(week, game);
  // A game without a record number or outside the image gives a default record, which the caller
  // cannot tell from a stored empty one; PutPlayoffGame reports the same case as false.
  if (n <= 0 || GameOffset(n) + kGameRecordLength > s.schedule.size()) return GameRecord{};
  return GameFromBytes(Bytes(s.schedule, GameOffset(n)));
}

// Changes the schedule image only. PlayoffGame reads from that image too, so it sees the new
// record at once without a call of SeasonFromBytes.
bool PutPlayoffGame(SeasonDir& s, int week, int game, const GameRecord& record) {
  const int32_t n = s.shape.PlayoffGameRecordNumber(week, game);
  if (n <= 0 || GameOffset(n) + kGameRecordLength > s.schedule.size()) return false;
  const auto image = GameToBytes(record);
  s.schedule.replace(GameOffset(n), image.size(), reinterpret_cast<const char*>(image.data()), image.size());
  return true;
}

std::string BetBytes(const std::vector<BetRecord>& records, const std::string& before) {
  return RecordBytes<BetRecord, 22>(records, before, BetToBytes);
}

std::string PickBytes(const std::vector<PickRecord>& records, const std::string& before) {
  return RecordBytes<PickRecord, 20>(records, before, PickToBytes);
}

// True when at least one of the two teams holds the game; the slot of a team that lacks it is -1.
// Callers must look at each slot before using it as an index.
bool FindGame(const SeasonShape& shape, const Slots& slots, int week, int visitor, int home, GamePlace& place) {
  place = GamePlace{week, visitor, home};
  if (!shape.ValidTeam(visitor) || !shape.ValidTeam(home) || visitor == home) return false;
  // Teams valid for the shape can still lie beyond a slots table that was never filled, so its
  // size is tested as well.
  if (slots.size() <= static_cast<size_t>(std::max(visitor, home))) return false;
  auto slotOf = [&](int team) {
    const int s = FindSlotUp(slots[static_cast<size_t>(team)], shape.regularWeeks, week);
    if (s < 0) return -1;
    const GameRecord& g = SlotOf(slots, team, s);
    // Having some game that week is not enough: if the slot names another opponent, or the same
    // two teams with home and visitor swapped, this team counts as lacking the game.
    return g.visitorTeam == visitor && g.homeTeam == home ? s : -1;
  };
  place.visitorSlot = slotOf(visitor);
  place.homeSlot = slotOf(home);
  return place.visitorSlot >= 0 || place.homeSlot >= 0;
}

std::vector<GamePlace> RegularGames(const SeasonShape& shape, const Slots& slots) {
  std::vector<GamePlace> games;
  for (int t = 1; t <= shape.teams && static_cast<size_t>(t) < slots.size(); ++t) {
    for (const GameRecord& g : slots[static_cast<size_t>(t)]) {
      if (!shape.IsRegularWeek(g.week)) continue;
      // Each game once: from its visitor, or from its home team when the visitor lacks it.
      GamePlace place;
      if (!FindGame(shape, slots, g.week, g.visitorTeam, g.homeTeam, place)) continue;
      // For team 3 at team 7 with both copies there, the pass for t = 3 takes the game and the
      // pass for t = 7 skips it because visitorSlot is set. If team 3 lacks it, t = 7 takes it. A
      // row that names neither team as t is not taken.
      const bool fromHere = g.visitorTeam == t ? place.visitorSlot >= 0 : g.homeTeam == t && place.visitorSlot < 0;
      if (!fromHere) continue;
      // The same game may stand twice among one team's slots, which the test above would let
      // through both times.
      if (std::any_of(games.begin(), games.end(), [&](const GamePlace& p) {
            return p.week == place.week && p.visitor == place.visitor && p.home == place.home;
          }))
        continue;
      games.push_back(place);
    }
  }
  std::stable_sort(games.begin(), games.end(), [](const GamePlace& a, const GamePlace& b) {
    return a.week != b.week ? a.week < b.week : a.visitor < b.visitor;
  });
  return games;
}

// Starts from the home copy and moves to the visitor's only when that one alone is played: a
// visitor copy with a score against an unplayed home copy wins, with differ set and conflict not.
CountedCopy CountCopies(const GameRecord& visitorCopy, const GameRecord& homeCopy) {
  CountedCopy c{homeCopy};
  if (visitorCopy == homeCopy) return c;
  c.differ = true;
  const bool visitorPlayed = IsPlayed(visitorCopy), homePlayed = IsPlayed(homeCopy);
  if (visitorPlayed != homePlayed) {
    c.game = visitorPlayed ? visitorCopy : homeCopy;
  } else {
    // Reached when both copies are played and also when neither is, for example when just their
    // lines differ; the home copy stays chosen.
    c.conflict = true;
  }
  return c;
}

// Needs a place for which FindGame returned true: with both slots at -1 the first branch would
// index with a negative slot. A game held by one team alone is returned with neither differ nor
// conflict set.
CountedCopy CountedGame(const Slots& slots, const GamePlace& place) {
  auto copy = [&](int team, int slot) { return slots[static_cast<size_t>(team)][static_cast<size_t>(slot)]; };
  if (place.visitorSlot < 0) return CountedCopy{copy(place.home, place.homeSlot)};
  if (place.homeSlot < 0) return CountedCopy{copy(place.visitor, place.visitorSlot)};
  return CountCopies(copy(place.visitor, place.visitorSlot), copy(place.home, place.homeSlot));
}

// Names are kept in code page 437 and become UTF-8 only here, for display. A number out of range
// or an empty name gives "team 12" instead, so messages can be built from unsound records too.
std::string DisplayName(const Names& names, int team) {
  if (team < 1 || static_cast<size_t>(team) >= names.size() || names[static_cast<size_t>(team)].empty())
    return "team " + std::to_string(team);
  return Cp437ToUtf8(names[static_cast<size_t>(team)]);
}

std::string GameLabel(const Names& names, int week, int visitor, int home) {
  return "week " + std::to_string(week) + " " + DisplayName(names, visitor) + " at " + DisplayName(names, home);
}

}  // namespace spw::season
