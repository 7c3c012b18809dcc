/*
 * Feeds the program from inside its own wait for input: when the headless terminal runs dry it
 * calls NextEvent, which draws one event from the seeded generator and queues it. The hooks around
 * a menu command meet this code through g_run, so Run must set that before the first start-up and
 * keep it until the last context is gone. Files are held as whole byte images: base is the season
 * as prepared, last the state at the latest check that held, and CheckFiles compares a new image
 * with both. Control leaves the main loop by exception only, either for the end of the events, the
 * end of the program or a failed check.
 */
#include "shell/random_input.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "handicap/grading.hpp"
#include "data/interrupted_replacement.hpp"
#include "data/scratch_season.hpp"
#include "store/records.hpp"
#include "store/config.hpp"
#include "shell/mainloop.hpp"
#include "shell/startup.hpp"
#include "shell/menu.hpp"
#include "platform/headless.hpp"
#include "ui/services.hpp"

namespace spw::random_run {

namespace {

namespace fs = std::filesystem;

// Thrown by NextEvent from deep inside the program's wait for input. It unwinds the whole main
// loop up to Run, where it is the normal end and not a failure.
struct EventsUsedUp {};
// Stands in for the end of the process: the context's end handler throws it, so Run can look at
// the status and the files and then start the program again.
struct ProgramEnded {
  int status;
};
// Not derived from std::exception, so Run's handler for that type does not take it; AfterCommand
// catches it to add which command failed and throws it on.
struct CheckFailed {
  std::string what;
};

[[noreturn]] void ThrowOnEnd(int status) { throw ProgramEnded{status}; }

// A named pipe laid as a trap reads as nothing, as the program reads it.
std::string ReadWhole(const std::string& name) {
  // Opening a named pipe for reading waits until something opens it for writing, so the type is
  // asked first. The test follows links, and a missing file also gives an empty string.
  if (!fs::is_regular_file(name)) return "";
  std::ifstream in(name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Files {
  std::string schedule, lastSeason, teams, bets, picks, config, index, text, opening;
};

Files TakeFiles() {
  // The values fill Files by position, so this order must be that of its fields.
  return {ReadWhole(kScheduleFile), ReadWhole(kLastSeasonFile), ReadWhole(kTeamsFile),
          ReadWhole(kBetsFile),     ReadWhole(kPicksFile),      ReadWhole(kConfigFile),
          ReadWhole("SPW.IDX"),     ReadWhole("SPW.TXT"),       ReadWhole("SPW-OPN.DAT")};
}

// Records are numbered from 1: record 3 starts at byte 48. Nothing here checks the bounds, so the
// image must be known to hold n records; CheckFiles checks its size first.
GameRecord GameAt(const std::string& image, int32_t n) {
  return GameFromBytes(reinterpret_cast<const uint8_t*>(image.data()) + (n - 1) * 24);
}

// Splits the image into records of 22 bytes. A piece at the end is left out: 50 bytes give the
// records at 0 and 22, and the last 6 bytes are ignored. CheckFiles therefore tests for a whole
// number of records separately.
std::vector<BetRecord> BetsOf(const std::string& image) {
  std::vector<BetRecord> bets;
  for (size_t at = 0; at + 22 <= image.size(); at += 22) bets.push_back(BetFromBytes(reinterpret_cast<const uint8_t*>(image.data()) + at));
  return bets;
}

std::vector<PickRecord> PicksOf(const std::string& image) {
  std::vector<PickRecord> picks;
  for (size_t at = 0; at + 20 <= image.size(); at += 20) picks.push_back(PickFromBytes(reinterpret_cast<const uint8_t*>(image.data()) + at));
  return picks;
}

// The text is an argument, so it is built at each call even when the check holds.
void Require(bool ok, const std::string& what) {
  if (!ok) throw CheckFailed{what};
}

// Allows 0, 50, 60, 70, 80, 90 and 100; 55 fails on the remainder and 40 on the lower limit.
bool VigRateValid(int16_t v) { return v == 0 || (v >= 50 && v <= 100 && v % 10 == 0); }
bool SwitchValid(int16_t v) { return v == 0 || v == -1; }

// Takes the values one by one so that the settings in memory and those read from CONFIG.DAT, which
// are different types, go through the same limits; where tells the two apart in the message.
void CheckSettings(int16_t scheme, int16_t vigRate, int16_t autoVig, int16_t games, int16_t deleteImport,
                   const std::string& where) {
  Require(scheme >= 1 && scheme <= 7, where + ": colour scheme " + std::to_string(scheme));
  Require(VigRateValid(vigRate), where + ": vigorish rate " + std::to_string(vigRate));
  Require(SwitchValid(autoVig), where + ": automatic vigorish " + std::to_string(autoVig));
  Require(games >= 4 && games <= 11, where + ": previous games " + std::to_string(games));
  Require(SwitchValid(deleteImport), where + ": delete import " + std::to_string(deleteImport));
}

// The season files against the season as it started and as the last check left them.
void CheckFiles(const Files& base, const Files& last, const Files& now) {
  // Compared with the start of the run, not with the last check, because no command may ever alter
  // these files.
  Require(now.lastSeason == base.lastSeason && now.teams == base.teams, "a file that is never written changed");
  Require(now.index == base.index && now.text == base.text && now.opening == base.opening,
          "a help or screen file changed");
  // Must come before the reads below: they index the image through raw pointers, and a shorter
  // file would send them past its end.
  Require(now.schedule.size() == static_cast<size_t>(kBuiltInShape.ScheduleFileSize()),
          "SCHED95P.DAT is " + std::to_string(now.schedule.size()) + " bytes");
  Require(now.schedule.compare(60, 252, base.schedule, 60, 252) == 0, "the dates of SCHED95P.DAT changed");
  for (int t = 1; t <= kBuiltInShape.teams; ++t) {
    // The points are 16-bit values at the head of the file, one for each team: those of team 3 are
    // at byte 4.
    const int16_t points = GetInt16(reinterpret_cast<const uint8_t*>(now.schedule.data()) + 2 * (t - 1));
    Require(points >= 0 && points <= 9, "home-field points " + std::to_string(points) + " of team " + std::to_string(t));
    for (int s = 0; s < kBuiltInShape.gamesPerTeam; ++s) {
      const int32_t n = kBuiltInShape.GameRecordNumber(t, s);
      const GameRecord g = GameAt(now.schedule, n), b = GameAt(base.schedule, n);
      const std::string slot = "team " + std::to_string(t) + " slot " + std::to_string(s);
      Require(g.week == b.week && g.visitorTeam == b.visitorTeam && g.homeTeam == b.homeTeam,
              slot + ": its game changed");
      // The other copy of the game carries the same line.
      const int other = Opponent(g, t);
      // Without a team number on the other side there is no second copy to compare with.
      if (other < 1 || other > kBuiltInShape.teams) continue;
      for (int os = 0; os < kBuiltInShape.gamesPerTeam; ++os) {
        const GameRecord o = GameAt(now.schedule, kBuiltInShape.GameRecordNumber(other, os));
        // The copies are matched by week, since the same game may stand in a different slot of the
        // other team.
        if (o.week != g.week) continue;
        Require(o.lineTenths == g.lineTenths, slot + ": the two copies of its game have lines " +
                                                  std::to_string(g.lineTenths) + " and " + std::to_string(o.lineTenths));
      }
    }
  }
  // Of these 22 records, 494 to 504 must stay exactly as they were, while 505 to 515 may change in
  // their teams and line.
  for (int32_t n = 494; n <= 515; ++n) {
    const GameRecord g = GameAt(now.schedule, n), b = GameAt(base.schedule, n);
    if (n <= 504) {
      Require(g == b, "a playoff caption changed");
      continue;
    }
    // Puts the three fields that may change back to their first values. If the copy then equals
    // the old record, nothing else in it was touched, whatever other fields a record has.
    GameRecord kept = g;
    kept.visitorTeam = b.visitorTeam, kept.homeTeam = b.homeTeam, kept.lineTenths = b.lineTenths;
    Require(kept == b && g.visitorTeam >= 0 && g.visitorTeam <= kBuiltInShape.teams && g.homeTeam >= 0 &&
                g.homeTeam <= kBuiltInShape.teams,
            "playoff game record " + std::to_string(n) + " holds more than its teams and line");
  }

  // No bet lost: bets are appended, deleted in place or graded, and nothing else.
  Require(now.bets.size() % kBetRecordLength == 0, "BETS95P.DAT holds a piece of a record");
  Require(now.picks.size() % kPickRecordLength == 0, "PICKS95P.DAT holds a piece of a record");
  // Compared with the last check rather than the start, so that a bet appended by one command is
  // held fixed from the next command on.
  const std::vector<BetRecord> before = BetsOf(last.bets), bets = BetsOf(now.bets);
  Require(bets.size() >= before.size(), "bets were lost");
  for (size_t i = 0; i < bets.size(); ++i) {
    const BetRecord& n = bets[i];
    const std::string bet = "bet " + std::to_string(i + 1);
    // Bets are matched by position, which works because a deletion only sets the kind to 0 and
    // leaves the record in its place. A kind may go to 0 but not back: a deleted bet has p.kind 0,
    // so n.kind must be 0 too.
    if (i < before.size()) {
      const BetRecord& p = before[i];
      Require(n.week == p.week && n.team == p.team && n.otherTeam == p.otherTeam && n.side == p.side &&
                  n.lineTenths == p.lineTenths && n.amount == p.amount && n.vigTenths == p.vigTenths,
              bet + " changed beyond its grade");
      Require(n.kind == p.kind || n.kind == 0, bet + " changed its kind");
    } else {
      Require((n.kind == -1 || n.kind == 1 || n.kind == 2) && n.week >= 1 && n.week <= kBuiltInShape.LastWeek() && n.team >= 1 &&
                  n.team <= kBuiltInShape.teams && n.otherTeam >= 1 && n.otherTeam <= kBuiltInShape.teams && n.amount >= 0,
              bet + " appended with values out of range");
    }
  }
  const std::vector<PickRecord> oldPicks = PicksOf(last.picks), picks = PicksOf(now.picks);
  Require(picks.size() >= oldPicks.size(), "picks were lost");
  for (size_t i = 0; i < picks.size(); ++i) {
    // Only a pick that was there at the last check has an earlier week to keep; the range below
    // holds for old and new picks alike.
    Require(i >= oldPicks.size() || picks[i].week == oldPicks[i].week, "pick " + std::to_string(i + 1) + " moved week");
    Require(picks[i].week >= 1 && picks[i].week <= kBuiltInShape.LastWeek(), "pick " + std::to_string(i + 1) + " of week " +
                                                                  std::to_string(picks[i].week));
  }
  // An absent file reads as empty, which is allowed here; after a quit Run asks for the full 10
  // bytes.
  Require(now.config.empty() || now.config.size() == 10, "CONFIG.DAT is " + std::to_string(now.config.size()) + " bytes");
  if (now.config.size() == 10) {
    const StoredSettings s = SettingsFromBytes(reinterpret_cast<const uint8_t*>(now.config.data()), 10);
    CheckSettings(s.colorScheme, s.vigRate, s.autoVig, s.previousGames, s.deleteImport, "CONFIG.DAT");
  }
}

void CheckState(const ProgramState& s) {
  CheckSettings(s.colorScheme, s.vigRate, s.autoVig, s.previousGames, s.deleteImport, "settings");
  // A week must always be set, while the selected team below may be 0.
  Require(s.currentWeek >= 1 && s.currentWeek <= kBuiltInShape.LastWeek(), "week " + std::to_string(s.currentWeek));
  Require(s.selectedTeam >= 0 && s.selectedTeam <= kBuiltInShape.teams, "selected team " + std::to_string(s.selectedTeam));
  Require(SwitchValid(s.lastYearStats), "last year's stats " + std::to_string(s.lastYearStats));
}

// Statistics of weeks 1 to 4 in every game, both copies; bets on weeks 1 to 6, graded where
// played; a pick on every game of weeks 2 to 5.
void FillSeason() {
  std::vector<GameRecord> played;
  for (int t = 1; t <= kBuiltInShape.teams; ++t) {
    for (int s = 0; s < kBuiltInShape.gamesPerTeam; ++s) {
      const int32_t n = kBuiltInShape.GameRecordNumber(t, s);
      GameRecord g;
      ReadGame(kScheduleFile, n, g);
      if (g.week > 4) continue;
      // Made only from values that both copies of a game share, so both get the same statistics
      // whichever team's slot is read. Visitor 3 at home team 5 in week 2 gives k = 21 + 15 + 2 =
      // 38: visitor points 38 % 31 = 7, visitor rushing 60 + 38 = 98 yards, home points 190 % 34 =
      // 20.
      const int k = g.visitorTeam * 7 + g.homeTeam * 3 + g.week;
      g.visitorPoints = static_cast<int16_t>(k % 31), g.visitorRushYards = static_cast<int16_t>(60 + k % 120);
      g.visitorPassYards = static_cast<int16_t>(120 + k % 200), g.visitorTurnovers = static_cast<int16_t>(k % 4);
      g.homePoints = static_cast<int16_t>((k * 5) % 34), g.homeRushYards = static_cast<int16_t>(70 + (k * 3) % 110);
      g.homePassYards = static_cast<int16_t>(150 + (k * 7) % 180), g.homeTurnovers = static_cast<int16_t>((k / 3) % 4);
      (void)WriteGame(kScheduleFile, n, g);
      // The loop meets a game once from each side; keeping only the home team's copy has it graded
      // once.
      if (t == g.homeTeam) played.push_back(g);
    }
  }
  for (int t = 1; t <= kBuiltInShape.teams; t += 3) {
    for (int week = 1; week <= 6; ++week) {
      const int16_t other = OpponentInWeek(kScheduleFile, kBuiltInShape, t, week);
      // No opponent that week, so there is no game to bet on.
      if (other == 0) continue;
      const BetRecord side{static_cast<int16_t>(week), -1, 0, static_cast<int16_t>(t), 0, other, 0, 0, -35, 100, 100};
      const BetRecord totals{static_cast<int16_t>(week), 2, 0, static_cast<int16_t>(t), 0, other, 0, 1, 415, 50, 100};
      (void)AppendBet(kBetsFile, side);
      (void)AppendBet(kBetsFile, totals);
      if (week >= 2 && week <= 5) {
        (void)AppendPick(kPicksFile, {static_cast<int16_t>(week), 0, static_cast<int16_t>(t), other, 30, 0, -1, 11, 0, 0});
      }
    }
  }
  std::vector<BetRecord> bets = ReadAllBets(kBetsFile);
  std::vector<PickRecord> picks = ReadAllPicks(kPicksFile);
  // Grading runs in memory, each game working on the list the one before returned, and the files
  // are written once at the end.
  for (const GameRecord& g : played) {
    bets = GradeBets(kBuiltInShape, g, bets);
    picks = GradePicks(kBuiltInShape, g, picks);
  }
  // Record numbers start at 1 and follow the order in which the list was read, so each graded bet
  // goes back over its own record.
  for (size_t i = 0; i < bets.size(); ++i) (void)WriteBet(kBetsFile, static_cast<int32_t>(i + 1), bets[i]);
  for (size_t i = 0; i < picks.size(); ++i) (void)WritePick(kPicksFile, static_cast<int32_t>(i + 1), picks[i]);
}

// The links at the settings' new-file names and the file they point at, outside the season.
struct Traps {
  // Empty when no traps are laid; CheckTraps and LeaveStoppedReplacement decide by it.
  fs::path victim;
  std::vector<std::string> links;
};
constexpr const char* kVictimText = "a file outside the season";

// The names are relative, so the scratch season must be the working directory. Two of the links
// carry the process number, as in a name ending in .4242-1.new, and so match only new files made
// by this very process.
void LayTraps(Traps& traps, const fs::path& victim) {
  traps.victim = victim;
  std::ofstream(victim, std::ios::binary | std::ios::trunc) << kVictimText;
  const std::string stem = std::string(kConfigFile) + "." + std::to_string(getpid()) + "-";
  traps.links = {std::string(kConfigFile) + ".new", stem + "1.new", stem + "2.new"};
  for (const std::string& link : traps.links) fs::create_symlink(victim, link);
  // The name must be free, since mkfifo fails on one that exists.
  fs::remove(kPicksFile);
  Require(mkfifo(kPicksFile, 0644) == 0, "no named pipe could be made");
}

void CheckTraps(const Traps& traps) {
  if (traps.victim.empty()) return;
  Require(ReadWhole(traps.victim.string()) == kVictimText, "the file a link points at was written");
  for (const std::string& link : traps.links) {
    std::error_code ec;
    // With an error code, a link that is gone or became a plain file gives an empty path, which
    // fails the comparison with a message instead of throwing a filesystem error.
    Require(fs::read_symlink(link, ec) == traps.victim, link + " is no longer the link it was");
  }
  // Asks about the name itself without following it. Renaming a trapped new-file name over the
  // settings would turn them into a link, which reading the contents alone would not show.
  Require(fs::symlink_status(kConfigFile).type() != fs::file_type::symlink, "CONFIG.DAT became a link");
  Require(fs::symlink_status(kPicksFile).type() == fs::file_type::fifo, "the named pipe PICKS95P.DAT was replaced");
}

// The run in progress, for the main loop's hooks.
struct RunState {
  std::mt19937_64 random;
  Context* ctx = nullptr;  // the run of the program in progress
  HeadlessTerminal* term = nullptr;
  int64_t events = 0;
  int64_t limit = 0;
  int64_t commands = 0;
  // Base stays as Run took it; last moves forward after each check that held.
  Files base, last;
  Grid before{};
  int16_t beforeScheme = 0;
  bool stoppedLeft = false;  // a stopped replacement waits for the next start-up
  Files expected;            // the bets and picks it must leave
  Traps traps;
};
// The hooks and the terminal's callback are plain functions with no argument for the run, so they
// find it here.
RunState* g_run = nullptr;

// Both ends are included. The events and the stopped replacements draw from this one generator, so
// an added, removed or reordered draw changes everything that follows for the same seed.
int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g_run->random); }

// Between two runs now and then (the flushes of its recovery are slow), what a season tool
// killed while it imported leaves: a bet and a pick more, stopped at a random moment of their
// replacement.
void LeaveStoppedReplacement(RunState& r) {
  // Among the traps PICKS95P.DAT is a named pipe, which no replacement may take the place of.
  if (!r.traps.victim.empty() || Pick(0, 7) != 0) return;
  Files next = r.last;
  // Walks back from the end over whole records to the last bet not deleted: with 66 bytes it tries
  // offsets 44, 22 and 0. If all are deleted or there are none, no bet is added.
  for (size_t at = next.bets.size(); at >= kBetRecordLength; at -= kBetRecordLength) {
    const BetRecord b = BetFromBytes(reinterpret_cast<const uint8_t*>(next.bets.data()) + at - kBetRecordLength);
    if (b.kind == 0) continue;  // a deleted bet is not one to add
    next.bets += next.bets.substr(at - kBetRecordLength, kBetRecordLength);
    break;
  }
  if (next.picks.size() >= kPickRecordLength) next.picks += next.picks.substr(next.picks.size() - kPickRecordLength);
  const auto stopped = static_cast<testing::Stopped>(Pick(0, 4));
  const bool counts = testing::LayOutStoppedReplacement(".", {{kBetsFile, next.bets}, {kPicksFile, next.picks}}, stopped);
  // The layout tells whether the new set already counts at that point of stopping; the next
  // start-up must then leave exactly that set, or else the earlier one.
  r.expected = counts ? next : r.last;
  r.stoppedLeft = true;
}

// Start-up finished it or took it away before it read a file: the bets and picks are all of
// the new set or all of the earlier one, and nothing of the replacement is left.
void CheckStoppedReplacementDone(RunState& r) {
  if (!r.stoppedLeft) return;
  r.stoppedLeft = false;
  for (const auto& entry : fs::directory_iterator("."))
    Require(!entry.path().filename().string().starts_with(".spw-"), "start-up left " + entry.path().filename().string());
  Files now = TakeFiles();
  Require(now.bets == r.expected.bets && now.picks == r.expected.picks,
          "after start-up the bets and picks are neither the earlier set nor the new one");
  // The bet and pick that start-up may have added become part of what later checks compare with;
  // otherwise the next command would seem to have appended them.
  r.last = now;
}

// Reads 19 cells, the exact length of the question, from row 16, column 31.
bool ExitQuestionShown(const Screen& screen) { return screen.ScreenText(16, 31, 19) == "Exit Program? (Y/N)"; }

// One event: keys of every kind the program reads, and clicks, right clicks and drags.
void NextEvent() {
  RunState& r = *g_run;
  // Tested before counting, so a finished run has counted exactly its limit. One event may queue
  // several mouse reports, but it counts once, so a failure's event number can serve as the limit
  // of a replay.
  if (r.events >= r.limit) throw EventsUsedUp{};
  ++r.events;
  HeadlessTerminal& t = *r.term;
  // The digits stand here four times to be drawn more often: 40 of the 101 characters, so that
  // number fields get filled.
  static const std::string kPrintable =
      "0123456789012345678901234567890123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ .-+,$*/=";
  static const std::array<int, 12> kExtended = {scan::Up,   scan::Down, scan::Left, scan::Right,
                                                scan::Home, scan::End,  scan::PgUp, scan::PgDn,
                                                scan::Ins,  scan::Del,  scan::F1,   scan::ShiftTab};
  // The limits below are running totals in percent: Enter takes 0 to 13, so 14 in a hundred,
  // Escape 14 to 21, so 8, and so on. Moving one limit changes the share of both its neighbours.
  const int roll = Pick(0, 99);
  if (roll < 14) {
    t.PushKey("\r");
  } else if (roll < 22) {
    t.PushKey("\x1b");
  } else if (roll < 46) {
    t.PushKey(Ext(kExtended[static_cast<size_t>(Pick(0, 11))]));
  } else if (roll < 68) {
    t.PushKey(std::string(1, kPrintable[static_cast<size_t>(Pick(0, static_cast<int>(kPrintable.size()) - 1))]));
  } else if (roll < 80) {
    // Yes or no (yes more often: it leads deeper), but never yes to the exit question.
    const bool yes = Pick(0, 2) != 0 && !ExitQuestionShown(r.ctx->screen);
    t.PushKey(yes ? (Pick(0, 1) == 0 ? "y" : "Y") : "n");
  } else if (roll < 83) {
    t.PushAltLetter(static_cast<char>('a' + Pick(0, 25)));
  } else if (roll < 85) {
    // Kept to 2 in a hundred, as a quit costs a whole new start-up.
    t.PushKey(Ext(scan::F10));
  } else if (roll < 86) {
    t.PushKey(std::string(1, static_cast<char>(Pick(1, 31))));  // control characters, Tab and Backspace among them
  } else if (roll < 94) {
    const int row = Pick(1, kScreenRows), col = Pick(1, kScreenCols);
    t.PushMouse(row, col, 1);
    // Button 0 is the release that completes the click.
    t.PushMouse(row, col, 0);
    if (Pick(0, 3) == 0) {  // a double click
      t.PushMouse(row, col, 1);
      t.PushMouse(row, col, 0);
    }
  } else if (roll < 97) {
    const int row = Pick(1, kScreenRows), col = Pick(1, kScreenCols);
    t.PushMouse(row, col, 2);
    t.PushMouse(row, col, 0);
  } else {
    int row = Pick(1, kScreenRows), col = Pick(1, kScreenCols);
    t.PushMouse(row, col, 1);
    for (int k = Pick(1, 6); k > 0; --k) {
      // Each step moves at most three cells either way with the button still down, and is held to
      // the screen at its edges.
      row = std::clamp(row + Pick(-3, 3), 1, kScreenRows);
      col = std::clamp(col + Pick(-3, 3), 1, kScreenCols);
      t.PushMouse(row, col, 1);
    }
    t.PushMouse(row, col, 0);
  }
}

void BeforeCommand(Context& ctx, const MenuPosition&) {
  // Keeps a copy of the whole screen, which AfterCommand compares cell by cell.
  g_run->before = ctx.screen.ScreenGrid();
  g_run->beforeScheme = ctx.settings.colorScheme;
}

void AfterCommand(Context& ctx, const MenuPosition& menu) {
  RunState& r = *g_run;
  ++r.commands;
  const std::string command = "after the command at menu column " + std::to_string(menu.bar.Column()) + ", row " +
                              std::to_string(menu.bar.Row()) + ": ";
  try {
    CheckState(ctx.settings);
    const Files now = TakeFiles();
    // Last is replaced only after these checks hold, so a failed check never becomes the state to
    // compare with.
    CheckFiles(r.base, r.last, now);
    CheckTraps(r.traps);
    r.last = now;
    // The screen as the command found it, unless it changed the colours of everything.
    const bool recoloured = menu.bar.Column() == 4 && menu.bar.Row() == 7;
    if (!recoloured) {
      const Grid& grid = ctx.screen.ScreenGrid();
      // Data entry (also reached from the missing-data list) leaves its clock's 11 cells
      // blank in the clock's colours, as it should.
      const bool clockCells = menu.bar.Column() == 1 && (menu.bar.Row() == 1 || menu.bar.Row() == 2);
      // Cells count from 0 and the message from 1: with 80 columns, cell 165 is row 3, column 6.
      for (int cell = 0; cell < kScreenRows * kScreenCols; ++cell) {
        if (grid[static_cast<size_t>(cell)] == r.before[static_cast<size_t>(cell)]) continue;
        if (clockCells && cell >= CellIndex(24, 70) && cell <= CellIndex(24, 80)) continue;
        Require(false, "the screen changed at row " + std::to_string(cell / kScreenCols + 1) + ", column " +
                           std::to_string(cell % kScreenCols + 1));
      }
    }
  } catch (const CheckFailed& f) {
    throw CheckFailed{command + f.what};
  }
}

// Removes the scratch directory and puts back what the run changed, however it ends.
struct Scratch {
  // The destructor's body runs before the members are destroyed, so the outside file goes first
  // and the season directory after it.
  explicit Scratch(const std::string& from) : season(from) {}
  testing::ScratchSeason season;
  fs::path victim;
  ~Scratch() {
    std::error_code ec;
    // The error code keeps a failed removal from throwing out of the destructor.
    if (!victim.empty()) fs::remove(victim, ec);
    g_run = nullptr;
  }
};

}  // namespace

Result Run(const Options& options) {
  Result result;
  const auto started = std::chrono::steady_clock::now();
  // Declared before the run and the context, so it is destroyed after them and the program never
  // outlives its season directory.
  Scratch scratch(options.seasonDir);
  FillSeason();
  setenv("SPREADWISE_TODAY", "951008", 1);

  RunState run;
  run.random.seed(options.seed);
  run.limit = options.events;
  if (options.traps) {
    // Lies beside the scratch directory, whose removal would not take it along. It is noted before
    // the traps are laid, so it is removed even if laying them fails.
    scratch.victim = scratch.season.Path().string() + ".outside";
    try {
      LayTraps(run.traps, scratch.victim);
    } catch (const CheckFailed& f) {
      result.failure = f.what;
      return result;
    }
  }
  // Taken after the season is filled and the traps are laid, so neither counts as a change. With
  // traps the picks read as empty from here on.
  run.base = run.last = TakeFiles();
  g_run = &run;
  const CommandHooks hooks{BeforeCommand, AfterCommand};

  // Each start is a run of its own: a fresh context on a new terminal, which the next start
  // replaces. It goes before the scratch directory does.
  std::unique_ptr<Context> ctx;
  try {
    // Has no end of its own: a quit goes round again, and anything else leaves by an exception.
    for (;;) {
      ++result.starts;
      ctx.reset();
      auto terminal = std::make_unique<HeadlessTerminal>(true, true);
      // The context takes over the terminal below, so the plain pointer is taken first; it stays
      // good until the next reset.
      run.term = terminal.get();
      run.term->exhaustAfterMs = 1;
      run.term->onExhausted = NextEvent;
      ctx = std::make_unique<Context>(std::move(terminal));
      ctx->endHandler = ThrowOnEnd;
      run.ctx = ctx.get();
      MenuTable menu = ProgramMenu();
      try {
        StartUp(*ctx, menu, {});
        // Must come before the main loop, whose first command could already change the bets and
        // picks.
        CheckStoppedReplacementDone(run);
        MainLoop(*ctx, menu, hooks);
      } catch (const ProgramEnded& e) {
        // F10=Quit ends the run through the menu: the settings it stored must be sound, and
        // the next start works from them.
        Require(e.status == 0, "the program ended with status " + std::to_string(e.status));
        const Files now = TakeFiles();
        Require(now.config.size() == 10, "CONFIG.DAT was not written at the end");
        CheckFiles(run.base, run.last, now);
        CheckTraps(run.traps);
        run.last = now;
        // Comes after last is updated, because the replacement is built from it.
        LeaveStoppedReplacement(run);
      }
    }
  } catch (const EventsUsedUp&) {
  } catch (const CheckFailed& f) {
    result.failure = f.what;
    result.failureEvent = run.events;
  } catch (const std::exception& e) {
    // Takes errors thrown by the program or the file system, so they too are reported with the
    // event they came at.
    result.failure = std::string("stopped: ") + e.what();
    result.failureEvent = run.events;
  }
  unsetenv("SPREADWISE_TODAY");
  // Read while the scratch directory still exists; it goes when Run returns.
  const Files end = TakeFiles();
  // The sizes are unsigned, but the cast turns a wrapped difference back into a negative number,
  // so lost records would show as such.
  result.betsAdded = static_cast<int64_t>(BetsOf(end.bets).size() - BetsOf(run.base.bets).size());
  result.picksAdded = static_cast<int64_t>(PicksOf(end.picks).size() - PicksOf(run.base.picks).size());
  for (size_t at = 0; at + 24 <= end.schedule.size() && at + 24 <= run.base.schedule.size(); at += 24)
    result.scheduleChanged += end.schedule.compare(at, 24, run.base.schedule, at, 24) != 0 ? 1 : 0;
  result.events = run.events;
  result.commands = run.commands;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}

}  // namespace spw::random_run
