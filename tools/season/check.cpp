// spw-season check: every problem a season directory can have, one line each.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <map>

#include "commands.hpp"
#include "store/replace.hpp"
#include "files.hpp"
#include "store/helpfile.hpp"
#include "store/seasoncopy.hpp"
#include "base/dates.hpp"
#include "base/text.hpp"

namespace spw::season {

namespace {

// The opening screen is judged by its length alone, so this number is compared with the file's
// size and none of its bytes are looked at.
constexpr int64_t kScreenBytes = 4007;  // SPW-OPN.DAT

// Each finding is written out as it is made: a damaged file of many records gives many
// lines, which are not all held at once.
struct Findings {
  // Held by reference, so the stream must outlive the Findings. One Findings is passed by
  // reference through all the checks, which is how the counts below cover the whole run.
  std::ostream& out;
  // Both counts go into the closing summary, but only errors decides the value CheckSeason
  // returns.
  int errors = 0, warnings = 0;
  void Error(const std::string& file, const std::string& text) {
    out << ShownText(file) << ": error: " << text << "\n";
    ++errors;
  }
  void Warning(const std::string& file, const std::string& text) {
    out << ShownText(file) << ": warning: " << text << "\n";
    ++warnings;
  }
};

// A file of the directory: its length and as many of its bytes as the checks read, or why
// there are none.
struct File {
  // Set only after a successful read. The checks skip a file that is not present, so a file
  // already reported as missing or unreadable gets no second finding about its content.
  bool present = false;
  // The length on disk, which can be larger than bytes.size() because the read stops at a limit.
  // Messages about a file's length must use this one.
  int64_t size = 0;
  std::string bytes;
};

// Reads no more of the file than limit: what the program reads of it, or 0 when only its
// length is checked.
File Load(const fs::path& dir, const std::string& name, bool required, size_t limit, Findings& f) {
  File file;
  std::string why;
  // ReadFile fills both the bytes, up to limit, and the full length. A missing file is a finding
  // only when it is required, but a file that exists and cannot be read is an error even when it
  // is optional.
  switch (ReadFile(dir / name, file.bytes, why, limit, file.size)) {
    case ReadResult::kRead:
      file.present = true;
      break;
    case ReadResult::kMissing:
      if (required) f.Error(name, "file is missing (the program does not start without it)");
      break;
    case ReadResult::kFailed:
      f.Error(name, why);
      break;
  }
  return file;
}

// Makes no bounds check: the caller must know that offset, and the whole number read from there,
// lie inside bytes. The pointer is good only while the string is unchanged.
const uint8_t* At(const std::string& bytes, size_t offset) {
  return reinterpret_cast<const uint8_t*>(bytes.data()) + offset;
}

// A file the program reads as a fixed size: true when its content can be checked.
bool SizeChecked(const std::string& name, const File& file, size_t size, size_t record, Findings& f) {
  if (!file.present) return false;
  // There are three outcomes. An exact size passes silently, a short file is an error and stops
  // its content checks, and a long one is a warning but is still checked, since its leading bytes
  // are complete. With size 390 and record 13, a file of 400 bytes is called not a whole number of
  // records (400 % 13 = 10), then gets the warning and true.
  const auto n = static_cast<size_t>(file.size);
  if (n == size && file.bytes.size() == size) return true;
  std::string text = "is " + std::to_string(n) + " bytes, needs " + std::to_string(size) + " (" +
                     std::to_string(size / record) + " records of " + std::to_string(record) + ")";
  if (n % record != 0) text += "; not a whole number of records";
  // The bytes in hand are tested as well as the length, so that true always means size bytes can
  // be read by offset, even if the read gave fewer than the length promised.
  if (n < size || file.bytes.size() < size) {
    f.Error(name, text + ": its content is not checked");
    return false;
  }
  f.Warning(name, text + ": the program reads only the first " + std::to_string(size) + " bytes");
  return true;
}

// Unlike SizeChecked, this returns true for a missing file, because a season without bets or picks
// is valid. A length that ends in a partial record also passes here and is reported by CheckBets
// or CheckPicks.
bool ListChecked(const std::string& name, const File& file, size_t most, Findings& f) {
  if (!file.present || file.size <= static_cast<int64_t>(most)) return true;
  f.Error(name, "is " + std::to_string(file.size) + " bytes, more than the 65535 records the program reads: it does "
                "not start with it, and its records are not checked");
  return false;
}

std::string TeamText(const SeasonDir& s, int team) {
  return "team " + std::to_string(team) + " (" + DisplayName(s.names, team) + ")";
}

// slot counts from 0 in the code and from 1 in the message, so slot 0 is shown as "slot 1".
std::string SlotText(const SeasonDir& s, int team, int slot, int32_t record) {
  return TeamText(s, team) + " slot " + std::to_string(slot + 1) + " (record " + std::to_string(record) + ")";
}

// What the data-entry form and the analysis can store in a game record.
void CheckGameValues(const std::string& file, const std::string& where, const GameRecord& g, bool statistics,
                     Findings& f) {
  // Playoff games are passed with statistics false, and then only the line below is checked.
  if (statistics) {
    const std::array<std::pair<const char*, int16_t>, 8> values = {{
        {"visitorPoints", g.visitorPoints}, {"visitorRushYards", g.visitorRushYards},
        {"visitorPassYards", g.visitorPassYards}, {"visitorTurnovers", g.visitorTurnovers},
        {"homePoints", g.homePoints}, {"homeRushYards", g.homeRushYards},
        {"homePassYards", g.homePassYards}, {"homeTurnovers", g.homeTurnovers}}};
    for (const auto& [name, v] : values)
      if (v < -99 || v > 999) f.Warning(file, where + ": " + name + " " + std::to_string(v) + " is outside -99..999, what Data Entry takes");
  }
  // NO_LINE lies outside the range, so it has to be let through first. Lines are in tenths: a
  // spread of 3.5 is stored as 35, and the limits of 995 are 99.5 points.
  if (g.lineTenths != NO_LINE && (g.lineTenths < -995 || g.lineTenths > 995))
    f.Warning(file, where + ": line " + std::to_string(g.lineTenths) +
                        " (tenths) is no spread the analysis stores (-995..995, or 1000 for no line)");
}

// A team's slots: weeks rising through the regular weeks, each a game of the team that its
// opponent's slots hold too; the two copies compared once, from the visitor's side. Last
// season's slots may end in empty ones: the games of a franchise that did not go on.
void CheckSlots(const std::string& file, const SeasonDir& s, const Slots& slots, bool lastSeason, Findings& f) {
  // The two seasons share this code and differ only in their counts of games and weeks, their
  // record numbers, and the exemptions for new teams and empty slots.
  const SeasonShape& shape = s.shape;
  const int games = lastSeason ? shape.lastGamesPerTeam : shape.gamesPerTeam;
  const int weeks = lastSeason ? shape.lastRegularWeeks : shape.regularWeeks;
  for (int t = 1; t <= shape.teams; ++t) {
    if (lastSeason && shape.IsNewTeam(t)) continue;  // no season before: its slots are never read
    // The highest valid week met so far in this team's slots. 0 lets any valid week come first.
    int previous = 0;
    for (int slot = 0; slot < games; ++slot) {
      const int32_t record = lastSeason ? shape.LastSeasonRecordNumber(t, slot) : shape.GameRecordNumber(t, slot);
      const std::string where = SlotText(s, t, slot, record);
      const GameRecord& g = slots[static_cast<size_t>(t)][static_cast<size_t>(slot)];
      // A record equal to a default one is an empty slot. This must come before the week test,
      // which would report its week as out of range. This season's slots get no such exemption.
      if (lastSeason && g == GameRecord{}) continue;
      // A slot with a bad week is left before previous is updated, so it cannot make the good
      // slots after it look out of order.
      if (g.week < 1 || g.week > weeks) {
        f.Error(file, where + ": week " + std::to_string(g.week) + " is not a week 1.." + std::to_string(weeks));
        continue;
      }
      // An equal week is reported too, since a team has one game a week here. There is no
      // continue: a game in the wrong place still has its teams, values and second copy checked.
      if (g.week <= previous) {
        f.Error(file, where + ": week " + std::to_string(g.week) + " after week " + std::to_string(previous) +
                          " in the slot before: the slots are out of order");
      }
      // Keeps the maximum, so a slot out of order does not lower the mark. For weeks 3, 5, 2, 4
      // both the 2 and the 4 are reported, each against 5.
      previous = std::max(previous, static_cast<int>(g.week));
      if (g.visitorTeam != t && g.homeTeam != t) {
        f.Error(file, where + ": holds a game of teams " + std::to_string(g.visitorTeam) + " and " +
                          std::to_string(g.homeTeam) + ", not one of the team's");
        continue;
      }
      // Opponent is asked only once t is known to be one of the two teams. The test below then has
      // to pass before other is used as an index into slots.
      const int other = Opponent(g, t);
      if (!shape.ValidTeam(other) || other == t || (lastSeason && shape.IsNewTeam(other))) {
        f.Error(file, where + ": week " + std::to_string(g.week) + ": opponent " + std::to_string(other) +
                          " is not a team it can play");
        continue;
      }
      CheckGameValues(file, where, g, true, f);
      const std::string label = GameLabel(s.names, g.week, g.visitorTeam, g.homeTeam);
      const auto& theirs = slots[static_cast<size_t>(other)];
      // The opponent's copy is found by week, visitor and home together, not by slot number,
      // because the same game can sit in different slots of the two teams. A copy with visitor and
      // home swapped does not match and counts as missing.
      int found = -1;
      for (int k = 0; k < games; ++k) {
        const GameRecord& c = theirs[static_cast<size_t>(k)];
        if (c.week == g.week && c.visitorTeam == g.visitorTeam && c.homeTeam == g.homeTeam) found = k;
      }
      if (found < 0) {
        f.Error(file, label + ": the game in " + where + " is missing from " + TeamText(s, other) + "'s slots");
        continue;
      }
      // The search above runs from both teams, so a game missing on either side is found. The
      // comparison runs only when t is the visitor; otherwise each difference would be reported
      // twice.
      if (g.visitorTeam != t) continue;
      const GameRecord& copy = theirs[static_cast<size_t>(found)];
      const CountedCopy counted = CountCopies(g, copy);
      if (!counted.differ) continue;
      std::string why;
      // Copies that differ without a conflict are those where just one has statistics, and
      // IsPlayed(g) tells which. With a conflict the differing values are listed, the visitor's
      // copy first because g is the visitor's.
      if (!counted.conflict)
        why = "only " + DisplayName(s.names, IsPlayed(g) ? t : other) + "'s copy has statistics";
      else
        why = GameDifferences(g, copy) + " (" + DisplayName(s.names, t) + "'s copy first)";
      f.Warning(file, label + ": the two copies differ: " + why);
    }
  }
}

// The caller must make sure that at + 5 is inside bytes. For "991226" the month is 1 * 10 + 2 = 12
// and the day 2 * 10 + 6 = 26. Passing this is also what lets CheckDates hand the text to
// std::stoi without a failure.
bool SixDigits(const std::string& bytes, size_t at) {
  for (size_t k = 0; k < 6; ++k)
    if (bytes[at + k] < '0' || bytes[at + k] > '9') return false;
  const int month = (bytes[at + 2] - '0') * 10 + (bytes[at + 3] - '0');
  const int day = (bytes[at + 4] - '0') * 10 + (bytes[at + 5] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// The dates of the weeks, each after the one before as the full dates they stand for: a
// season's playoffs may fall in the January of the next year, and of the next century.
void CheckDates(const std::string& name, const std::string& bytes, size_t first, int weeks, int seasonYear,
                bool errors, Findings& f) {
  // A pointer to the member function picks the severity once for both messages below: errors for
  // this season's schedule, warnings for last season's file.
  const auto report = errors ? &Findings::Error : &Findings::Warning;
  std::string previous;
  for (int w = 1; w <= weeks; ++w) {
    // Six bytes a week with nothing between them: with first at 0, week 3 is bytes 12..17. The
    // bytes must reach the last week's date, so callers run this only on a file that passed
    // SizeChecked.
    const size_t at = first + static_cast<size_t>(w - 1) * 6;
    const std::string date = bytes.substr(at, 6);
    const std::string where = "date of week " + std::to_string(w) + " (bytes " + std::to_string(at) + ".." +
                              std::to_string(at + 5) + ")";
    if (!SixDigits(bytes, at)) {
      (f.*report)(name, where + " is not a date YYMMDD");
      // With no usable date before it, the next week is not compared, so one bad date gives one
      // finding.
      previous.clear();
      continue;
    }
    // The six digits cannot be compared as they stand: 000102 is the number 102, smaller than
    // 991226, though it is the later date. FullDate settles the century from the season's year
    // first.
    if (!previous.empty() &&
        FullDate(std::stoi(date), seasonYear) <= FullDate(std::stoi(previous), seasonYear))
      (f.*report)(name, where + " " + date + " is not after the date of the week before (" + previous + ")");
    previous = date;
  }
}

// Needs a schedule of full size, already decoded: the points and dates are read by offset from the
// raw bytes, the games from s.slots and PlayoffGame.
void CheckSchedule(const SeasonDir& s, Findings& f) {
  const SeasonShape& shape = s.shape;
  const std::string& name = s.files.schedule;
  for (int t = 1; t <= shape.teams; ++t) {
    const int16_t points = GetInt16(At(s.schedule, static_cast<size_t>(t - 1) * 2));
    if (points < 0 || points > 9)
      f.Error(name, TeamText(s, t) + ": home-field points " + std::to_string(points) + " out of range 0..9");
  }
  CheckDates(name, s.schedule, static_cast<size_t>(shape.WeekDateOffset(1)), shape.LastWeek(), shape.year, true, f);
  CheckSlots(name, s, s.slots, false, f);
  // Playoff games are not in the teams' slots, so CheckSlots does not reach them. They have one
  // record each, and so no second copy to compare.
  for (int week = shape.regularWeeks + 1; week <= shape.LastWeek(); ++week) {
    for (int game = 1; game <= shape.GamesInPlayoffWeek(week); ++game) {
      const int32_t record = shape.PlayoffGameRecordNumber(week, game);
      const GameRecord g = PlayoffGame(s, week, game);
      const std::string where = "week " + std::to_string(week) + " game " + std::to_string(game) + " (record " +
                                std::to_string(record) + ")";
      // A pairing still to come has 0 for both teams and is skipped. A record with only one team
      // set goes on to the test below and is an error.
      if (g.visitorTeam == 0 && g.homeTeam == 0) continue;
      if (!shape.ValidTeam(g.visitorTeam) || !shape.ValidTeam(g.homeTeam) || g.visitorTeam == g.homeTeam) {
        f.Error(name, where + ": teams " + std::to_string(g.visitorTeam) + " and " + std::to_string(g.homeTeam) +
                          " are neither both 0 (not paired yet) nor two teams");
        continue;
      }
      CheckGameValues(name, where, g, false, f);
    }
  }
}

// Each regular-season game the shape puts at a neutral site is a game of the schedule.
void CheckNeutralGames(const SeasonDir& s, Findings& f) {
  for (const NeutralGame& n : s.shape.neutral) {
    GamePlace place;
    // An entry with a nonzero game number is skipped without a search. The others must match with
    // visitor and home in the listed order; GameOf, by contrast, tries both orders.
    if (n.game != 0 || FindGame(s.shape, s.slots, n.week, n.visitor, n.home, place)) continue;
    f.Error(s.files.shape, "the neutral-site game " + GameLabel(s.names, n.week, n.visitor, n.home) + " is not in " +
                               s.files.schedule);
  }
}

// Run only when the teams file has its full size. The divisions are 2-byte numbers from the start
// of the file, team t's at (t - 1) * 2, while s.names is indexed by the team number itself.
void CheckTeams(const SeasonDir& s, Findings& f) {
  const int divisions = s.shape.DivisionCount();
  const std::string& name = s.files.teams;
  for (int t = 1; t <= s.shape.teams; ++t) {
    const int16_t division = GetInt16(At(s.teams, static_cast<size_t>(t - 1) * 2));
    if (division < 1 || division > divisions)
      f.Error(name, TeamText(s, t) + ": division " + std::to_string(division) + " out of range 1.." +
                        std::to_string(divisions));
    if (s.names[static_cast<size_t>(t)].empty()) f.Warning(name, "team " + std::to_string(t) + " has no name");
  }
}

void CheckSettings(const File& file, Findings& f) {
  if (!file.present) return;
  const auto n = static_cast<size_t>(file.size);
  // The length tests are independent and can add up. A file of 7 bytes is an error for its odd
  // length and a warning for holding 3 of the 5 settings, and those 3 are still checked below.
  if (n % 2 != 0) f.Error(kConfigFile, "is " + std::to_string(n) + " bytes, not a whole number of 2-byte records");
  if (n / 2 < 5)
    f.Warning(kConfigFile, "holds " + std::to_string(n / 2) + " of the 5 settings: the others take their defaults");
  else if (n > 10)
    f.Warning(kConfigFile, "is " + std::to_string(n) + " bytes: only the first 10 hold settings");
  struct Setting {
    const char* name;
    std::vector<int16_t> allowed;
  };
  // The order is the order of the records in the file: entry k is read from byte 2 * k, so a
  // setting inserted or moved here would be checked against another one's values.
  const std::array<Setting, 5> settings = {{
      {"colour scheme", {1, 2, 3, 4, 5, 6, 7}},
      {"vigorish rate (tenths of a per cent)", {0, 50, 60, 70, 80, 90, 100}},
      {"automatic vigorish switch", {-1, 0}},
      {"previous games used", {4, 5, 6, 7, 8, 9, 10, 11}},
      {"Delete Import File switch", {-1, 0}},
  }};
  // Stops at the last complete record in hand. Settings the file is too short to hold are not
  // tested.
  for (size_t k = 0; k < settings.size() && 2 * k + 2 <= file.bytes.size(); ++k) {
    const int16_t v = GetInt16(At(file.bytes, 2 * k));
    const auto& allowed = settings[k].allowed;
    if (std::find(allowed.begin(), allowed.end(), v) != allowed.end()) continue;
    std::string list;
    for (int16_t a : allowed) list += (list.empty() ? "" : ", ") + std::to_string(a);
    f.Error(kConfigFile, "record " + std::to_string(k + 1) + ", the " + settings[k].name + ": " + std::to_string(v) +
                             " is not one of " + list);
  }
}

// The game of a bet or pick: week, the two teams in either order. home receives its home team.
bool GameOf(const SeasonDir& s, int week, int a, int b, int& home) {
  // A regular week is looked up in the slots, first with a as the visitor, then with b. The return
  // uses the comma operator to set home and give true in one step; home is left alone when no game
  // is found.
  if (s.shape.IsRegularWeek(week)) {
    GamePlace place;
    if (FindGame(s.shape, s.slots, week, a, b, place)) return home = b, true;
    if (FindGame(s.shape, s.slots, week, b, a, place)) return home = a, true;
    return false;
  }
  for (int game = 1; game <= s.shape.GamesInPlayoffWeek(week); ++game) {
    const GameRecord g = PlayoffGame(s, week, game);
    if ((g.visitorTeam == a && g.homeTeam == b) || (g.visitorTeam == b && g.homeTeam == a)) return home = g.homeTeam, true;
  }
  return false;
}

// Week and teams of a bet or pick; false (reported) when they name no game.
bool NamesAGame(const SeasonDir& s, const std::string& file, const std::string& where, int week, int team, int other,
                int& home, Findings& f) {
  // The order matters: the week and both team numbers are proved good before GameOf looks for the
  // game and before DisplayName is asked for the names. Just the first failure is reported, and
  // home means something only when the result is true.
  if (week < 1 || week > s.shape.LastWeek()) {
    f.Error(file, where + ": week " + std::to_string(week) + " out of range 1.." + std::to_string(s.shape.LastWeek()));
    return false;
  }
  if (!s.shape.ValidTeam(team) || !s.shape.ValidTeam(other) || team == other) {
    f.Error(file, where + ": teams " + std::to_string(team) + " and " + std::to_string(other) +
                      " are not two teams 1.." + std::to_string(s.shape.teams));
    return false;
  }
  if (!GameOf(s, week, team, other, home)) {
    f.Error(file, where + ": names no game: " + DisplayName(s.names, team) + " and " + DisplayName(s.names, other) +
                      " do not play each other in week " + std::to_string(week));
    return false;
  }
  return true;
}

void CheckBets(const SeasonDir& s, Findings& f) {
  const std::string& file = s.files.bets;
  // The raw length is used because the decoded records cannot show a partial one. A file of 50
  // bytes has 50 % 22 = 6 left over.
  if (s.bets.size() % kBetRecordLength != 0)
    f.Error(file, "is " + std::to_string(s.bets.size()) + " bytes, not a whole number of 22-byte records: the last " +
                      std::to_string(s.bets.size() % kBetRecordLength) + " bytes are a partial record");
  for (size_t k = 0; k < s.betRecords.size(); ++k) {
    const BetRecord& b = s.betRecords[k];
    const std::string where = "bet " + std::to_string(k + 1);
    if (b.kind == 0) continue;  // deleted: kept in its place, read by nothing
    // The kind decides how the side, team and line are read, so nothing else in a record of
    // unknown kind can be judged.
    if (b.kind != -1 && b.kind != 1 && b.kind != 2) {
      f.Error(file, where + ": kind " + std::to_string(b.kind) + " is not -1 (side), 1 (under), 2 (over) or 0 (deleted)");
      continue;
    }
    if (b.result != 0 && b.result != -1 && b.result != 1 && b.result != 2)
      f.Error(file, where + ": result " + std::to_string(b.result) + " is not 0 (open), -1 (won), 1 (lost) or 2 (push)");
    if (b.amount < 0) f.Error(file, where + ": amount " + std::to_string(b.amount) + " is negative");
    if (b.vigTenths < 0 || b.vigTenths > 990)
      f.Error(file, where + ": vigorish " + std::to_string(b.vigTenths) + " (tenths of a per cent) out of range 0..990");
    int home = 0;
    // The result, amount and vigorish were checked above because they do not depend on the game.
    // The rest needs home, so a bet that names no game stops here.
    if (!NamesAGame(s, file, where, b.week, b.team, b.otherTeam, home, f)) continue;
    if (b.kind == -1) {
      // A value other than -1 or 0 is reported first, so the comparison after it sees only valid
      // sides. Side 0 with b.team equal to home gives false != true: the bet says visitor, but its
      // team is at home.
      if (b.side != -1 && b.side != 0)
        f.Error(file, where + ": side " + std::to_string(b.side) + " is not -1 (home) or 0 (visitor)");
      else if ((b.side != 0) != (b.team == home))
        f.Error(file, where + ": side " + std::to_string(b.side) + " says " + DisplayName(s.names, b.team) + " is the " +
                          (b.side != 0 ? "home team" : "visitor") + ", but it is the " +
                          (b.team == home ? "home team" : "visitor"));
      if (b.lineTenths < -995 || b.lineTenths > 995)
        f.Warning(file, where + ": spread " + std::to_string(b.lineTenths) + " (tenths) is outside -995..995");
    } else {
      if (b.side != 1) f.Error(file, where + ": side " + std::to_string(b.side) + " should be 1 for a totals bet");
      if (b.team != home) f.Warning(file, where + ": a totals bet keeps the home team as its team");
      if (b.lineTenths <= 0 || b.lineTenths > 9995)
        f.Warning(file, where + ": totals line " + std::to_string(b.lineTenths) + " (tenths) is outside 5..9995");
    }
    if (b.result != 0 && b.week > s.shape.regularWeeks)
      f.Warning(file, where + ": graded, but bets on playoff games are never graded");
  }
}

void CheckPicks(const SeasonDir& s, Findings& f) {
  const std::string& file = s.files.picks;
  if (s.picks.size() % kPickRecordLength != 0)
    f.Error(file, "is " + std::to_string(s.picks.size()) + " bytes, not a whole number of 20-byte records: the last " +
                      std::to_string(s.picks.size() % kPickRecordLength) + " bytes are a partial record");
  // Maps week, lower team and higher team to the number of the first pick seen for that game. A
  // pick skipped for its kind or for naming no game is not entered.
  std::map<std::array<int, 3>, size_t> seen;
  for (size_t k = 0; k < s.pickRecords.size(); ++k) {
    const PickRecord& p = s.pickRecords[k];
    const std::string where = "pick " + std::to_string(k + 1);
    if (p.kind != -1 && p.kind != 0 && p.kind != 1) {
      f.Error(file, where + ": kind " + std::to_string(p.kind) + " is not -1 (home), 0 (visitor) or 1 (no play)");
      continue;
    }
    int home = 0;
    if (!NamesAGame(s, file, where, p.week, p.team, p.otherTeam, home, f)) continue;
    // NamesAGame has shown that p.team is one of the game's two teams, so when it is not home it
    // must be the visitor.
    const bool teamIsHome = p.team == home;
    if (p.kind == -1 && !teamIsHome)
      f.Error(file, where + ": kind -1 (a play on the home team), but " + DisplayName(s.names, p.team) + " is the visitor");
    if (p.kind == 0 && teamIsHome)
      f.Error(file, where + ": kind 0 (a play on the visitor), but " + DisplayName(s.names, p.team) + " is the home team");
    if (p.kind == 1 && !teamIsHome) f.Warning(file, where + ": a withdrawn pick keeps the home team as its team");
    if (p.lastYearStats != -1 && p.lastYearStats != 0)
      f.Warning(file, where + ": last-season switch " + std::to_string(p.lastYearStats) + " is not -1 (on) or 0 (off)");
    if (p.gamesUsed < 4 || p.gamesUsed > 11)
      f.Warning(file, where + ": games used " + std::to_string(p.gamesUsed) + " out of range 4..11");
    if (p.reserved != 0) f.Warning(file, where + ": the reserved field holds " + std::to_string(p.reserved) + ", not 0");
    // Ordering the teams makes the key the same whichever way round a pick stores them: teams 12
    // and 5 in week 3, or 5 and 12, both give {3, 5, 12}.
    const std::array<int, 3> key = {p.week, std::min(p.team, p.otherTeam), std::max(p.team, p.otherTeam)};
    // emplace leaves an existing entry unchanged, so a third pick of the same game is also
    // reported against the first.
    if (auto [it, fresh] = seen.emplace(key, k + 1); !fresh)
      f.Warning(file, where + ": a second pick of the week " + std::to_string(p.week) + " game of " +
                          DisplayName(s.names, p.team) + " and " + DisplayName(s.names, p.otherTeam) + " (pick " +
                          std::to_string(it->second) + " is the first)");
  }
}

void CheckHelpAndScreen(const File& index, const File& text, const File& screen, Findings& f) {
  // An index over the limit was read only in part, so it gets this one error and its entries are
  // not tested.
  if (index.present && index.size > kMaxHelpIndexBytes) {
    f.Error("SPW.IDX", "is " + std::to_string(index.size) + " bytes, more than the " +
                           std::to_string(kMaxHelpIndexBytes) + " the program reads: it does not start with it");
  } else if (index.present) {
    if (index.bytes.size() % 6 != 0)
      f.Error("SPW.IDX", "is " + std::to_string(index.bytes.size()) + " bytes, not a whole number of 6-byte entries");
    // An entry is a 4-byte offset into the help text followed by a 2-byte topic. Only complete
    // entries are read: an index of 20 bytes has those at 0, 6 and 12 checked, as 18 + 6 is more
    // than 20.
    for (size_t e = 0; e + 6 <= index.bytes.size(); e += 6) {
      const int32_t offset = GetInt32(At(index.bytes, e));
      // The offset is compared with the length of the text, none of whose bytes were loaded.
      // Without the text there is nothing to compare with, and its absence has already been
      // reported.
      if (text.present && (offset < 0 || offset >= text.size))
        f.Error("SPW.IDX", "entry " + std::to_string(e / 6 + 1) + " (topic " + std::to_string(GetInt16(At(index.bytes, e + 4))) +
                               ") points at byte " + std::to_string(offset) + ", outside SPW.TXT");
    }
  }
  if (screen.present && screen.size != kScreenBytes)
    f.Error("SPW-OPN.DAT", "is " + std::to_string(screen.size) + " bytes, needs " + std::to_string(kScreenBytes));
}

std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  // Joins the names as prose: one gives "a", two give "a and b", three give "a, b and c".
  for (size_t k = 0; k < names.size(); ++k) text += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + names[k];
  return text;
}

// What a command stopped while it replaced files left behind, and what the next one does
// with it: check itself changes nothing.
void CheckInterruptedReplacement(const fs::path& dir, Findings& f) {
  const Leftovers left = FindLeftovers(dir.string());
  if (!left.Any()) return;
  const std::string next = "the next spw-season command here, or Spreadwise started here, ";
  const std::string stopped = "a command was stopped while it replaced " + Listed(left.targets);
  std::vector<std::string> pending;
  for (const Leftovers::Move& m : left.toFinish) pending.push_back(m.target);
  // A replacement that is whole but has moves still to make is an error, since the directory now
  // holds a mix of old and new files. In the other two cases the files in place are consistent and
  // only leftovers remain, so those are warnings.
  if (left.whole && !pending.empty()) {
    f.Error(kJournalName, stopped + ", before the new " + Listed(pending) + (pending.size() == 1 ? " was" : " were") +
                              " put in place; " + next + "finishes the replacement");
  } else if (left.whole) {
    f.Warning(kJournalName, stopped + "; the new files are in place, and " + next + "removes " + Listed(left.names));
  } else {
    f.Warning(left.names.front(), "left by a command stopped before its replacement of files was complete: the "
                                  "files are as they were, and " + next + "removes " + Listed(left.names));
  }
}

// The season's own files, read through the layouts its shape gives, and the program's.
void CheckSeasonFiles(const fs::path& dir, const std::string& shareDir, Findings& f) {
  SeasonDir s;
  // True once the shape has been read. The sizes and offsets of the season's files all come from
  // the shape, so without it just the settings, help and screen are checked.
  bool sound = false;
  const std::vector<int> years = SeasonsInDirectory(dir.string());
  if (const std::string problem = SeasonsProblem(years); !problem.empty()) {
    f.Error(dir.string(), problem);
  } else {
    std::vector<FileProblem> problems;
    sound = ReadSeasonShape(dir, years.front(), s.shape, problems);
    for (const FileProblem& p : problems)
      f.Error(p.file, (p.line > 0 ? "line " + std::to_string(p.line) + ": " : std::string()) + p.message);
    if (!sound) f.Warning(problems.front().file, "the season's other files are not checked without its shape");
    s.files = SeasonFilesFor(years.front());
  }
  const SeasonShape& shape = s.shape;
  const auto scheduleSize = static_cast<size_t>(shape.ScheduleFileSize());
  const auto lastSize = static_cast<size_t>(shape.LastSeasonFileSize());
  const auto teamsSize = static_cast<size_t>(shape.TeamsFileSize());
  File schedule, last, teams, bets, picks;
  if (sound) {
    schedule = Load(dir, s.files.schedule, true, scheduleSize, f);
    last = Load(dir, s.files.lastSeason, true, lastSize, f);
    teams = Load(dir, s.files.teams, true, teamsSize, f);
  }
  // The help and the picture the program would read: the directory's own, or the installed
  // ones where it has none or an older copy.
  SeasonFiles shown = s.files;
  // Works on a copy of the names, so that s.files still names the season's own files in the loads
  // and messages below.
  ChooseInstalledFiles(shown, shareDir, dir.string());
  File index = Load(dir, shown.helpIndex, true, kMaxHelpIndexBytes, f);
  File text = Load(dir, shown.helpText, true, 0, f);  // the help viewer reads it a line at a time
  File screen = Load(dir, shown.opening, true, 0, f);
  File config = Load(dir, kConfigFile, false, 10, f);
  if (sound) {
    bets = Load(dir, s.files.bets, false, kMostBetBytes, f);
    picks = Load(dir, s.files.picks, false, kMostPickBytes, f);
  }
  // These two checks need no shape, so they still run when the season itself cannot be read.
  if (!sound) {
    CheckSettings(config, f);
    CheckHelpAndScreen(index, text, screen, f);
    return;
  }
  // The checks read the files through the layouts the program uses.
  const bool teamsOk = SizeChecked(s.files.teams, teams, teamsSize, 13, f);
  const bool scheduleOk = SizeChecked(s.files.schedule, schedule, scheduleSize, kGameRecordLength, f);
  const bool lastOk = SizeChecked(s.files.lastSeason, last, lastSize, kGameRecordLength, f);
  // A teams file that failed is replaced by spaces of its full size, so that decoding by offset
  // still has bytes to read.
  s.teams = teamsOk ? teams.bytes.substr(0, teamsSize) : std::string(teamsSize, ' ');
  s.schedule = scheduleOk ? schedule.bytes.substr(0, scheduleSize) : std::string();
  s.lastSeason = lastOk ? last.bytes.substr(0, lastSize) : std::string();
  // Bets and picks beyond the program's limit: it refuses to start, and they are not read.
  const bool betsOk = ListChecked(s.files.bets, bets, kMostBetBytes, f);
  const bool picksOk = ListChecked(s.files.picks, picks, kMostPickBytes, f);
  // A missing file has no bytes, so it gives an empty list here just as a refused one does.
  s.bets = betsOk ? bets.bytes : std::string();
  s.picks = picksOk ? picks.bytes : std::string();
  // Decodes the raw bytes into the names, slots, bets and picks that the checks below use, so it
  // must come after all the assignments above and before any of those checks.
  SeasonFromBytes(s);
  // Skipped for a failed file, because the spaces put in its place would read as division 0x2020,
  // 8224, and give an error for every team.
  if (teamsOk) CheckTeams(s, f);
  // The teams' other names, when the season has them, as the import reads them.
  std::vector<FileProblem> nameProblems;
  bool named = false;
  ReadSeasonNames(dir, shape.year, shape.teams, s.aliases, named, nameProblems);
  for (const FileProblem& p : nameProblems)
    f.Error(p.file, (p.line > 0 ? "line " + std::to_string(p.line) + ": " : std::string()) + p.message);
  if (scheduleOk) {
    CheckSchedule(s, f);
    CheckNeutralGames(s, f);
  }
  // Last season's dates start at byte 0 and are placed by the year before. They are only warnings,
  // while faults in its slots are reported as for this season.
  if (lastOk) {
    CheckDates(s.files.lastSeason, s.lastSeason, 0, shape.lastRegularWeeks, shape.year - 1, false, f);
    CheckSlots(s.files.lastSeason, s, s.lastSlots, true, f);
  }
  CheckSettings(config, f);
  // A bet or pick is checked by finding its game in the schedule. Without one, each record would
  // be reported as naming no game, so a single warning stands for them all, and only if either
  // file is there.
  if (scheduleOk) {
    CheckBets(s, f);
    CheckPicks(s, f);
  } else if (bets.present || picks.present) {
    f.Warning(s.files.bets, "the bets and picks are not checked without a whole " + s.files.schedule);
  }
  CheckHelpAndScreen(index, text, screen, f);
}

}  // namespace

// Returns the number of errors. Warnings are written and counted in the summary but do not affect
// the result. Taking the stream as a parameter lets a caller send the findings elsewhere than
// standard output.
int CheckSeason(const fs::path& dir, std::ostream& out, const std::string& shareDir) {
  Findings f{out};
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    // stat is called again so that errno belongs to the call whose failure is being described.
    f.Error(dir.string(), ::stat(dir.c_str(), &info) != 0 ? "cannot be read: " + Reason(errno) : "is not a directory");
  } else {
    CheckInterruptedReplacement(dir, f);
    CheckSeasonFiles(dir, shareDir, f);
  }
  // Adds an s for any count but 1, so 1 error and no warnings is shown as "1 error, 0 warnings".
  auto plural = [](int n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); };
  out << (f.errors + f.warnings == 0 ? "no problems found"
                                     : plural(f.errors, "error") + ", " + plural(f.warnings, "warning"))
      << "\n";
  return f.errors;
}

// Turns the count into an exit status of 0 or 1. A season with only warnings gives 0.
int Check(const fs::path& dir, const std::string& shareDir) {
  return CheckSeason(dir, std::cout, shareDir) > 0 ? 1 : 0;
}

}  // namespace spw::season
