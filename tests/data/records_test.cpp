/*
 * Checks the storage of a season's files: the byte images of games, bets and picks, the numbering
 * of schedule records, and reading, writing, appending and undoing by record number. Most file
 * tests lay out raw bytes in a scratch directory, call the store functions on them and look at the
 * returned values or the bytes left behind, so a reader and a writer that share a mistake cannot
 * hide it from each other. Record numbers start at 1, and 0 stands for no record. The later tests
 * cover the failures: torn records, oversized files, disk faults and things that are not regular
 * files.
 */
#include "store/records.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "data/disk_faults.hpp"
#include "data/scratch_season.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;

// Each test gets a new fixture object and so its own scratch directory; files written by one test
// are not seen by the next.
class RecordsFiles : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void WriteBytes(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A missing file gives empty bytes just as an empty one does, so tests that care about the
  // difference ask fs::exists or fs::file_size.
  Bytes ReadBytes(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  testing::ScratchSeason scratch_{testing::kNoSeason};
  // Initialised from scratch_, and members are initialised in the order they are declared, so this
  // line has to stay below it.
  const fs::path dir_ = scratch_.Path();
};

// The images are written out by hand, because a round trip alone would also pass with two fields
// swapped in both directions.
TEST(RecordImages, FieldsInOrderLittleEndian) {
  GameRecord g{3, 7, 21, 130, -5, 2, 12, 300, 1, 0, 32767, -35};
  // Each field takes two bytes, low byte first, negatives in two's complement: -5 is 0xFFFB,
  // stored FB FF, and 300 is 0x012C, stored 2C 01. Twelve fields make 24 bytes.
  const std::array<uint8_t, 24> gameBytes = {3, 0, 7, 0, 21, 0, 130, 0, 0xFB, 0xFF, 2, 0,
                                             12, 0, 0x2C, 1, 1, 0, 0, 0, 0xFF, 0x7F, 0xDD, 0xFF};
  EXPECT_EQ(GameToBytes(g), gameBytes);
  EXPECT_EQ(GameFromBytes(gameBytes.data()), g);

  BetRecord b{18, -1, 2, 9, 24, 11, 17, -1, 1000, 500, 100};
  const std::array<uint8_t, 22> betBytes = {18, 0, 0xFF, 0xFF, 2, 0, 9, 0, 24, 0, 11, 0,
                                            17, 0, 0xFF, 0xFF, 0xE8, 3, 0xF4, 1, 100, 0};
  EXPECT_EQ(BetToBytes(b), betBytes);
  EXPECT_EQ(BetFromBytes(betBytes.data()), b);

  PickRecord p{5, 1, 30, 1, -32768, 0, -1, 11, 0, 256};
  // The extremes show the byte order best: -32768 is stored 00 80, and 256 is stored 00 01, which
  // would read as 1 with the bytes swapped.
  const std::array<uint8_t, 20> pickBytes = {5, 0, 1, 0, 30, 0, 1, 0, 0, 0x80,
                                             0, 0, 0xFF, 0xFF, 11, 0, 0, 0, 0, 1};
  EXPECT_EQ(PickToBytes(p), pickBytes);
  EXPECT_EQ(PickFromBytes(pickBytes.data()), p);
}

// A team has 16 slots, so its game record is 14 + (team - 1) * 16 + slot: team 30, slot 15 gives
// 14 + 464 + 15 = 493. The numbers for last season start at 6 instead of 14.
TEST(RecordNumbers, EdgesAndOutOfRange) {
  EXPECT_EQ(kBuiltInShape.GameRecordNumber(1, 0), 14);
  EXPECT_EQ(kBuiltInShape.GameRecordNumber(1, 15), 29);
  EXPECT_EQ(kBuiltInShape.GameRecordNumber(30, 0), 478);
  EXPECT_EQ(kBuiltInShape.GameRecordNumber(30, 15), 493);
  EXPECT_EQ(kBuiltInShape.LastSeasonRecordNumber(1, 0), 6);
  EXPECT_EQ(kBuiltInShape.LastSeasonRecordNumber(30, 15), 485);
  // Unchecked, these would land on records that belong to something else: team 1 slot 16 would be
  // 30, the first slot of team 2, and team 31 slot 0 would be 494, the first playoff caption.
  for (auto [team, slot] : {std::pair{0, 0}, {31, 0}, {1, -1}, {1, 16}, {-5, 3}}) {
    EXPECT_EQ(kBuiltInShape.GameRecordNumber(team, slot), 0) << team << "," << slot;
    EXPECT_EQ(kBuiltInShape.LastSeasonRecordNumber(team, slot), 0) << team << "," << slot;
  }
  // Playoffs: captions 494..504, games 505..515, in round order.
  EXPECT_EQ(kBuiltInShape.PlayoffCaptionRecordNumber(18, 1), 494);
  EXPECT_EQ(kBuiltInShape.PlayoffGameRecordNumber(18, 1), 505);
  // Weeks 18 to 21 hold 4, 4, 2 and 1 games, so week 19 game 4 is the eighth caption: 494 + 7 =
  // 501.
  EXPECT_EQ(kBuiltInShape.PlayoffCaptionRecordNumber(19, 4), 501);
  EXPECT_EQ(kBuiltInShape.PlayoffGameRecordNumber(20, 1), 513);
  EXPECT_EQ(kBuiltInShape.PlayoffCaptionRecordNumber(21, 1), 504);
  EXPECT_EQ(kBuiltInShape.PlayoffGameRecordNumber(21, 1), 515);
  // A third game in week 20 would come out as 515, the record of the final, so the game number
  // must be checked against its own week.
  EXPECT_EQ(kBuiltInShape.PlayoffGameRecordNumber(20, 3), 0);
  EXPECT_EQ(kBuiltInShape.PlayoffGameRecordNumber(21, 2), 0);
  EXPECT_EQ(kBuiltInShape.PlayoffGameRecordNumber(17, 1), 0);
  EXPECT_EQ(kBuiltInShape.PlayoffCaptionRecordNumber(22, 1), 0);
  EXPECT_EQ(kBuiltInShape.PlayoffGameRecordNumber(18, 0), 0);
  const int games[] = {kBuiltInShape.GamesInPlayoffWeek(17), kBuiltInShape.GamesInPlayoffWeek(18), kBuiltInShape.GamesInPlayoffWeek(19),
                       kBuiltInShape.GamesInPlayoffWeek(20), kBuiltInShape.GamesInPlayoffWeek(21), kBuiltInShape.GamesInPlayoffWeek(22)};
  EXPECT_EQ(std::vector<int>(std::begin(games), std::end(games)), (std::vector<int>{0, 4, 4, 2, 1, 0}));
}

TEST_F(RecordsFiles, AppendAfterPartialRecordOverwritesIt) {
  std::string bets = Path(kBetsFile);
  ASSERT_TRUE(OpenOrCreate(bets));
  EXPECT_EQ(RecordCount(bets, 22), 0);
  BetRecord first{1, -1, 0, 5, 0, 6, 0, -1, -35, 100, 100};
  ASSERT_TRUE(WriteBet(bets, 1, first));
  // A torn write left 7 stray bytes behind the whole record.
  Bytes bytes = ReadBytes(kBetsFile);
  bytes.insert(bytes.end(), 7, 0xAA);
  WriteBytes(kBetsFile, bytes);
  // 22 + 7 = 29 bytes hold one whole record of 22; the count rounds down and leaves the stray
  // bytes out.
  EXPECT_EQ(RecordCount(bets, 22), 1);

  BetRecord read;
  EXPECT_FALSE(ReadBet(bets, 2, read));  // partial record: not whole
  // Record 2 is not whole yet, so the only numbers that can be written are 1 and 2.
  EXPECT_FALSE(WriteBet(bets, 3, first)) << "no gap may be left";
  EXPECT_FALSE(WriteBet(bets, 0, first));

  BetRecord second{2, 1, 0, 9, 0, 3, 0, 1, 410, 50, 100};
  ASSERT_TRUE(WriteBet(bets, 2, second));
  // Record 2 starts at byte 22, where the stray bytes began, so it covers them and the file ends
  // at exactly two records.
  EXPECT_EQ(fs::file_size(bets), 44u);
  EXPECT_EQ(RecordCount(bets, 22), 2);
  ASSERT_TRUE(ReadBet(bets, 1, read));
  EXPECT_EQ(read, first);
  ASSERT_TRUE(ReadBet(bets, 2, read));
  EXPECT_EQ(read, second);
  // Overwriting in place keeps the length.
  second.kind = 0;
  // Kind 0 marks a deleted bet. The record stays in its place and still counts, so the numbers of
  // the bets after it do not move.
  ASSERT_TRUE(WriteBet(bets, 1, second));
  EXPECT_EQ(RecordCount(bets, 22), 2);
}

TEST_F(RecordsFiles, ReadsBeyondTheEndAndMissingFiles) {
  Bytes bytes;
  EXPECT_FALSE(ReadRecord(Path("NONE.DAT"), 1, 20, bytes));
  // A failed read still sizes the buffer to the record length and fills it with zeros, so a caller
  // that goes on sees an empty record.
  EXPECT_EQ(bytes, Bytes(20, 0));
  EXPECT_EQ(RecordCount(Path("NONE.DAT"), 20), 0);
  EXPECT_FALSE(fs::exists(Path("NONE.DAT")));

  WriteBytes("SHORT.DAT", {1, 2, 3, 4, 5});
  EXPECT_TRUE(ReadRecord(Path("SHORT.DAT"), 1, 4, bytes));
  EXPECT_FALSE(ReadRecord(Path("SHORT.DAT"), 2, 4, bytes));  // one byte of it is there
  // Record 2 starts at byte 4, where only the 5 is left. The read reports failure but hands over
  // what was there, padded with zeros.
  EXPECT_EQ(bytes, (Bytes{5, 0, 0, 0}));
  // The buffer still holds that 5 from the read before; it must be cleared even when the record
  // lies wholly past the end.
  EXPECT_FALSE(ReadRecord(Path("SHORT.DAT"), 9, 4, bytes));
  EXPECT_EQ(bytes, Bytes(4, 0));
  EXPECT_FALSE(ReadRecord(Path("SHORT.DAT"), -1, 4, bytes));
  EXPECT_EQ(bytes, Bytes(4, 0));

  // Opening a missing optional file creates it empty; an existing one is left alone.
  ASSERT_TRUE(OpenOrCreate(Path(kPicksFile)));
  EXPECT_EQ(fs::file_size(Path(kPicksFile)), 0u);
  ASSERT_TRUE(OpenOrCreate(Path("SHORT.DAT")));
  EXPECT_EQ(fs::file_size(Path("SHORT.DAT")), 5u);
}

// Sparse files: their size costs no disk.
TEST_F(RecordsFiles, HugeFilesAreCountedIn64BitsAndListFilesBeyondASeasonAreRefused) {
  const std::string config = Path(kConfigFile);
  WriteBytes(kConfigFile, {5, 0, 70, 0});
  // 5 GiB at two bytes a record is 2684354560 records, more than a signed 32-bit count can hold.
  fs::resize_file(config, uint64_t{5} << 30);
  EXPECT_EQ(RecordCount(config, 2), int64_t{5} << 29);
  EXPECT_EQ(ReadSettings(config).vigRate, 70);

  const std::string bets = Path(kBetsFile);
  const BetRecord bet{1, -1, 0, 5, 0, 6, 0, -1, -35, 100, 100};
  ASSERT_TRUE(OpenOrCreate(bets));
  // The second size is a single record over the limit, so the refusal is tested at its edge as
  // well as far beyond it.
  for (uint64_t size : {uint64_t{5} << 30, static_cast<uint64_t>(kMaxListRecords + 1) * 22}) {
    // Going through 0 drops the old contents, so the file becomes one hole of zeros at each size.
    fs::resize_file(bets, 0);
    fs::resize_file(bets, size);
    EXPECT_GT(RecordCount(bets, kBetRecordLength), kMaxListRecords) << size;
    // A list over the limit reads as empty rather than as its first records, and the append is
    // refused without touching the length.
    EXPECT_TRUE(ReadAllBets(bets).empty()) << size;
    EXPECT_FALSE(AppendBet(bets, bet)) << size;
    EXPECT_EQ(fs::file_size(bets), size);
  }
  // The last record a list file may take.
  fs::resize_file(bets, 0);
  // One record short of the limit: the next append takes the last number, and the one after it is
  // refused.
  fs::resize_file(bets, static_cast<uint64_t>(kMaxListRecords - 1) * 22);
  int32_t n = 0;
  ASSERT_TRUE(AppendBet(bets, bet, &n));
  EXPECT_EQ(n, kMaxListRecords);
  // The records in the hole are all zeros and are still returned, so a position in the list keeps
  // matching its record number.
  EXPECT_EQ(ReadAllBets(bets).size(), static_cast<size_t>(kMaxListRecords));
  EXPECT_FALSE(AppendBet(bets, bet));
  const std::string picks = Path(kPicksFile);
  fs::resize_file(bets, 0);
  ASSERT_TRUE(OpenOrCreate(picks));
  fs::resize_file(picks, uint64_t{3} << 30);
  EXPECT_TRUE(ReadAllPicks(picks).empty());
  EXPECT_FALSE(AppendPick(picks, PickRecord{}));
}

TEST_F(RecordsFiles, Settings) {
  std::string config = Path(kConfigFile);
  ASSERT_TRUE(OpenOrCreate(config));
  // An empty file gives the defaults for all five settings: 3, 100, 0, 11 and 0.
  StoredSettings s = ReadSettings(config);
  EXPECT_EQ((std::array<int16_t, 5>{s.colorScheme, s.vigRate, s.autoVig, s.previousGames, s.deleteImport}),
            (std::array<int16_t, 5>{3, 100, 0, 11, 0}));

  // Values are taken as they stand; records a short file lacks keep their defaults.
  WriteBytes(kConfigFile, {9, 0, 0x32, 0, 0xFF, 0xFF, 4});
  s = ReadSettings(config);
  EXPECT_EQ((std::array<int16_t, 5>{s.colorScheme, s.vigRate, s.autoVig, s.previousGames, s.deleteImport}),
            (std::array<int16_t, 5>{9, 50, -1, 11, 0}));

  ASSERT_TRUE(WriteSettings(config, StoredSettings{5, 70, -1, 4, -1}));
  EXPECT_EQ(ReadBytes(kConfigFile), (Bytes{5, 0, 70, 0, 0xFF, 0xFF, 4, 0, 0xFF, 0xFF}));
  s = ReadSettings(config);
  EXPECT_EQ((std::array<int16_t, 5>{s.colorScheme, s.vigRate, s.autoVig, s.previousGames, s.deleteImport}),
            (std::array<int16_t, 5>{5, 70, -1, 4, -1}));
}

// All six characters must be digits, or the date is 0: "9509  " does not become 9509, and a sign
// or the letter O spoils it too. Leading zeros are fine, so "000101" is 101.
TEST(WeekDates, SixDigitsOrZero) {
  struct Case {
    const char* text;
    int32_t value;
  };
  for (const Case& c : {Case{"950903", 950903}, Case{"000101", 101}, Case{"      ", 0}, Case{"9509  ", 0},
                        Case{" 50903", 0}, Case{"95O903", 0}, Case{"-95090", 0}, Case{"999999", 999999}}) {
    EXPECT_EQ(WeekDateValue(reinterpret_cast<const uint8_t*>(c.text)), c.value) << c.text;
  }
}

// A small schedule file: header bytes, then the slots of teams 1 and 2 only (truncated).
TEST_F(RecordsFiles, ScheduleHelpersOnShortAndOversizedFiles) {
  // The first 13 records of 24 bytes are the header, which is why team 1's first slot is record
  // 14.
  Bytes sched(13 * 24, 0);
  // Home fields take two bytes a team from the start of the file, so team 5 is at byte 8, and 30
  // teams fill the 60 bytes before the dates.
  PutInt16(sched.data() + 2 * 4, 7);  // home field of team 5
  // Four groups of six characters, for weeks 1 to 4. The blank one and the one with letters must
  // both read as 0.
  const std::string dates = "950903950910      9509XX";
  std::copy(dates.begin(), dates.end(), sched.begin() + 60);
  GameRecord g{1, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, NO_LINE};
  auto image = GameToBytes(g);
  sched.insert(sched.end(), image.begin(), image.end());  // team 1 slot 0 (record 14)
  GameRecord h{3, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, -35};
  image = GameToBytes(h);
  sched.insert(sched.end(), image.begin(), image.end());  // team 1 slot 1 (record 15)
  sched.insert(sched.end(), 10, 0x55);                    // torn record 16
  WriteBytes(kScheduleFile, sched);
  std::string file = Path(kScheduleFile);

  EXPECT_EQ(ReadHomeField(file, kBuiltInShape, 5), 7);
  EXPECT_EQ(ReadHomeField(file, kBuiltInShape, 0), 0);
  EXPECT_EQ(ReadHomeField(file, kBuiltInShape, 31), 0);
  EXPECT_FALSE(WriteHomeField(file, kBuiltInShape, 31, 3));
  ASSERT_TRUE(WriteHomeField(file, kBuiltInShape, 30, 3));
  EXPECT_EQ(ReadHomeField(file, kBuiltInShape, 30), 3);

  const WeekDateTable weekDates = ReadWeekDates(file, kBuiltInShape);
  ASSERT_EQ(weekDates.size(), 22u);
  EXPECT_EQ(weekDates[0], 0);  // today's place, left for the caller
  EXPECT_EQ(weekDates[1], 950903);
  EXPECT_EQ(weekDates[2], 950910);
  EXPECT_EQ(weekDates[3], 0);
  EXPECT_EQ(weekDates[4], 0);
  EXPECT_EQ(weekDates[21], 0);

  GameRecord read;
  EXPECT_TRUE(ReadGame(file, kBuiltInShape.GameRecordNumber(1, 1), read));
  EXPECT_EQ(read, h);
  EXPECT_FALSE(ReadGame(file, kBuiltInShape.GameRecordNumber(30, 15), read));
  // read still held team 1's game from the call before; a failed read has to reset it, or the old
  // game would pass for this one.
  EXPECT_EQ(read, GameRecord{});
  EXPECT_FALSE(ReadGame(file, kBuiltInShape.GameRecordNumber(31, 0), read));
  // The season file is never extended, not even over the torn record.
  EXPECT_FALSE(WriteGame(file, 16, g));
  // 0 is what the numbering functions return for a team or slot out of range, so passing such a
  // result on must fail without writing.
  EXPECT_FALSE(WriteGame(file, 0, g));
  EXPECT_EQ(fs::file_size(file), sched.size());
  h.lineTenths = 70;
  ASSERT_TRUE(WriteGame(file, 15, h));
  EXPECT_TRUE(ReadGame(file, 15, read));
  EXPECT_EQ(read.lineTenths, 70);

  EXPECT_EQ(FindSlotUp(file, kBuiltInShape, 1, 3), 1);
  // The downward scan for week 3 starts at slot 2, here the torn record, and must step past it to
  // slot 1.
  EXPECT_EQ(FindSlotDown(file, kBuiltInShape, 1, 3), 1);
  EXPECT_EQ(FindSlotUp(file, kBuiltInShape, 1, 2), -1);  // bye
  EXPECT_EQ(OpponentInWeek(file, kBuiltInShape, 1, 2), 0);
  EXPECT_EQ(OpponentInWeek(file, kBuiltInShape, 1, 1), 2);
  EXPECT_EQ(FindSlotUp(file, kBuiltInShape, 30, 5), -1);  // slots past the end read as week 0
  EXPECT_EQ(FindSlotUp(file, kBuiltInShape, 31, 1), -1);
  EXPECT_EQ(FindSlotUp(file, kBuiltInShape, 0, 1), -1);
  // Empty slots read as week 0, so a search for week 0 would match them if the week were not
  // checked first.
  EXPECT_EQ(FindSlotDown(file, kBuiltInShape, 1, 0), -1);
  EXPECT_EQ(FindSlotDown(file, kBuiltInShape, 1, 40), -1);

  // Oversized: bytes past the 515 records are ignored by every reader.
  sched.resize(static_cast<size_t>(kBuiltInShape.ScheduleFileSize()) + 100, 0x77);
  WriteBytes(kScheduleFile, sched);
  // The schedule has 515 records of 24 bytes, 12360 in all; with 100 more, 12460 / 24 gives 519
  // whole records. RecordCount goes by the length alone.
  EXPECT_EQ(RecordCount(file, 24), 519);
  // The added bytes are 0x77, the letter w, and they also fill the part of the schedule that was
  // missing, this caption included.
  EXPECT_EQ(ReadPlayoffCaption(file, kBuiltInShape, 21, 1), std::string(24, 'w'));
  EXPECT_EQ(ReadPlayoffCaption(file, kBuiltInShape, 21, 2), "");
  EXPECT_EQ(FindSlotUp(file, kBuiltInShape, 1, 3), 1);
}

TEST(SlotScans, UpFindsFirstDownStartsAtWeekMinusOne) {
  TeamSlots slots(16);
  // Slots 0 to 5 hold weeks 1 to 6 and slots 6 to 15 hold weeks 8 to 17, as for a team with its
  // bye in week 7.
  for (int s = 0; s < 16; ++s) slots[static_cast<size_t>(s)].week = static_cast<int16_t>(s < 6 ? s + 1 : s + 2);
  // Bye in week 7.
  EXPECT_EQ(FindSlotUp(slots, kBuiltInShape.regularWeeks, 1), 0);
  EXPECT_EQ(FindSlotDown(slots, kBuiltInShape.regularWeeks, 1), 0);
  EXPECT_EQ(FindSlotUp(slots, kBuiltInShape.regularWeeks, 7), -1);
  EXPECT_EQ(FindSlotDown(slots, kBuiltInShape.regularWeeks, 7), -1);
  EXPECT_EQ(FindSlotUp(slots, kBuiltInShape.regularWeeks, 8), 6);
  EXPECT_EQ(FindSlotDown(slots, kBuiltInShape.regularWeeks, 8), 6);
  EXPECT_EQ(FindSlotUp(slots, kBuiltInShape.regularWeeks, 17), 15);
  // Week 17 minus one is slot 16, but a team's slots end at 15, so the start has to be held to the
  // last slot.
  EXPECT_EQ(FindSlotDown(slots, kBuiltInShape.regularWeeks, 17), 15);
  // A game stored later than its week allows is out of the downward scan's reach.
  TeamSlots late(16);
  // Week 3 sits in slot 5. The downward scan starts at slot 2 and never meets it, while the upward
  // one looks through every slot, so the two are not interchangeable.
  late[5].week = 3;
  EXPECT_EQ(FindSlotUp(late, kBuiltInShape.regularWeeks, 3), 5);
  EXPECT_EQ(FindSlotDown(late, kBuiltInShape.regularWeeks, 3), -1);
}

// ViewOfTeam turns a game to one team's side: its own figures come first, and the line, stored
// from the home team's side, changes its sign for the visitor.
TEST(TeamView, OwnBlockAndSpread) {
  GameRecord g{4, 9, 17, 88, 201, 3, 12, 24, 140, 180, 1, -35};
  TeamView home = ViewOfTeam(g, 12);
  TeamView away = ViewOfTeam(g, 9);
  EXPECT_TRUE(home.isHome);
  EXPECT_EQ(home.opponent, 9);
  EXPECT_EQ((std::array<int16_t, 8>{home.ownPoints, home.ownRushYards, home.ownPassYards, home.ownTurnovers,
                                    home.otherPoints, home.otherRushYards, home.otherPassYards, home.otherTurnovers}),
            (std::array<int16_t, 8>{24, 140, 180, 1, 17, 88, 201, 3}));
  EXPECT_FLOAT_EQ(home.spread, -3.5f);
  EXPECT_FALSE(away.isHome);
  EXPECT_EQ(away.opponent, 12);
  EXPECT_EQ(away.ownPoints, 17);
  EXPECT_EQ(away.otherTurnovers, 1);
  EXPECT_FLOAT_EQ(away.spread, 3.5f);

  struct Case {
    int16_t line;
    float homeSpread, awaySpread;
    bool noLine;
  };
  // A line of 100 points means that there is none, with either sign: NO_LINE and -1000 both set
  // the flag, while 995, or 99.5 points, is still a line.
  for (const Case& c : {Case{NO_LINE, 100.0f, -100.0f, true}, Case{0, 0.0f, 0.0f, false},
                        Case{-1000, -100.0f, 100.0f, true}, Case{995, 99.5f, -99.5f, false}}) {
    g.lineTenths = c.line;
    EXPECT_FLOAT_EQ(ViewOfTeam(g, 12).spread, c.homeSpread) << c.line;
    EXPECT_FLOAT_EQ(ViewOfTeam(g, 9).spread, c.awaySpread) << c.line;
    EXPECT_EQ(ViewOfTeam(g, 12).noLine, c.noLine) << c.line;
    EXPECT_EQ(ViewOfTeam(g, 9).noLine, c.noLine) << c.line;
  }
  // Negating -32768 gives 32768, which does not fit in 16 bits, so the view's lineTenths has to be
  // wider than the record's.
  g.lineTenths = -32768;
  EXPECT_EQ(ViewOfTeam(g, 9).lineTenths, 32768);
}

TEST(Played, PointsOrVisitorRushYards) {
  GameRecord g{};
  g.homeRushYards = 120, g.homePassYards = 200, g.homeTurnovers = 2, g.lineTenths = -30;
  EXPECT_FALSE(IsPlayed(g));  // 0-0 and no visitor rushing yards, whatever else
  g.visitorRushYards = 45;
  EXPECT_TRUE(IsPlayed(g));   // 0-0 with visitor rushing yards
  // The record is cleared first, so the home team's 3 points alone must make the game played.
  g = {};
  g.homePoints = 3;
  EXPECT_TRUE(IsPlayed(g));
  g.homePoints = 32767, g.visitorPoints = 32767;
  EXPECT_TRUE(IsPlayed(g));   // no 16-bit wrap to 0
}

TEST_F(RecordsFiles, TeamsFile) {
  Bytes teams(kBuiltInShape.TeamsFileSize(), ' ');
  // The file opens with a two-byte division code for each team, five teams to a division: teams 1
  // to 5 get 1 and teams 26 to 30 get 6.
  for (int t = 1; t <= 30; ++t) PutInt16(teams.data() + 2 * (t - 1), static_cast<int16_t>((t - 1) / 5 + 1));
  // 18 zero bytes lie between the codes and the names, which start at byte 78 and take 13 bytes
  // each.
  std::fill(teams.begin() + 60, teams.begin() + 78, 0);
  const std::string first = "Buffalo";
  std::copy(first.begin(), first.end(), teams.begin() + 78);
  teams.erase(teams.end() - 5, teams.end());  // last name cut short
  WriteBytes(kTeamsFile, teams);
  // Tables are indexed by team number from 1, so 30 teams need 31 entries.
  TeamNameTable names(31);
  names = ReadTeamNames(Path(kTeamsFile), kBuiltInShape);
  EXPECT_EQ(names[1], "Buffalo      ");
  // A name cut short is filled up with spaces to 13 characters, so names keep their width whatever
  // the file lacks.
  EXPECT_EQ(names[30], std::string(13, ' '));
  auto codes = ReadDivisionCodes(Path(kTeamsFile), kBuiltInShape);
  EXPECT_EQ(codes[1], 1);
  EXPECT_EQ(codes[30], 6);
  // A missing file is no error here: the names come back blank and the division codes 0.
  names = ReadTeamNames(Path("NONE.DAT"), kBuiltInShape);
  EXPECT_EQ(names[7], std::string(13, ' '));
  EXPECT_EQ(ReadDivisionCodes(Path("NONE.DAT"), kBuiltInShape)[7], 0);
}

}  // namespace
}  // namespace spw

