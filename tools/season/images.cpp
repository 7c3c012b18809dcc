// The season as the six files' bytes, and back.
#include <algorithm>
#include <cstring>
#include <set>

#include "season.hpp"
#include "seasondir.hpp"
#include "base/cp437.hpp"
#include "base/dates.hpp"

namespace spw::season {

namespace {

using Image = std::string;  // file bytes

// Neither form checks the offset, so the caller must know that the image is long enough. The
// decoders rely on CheckSize for that. The pointer no longer holds once the string changes its
// size.
uint8_t* At(Image& image, size_t offset) { return reinterpret_cast<uint8_t*>(image.data()) + offset; }
const uint8_t* At(const Image& image, size_t offset) {
  return reinterpret_cast<const uint8_t*>(image.data()) + offset;
}

// Records count from 1, so record 14 of length 24 starts at 13 * 24 = 312. The same sum serves the
// 2-byte tables, the 6-byte dates and the team names.
size_t RecordOffset(int32_t n, int32_t length) { return static_cast<size_t>(n - 1) * length; }

void PutText(Image& image, size_t offset, const std::string& text, size_t width) {
  // Longer text is cut and shorter text filled with blanks to exactly width bytes, so the
  // replacement never moves what follows it in the image.
  std::string padded = text.substr(0, width);
  padded.resize(width, ' ');
  image.replace(offset, width, padded);
}

void PutGame(Image& image, int32_t n, const GameRecord& g) {
  auto bytes = GameToBytes(g);
  std::memcpy(At(image, RecordOffset(n, 24)), bytes.data(), bytes.size());
}

GameRecord GetGame(const Image& image, int32_t n) { return GameFromBytes(At(image, RecordOffset(n, 24))); }

// Each team's games in rising week order go into its slots.
void PutSlots(Image& image, const SeasonShape& shape, const std::vector<GameRecord>& games, bool lastSeason) {
  const int slots = lastSeason ? shape.lastGamesPerTeam : shape.gamesPerTeam;
  for (int t = 1; t <= shape.teams; ++t) {
    std::vector<GameRecord> own;
    // A game is picked up once for its visitor and once for its home team, which is how each game
    // comes to be stored twice. GetGames checks the two copies against each other when the file is
    // read back.
    for (const GameRecord& g : games)
      if (g.visitorTeam == t || g.homeTeam == t) own.push_back(g);
    std::stable_sort(own.begin(), own.end(), [](const GameRecord& a, const GameRecord& b) { return a.week < b.week; });
    // The second bound keeps a team with too many games from being written past its own slots.
    // Slots without a game keep the zeros the image was made with.
    for (size_t s = 0; s < own.size() && s < static_cast<size_t>(slots); ++s) {
      int slot = static_cast<int>(s);
      PutGame(image, lastSeason ? shape.LastSeasonRecordNumber(t, slot) : shape.GameRecordNumber(t, slot), own[s]);
    }
  }
}

std::string Hex(size_t value) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // The loop runs at least once, so 0 gives "0". The digits come lowest first and go in at the
  // front: 184 gives 8, then B, so "B8".
  do {
    out.insert(out.begin(), digits[value % 16]);
    value /= 16;
  } while (value != 0);
  return out;
}

std::string ByteRange(size_t first, size_t last) {
  return "bytes " + std::to_string(first) + ".." + std::to_string(last);
}

// First non-zero byte in [first, last], or -1.
long FirstNonZero(const Image& image, size_t first, size_t last) {
  // Both ends are included, and the search also stops at the end of the image. A range whose first
  // lies after its last is empty and gives -1.
  for (size_t k = first; k <= last && k < image.size(); ++k)
    if (image[k] != 0) return static_cast<long>(k);
  return -1;
}

void CheckZero(const Image& image, const std::string& file, size_t first, size_t last,
               const std::string& what, Errors& errors) {
  long at = FirstNonZero(image, first, last);
  // One message covers the whole range and names its first non-zero byte. The cast to uint8_t
  // keeps a byte of 0x80 or more from becoming a huge number where char is signed.
  if (at >= 0)
    errors.Add(file, 0, what + " (" + ByteRange(first, last) + ") must be zero, byte " +
                            std::to_string(at) + " is 0x" + Hex(static_cast<uint8_t>(image[static_cast<size_t>(at)])));
}

// A stored blank-padded text as the sources hold it; false when they cannot.
bool GetText(const Image& image, size_t offset, size_t width, std::string& text, std::string& why) {
  // Blanks at the end are padding and are cut, while blanks in front stay part of the text. On
  // failure text still holds what was found, and why continues a message that the caller begins
  // with the place.
  text = image.substr(offset, width);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty()) return why = "is blank", false;
  if (text.find('\0') != std::string::npos) return why = "holds a zero byte", false;
  if (text.find(',') != std::string::npos) return why = "holds a comma", false;
  return true;
}

