#include "seasondir.hpp"

#include <algorithm>

#include "files.hpp"
#include "base/cp437.hpp"

namespace spw::season {

namespace {

const uint8_t* Bytes(const std::string& image, size_t offset) {
  return reinterpret_cast<const uint8_t*>(image.data()) + offset;
}

constexpr size_t kSettingsBytes = 10;  // the five records; the program reads no more
constexpr const char* kListTooLarge = "more than the 65535 records the program reads: it does not start with it";

size_t GameOffset(int32_t recordNumber) { return static_cast<size_t>(recordNumber - 1) * kGameRecordLength; }

// A file that must be there with exactly its size; a larger one is not read past it.
bool Required(const fs::path& dir, const char* name, size_t size, std::string& bytes, Errors& errors) {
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
  if (length != static_cast<int64_t>(size) || bytes.size() != size) {
    errors.Add(path.string(), 0, "is " + std::to_string(length) + " bytes, needs " + std::to_string(size) +
                                     " (spw-season check tells more)");
    return false;
  }
  return true;
}

// A file that may be missing, read up to limit bytes. With tooLarge, a longer file is refused
// with that reason; without, only its first limit bytes count, as the program reads it.
bool Optional(const fs::path& dir, const char* name, size_t limit, const char* tooLarge, std::string& bytes,
              bool& present, Errors& errors) {
  std::string why;
  int64_t length = 0;
  const fs::path path = dir / name;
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
  if (tooLarge != nullptr && length > static_cast<int64_t>(limit)) {
    errors.Add(path.string(), 0, "is " + std::to_string(length) + " bytes, " + tooLarge);
    bytes.clear();
    return false;
  }
  present = true;
  return true;
}

void ReadSlots(const std::string& image, bool lastSeason, Slots& slots) {
  for (int t = 1; t <= kTeamCount; ++t) {
    for (int s = 0; s < kSlotCount; ++s) {
      int32_t n = lastSeason ? LastSeasonRecordNumber(t, s) : GameRecordNumber(t, s);
      slots[static_cast<size_t>(t)][static_cast<size_t>(s)] = GameFromBytes(Bytes(image, GameOffset(n)));
    }
  }
}

template <typename Record, size_t L>
std::vector<Record> Records(const std::string& bytes, Record (*decode)(const uint8_t*)) {
  std::vector<Record> out;
  for (size_t at = 0; at + L <= bytes.size(); at += L) out.push_back(decode(Bytes(bytes, at)));
  return out;
}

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

bool LoadSeason(const fs::path& dir, const SeasonNeeds& needs, SeasonDir& s, Errors& errors) {
  s = SeasonDir{};
  s.dir = dir;
  bool ok = Required(dir, kScheduleFile, static_cast<size_t>(kScheduleFileSize), s.schedule, errors);
  ok = Required(dir, kTeamsFile, static_cast<size_t>(kTeamsFileSize), s.teams, errors) && ok;
  if (needs.lastSeason)
    ok = Required(dir, kLastSeasonFile, static_cast<size_t>(kLastSeasonFileSize), s.lastSeason, errors) && ok;
  if (needs.betsAndPicks) {
    ok = Optional(dir, kBetsFile, kMostBetBytes, kListTooLarge, s.bets, s.hasBets, errors) && ok;
    ok = Optional(dir, kPicksFile, kMostPickBytes, kListTooLarge, s.picks, s.hasPicks, errors) && ok;
  }
  if (needs.settings) {
    std::string bytes;
    ok = Optional(dir, kConfigFile, kSettingsBytes, nullptr, bytes, s.hasSettings, errors) && ok;
    // The program's own reading of the settings: a record the file lacks keeps its default.
    if (s.hasSettings) s.settings = SettingsFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  if (!ok) return false;
  SeasonFromBytes(s);
  return true;
}

void SeasonFromBytes(SeasonDir& s) {
  s.slots = Slots{};
  s.lastSlots = Slots{};
  if (s.schedule.size() >= static_cast<size_t>(kScheduleFileSize)) ReadSlots(s.schedule, false, s.slots);
  if (s.lastSeason.size() >= static_cast<size_t>(kLastSeasonFileSize)) ReadSlots(s.lastSeason, true, s.lastSlots);
  for (int t = 1; t <= kTeamCount; ++t) {
    const size_t at = static_cast<size_t>(t + 5) * kTeamNameLength;
    std::string name = at < s.teams.size() ? s.teams.substr(at, kTeamNameLength) : "";
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
    s.names[static_cast<size_t>(t)] = name;
  }
  s.betRecords = Records<BetRecord, 22>(s.bets, BetFromBytes);
  s.pickRecords = Records<PickRecord, 20>(s.picks, PickFromBytes);
}

void PutAllSlots(const Slots& slots, std::string& schedule) {
  for (int t = 1; t <= kTeamCount; ++t) {
    for (int s = 0; s < kSlotCount; ++s) {
      auto image = GameToBytes(slots[static_cast<size_t>(t)][static_cast<size_t>(s)]);
      schedule.replace(GameOffset(GameRecordNumber(t, s)), image.size(), reinterpret_cast<const char*>(image.data()),
                       image.size());
    }
  }
}

std::string BetBytes(const std::vector<BetRecord>& records, const std::string& before) {
  return RecordBytes<BetRecord, 22>(records, before, BetToBytes);
}

std::string PickBytes(const std::vector<PickRecord>& records, const std::string& before) {
  return RecordBytes<PickRecord, 20>(records, before, PickToBytes);
}

bool FindGame(const Slots& slots, int week, int visitor, int home, GamePlace& place) {
  place = GamePlace{week, visitor, home};
  if (visitor < 1 || visitor > kTeamCount || home < 1 || home > kTeamCount || visitor == home) return false;
  auto slotOf = [&](int team) {
    int s = FindSlotUp(slots[static_cast<size_t>(team)], week);
    if (s < 0) return -1;
    const GameRecord& g = slots[static_cast<size_t>(team)][static_cast<size_t>(s)];
    return g.visitorTeam == visitor && g.homeTeam == home ? s : -1;
  };
  place.visitorSlot = slotOf(visitor);
  place.homeSlot = slotOf(home);
  return place.visitorSlot >= 0 || place.homeSlot >= 0;
}

std::vector<GamePlace> RegularGames(const Slots& slots) {
  std::vector<GamePlace> games;
  for (int t = 1; t <= kTeamCount; ++t) {
    for (const GameRecord& g : slots[static_cast<size_t>(t)]) {
      if (g.week < 1 || g.week > kRegularWeeks) continue;
      // Each game once: from its visitor, or from its home team when the visitor lacks it.
      GamePlace place;
      if (!FindGame(slots, g.week, g.visitorTeam, g.homeTeam, place)) continue;
      const bool fromHere = g.visitorTeam == t ? place.visitorSlot >= 0 : g.homeTeam == t && place.visitorSlot < 0;
      if (!fromHere) continue;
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

CountedCopy CountCopies(const GameRecord& visitorCopy, const GameRecord& homeCopy) {
  CountedCopy c{homeCopy};
  if (visitorCopy == homeCopy) return c;
  c.differ = true;
  const bool visitorPlayed = IsPlayed(visitorCopy), homePlayed = IsPlayed(homeCopy);
  if (visitorPlayed != homePlayed) {
    c.game = visitorPlayed ? visitorCopy : homeCopy;
  } else {
    c.conflict = true;
  }
  return c;
}

CountedCopy CountedGame(const Slots& slots, const GamePlace& place) {
  auto copy = [&](int team, int slot) { return slots[static_cast<size_t>(team)][static_cast<size_t>(slot)]; };
  if (place.visitorSlot < 0) return CountedCopy{copy(place.home, place.homeSlot)};
  if (place.homeSlot < 0) return CountedCopy{copy(place.visitor, place.visitorSlot)};
  return CountCopies(copy(place.visitor, place.visitorSlot), copy(place.home, place.homeSlot));
}

std::string DisplayName(const std::array<std::string, 31>& names, int team) {
  if (team < 1 || team > kTeamCount || names[static_cast<size_t>(team)].empty()) return "team " + std::to_string(team);
  return Cp437ToUtf8(names[static_cast<size_t>(team)]);
}

std::string GameLabel(const std::array<std::string, 31>& names, int week, int visitor, int home) {
  return "week " + std::to_string(week) + " " + DisplayName(names, visitor) + " at " + DisplayName(names, home);
}

}  // namespace spw::season
