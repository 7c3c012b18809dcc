// Season files that are damaged but readable: team numbers, weeks, lines and settings out of
// range, a help index pointing past the end of SPW.TXT, an opening screen of the wrong size,
// the leftovers of a season tool killed while it replaced files.
// For each, the program starts and every menu command opens, shows what it can and ends;
// under the sanitizer build, which checks every container's bounds, none reads outside a table.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/interrupted_replacement.hpp"
#include "store/records.hpp"
#include "data/season_fixture.hpp"
#include "store/config.hpp"
#include "ui/actions.hpp"
#include "shell/mainloop.hpp"
#include "shell/startup.hpp"
#include "shell/menu.hpp"
#include "platform/headless.hpp"
#include "ui/services.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;

// Carries the exit status out of a command that tries to end the program. It does not derive from
// std::exception, so a handler for std::exception lets it pass and the test can tell an ended
// program from an ordinary error.
struct ProgramEnded {
  int status;
};
// Installed as the context's endHandler. Throwing unwinds back into the test, so one command that
// ends the program costs one failure and not the whole test process.
[[noreturn]] void ThrowOnEnd(int status) { throw ProgramEnded{status}; }

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string, not
// an error, so a caller that then patches fixed offsets relies on the file being there.
std::string ReadWhole(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// The stream is a temporary: it is flushed and closed at the end of the statement, so the new
// bytes are in the file before the next call reads it. The old content is dropped, even when the
// new is shorter.
void WriteWhole(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}
// Stores the value as two bytes, low byte first, in two's complement: -35 is 0xFFDD and goes in as
// DD FF. It overwrites in place and never grows the string, so offset + 1 must lie inside it.
void Put16(std::string& bytes, size_t offset, int value) {
  const auto u = static_cast<uint16_t>(static_cast<int16_t>(value));
  bytes[offset] = static_cast<char>(u & 0xFF);
  bytes[offset + 1] = static_cast<char>(u >> 8);
}
// Builds one record from its 16-bit fields, with no separator or padding: the 11 values of a bet
// make 22 bytes, the 10 of a pick make 20. Records are joined with + to make a whole file.
std::string Fields(const std::vector<int>& values) {
  std::string bytes(values.size() * 2, '\0');
  for (size_t i = 0; i < values.size(); ++i) Put16(bytes, 2 * i, values[i]);
  return bytes;
}

// Changes field k (0..11) of 24-byte record n of a season file.
void SetGameField(const std::string& file, int32_t n, int k, int value) {
  // Record numbers start at 1, fields at 0: field 6 of record 2 is at byte 24 + 12 = 36. The whole
  // file is read, patched and written back, so its length and its other records stay as they were.
  // The record must already exist.
  std::string bytes = ReadWhole(file);
  Put16(bytes, static_cast<size_t>(n - 1) * 24 + 2 * static_cast<size_t>(k), value);
  WriteWhole(file, bytes);
}

// Field numbers for SetGameField, not byte offsets. Each field takes two bytes, so kLine, 11, is
// the last one and fills bytes 22 and 23 of the 24.
constexpr int kWeek = 0, kVisitor = 1, kVisitorPoints = 2, kHome = 6, kLine = 11;

// One kind of damage. The test calls apply on a fresh copy of the season before start-up; check is
// optional, and left out it is an empty function, which must be tested before it is called.
struct Damage {
  const char* what;
  std::function<void()> apply;
  std::function<void()> check = {};  // after every command has run
};

// A named pipe or a directory in place of a file, and the check that it is still there.
void Plant(const char* file, bool pipe) {
  // Whatever has the name must go first, since mkfifo and mkdir both fail on a name that exists.
  // remove_all also accepts a missing file.
  fs::remove_all(file);
  // Both calls return 0 when they succeed, so any other result throws: the case cannot run on
  // without its damage in place.
  if (pipe ? mkfifo(file, 0644) : mkdir(file, 0755)) throw std::runtime_error(std::string("cannot make ") + file);
}
void StillThere(const char* file, bool pipe) {
  // Asks for the type without opening the file, as opening a pipe to read could wait for a writer.
  // symlink_status does not follow links, so a link put in its place would not pass for the
  // original.
  EXPECT_EQ(fs::symlink_status(file).type(), pipe ? fs::file_type::fifo : fs::file_type::directory) << file;
}

const std::vector<Damage>& Damages() {
  // Built once, on the first call. The functions in it run only when the test calls them, and they
  // use file names relative to the current directory, so a scratch season has to be in place by
  // then.
  static const std::vector<Damage> kDamages = {
      {"team numbers 0, 31 and -1 in slots",
       [] {
         SetGameField(kScheduleFile, kBuiltInShape.GameRecordNumber(1, 0), kHome, 0);
         SetGameField(kScheduleFile, kBuiltInShape.GameRecordNumber(2, 3), kVisitor, 31);
         SetGameField(kScheduleFile, kBuiltInShape.GameRecordNumber(5, 2), kHome, -1);
         SetGameField(kScheduleFile, kBuiltInShape.GameRecordNumber(8, 4), kVisitor, -1);
         SetGameField(kScheduleFile, kBuiltInShape.GameRecordNumber(9, 0), kVisitorPoints, 17);  // a played game of a bad team
         SetGameField(kScheduleFile, kBuiltInShape.GameRecordNumber(9, 0), kHome, 31);
         SetGameField(kScheduleFile, kBuiltInShape.PlayoffGameRecordNumber(18, 1), kVisitor, 31);
         SetGameField(kScheduleFile, kBuiltInShape.PlayoffGameRecordNumber(18, 1), kHome, -1);
         SetGameField(kScheduleFile, kBuiltInShape.PlayoffGameRecordNumber(19, 2), kVisitor, 0);
         SetGameField(kScheduleFile, kBuiltInShape.PlayoffGameRecordNumber(19, 2), kHome, 7);
         SetGameField(kLastSeasonFile, kBuiltInShape.LastSeasonRecordNumber(1, 15), kVisitor, 31);
         SetGameField(kLastSeasonFile, kBuiltInShape.LastSeasonRecordNumber(8, 15), kHome, -1);
         SetGameField(kLastSeasonFile, kBuiltInShape.LastSeasonRecordNumber(8, 14), kHome, 0);
       }},
      {"team numbers 0, 31 and -1 in bets and picks",
       [] {
         // Each Fields call is one record with the week as its first value. The files are replaced
         // whole, so these four bets and three picks are all the program finds there.
         WriteWhole(kBetsFile, Fields({5, -1, 0, 0, 0, 31, 0, -1, -35, 100, 100}) +
                                   Fields({5, 2, 0, 31, 0, -1, 0, 1, 415, 50, 100}) +
                                   Fields({5, -1, -1, -1, 21, 0, 17, 0, 30, 100, 100}) +
                                   Fields({1, 1, 1, 31, 10, 31, 7, 1, 300, 20, 100}));
         WriteWhole(kPicksFile, Fields({5, -1, 0, 31, -35, 0, -1, 11, 0, 0}) +
                                    Fields({5, 0, -1, 0, 30, 0, 0, 4, 21, 14}) + Fields({1, 0, 31, -1, 30, 0, 0, 4, 3, 9}));
       }},
      {"weeks 0, 22 and 99 in slots",
       [] {
         SetGameField(kScheduleFile, kBuiltInShape.GameRecordNumber(1, 0), kWeek, 0);
         SetGameField(kScheduleFile, kBuiltInShape.GameRecordNumber(3, 15), kWeek, 22);
         SetGameField(kScheduleFile, kBuiltInShape.GameRecordNumber(8, 4), kWeek, 99);
         SetGameField(kScheduleFile, kBuiltInShape.GameRecordNumber(8, 5), kWeek, -1);
         SetGameField(kLastSeasonFile, kBuiltInShape.LastSeasonRecordNumber(8, 15), kWeek, 99);
         SetGameField(kLastSeasonFile, kBuiltInShape.LastSeasonRecordNumber(1, 3), kWeek, 0);
       }},
      {"weeks 0, 22 and 99 in bets and picks",
       [] {
         // The records keep their proper length and only the week is out of range; -5 adds a
         // negative one, which would land before the start of a table if used as an index.
         WriteWhole(kBetsFile, Fields({0, -1, 0, 8, 0, 1, 0, -1, -35, 100, 100}) +
                                   Fields({22, 2, -1, 8, 30, 1, 20, 1, 415, 50, 100}) +
                                   Fields({99, -1, 1, 8, 10, 1, 24, -1, -35, 100, 100}) +
                                   Fields({-5, 1, 2, 8, 0, 1, 0, 1, 300, 20, 100}));
         WriteWhole(kPicksFile, Fields({0, -1, 8, 1, -35, 0, -1, 11, 0, 0}) + Fields({22, 0, 1, 8, 35, 0, 0, 4, 21, 14}) +
                                    Fields({99, -1, 8, 1, -35, 0, 0, 4, 3, 9}));
       }},
      {"lines and scores at the ends of their range",
       [] {
         // -32768 and 32767 are the ends of a 16-bit field. The low end has no positive
         // counterpart in 16 bits, so code that negates a line or takes its size is put to the
         // test here.
         SetGameField(kScheduleFile, kBuiltInShape.GameRecordNumber(8, 4), kLine, -32768);
         SetGameField(kScheduleFile, kBuiltInShape.GameRecordNumber(1, 4), kLine, 32767);
         SetGameField(kScheduleFile, kBuiltInShape.GameRecordNumber(2, 0), kVisitorPoints, 32767);
         SetGameField(kScheduleFile, kBuiltInShape.PlayoffGameRecordNumber(21, 1), kLine, -32768);
         WriteWhole(kBetsFile, Fields({5, -1, -1, 8, 32767, 1, -32768, -1, -32768, 32767, 32767}) +
                                   Fields({5, 2, 2, 8, -32768, 1, 32767, 1, 32767, -32768, -32768}));
         WriteWhole(kPicksFile, Fields({5, -1, 8, 1, -32768, 0, -1, 32767, 32767, -32768}));
       }},
      {"previous games 0", [] { WriteWhole(kConfigFile, Fields({3, 100, 0, 0, 0})); }},
      {"previous games 200", [] { WriteWhole(kConfigFile, Fields({3, 100, -1, 200, 0})); }},
      {"scheme 9, a vigorish rate of 37 and switches of 5",
       [] { WriteWhole(kConfigFile, Fields({9, 37, 5, 11, 5})); }},
      {"scheme 0 and negative settings", [] { WriteWhole(kConfigFile, Fields({0, -100, -1, -4, -7})); }},
      {"home-field points -5 and 99",
       [] {
         std::string schedule = ReadWhole(kScheduleFile);
         // The points stand at the start of the file, two bytes a team, so team 8 is at 2 * (8 -
         // 1) = 14.
         Put16(schedule, 2 * 7, -5);  // team 8
         Put16(schedule, 0, 99);      // team 1
         WriteWhole(kScheduleFile, schedule);
       }},
      {"week dates that are not digits",
       [] {
         std::string schedule = ReadWhole(kScheduleFile);
         // Spoils every second date: the 21 dates of six characters start at byte 60, and steps of
         // 12 hit bytes 60, 72 and so on to 180, eleven in all. The replacement is six characters
         // too, so nothing behind it shifts.
         for (size_t at = 60; at < 60 + 21 * 6; at += 12) schedule.replace(at, 6, "9x1 0?");
         WriteWhole(kScheduleFile, schedule);
       }},
      {"division codes 0, 7 and -1",
       [] {
         std::string teams = ReadWhole(kTeamsFile);
         Put16(teams, 0, 0);
         Put16(teams, 14, 7);
         Put16(teams, 40, -1);
         WriteWhole(kTeamsFile, teams);
       }},
      {"a help index pointing past the end of SPW.TXT and before its start",
       [] {
         std::string index = ReadWhole("SPW.IDX");
         const auto size = static_cast<int32_t>(ReadWhole("SPW.TXT").size());
         // Entries are six bytes and only the first four, the offset with its low byte first, are
         // changed. Entries take turns: with a text of 5000 bytes the first points to 6000, the
         // second to -7, the third to 6000 again.
         for (size_t at = 0; at + 6 <= index.size(); at += 6) {
           const int32_t offset = (at / 6) % 2 == 0 ? size + 1000 : -7;
           for (int k = 0; k < 4; ++k) index[at + static_cast<size_t>(k)] = static_cast<char>((offset >> (8 * k)) & 0xFF);
         }
         WriteWhole("SPW.IDX", index + "\x01\x02");  // and a partial entry at the end
       }},
      {"a help text without section ends", [] { WriteWhole("SPW.TXT", std::string(70000, 'x')); }},
      {"an opening screen too short", [] { WriteWhole("SPW-OPN.DAT", std::string(100, '\xB0')); }},
      {"an opening screen too long", [] { WriteWhole("SPW-OPN.DAT", std::string(9000, '\xDB')); }},
      {"an empty opening screen", [] { WriteWhole("SPW-OPN.DAT", ""); }},
      // What a season tool killed halfway through an import leaves: start-up finishes it or
      // takes it away before any command reads the files.
      {"an import stopped with its journal down and one file renamed",
       [] {
         // The schedule is changed in memory only and handed over as the new content of the
         // replacement; the file itself is not written here. The offset is worked out as in
         // SetGameField.
         std::string schedule = ReadWhole(kScheduleFile);
         Put16(schedule, static_cast<size_t>(kBuiltInShape.GameRecordNumber(2, 0) - 1) * 24 + 2 * kVisitorPoints, 17);
         testing::LayOutStoppedReplacement(".", {{kBetsFile, Fields({1, -1, 0, 19, 0, 2, 0, -1, -35, 110, 100})},
                                                 {kScheduleFile, schedule}},
                                           testing::Stopped::kHalfRenamed);
       }},
      {"an import stopped while it wrote its journal",
       [] {
         testing::LayOutStoppedReplacement(".", {{kBetsFile, Fields({1, -1, 0, 19, 0, 2, 0, -1, -35, 110, 100})},
                                                 {kPicksFile, Fields({1, 0, 2, 19, 35, 0, -1, 11, 0, 0})}},
                                           testing::Stopped::kWritingJournal);
       }},
      // Read by the reports, Picks and Data Entry, and made when missing: never waited on.
      {"BETS95P.DAT a named pipe", [] { Plant(kBetsFile, true); }, [] { StillThere(kBetsFile, true); }},
      {"PICKS95P.DAT a named pipe", [] { Plant(kPicksFile, true); }, [] { StillThere(kPicksFile, true); }},
      {"BETS95P.DAT and PICKS95P.DAT directories",
       [] {
         Plant(kBetsFile, false);
         Plant(kPicksFile, false);
       },
       [] {
         StillThere(kBetsFile, false);
         StillThere(kPicksFile, false);
       }},
  };
  return kDamages;
}

// Keys that go into a command's lists and entries, then Esc, yes and no until it ends.
const std::vector<std::string>& CommandKeys() {
  // The full list is queued before each command, whatever that command asks for. One that ends
  // early leaves keys over, which the test reads away; one that wants more gets them from the
  // onExhausted handler.
  static const std::vector<std::string> kKeys = {
      "\r", Ext(scan::Down), Ext(scan::Down), "\r", "\r", "3", "\r", "4", "5", "\r", "1", "0", "\r",
      "y", "1", "1", "5", "0", "\r", "y", Ext(scan::End), Ext(scan::PgDn), Ext(scan::PgUp), Ext(scan::Home),
      Ext(scan::Del), "Y", Ext(scan::F1), Ext(scan::PgDn), Ext(scan::End), "\x1b"};
  return kKeys;
}

// Gives each test a fixed date and, on request, a new copy of the season. FreshSeason may be
// called many times in one test; scratch_ holds the one copy in use and is null until the first
// call.
class DamagedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::SeasonBuilt()) GTEST_SKIP() << "season files not built";
    setenv("SPREADWISE_TODAY", "951008", 1);
  }
  // The variable belongs to the whole process, so it is removed lest later tests see this date.
  // Resetting scratch_ is harmless when no copy was made.
  void TearDown() override {
    unsetenv("SPREADWISE_TODAY");
    scratch_.reset();
  }
  void FreshSeason() {
    // Assigning alone would build the new copy while the old one still stood, and destroy the old
    // one last.
    scratch_.reset();  // back where it began before the next copy is made
    scratch_ = std::make_unique<testing::ScratchSeason>();
  }
  std::unique_ptr<testing::ScratchSeason> scratch_;
};