namespace spw {
namespace {

TEST_F(RecordsFiles, AppendAndReadAllKeepWholeRecordsOnly) {
  const std::string bets = Path(kBetsFile);
  EXPECT_TRUE(ReadAllBets(bets).empty());  // missing file
  BetRecord a{3, -1, 0, 9, 0, 11, 0, -1, -35, 110, 100};
  BetRecord b{3, 2, 0, 11, 0, 9, 0, 1, 445, 50, 100};
  int32_t n = 0;
  ASSERT_TRUE(AppendBet(bets, a, &n));
  EXPECT_EQ(n, 1);
  // A torn record at the end is not counted, and the next append replaces it.
  Bytes bytes = ReadBytes(kBetsFile);
  bytes.insert(bytes.end(), 7, 0x55);
  WriteBytes(kBetsFile, bytes);
  // Seven stray bytes after one record are neither returned as a second bet nor a reason to reject
  // the first.
  EXPECT_EQ(ReadAllBets(bets), std::vector<BetRecord>{a});
  ASSERT_TRUE(AppendBet(bets, b, &n));
  EXPECT_EQ(n, 2);
  EXPECT_EQ(ReadAllBets(bets), (std::vector<BetRecord>{a, b}));
  EXPECT_EQ(fs::file_size(bets), 44u);

  const std::string picks = Path(kPicksFile);
  PickRecord p{4, 0, 9, 11, 35, 0, -1, 11, 0, 0};
  ASSERT_TRUE(AppendPick(picks, p));
  EXPECT_EQ(ReadAllPicks(picks), std::vector<PickRecord>{p});

  // A directory in the file's place: the append fails and says so.
  fs::create_directories(Path("BETSDIR"));
  EXPECT_FALSE(AppendBet(Path("BETSDIR"), a));
}

TEST_F(RecordsFiles, GameLineGoesIntoBothCopiesOrNeither) {
  // Teams 1 and 2 play in week 2 (team 1 away); team 1 has its bye in week 1.
  Bytes sched(static_cast<size_t>(kBuiltInShape.ScheduleFileSize()), 0);
  // The schedule is laid out at its full size first, because WriteGame refuses any record that is
  // not already there.
  WriteBytes(kScheduleFile, sched);
  const std::string file = Path(kScheduleFile);
  const GameRecord game{2, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, NO_LINE};
  ASSERT_TRUE(WriteGame(file, kBuiltInShape.GameRecordNumber(1, 0), game));  // team 1: week 2 in slot 0
  // The same game sits in slot 0 for team 1, record 14, and in slot 1 for team 2, record 31, so
  // the two copies can only be found by their week.
  ASSERT_TRUE(WriteGame(file, kBuiltInShape.GameRecordNumber(2, 1), game));  // team 2: week 2 in slot 1
  GameRecord other{1, 3, 0, 0, 0, 0, 2, 0, 0, 0, 0, NO_LINE};
  // Team 2's other game must stay as it is; an update that used team 1's slot number for both
  // teams would hit it.
  ASSERT_TRUE(WriteGame(file, kBuiltInShape.GameRecordNumber(2, 0), other));

  ASSERT_TRUE(WriteGameLine(file, kBuiltInShape, 2, 1, 2, -35));
  GameRecord read;
  ASSERT_TRUE(ReadGame(file, kBuiltInShape.GameRecordNumber(1, 0), read));
  EXPECT_EQ(read.lineTenths, -35);
  ASSERT_TRUE(ReadGame(file, kBuiltInShape.GameRecordNumber(2, 1), read));
  EXPECT_EQ(read.lineTenths, -35);
  GameRecord expectedOther = other;
  ASSERT_TRUE(ReadGame(file, kBuiltInShape.GameRecordNumber(2, 0), read));
  EXPECT_EQ(read, expectedOther);

  // Teams that do not meet that week, or a bye: nothing is written.
  EXPECT_FALSE(WriteGameLine(file, kBuiltInShape, 2, 3, 2, 70));
  EXPECT_FALSE(WriteGameLine(file, kBuiltInShape, 1, 1, 2, 70));
  ASSERT_TRUE(ReadGame(file, kBuiltInShape.GameRecordNumber(2, 1), read));
  EXPECT_EQ(read.lineTenths, -35);
}

// A record that does not reach the disk whole is taken back: an overwrite leaves the earlier
// bytes, an append after a partial record leaves that piece, a new file is not left behind.
TEST_F(RecordsFiles, AWriteThatFailsLeavesTheFileAsItWas) {
  using testing::Fault;
  const Bytes record = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  struct Case {
    const char* what;
    Bytes before;  // empty: no file
    int32_t n;
  };
  const Bytes two = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
  // One whole record of ten bytes and four bytes of a second, so writing record 2 appends over a
  // piece that must come back if the write fails.
  Bytes partial = two;
  partial.resize(14);
  for (const Case& c : {Case{"overwrite", two, 2}, Case{"append after a piece", partial, 2}, Case{"new file", {}, 1}}) {
    for (Fault fault : {Fault::NoSpace, Fault::IoError, Fault::ShortWrite, Fault::SyncFails, Fault::OpenRefused}) {
      SCOPED_TRACE(std::string(c.what) + ", " + testing::FaultName(fault));
      fs::remove(Path("F.DAT"));
      if (!c.before.empty()) WriteBytes("F.DAT", c.before);
      // Made after the starting file is written, so that the fault meets WriteRecord and not the
      // preparation; it goes away at the end of each round.
      testing::FaultyDisk disk(fault, 1);
      errno = 0;
      EXPECT_FALSE(WriteRecord(Path("F.DAT"), c.n, record));
      // Taking the write back needs system calls of its own, which may change errno, so the first
      // failure's reason has to be kept through them.
      EXPECT_EQ(std::string(std::strerror(errno)), testing::FaultReason(fault));
      EXPECT_EQ(fs::exists(Path("F.DAT")), !c.before.empty());
      if (!c.before.empty()) {
        EXPECT_EQ(ReadBytes("F.DAT"), c.before);
      }
    }
  }
}

// A change of several records is taken back whole, newest first, an append included.
TEST_F(RecordsFiles, UndoPutsBackEveryRecordOfAChange) {
  const Bytes bets = {1, 0, 2, 0, 3, 0, 4, 0};
  WriteBytes("B.DAT", bets);
  UndoLog undo;
  ASSERT_TRUE(WriteRecord(Path("B.DAT"), 1, {9, 9, 9, 9}, &undo));
  // Record 1 is written twice, so the order of undoing matters: newest first goes back through the
  // 9s to the original, while oldest first would end on the 9s.
  ASSERT_TRUE(WriteRecord(Path("B.DAT"), 1, {8, 8, 8, 8}, &undo));
  // The file has two records of four bytes, so this one is an append; undoing it must cut the file
  // back to 8 bytes.
  ASSERT_TRUE(WriteRecord(Path("B.DAT"), 3, {7, 7, 7, 7}, &undo));
  EXPECT_EQ(undo.size(), 3u);
  errno = EIO;
  EXPECT_TRUE(UndoWrites(undo));
  EXPECT_EQ(errno, EIO) << "the reason of the failure is kept for the message";
  // The log is emptied once it has been used, so a second call has nothing left to put back.
  EXPECT_TRUE(undo.empty());
  EXPECT_EQ(ReadBytes("B.DAT"), bets);
}

// A named pipe or a directory where a season file belongs: every read and write gives up at
// once (a pipe is never waited on), says what stands there, and leaves it as it is.
TEST_F(RecordsFiles, APipeOrADirectoryInAFilesPlaceIsRefusedWithoutWaiting) {
  struct Case {
    const char* kind;
    bool pipe;
    int error;  // what a write leaves in errno
  };
  // ENXIO is what opening a pipe for writing without waiting gives when nobody reads it, and
  // EISDIR is the answer for a directory.
  for (const Case c : {Case{"a named pipe", true, ENXIO}, Case{"a directory", false, EISDIR}}) {
    SCOPED_TRACE(c.kind);
    const std::string file = Path(kBetsFile);
    // Clears the pipe of the first round, so that the directory can be made under the same name.
    fs::remove_all(file);
    ASSERT_EQ(c.pipe ? mkfifo(file.c_str(), 0644) : mkdir(file.c_str(), 0755), 0);
    Bytes bytes;
    EXPECT_FALSE(ReadRecord(file, 1, kBetRecordLength, bytes));
    EXPECT_EQ(bytes, Bytes(kBetRecordLength, 0));
    BetRecord bet;
    EXPECT_FALSE(ReadBet(file, 1, bet));
    EXPECT_TRUE(ReadAllBets(file).empty());
    EXPECT_EQ(RecordCount(file, kBetRecordLength), 0);
    EXPECT_FALSE(OpenOrCreate(file));
    errno = 0;
    EXPECT_FALSE(WriteBet(file, 1, {1, -1, 0, 19, 0, 2, 0, -1, -35, 100, 100}));
    EXPECT_EQ(errno, c.error);
    // The message names what stands in the file's place instead of the text for errno, which would
    // tell a user little.
    EXPECT_EQ(WriteFailureReason(file), std::string(c.kind) + ", not a regular file");
    EXPECT_FALSE(AppendBet(file, {1, -1, 0, 19, 0, 2, 0, -1, -35, 100, 100}));
    EXPECT_EQ(NonRegularKind(file), c.kind);
    EXPECT_EQ(NonRegularFileMessage(file), file + " is " + c.kind + ", not a regular file");
    struct stat st {};
    // lstat looks at the name itself, so a link put in its place would show up too.
    ASSERT_EQ(lstat(file.c_str(), &st), 0);
    EXPECT_EQ(c.pipe ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode), true) << "what stood there was replaced";
  }
  // A regular file, a link to one and a missing file are none of these.
  WriteBytes("REAL.DAT", {1, 2});
  fs::create_symlink(Path("REAL.DAT"), Path("LINK.DAT"));
  for (const char* name : {"REAL.DAT", "LINK.DAT", "NONE.DAT"}) {
    EXPECT_EQ(NonRegularKind(Path(name)), "") << name;
    EXPECT_EQ(NonRegularFileMessage(Path(name)), "") << name;
  }
  // With a regular file there is nothing special to name, so the reason falls back to the text for
  // errno.
  errno = ENOSPC;
  EXPECT_EQ(WriteFailureReason(Path("REAL.DAT")), std::strerror(ENOSPC));
}

}  // namespace
}  // namespace spw