bool GetDate(const Image& image, size_t offset, std::string& date) {
  date = image.substr(offset, 6);
  // Only the digits are tested, not whether they make a real date, so "999999" passes. The date is
  // stored in either case.
  return std::all_of(date.begin(), date.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

bool Present(const FileSet& files, const std::string& file, const std::set<std::string>& reported,
             Errors& errors) {
  if (files.contains(file)) return true;
  // A file listed in reported was there but could not be used, and its error is already told, so
  // calling it missing would be a second and wrong message.
  if (!reported.contains(file)) errors.Add(file, 0, "file is missing");
  return false;
}

bool CheckSize(const FileSet& files, const std::string& file, size_t size, const std::set<std::string>& reported,
               Errors& errors) {
  if (!Present(files, file, reported, errors)) return false;
  auto it = files.find(file);
  // The size must match exactly, because the decoders read at offsets worked out from the shape
  // without testing each one.
  if (it->second.size() != size) {
    errors.Add(file, 0, "is " + std::to_string(it->second.size()) + " bytes, needs " + std::to_string(size));
    return false;
  }
  return true;
}

std::string SlotName(int team, int slot, int32_t n) {
  return "team " + std::to_string(team) + " slot " + std::to_string(slot) + " (record " + std::to_string(n) + ")";
}

bool IsEmpty(const GameRecord& g) { return g == GameRecord{}; }

// Slots back to one row per game: each game from its visitor's copy, checked against the
// home team's copy. Last season's slots of a shaped season may end early in empty slots: the
// team's franchise played fewer games that the season's teams go on from.
void GetGames(const Image& image, const std::string& file, const Season& season, bool lastSeason,
              std::vector<GameRecord>& games, Errors& errors, std::vector<CopyChoice>* choices) {
  // Each team's slots are walked in order, and a game is added to the list only when the walk is
  // at its visitor. A slot with an error is told and passed over, so one call can report many
  // errors, and games then holds what could be read.
  const SeasonShape& shape = season.shape;
  const int slots = lastSeason ? shape.lastGamesPerTeam : shape.gamesPerTeam;
  const int weeks = lastSeason ? shape.lastRegularWeeks : shape.regularWeeks;
  const bool mayEndEarly = lastSeason && season.shaped;
  auto number = [&](int t, int s) { return lastSeason ? shape.LastSeasonRecordNumber(t, s) : shape.GameRecordNumber(t, s); };
  // A new team has no games from last season, so it can be neither an owner of games nor an
  // opponent there.
  auto excluded = [&](int t) { return lastSeason && shape.IsNewTeam(t); };
  for (int t = 1; t <= shape.teams; ++t) {
    // Without slots the byte ranges below would end before they begin, and there is no slot slots
    // - 1.
    if (slots == 0) break;
    if (excluded(t)) {
      size_t first = RecordOffset(number(t, 0), 24);
      CheckZero(image, file, first, first + static_cast<size_t>(slots) * 24 - 1,
                "the slots of new team " + std::to_string(t), errors);
      continue;
    }
    int lastWeek = 0;
    for (int s = 0; s < slots; ++s) {
      int32_t n = number(t, s);
      GameRecord g = GetGame(image, n);
      // Only slots after the first may be empty. An empty first slot falls through to the week
      // test and is an error there.
      if (mayEndEarly && IsEmpty(g) && s > 0) {
        size_t first = RecordOffset(n, 24);
        // The range runs to byte 23 of the team's last slot, so a game that follows an empty slot
        // is reported instead of silently lost. This depends on a team's slots lying one after
        // another.
        CheckZero(image, file, first, RecordOffset(number(t, slots - 1), 24) + 23,
                  "the slots of team " + std::to_string(t) + " after its last game", errors);
        break;
      }
      // Weeks must rise strictly, so a team has at most one game a week. After a game of week 5, a
      // slot with week 5 or 4 is refused, and lastWeek stays 5 for the slot after it.
      if (g.week < 1 || g.week > weeks || g.week <= lastWeek) {
        errors.Add(file, 0, SlotName(t, s, n) + ": week " + std::to_string(g.week) + " is not a week 1.." +
                                std::to_string(weeks) + " after the week of the slot before (" + std::to_string(lastWeek) + ")");
        continue;
      }
      lastWeek = g.week;
      if (g.visitorTeam != t && g.homeTeam != t) {
        errors.Add(file, 0, SlotName(t, s, n) + " holds a game of teams " + std::to_string(g.visitorTeam) +
                                " and " + std::to_string(g.homeTeam));
        continue;
      }
      // This is the home team's copy. The game itself is added when the walk is at its visitor, so
      // adding it here would list it twice.
      if (g.visitorTeam != t) {
        // Taken from the visitor's copy; only a missing one needs telling here.
        int v = g.visitorTeam;
        bool partner = false;
        // The number comes from the file and must be a real team before it is used to work out a
        // record number, or the read could leave the image. A bad number leaves partner false and
        // is reported as a missing copy.
        if (shape.ValidTeam(v) && v != t) {
          for (int k = 0; k < slots; ++k) {
            GameRecord c = GetGame(image, number(v, k));
            if (c.week == g.week && c.visitorTeam == v && c.homeTeam == t) partner = true;
          }
        }
        if (!partner)
          errors.Add(file, 0, SlotName(t, s, n) + ": week " + std::to_string(g.week) + " game of visitor " +
                                  std::to_string(v) + " has no copy in team " + std::to_string(v) + "'s slots");
        continue;
      }
      int other = g.homeTeam;
      // The home team is tested before its slots are searched, for the same reason as the visitor
      // above.
      if (!shape.ValidTeam(other) || other == t || excluded(other)) {
        errors.Add(file, 0, SlotName(t, s, n) + ": home team " + std::to_string(other) + " is not a team it can play");
        continue;
      }
      // The copies are matched by week and both teams, not by slot, since the two teams may hold
      // the game in different slots.
      int found = -1;
      for (int k = 0; k < slots; ++k) {
        GameRecord c = GetGame(image, number(other, k));
        if (c.week == g.week && c.visitorTeam == t && c.homeTeam == other) found = k;
      }
      if (found < 0) {
        errors.Add(file, 0, SlotName(t, s, n) + ": week " + std::to_string(g.week) + " game at team " +
                                std::to_string(other) + " has no copy in team " + std::to_string(other) + "'s slots");
        continue;
      }
      GameRecord copy = GetGame(image, number(other, found));
      // A caller that passes choices wants a usable season even when copies differ: CountCopies
      // settles the game, and the choice is recorded with both record numbers. Without choices, a
      // difference is an error and the game is left out of the list.
      if (!(copy == g) && choices != nullptr) {
        const CountedCopy counted = CountCopies(g, copy);
        choices->push_back({g.week, t, other, n, number(other, found), counted.game, counted.conflict});
        games.push_back(counted.game);
        continue;
      }
      if (!(copy == g)) {
        errors.Add(file, 0, "the two copies of the week " + std::to_string(g.week) + " game differ: " +
                                SlotName(t, s, n) + " and " + SlotName(other, found, number(other, found)) +
                                ": " + GameDifferences(g, copy));
        continue;
      }
      games.push_back(g);
    }
  }
  // The games were gathered team by team. Since a visitor has at most one game a week, week and
  // visitor settle the order completely.
  std::stable_sort(games.begin(), games.end(), [](const GameRecord& a, const GameRecord& b) {
    return a.week != b.week ? a.week < b.week : a.visitorTeam < b.visitorTeam;
  });
}

void DecodeSchedule(const Image& image, Season& s, Errors& errors, std::vector<CopyChoice>* choices) {
  const SeasonShape& shape = s.shape;
  const std::string file = s.Files().schedule;
  // The home-field table starts at byte 0 with two bytes a team, so team 3 is at bytes 4..5.
  for (int t = 1; t <= shape.teams; ++t) s.homeField[static_cast<size_t>(t)] = GetInt16(At(image, RecordOffset(t, 2)));
  const auto firstDate = static_cast<size_t>(shape.WeekDateOffset(1));
  // When the dates follow the table directly there is no gap to check, and firstDate - 1 would lie
  // before its start.
  if (firstDate > static_cast<size_t>(2 * shape.teams))
    CheckZero(image, file, static_cast<size_t>(2 * shape.teams), firstDate - 1,
              "the unused bytes after the home-field table", errors);
  for (int w = 1; w <= shape.LastWeek(); ++w) {
    const auto offset = static_cast<size_t>(shape.WeekDateOffset(w));
    if (!GetDate(image, offset, s.weekDates[static_cast<size_t>(w)]))
      errors.Add(file, 0, "date of week " + std::to_string(w) + " (" + ByteRange(offset, offset + 5) + ") is not six digits");
  }
  // The check starts where the date of one more week would stand. Byte 311 is the last one before
  // record 14 of the 24-byte records.
  CheckZero(image, file, static_cast<size_t>(shape.WeekDateOffset(shape.LastWeek() + 1)), 311,
            "the reserved and unused bytes of the header", errors);
  GetGames(image, file, s, false, s.games, errors, choices);
  // k numbers the playoff games from 1 straight through all the rounds, and is the index of both
  // captions and playoffs. EncodeSeason must count in the same way.
  int k = 1;
  for (int week = shape.regularWeeks + 1; week <= shape.LastWeek(); ++week) {
    for (int game = 1; game <= shape.GamesInPlayoffWeek(week); ++game, ++k) {
      const int32_t captionRecord = shape.PlayoffCaptionRecordNumber(week, game);
      const int32_t gameRecord = shape.PlayoffGameRecordNumber(week, game);
      std::string why;
      if (!GetText(image, RecordOffset(captionRecord, 24), kCaptionLength, s.captions[static_cast<size_t>(k)], why))
        errors.Add(file, 0, "playoff caption " + std::to_string(k) + " (record " + std::to_string(captionRecord) + ") " + why);
      GameRecord g = GetGame(image, gameRecord);
      // kept is what a playoff record may hold: the teams and the line alone, or the whole record
      // once it carries its round's week and both teams. Anything else that differs from g is an
      // error, such as points in a record whose week is 0.
      GameRecord kept;
      kept.visitorTeam = g.visitorTeam, kept.homeTeam = g.homeTeam, kept.lineTenths = g.lineTenths;
      // A final score entered in the program or imported carries the round's week.
      if (g.week == week && g.visitorTeam != 0 && g.homeTeam != 0) kept = g;
      if (!(kept == g))
        errors.Add(file, 0, "playoff game record " + std::to_string(gameRecord) +
                                " holds more than its teams, line and a final score with its week: " +
                                GameDifferences(g, kept));
      // The allowed part is stored even after an error, so stray figures do not reach the season.
      s.playoffs[static_cast<size_t>(k)] = kept;
    }
  }
}

void DecodeLastSeason(const Image& image, Season& s, Errors& errors) {
  const SeasonShape& shape = s.shape;
  const std::string file = s.Files().lastSeason;
  for (int w = 1; w <= shape.lastRegularWeeks; ++w) {
    // The dates start at byte 0, six bytes a week, so week 2 is at bytes 6..11. With 16 weeks they
    // take up 96 bytes, and 96..119 must be zero.
    size_t offset = RecordOffset(w, 6);
    if (!GetDate(image, offset, s.lastWeekDates[static_cast<size_t>(w)]))
      errors.Add(file, 0, "date of week " + std::to_string(w) + " (" + ByteRange(offset, offset + 5) + ") is not six digits");
  }
  CheckZero(image, file, static_cast<size_t>(6 * shape.lastRegularWeeks), 119, "the unused bytes of the header", errors);
  // No choices are passed, so copies that differ are always an error in last season's file.
  GetGames(image, file, s, true, s.lastGames, errors, nullptr);
}

void DecodeTeams(const Image& image, Season& s, Errors& errors) {
  const SeasonShape& shape = s.shape;
  const std::string file = s.Files().teams;
  for (int t = 1; t <= shape.teams; ++t) {
    s.divisions[static_cast<size_t>(t)] = GetInt16(At(image, RecordOffset(t, 2)));
    // This is not in the file: a team goes on from the team of its own number last season, and 0
    // marks a new team that has none.
    s.lastSeasonTeam[static_cast<size_t>(t)] = static_cast<int16_t>(shape.IsNewTeam(t) ? 0 : t);
    std::string why;
    // The names are numbered as 13-byte records with team 1 at record 7, that is at byte 6 * 13 =
    // 78. The division codes and their unused bytes fill 0..77 before them.
    size_t offset = RecordOffset(t + 6, kTeamNameLength);
    if (!GetText(image, offset, kTeamNameLength, s.names[static_cast<size_t>(t)], why))
      errors.Add(file, 0, "name of team " + std::to_string(t) + " (" + ByteRange(offset, offset + 12) + ") " + why);
  }
  CheckZero(image, file, static_cast<size_t>(2 * shape.teams), 77, "the unused bytes after the division codes", errors);
}

// An index entry is a 4-byte offset into the text followed by a 2-byte topic. Entries in a row
// with the same offset are topics of one section. pos follows the end of the text read so far, and
// each new section must start exactly there.
void DecodeHelp(const Image& index, const Image& text, Season& s, Errors& errors) {
  if (index.size() % 6 != 0)
    errors.Add("SPW.IDX", 0, "is " + std::to_string(index.size()) + " bytes, not a whole number of 6-byte entries");
  // The division drops a broken entry at the end, so the loop does not read past the index even
  // after the error above.
  size_t entries = index.size() / 6;
  size_t pos = 0;
  // The loop has no step of its own: the inner while moves e on, at least once, because the entry
  // matches its own offset.
  for (size_t e = 0; e < entries;) {
    int32_t offset = GetInt32(At(index, e * 6));
    // With a wrong offset there is no telling where the next section starts, so decoding stops
    // here instead of reporting errors that only follow from this one.
    if (offset < 0 || static_cast<size_t>(offset) != pos) {
      errors.Add("SPW.IDX", 0, "entry " + std::to_string(e + 1) + " (topic " + std::to_string(GetInt16(At(index, e * 6 + 4))) +
                                   ") points at byte " + std::to_string(offset) + " of SPW.TXT, expected " +
                                   std::to_string(pos) + ": sections must follow one another in index order");
      return;
    }
    HelpSection section;
    while (e < entries && GetInt32(At(index, e * 6)) == offset) section.topics.push_back(GetInt16(At(index, e++ * 6 + 4)));
    std::string where = "section of topic " + std::to_string(section.topics.front()) + " at byte " + std::to_string(offset);
    while (true) {
      // Each line is looked for from pos on, and pos then moves past its CR LF. If none is left,
      // the section was never closed and the text is used up.
      size_t end = text.find("\r\n", pos);
      if (end == std::string::npos) {
        errors.Add("SPW.TXT", 0, where + " has no closing '|' line ending in CR LF");
        return;
      }
      std::string line = text.substr(pos, end - pos);
      pos = end + 2;
      // A line that starts with '|' ends the section even when more follows on it. The extra text
      // is an error, but the next section is still found.
      if (line.starts_with("|")) {
        if (line != "|") errors.Add("SPW.TXT", 0, where + ": its closing line is " + Quoted(line) + ", not '|'");
        break;
      }
      // Bytes from 128 up fail the test whether char is signed or not, being either negative or
      // above 126.
      bool ascii = std::all_of(line.begin(), line.end(), [](char ch) { return ch >= 32 && ch <= 126; });
      if (!ascii) errors.Add("SPW.TXT", 0, where + ": a line holds a character outside ASCII 32..126");
      if (line.starts_with("@topic")) errors.Add("SPW.TXT", 0, where + ": a line starts with '@topic'");
      section.lines.push_back(line);
    }
    if (!section.lines.empty() && section.lines.back().find_first_not_of(' ') == std::string::npos)
      errors.Add("SPW.TXT", 0, where + " ends with a blank line");
    s.help.push_back(section);
  }
  // Bytes after the last section are reported, and so is the whole text when the index is empty.
  if (pos != text.size())
    errors.Add("SPW.TXT", 0, ByteRange(pos, text.size() - 1) + " belong to no section of SPW.IDX");
}

void DecodeScreen(const Image& image, Season& s, Errors& errors) {
  const std::string file = "SPW-OPN.DAT";
  // A wrong header is reported but the cells are still decoded, so their errors show in the same
  // run.
  if (image.compare(0, 7, std::string(kScreenHeader.begin(), kScreenHeader.end())) != 0)
    errors.Add(file, 0, "header (bytes 0..6) is not FD 00 B8 00 00 A0 0F");
  std::set<uint8_t> attributes;
  // After the 7 header bytes each cell has two bytes, the character and then its attribute, so
  // cell 1 is at bytes 9 and 10. Cells run along rows of 80: cell 165 is row 165 / 80 + 1 = 3,
  // column 165 % 80 + 1 = 6.
  for (size_t cell = 0; cell < 2000; ++cell) {
    s.screen[2 * cell] = static_cast<uint8_t>(image[7 + 2 * cell]);
    s.screen[2 * cell + 1] = static_cast<uint8_t>(image[8 + 2 * cell]);
    attributes.insert(s.screen[2 * cell + 1]);
    if (s.screen[2 * cell] == 0)
      errors.Add(file, 0, "row " + std::to_string(cell / 80 + 1) + " column " + std::to_string(cell % 80 + 1) +
                              " holds character 0, which the picture cannot show apart from a blank");
  }
  if (attributes.size() > 62)
    errors.Add(file, 0, std::to_string(attributes.size()) + " different attributes, the legend has room for 62");
}

}  // namespace

std::string GameDifferences(const GameRecord& a, const GameRecord& b) {
  // The names stand in the order in which GameToBytes stores the fields, two bytes each, so 12
  // fields fill the 24 bytes. A new order there needs the same order here, or messages would name
  // the wrong field.
  static const std::array<const char*, 12> kNames = {
      "week",       "visitorTeam", "visitorPoints", "visitorRushYards", "visitorPassYards",
      "visitorTurnovers", "homeTeam", "homePoints", "homeRushYards", "homePassYards",
      "homeTurnovers", "lineTenths"};
  auto x = GameToBytes(a), y = GameToBytes(b);
  // A difference reads like "homePoints 21 vs 24", with the value of a first. Equal records give
  // empty text.
  std::string out;
  for (size_t k = 0; k < 12; ++k) {
    int16_t u = GetInt16(x.data() + 2 * k), v = GetInt16(y.data() + 2 * k);
    if (u != v) out += std::string(out.empty() ? "" : ", ") + kNames[k] + " " + std::to_string(u) + " vs " + std::to_string(v);
  }
  return out;
}

// These must be the names that EncodeSeason puts into its set, under the same two conditions for
// the shape and names files.
std::vector<std::string> OutputNames(const Season& season) {
  const SeasonFiles files = season.Files();
  std::vector<std::string> names = {files.schedule, files.lastSeason, files.teams, "SPW.IDX", "SPW.TXT", "SPW-OPN.DAT"};
  if (season.shaped) names.push_back(files.shape);
  if (season.named) names.push_back(files.names);
  return names;
}

FileSet EncodeSeason(const Season& s) {
  FileSet out;
  const SeasonShape& shape = s.shape;
  const SeasonFiles names = s.Files();
  // The images start as zeros, so the unused ranges that the decoders require to be zero need no
  // writing of their own.
  Image sched(static_cast<size_t>(shape.ScheduleFileSize()), '\0');
  for (int t = 1; t <= shape.teams; ++t) PutInt16(At(sched, RecordOffset(t, 2)), s.homeField[static_cast<size_t>(t)]);
  for (int w = 1; w <= shape.LastWeek(); ++w)
    PutText(sched, static_cast<size_t>(shape.WeekDateOffset(w)), s.weekDates[static_cast<size_t>(w)], 6);
  PutSlots(sched, shape, s.games, false);
  size_t k = 1;
  for (int week = shape.regularWeeks + 1; week <= shape.LastWeek(); ++week) {
    for (int game = 1; game <= shape.GamesInPlayoffWeek(week); ++game, ++k) {
      PutText(sched, RecordOffset(shape.PlayoffCaptionRecordNumber(week, game), 24), s.captions[k], kCaptionLength);
      PutGame(sched, shape.PlayoffGameRecordNumber(week, game), s.playoffs[k]);
    }
  }
  out[names.schedule] = sched;

  Image last(static_cast<size_t>(shape.LastSeasonFileSize()), '\0');
  for (int w = 1; w <= shape.lastRegularWeeks; ++w)
    PutText(last, RecordOffset(w, 6), s.lastWeekDates[static_cast<size_t>(w)], 6);
  PutSlots(last, shape, s.lastGames, true);
  out[names.lastSeason] = last;

  Image teams(static_cast<size_t>(shape.TeamsFileSize()), '\0');
  for (int t = 1; t <= shape.teams; ++t) {
    PutInt16(At(teams, RecordOffset(t, 2)), s.divisions[static_cast<size_t>(t)]);
    PutText(teams, RecordOffset(t + 6, kTeamNameLength), s.names[static_cast<size_t>(t)], kTeamNameLength);
  }
  out[names.teams] = teams;
  if (s.shaped) out[names.shape] = FormatShape(shape);
  // The table is cut to elements 0..teams, so spare places of aliases beyond the season's teams
  // are not passed on.
  if (s.named) out[names.names] = FormatNames(shape.year, NamesTable(s.aliases.begin(), s.aliases.begin() + shape.teams + 1));

  Image text, index;
  for (const HelpSection& section : s.help) {
    // All topics of a section get the same offset, the text's size before its lines are added, and
    // DecodeHelp puts them together again by that. A section needs at least one topic, or no entry
    // would point at its text.
    for (int16_t topic : section.topics) {
      std::array<uint8_t, 6> entry{};
      PutInt32(entry.data(), static_cast<int32_t>(text.size()));
      PutInt16(entry.data() + 4, topic);
      index.append(reinterpret_cast<const char*>(entry.data()), entry.size());
    }
    for (const std::string& line : section.lines) text += line + "\r\n";
    // The '|' line closes the section, also one without lines. A line of the section that starts
    // with '|' would end it early when read back.
    text += "|\r\n";
  }
  out["SPW.IDX"] = index;
  out["SPW.TXT"] = text;

  Image screen(kScreenHeader.begin(), kScreenHeader.end());
  screen.append(reinterpret_cast<const char*>(s.screen.data()), s.screen.size());
  out["SPW-OPN.DAT"] = screen;
  return out;
}

namespace {

// The year of the one schedule (SCHEDyyP.DAT) among names; 1995 when there is none.
// Several schedules are an error.
int YearOfFiles(const FileSet& files, Errors& errors) {
  std::vector<int> years;
  for (const auto& [name, bytes] : files) {
    // SCHEDyyP.DAT has 12 characters with the year's two digits at 5 and 6. Names of another form
    // are passed over without a message.
    if (name.size() != 12 || !name.starts_with("SCHED") || !name.ends_with("P.DAT")) continue;
    const char d1 = name[5], d2 = name[6];
    if (d1 < '0' || d1 > '9' || d2 < '0' || d2 > '9') continue;
    years.push_back(SeasonYearOfDigits((d1 - '0') * 10 + (d2 - '0')));
  }
  if (years.size() > 1) {
    std::string list;
    for (int y : years) list += (list.empty() ? "" : ", ") + std::to_string(y);
    errors.Add(SeasonFilesFor(years.front()).schedule, 0, "the schedules of several seasons are here (" + list +
                                                              "): one season is read at a time");
  }
  // After the error for several schedules the first year is still returned, so a caller must look
  // at errors and not at the year.
  return years.empty() ? 1995 : years.front();
}

}  // namespace

bool ShapeOfFiles(const FileSet& files, int year, Season& s, Errors& errors, const std::set<std::string>& reported) {
  // Starting from a fresh season makes the default shape the answer when 1995 has no shape file.
  // That is the one year that may do without it.
  s = Season{};
  const SeasonFiles names = SeasonFilesFor(year);
  auto shapeFile = files.find(names.shape);
  if (shapeFile == files.end()) {
    // The file was there but could not be read, which is already told. Going on with the default
    // shape would decode the other files at wrong offsets.
    if (reported.contains(names.shape)) return false;
    if (year != 1995) {
      errors.Add(names.shape, 0, "file is missing: the " + std::to_string(year) + " season's files carry their shape");
      return false;
    }
    return true;
  }
  std::vector<std::string> problems;
  s.shape = ParseShape(shapeFile->second, problems);
  for (const std::string& p : problems) errors.Add(names.shape, 0, p);
  // The year is compared only after a parse without problems, since otherwise it may not have been
  // read at all.
  if (problems.empty() && s.shape.year != year) {
    errors.Add(names.shape, 0, "is the shape of the " + std::to_string(s.shape.year) + " season, not of " +
                                   std::to_string(year) + "'s");
    return false;
  }
  s.shaped = true;
  return problems.empty();
}

void DecodeSeason(const FileSet& files, Season& s, Errors& errors, const std::set<std::string>& reported,
                  std::vector<CopyChoice>* choices) {
  if (choices != nullptr) choices->clear();
  s = Season{};
  // errors may already hold messages from reading the files, so it is the growth of the count that
  // shows whether YearOfFiles failed.
  const size_t before = errors.count;
  const int year = YearOfFiles(files, errors);
  // The shape must come first, because the sizes, record numbers and file names below are worked
  // out from it. Without one nothing more is decoded.
  if (errors.count != before || !ShapeOfFiles(files, year, s, errors, reported)) return;
  const SeasonShape& shape = s.shape;
  const SeasonFiles names = s.Files();
  // Each file is checked and decoded on its own, so a bad one does not hide the errors of the
  // rest. A caller must look at errors before using s, which may be only partly filled.
  if (CheckSize(files, names.schedule, static_cast<size_t>(shape.ScheduleFileSize()), reported, errors))
    DecodeSchedule(files.at(names.schedule), s, errors, choices);
  if (CheckSize(files, names.lastSeason, static_cast<size_t>(shape.LastSeasonFileSize()), reported, errors))
    DecodeLastSeason(files.at(names.lastSeason), s, errors);
  if (CheckSize(files, names.teams, static_cast<size_t>(shape.TeamsFileSize()), reported, errors))
    DecodeTeams(files.at(names.teams), s, errors);
  // The index is looked up first and its answer kept, so that both files are reported when both
  // are missing. The help is decoded only with both at hand.
  bool index = Present(files, "SPW.IDX", reported, errors);
  if (Present(files, "SPW.TXT", reported, errors) && index) DecodeHelp(files.at("SPW.IDX"), files.at("SPW.TXT"), s, errors);
  // 4007 is the 7-byte header and 2000 cells of two bytes.
  if (CheckSize(files, "SPW-OPN.DAT", 4007, reported, errors)) DecodeScreen(files.at("SPW-OPN.DAT"), s, errors);
  // The names file is the season's only optional one: without it the teams have no aliases.
  if (auto it = files.find(names.names); it != files.end()) {
    std::vector<std::string> problems;
    const NamesTable table = ParseNames(it->second, shape.teams, problems);
    for (const std::string& p : problems) errors.Add(names.names, 0, p);
    // Element 0 belongs to no team and is left as it is.
    for (size_t t = 1; t < table.size(); ++t) s.aliases[t] = table[t];
    s.named = true;
  }
}

}  // namespace spw::season