// Each damage gets a new season, terminal, context and menu table, so nothing carries over from
// one to the next. Within one damage the commands share them and run in menu order, each on the
// files and screen the earlier ones left.
TEST_F(DamagedFilesTest, EveryCommandOpensAndEndsOnEveryDamagedFile) {
  int runs = 0;
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.what);
    FreshSeason();
    damage.apply();
    auto t = std::make_unique<HeadlessTerminal>(true, true);
    // The context takes over the terminal, so a plain pointer is kept for pushing keys. It is good
    // only while ctx lives, which is to the end of this turn of the loop.
    HeadlessTerminal* term = t.get();
    Context ctx(std::move(t));
    ctx.endHandler = ThrowOnEnd;
    MenuTable table = ProgramMenu();
    term->exhaustAfterMs = 1000;
    int waits = 0;
    // Runs when the terminal has no keys left and supplies one more. waits is raised before it is
    // used, so the keys come as y, Esc, n, Esc, then y again: both answers to a question get their
    // turn. The 401st call throws, which turns a command that would loop for ever into a failure.
    term->onExhausted = [&] {
      static const std::array<const char*, 4> kEnding = {"\x1b", "y", "\x1b", "n"};
      if (++waits > 400) throw std::runtime_error("the command does not end");
      term->PushKey(kEnding[static_cast<size_t>(waits) % kEnding.size()]);
    };
    term->PushKey(" ");  // the welcome window
    try {
      StartUp(ctx, table, {});
    } catch (const std::exception& e) {
      // A failed start-up is recorded and the loop goes on with the next damage; running commands
      // on a half-started context would say nothing useful.
      ADD_FAILURE() << "start-up: " << e.what();
      continue;
    }
    // Looked at before any command runs, so a leftover found here is start-up's doing. The two
    // stopped imports are the cases that lay such work out beforehand.
    for (const auto& entry : fs::directory_iterator("."))
      EXPECT_FALSE(entry.path().filename().string().starts_with(".spw-")) << entry.path() << " left after start-up";
    // Every command of the menu table once: each item's, and a title's without items.
    std::vector<std::pair<int16_t, int16_t>> chosen;
    // Positions are column and row, with row 0 for the title and items counted from 1: the third
    // item of column 0 is (0, 3). A title counts only when its column has no items, and entries
    // without a run function are passed over.
    for (size_t c = 0; c < table.columns.size(); ++c) {
      const MenuColumn& column = table.columns[c];
      if (column.items.empty() && column.title.run != nullptr) chosen.emplace_back(static_cast<int16_t>(c), int16_t{0});
      for (size_t r = 0; r < column.items.size(); ++r)
        if (column.items[r].run != nullptr) chosen.emplace_back(static_cast<int16_t>(c), static_cast<int16_t>(r + 1));
    }
    for (const auto& [columnNumber, rowNumber] : chosen) {
      if (columnNumber == 6) continue;  // F10=Quit ends the program
      SCOPED_TRACE("menu column " + std::to_string(columnNumber) + ", row " + std::to_string(rowNumber));
      // The limit of 400 is for one command; without this the waits of all commands would add up
      // and a later one would fail for no reason of its own.
      waits = 0;
      for (const std::string& key : CommandKeys()) term->PushKey(key);
      MenuPosition menu;
      menu.bar.MoveTo(columnNumber, rowNumber);
      menu.action = Action::Finished;
      try {
        RunMenuCommand(ctx, menu, table);
      } catch (const std::exception& e) {
        // The failure does not stop the test, so the remaining commands still run. Row 12 of the
        // screen is added to show what the command was asking when it was given up.
        ADD_FAILURE() << e.what() << "\n" << ctx.screen.ScreenText(12, 1, 80);
      } catch (const ProgramEnded&) {
        ADD_FAILURE() << "the command ended the program";
      }
      while (!term->ScriptEmpty()) (void)ctx.screen.ReadKey();  // keys a short command left unread
      ++runs;
    }
    // Comes after the last command, so it covers what all of them did to the file together.
    if (damage.check) damage.check();
  }
  // The figures are for the reader of the log; no expectation rests on them.
  std::printf("[ figures  ] damaged files: %zu kinds of damage, %d command runs\n", Damages().size(), runs);
}

// What start-up makes of settings out of range: they are used as they are, and a scheme
// outside 1..7 keeps the start-up colours.
TEST_F(DamagedFilesTest, SettingsOutOfRangeAreTakenAsTheyAre) {
  FreshSeason();
  // Five settings in the file's order; the first is the colour scheme and the fourth the number of
  // previous games, the two checked below.
  WriteWhole(kConfigFile, Fields({9, 37, 5, 200, 5}));
  auto t = std::make_unique<HeadlessTerminal>(true, true);
  // One key is enough, as only start-up runs here and it stops just for the welcome window. It has
  // to be pushed before the terminal is moved into the context.
  t->PushKey(" ");
  Context ctx(std::move(t));
  ctx.endHandler = ThrowOnEnd;
  MenuTable table = ProgramMenu();
  StartUp(ctx, table, {});
  EXPECT_EQ(ctx.settings.colorScheme, 9);
  EXPECT_EQ(ctx.settings.previousGames, 200);
  EXPECT_EQ(ctx.screen.ScreenCell(25, 40).attr, 48);  // the colour set's bar, no scheme applied
}

}  // namespace
}  // namespace spw
