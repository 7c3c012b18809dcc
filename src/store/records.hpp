// Record layouts of the season files and the fixed-length record access behind them.
// Every number in a file is a 16-bit little-endian integer; byte images are built field by
// field, so the host's struct layout and byte order never matter.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "store/shape.hpp"

namespace spw {

inline constexpr const char* kScheduleFile = "SCHED95P.DAT";
inline constexpr const char* kLastSeasonFile = "SPW1994.DAT";
inline constexpr const char* kTeamsFile = "TEAMS95P.DAT";
inline constexpr const char* kConfigFile = "CONFIG.DAT";
inline constexpr const char* kBetsFile = "BETS95P.DAT";
inline constexpr const char* kPicksFile = "PICKS95P.DAT";
inline constexpr const char* kHelpIndexFile = "SPW.IDX";
inline constexpr const char* kHelpTextFile = "SPW.TXT";
inline constexpr const char* kOpeningScreenFile = "SPW-OPN.DAT";
// Every file of a season directory that the program reads or writes. The directory itself
// carries the lock that keeps a second program out, so no lock file is among them.
inline constexpr std::array<const char*, 9> kSeasonFiles = {
    kScheduleFile, kLastSeasonFile, kTeamsFile, kConfigFile, kBetsFile, kPicksFile,
    kHelpIndexFile, kHelpTextFile, kOpeningScreenFile};

inline constexpr int16_t NO_LINE = 1000;

inline constexpr int kTeamNameLength = 13;
inline constexpr int kCaptionLength = 24;

inline constexpr int32_t kGameRecordLength = 24;
inline constexpr int32_t kBetRecordLength = 22;
inline constexpr int32_t kPickRecordLength = 20;

using Bytes = std::vector<uint8_t>;

struct GameRecord {
  int16_t week = 0;
  int16_t visitorTeam = 0;
  int16_t visitorPoints = 0;
  int16_t visitorRushYards = 0;
  int16_t visitorPassYards = 0;
  int16_t visitorTurnovers = 0;
  int16_t homeTeam = 0;
  int16_t homePoints = 0;
  int16_t homeRushYards = 0;
  int16_t homePassYards = 0;
  int16_t homeTurnovers = 0;
  int16_t lineTenths = 0;
  bool operator==(const GameRecord&) const = default;
};

struct BetRecord {
  int16_t week = 0;
  int16_t kind = 0;        // -1 side, 1 under, 2 over, 0 deleted
  int16_t result = 0;      // 0 not graded, -1 won, 1 lost, 2 push
  int16_t team = 0;
  int16_t teamScore = 0;
  int16_t otherTeam = 0;
  int16_t otherScore = 0;
  int16_t side = 0;        // side bet: -1 home, 0 visitor; totals bet: 1
  int16_t lineTenths = 0;
  int16_t amount = 0;
  int16_t vigTenths = 0;
  bool operator==(const BetRecord&) const = default;
};

struct PickRecord {
  int16_t week = 0;
  int16_t kind = 0;        // -1 home, 0 visitor, 1 no play
  int16_t team = 0;
  int16_t otherTeam = 0;
  int16_t lineTenths = 0;
  int16_t reserved = 0;
  int16_t lastYearStats = 0;
  int16_t gamesUsed = 0;
  int16_t teamScore = 0;
  int16_t otherScore = 0;
  bool operator==(const PickRecord&) const = default;
};

// The five settings of CONFIG.DAT, with the defaults of an empty file.
struct StoredSettings {
  int16_t colorScheme = 3;
  int16_t vigRate = 100;
  int16_t autoVig = 0;
  int16_t previousGames = 11;
  int16_t deleteImport = 0;
};

// One team's view of a game: its own block, the other block and the spread from its side.
struct TeamView {
  int16_t team = 0;
  int16_t opponent = 0;
  bool isHome = false;
  int16_t ownPoints = 0, ownRushYards = 0, ownPassYards = 0, ownTurnovers = 0;
  int16_t otherPoints = 0, otherRushYards = 0, otherPassYards = 0, otherTurnovers = 0;
  int32_t lineTenths = 0;  // negated for the visitor (32 bits: -(-32768) must fit)
  float spread = 0.0f;     // lineTenths / 10
  bool noLine = false;     // |spread| = 100
};

// Little-endian 16/32-bit fields; p must have room.
int16_t GetInt16(const uint8_t* p);
void PutInt16(uint8_t* p, int16_t value);
int32_t GetInt32(const uint8_t* p);
void PutInt32(uint8_t* p, int32_t value);

std::array<uint8_t, 24> GameToBytes(const GameRecord& game);
GameRecord GameFromBytes(const uint8_t* bytes);  // 24 bytes
std::array<uint8_t, 22> BetToBytes(const BetRecord& bet);
BetRecord BetFromBytes(const uint8_t* bytes);    // 22 bytes
std::array<uint8_t, 20> PickToBytes(const PickRecord& pick);
PickRecord PickFromBytes(const uint8_t* bytes);  // 20 bytes

// A team's slots in the order of its weeks, one per game (the season's games per team).
using TeamSlots = std::vector<GameRecord>;
// Team names 1.., 13 characters each as stored; element 0 unused.
using TeamNameTable = std::vector<std::string>;
// Week dates YYMMDD of weeks 1..; element 0 is today's.
using WeekDateTable = std::vector<int32_t>;

// What a write replaced: the record's earlier bytes (fewer, or none, at the end of the file)
// and the file's earlier length. A change of several records keeps one per write, so that it
// can be taken back whole when a later write of it fails.
struct WrittenRecord {
  std::string file;
  int64_t offset = 0;
  Bytes before;
  int64_t fileSize = 0;
};
using UndoLog = std::vector<WrittenRecord>;
// Puts every record of the log back, newest first; errno is kept. A record put back leaves
// the log and one the disk refused stays in it, so false leaves in the log what may still be
// half changed.
[[nodiscard]] bool UndoWrites(UndoLog& log);
// "SCHED95P.DAT, BETS95P.DAT may be half changed": each file of what an undo left, once.
std::string HalfChangedMessage(const UndoLog& left);

// Why a season file could not be read: the system's error (an input/output error, an open
// refused), or a file that gave fewer bytes than its size says it holds. A missing file, or
// one that ends before a record, is no failure: it reads as zeros, as an empty season does.
// The read functions below take one, keep the first failure in it and go on reading the rest
// as zeros, so that a caller checks once after all its reads.
struct ReadFailure {
  std::string file;
  std::string reason;
  explicit operator bool() const { return !file.empty(); }
  // "Cannot read BETS95P.DAT: Input/output error"
  std::string Message() const;
};

// Generic fixed-length record access on named files.
// Reads record n (1-based) of length L into bytes (resized to L). A missing file, n < 1 or a
// record past the end reads as all zero bytes; a short last record keeps the bytes present and
// zeros the rest. Returns whether the whole record was there.
bool ReadRecord(const std::string& file, int32_t n, int32_t length, Bytes& bytes, ReadFailure* failure = nullptr);
// Writes record n (length = bytes.size()) in one piece and flushes it to the disk. n = count + 1
// appends, overwriting any trailing partial record; n < 1 or n > count + 1 is refused (false),
// so a file never grows a gap. A write that does not reach the disk whole is taken back (the
// earlier bytes put back, an append cut off) and gives false with errno telling why. With a
// log, a write that succeeded is added to it, and so is one that failed and could not be
// taken back, for the undo of the whole change to try again.
[[nodiscard]] bool WriteRecord(const std::string& file, int32_t n, const Bytes& bytes, UndoLog* log = nullptr);
// Whole records in the file (length / L, remainder ignored); 0 for a missing file.
int64_t RecordCount(const std::string& file, int32_t length);
// BETS95P.DAT and PICKS95P.DAT are read whole. A season's bets and picks are a few hundred
// records, so a file of more than this many is damaged: it is not read, nor appended to.
inline constexpr int64_t kMaxListRecords = 65535;
// Creates an empty file when there is none (BETS95P.DAT, PICKS95P.DAT, CONFIG.DAT).
[[nodiscard]] bool OpenOrCreate(const std::string& file);

// Game records of SCHED95P.DAT or SPW1994.DAT by 24-byte record number. Writes go only to
// records that exist: the season files are never extended.
bool ReadGame(const std::string& file, int32_t recordNumber, GameRecord& game, ReadFailure* failure = nullptr);
[[nodiscard]] bool WriteGame(const std::string& file, int32_t recordNumber, const GameRecord& game,
                             UndoLog* log = nullptr);
// The slots of a team, this season's or last season's (zero records for a team out of range
// or a short file).
TeamSlots ReadTeamSlots(const std::string& file, const SeasonShape& shape, int team, bool lastSeason,
                        ReadFailure* failure = nullptr);
// count consecutive game records from record first on, in one read (zeros past the end).
std::vector<GameRecord> ReadGames(const std::string& file, int32_t first, int count, ReadFailure* failure = nullptr);

bool ReadBet(const std::string& file, int32_t n, BetRecord& bet, ReadFailure* failure = nullptr);
[[nodiscard]] bool WriteBet(const std::string& file, int32_t n, const BetRecord& bet, UndoLog* log = nullptr);
[[nodiscard]] bool WritePick(const std::string& file, int32_t n, const PickRecord& pick, UndoLog* log = nullptr);

// HomeFieldTable of SCHED95P.DAT: 0 for a team out of range or a missing entry.
int16_t ReadHomeField(const std::string& file, const SeasonShape& shape, int team, ReadFailure* failure = nullptr);
[[nodiscard]] bool WriteHomeField(const std::string& file, const SeasonShape& shape, int team, int16_t points);

// Six characters YYMMDD as a number; 0 unless all six are digits.
int32_t WeekDateValue(const uint8_t* six);
// Dates of every week of SCHED95P.DAT, dates[1..last week]; dates[0] is 0.
WeekDateTable ReadWeekDates(const std::string& file, const SeasonShape& shape, ReadFailure* failure = nullptr);
// Team names of TEAMS95P.DAT, 13 characters each as stored (missing bytes as blanks).
TeamNameTable ReadTeamNames(const std::string& file, const SeasonShape& shape, ReadFailure* failure = nullptr);
// Division codes of the teams in TEAMS95P.DAT (0 where missing); element 0 unused.
std::vector<int16_t> ReadDivisionCodes(const std::string& file, const SeasonShape& shape,
                                       ReadFailure* failure = nullptr);

// CONFIG.DAT. An empty or missing file gives the defaults; a file shorter than 10 bytes
// keeps the default of each record it does not hold in full. Values are not range-checked.
StoredSettings ReadSettings(const std::string& file, ReadFailure* failure = nullptr);
// The same layout on bytes already read: the first count bytes of the file, where records
// not held in full keep the values of base; and the 10-byte image of the five records.
StoredSettings SettingsFromBytes(const uint8_t* bytes, size_t count, StoredSettings base = {});
std::array<uint8_t, 10> SettingsToBytes(const StoredSettings& settings);
[[nodiscard]] bool WriteSettings(const std::string& file, const StoredSettings& settings);

// Appends a record after the last whole one (a trailing partial record is overwritten);
// recordNumber, when given, receives its number. Refused once the file holds
// kMaxListRecords records.
[[nodiscard]] bool AppendBet(const std::string& file, const BetRecord& bet, int32_t* recordNumber = nullptr);
[[nodiscard]] bool AppendPick(const std::string& file, const PickRecord& pick, int32_t* recordNumber = nullptr);
// Every whole record of the file in order (element i is record i + 1); empty for a missing
// or empty file, and for one of more than kMaxListRecords records.
std::vector<BetRecord> ReadAllBets(const std::string& file, ReadFailure* failure = nullptr);
std::vector<PickRecord> ReadAllPicks(const std::string& file, ReadFailure* failure = nullptr);
// Writes a regular-season game's line into both of its copies, the visitor's and the home
// team's slot of that week. When the second write fails the first is put back, so the two
// copies agree; false when either team has no game of that week with the other. When the
// disk refuses the putting back too, false and halfChanged (when given) is set to true: the
// copies may disagree. A copy that cannot be read is not written: false, and unread (when
// given) tells why.
[[nodiscard]] bool WriteGameLine(const std::string& file, const SeasonShape& shape, int week, int visitorTeam,
                                 int homeTeam,
                                 int16_t lineTenths, bool* halfChanged = nullptr, ReadFailure* unread = nullptr);

// Why the last record write failed: the system's text for errno (set errno to 0 before the
// write), or a plain reason when the system gave none.
std::string WriteFailureReason();
// The same for a write to file, which may have failed because something other than a file
// stands at its name: then that is the reason ("a named pipe, not a regular file").
std::string WriteFailureReason(const std::string& file);
// What stands at a season file's name when it is neither a regular file (or a link to one)
// nor missing: "a named pipe", "a directory", "a socket", "a device"; "" otherwise.
std::string NonRegularKind(const std::string& file);
// "BETS95P.DAT is a named pipe, not a regular file", or "" when NonRegularKind is "".
std::string NonRegularFileMessage(const std::string& file);

// Playoff caption of game g of week w, trailing blanks removed ("" when out of range).
std::string ReadPlayoffCaption(const std::string& file, const SeasonShape& shape, int week, int game,
                               ReadFailure* failure = nullptr);

// Games seen from one team.
int16_t Opponent(const GameRecord& game, int team);  // visitorTeam + homeTeam - team
TeamView ViewOfTeam(const GameRecord& game, int team);
bool IsPlayed(const GameRecord& game);  // homePoints + visitorPoints + visitorRushYards != 0

// The slot of a team's game of a regular week; -1 for the bye (or a week/team out of range).
int FindSlotUp(std::span<const GameRecord> slots, int regularWeeks, int week);    // from slot 0 up
int FindSlotDown(std::span<const GameRecord> slots, int regularWeeks, int week);  // from slot w-1 down
int FindSlotUp(const std::string& file, const SeasonShape& shape, int team, int week, ReadFailure* failure = nullptr);
int FindSlotDown(const std::string& file, const SeasonShape& shape, int team, int week,
                 ReadFailure* failure = nullptr);
// The opponent of a team in a week of SCHED95P.DAT; 0 in its bye week.
int16_t OpponentInWeek(const std::string& file, const SeasonShape& shape, int team, int week,
                       ReadFailure* failure = nullptr);

}  // namespace spw
