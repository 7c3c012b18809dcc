/*
 * Season files are treated as arrays of fixed-length records, and nearly all access goes through
 * two paths. Reads end in ReadAt, which gives zeros for whatever the file does not hold, so
 * decoders can run on any result. Record writes end in WriteRecord, which saves the bytes it
 * replaces, flushes, and restores them on failure. Callers that change several records share an
 * UndoLog across the writes and pass it to UndoWrites when one fails. The typed functions for
 * games, bets, picks and settings add only a byte layout and their own limits on record numbers.
 * Files are opened anew for each call, so no state is kept between calls.
 */
#include "store/records.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>

#include "base/transfer.hpp"
#include "store/diskio.hpp"

namespace spw {

namespace {

// Bounds the length taken by ReadRecord and WriteRecord. ReadAt does not apply it, which lets
// whole tables and lists be read in one call.
constexpr int32_t kMaxRecordLength = 4096;

// The result -1 covers a missing file, a failed stat and anything that is not a regular file,
// while an empty file gives 0. WriteRecord and OpenOrCreate depend on that difference.
int64_t FileLength(const std::string& file) {
  struct stat st {};
  if (Disk().stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

// Field order of each record is its byte order: field k at offset 2k.
template <size_t N>
std::array<uint8_t, 2 * N> PackFields(const std::array<int16_t, N>& fields) {
  std::array<uint8_t, 2 * N> out{};
  for (size_t k = 0; k < N; ++k) PutInt16(out.data() + 2 * k, fields[k]);
  return out;
}

// The inverse of PackFields. There is no length to check against, so the caller must supply 2 * N
// readable bytes.
template <size_t N>
std::array<int16_t, N> UnpackFields(const uint8_t* bytes) {
  std::array<int16_t, N> fields{};
  for (size_t k = 0; k < N; ++k) fields[k] = GetInt16(bytes + 2 * k);
  return fields;
}

int16_t ReadInt16Record(const std::string& file, int32_t n, bool& whole, ReadFailure* failure) {
  Bytes bytes;
  // A length of 2 is within ReadRecord's limits, so bytes has two elements whatever the outcome
  // and the decode below stays in bounds. A failed read therefore gives 0 with whole false.
  whole = ReadRecord(file, n, 2, bytes, failure);
  return GetInt16(bytes.data());
}

}  // namespace

int16_t GetInt16(const uint8_t* p) {
  // Going through uint16_t before int16_t restores the sign: bytes FE FF combine to 0xFFFE, which
  // becomes -2.
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

void PutInt16(uint8_t* p, int16_t value) {
  auto u = static_cast<uint16_t>(value);
  p[0] = static_cast<uint8_t>(u & 0xFF);
  p[1] = static_cast<uint8_t>(u >> 8);
}

int32_t GetInt32(const uint8_t* p) {
  // Each byte is widened to unsigned before its shift. As a plain int, a top byte of 128 or more
  // shifted by 24 would run into the sign bit.
  uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  return static_cast<int32_t>(u);
}

void PutInt32(uint8_t* p, int32_t value) {
  auto u = static_cast<uint32_t>(value);
  for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>((u >> (8 * k)) & 0xFF);
}

// The order of this list is the file format. GameFromBytes fills GameRecord by position, so the
// list, the struct's declaration order and the decoder must change together; all fields are
// int16_t, and the compiler would not notice a swap.
std::array<uint8_t, 24> GameToBytes(const GameRecord& g) {
  return PackFields<12>({g.week, g.visitorTeam, g.visitorPoints, g.visitorRushYards,
                         g.visitorPassYards, g.visitorTurnovers, g.homeTeam, g.homePoints,
                         g.homeRushYards, g.homePassYards, g.homeTurnovers, g.lineTenths});
}

GameRecord GameFromBytes(const uint8_t* bytes) {
  auto f = UnpackFields<12>(bytes);
  return {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11]};
}

std::array<uint8_t, 22> BetToBytes(const BetRecord& b) {
  return PackFields<11>({b.week, b.kind, b.result, b.team, b.teamScore, b.otherTeam,
                         b.otherScore, b.side, b.lineTenths, b.amount, b.vigTenths});
}

BetRecord BetFromBytes(const uint8_t* bytes) {
  auto f = UnpackFields<11>(bytes);
  return {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10]};
}

std::array<uint8_t, 20> PickToBytes(const PickRecord& p) {
  return PackFields<10>({p.week, p.kind, p.team, p.otherTeam, p.lineTenths, p.reserved,
                         p.lastYearStats, p.gamesUsed, p.teamScore, p.otherScore});
}

PickRecord PickFromBytes(const uint8_t* bytes) {
  auto f = UnpackFields<10>(bytes);
  return {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9]};
}

namespace {

// The first failure is kept because a later one is dropped once *failure is set. A null failure
// means the caller does not want the reason.
void Fail(ReadFailure* failure, const std::string& file, const std::string& reason) {
  if (failure != nullptr && !*failure) *failure = ReadFailure{file, reason};
}

// Reads up to count bytes from offset into bytes (resized to count, zero beyond what the
// file holds); returns how many came from the file. A read that fails, or that gives less
// than the file's size says is there, is told in failure and gives nothing.
int64_t ReadAt(const std::string& file, int64_t offset, int32_t count, Bytes& bytes, ReadFailure* failure) {
  bytes.assign(static_cast<size_t>(count > 0 ? count : 0), 0);
  // The buffer is already sized here, so a negative offset still leaves count zero bytes for the
  // caller to decode.
  if (count <= 0 || offset < 0) return 0;
  struct stat st {};
  Descriptor in(OpenRegularFile(file.c_str(), O_RDONLY, 0644, &st));
  if (in.fd < 0) {
    // No file, or something other than a file at its name, holds no records.
    if (errno != ENOENT && errno != ENOTDIR && errno != EISDIR && errno != ENXIO) Fail(failure, file, std::strerror(errno));
    return 0;
  }
  const size_t wanted = static_cast<size_t>(count);
  const Transfer got = TransferAll(wanted, [&](size_t done) {
    // The position is computed from the bytes already done, so a transfer made in several parts
    // continues where the last part ended.
    const int64_t at = offset + static_cast<int64_t>(done);
    return Disk().pread(in.fd, bytes.data() + done, wanted - done, static_cast<off_t>(at));
  });
  // How much of the request the file's size promises. With 50 bytes in the file, offset 48 and
  // count 24 this is 2; at offset 72 the difference is -22 and clamps to 0, so reading past the
  // end is not a failure.
  const int64_t held = std::clamp<int64_t>(static_cast<int64_t>(st.st_size) - offset, 0, count);
  if (got.failed || static_cast<int64_t>(got.done) < held) {
    Fail(failure, file, got.failed ? std::strerror(errno) : "a read came back short");
    // Parts that did arrive are wiped, so that a failed read looks like a missing record and not
    // like a half-filled one.
    std::fill(bytes.begin(), bytes.end(), 0);
    return 0;
  }
  return static_cast<int64_t>(got.done);
}

}  // namespace

std::string ReadFailure::Message() const { return "Cannot read " + file + ": " + reason; }

// The size of bytes depends on which check fails: a bad length leaves it empty, while a bad n
// leaves length zeros. Callers that decode without looking at the result rely on passing a valid
// length.
bool ReadRecord(const std::string& file, int32_t n, int32_t length, Bytes& bytes, ReadFailure* failure) {
  if (length < 1 || length > kMaxRecordLength) {
    bytes.clear();
    return false;
  }
  if (n < 1) {
    bytes.assign(static_cast<size_t>(length), 0);
    return false;
  }
  // Record n starts at (n - 1) * length, so record 3 of 24 bytes is at 48. The product is taken in
  // 64 bits. A short last record gives false, though its bytes are kept.
  return ReadAt(file, static_cast<int64_t>(n - 1) * length, length, bytes, failure) == length;
}

namespace {

// Writes all of bytes at offset; false with errno set when any part did not get there.
bool PutAll(int fd, const uint8_t* bytes, size_t count, off_t offset) {
  const Transfer put = TransferAll(count, [&](size_t done) {
    return Disk().pwrite(fd, bytes + done, count - done, offset + static_cast<off_t>(done));
  });
  // The count decides, not the failed flag: success means that all bytes were accepted.
  if (put.done == count) return true;
  if (!put.failed) errno = ENOSPC;  // a disk that takes nothing more is full
  return false;
}

// The earlier bytes back in place and the file cut to its earlier length, flushed.
bool PutBack(int fd, const WrittenRecord& w) {
  bool ok = w.before.empty() || PutAll(fd, w.before.data(), w.before.size(), static_cast<off_t>(w.offset));
  struct stat st {};
  // Cuts only a file that grew. If an append to a 24-byte file stopped after 10 bytes, the size is
  // 34 and goes back to 24. The call stands before "&& ok" so that it runs even when restoring the
  // bytes failed.
  if (Disk().fstat(fd, &st) == 0 && st.st_size > w.fileSize) ok = Disk().ftruncate(fd, static_cast<off_t>(w.fileSize)) == 0 && ok;
  return Disk().fsync(fd) == 0 && ok;
}

}  // namespace

// Newest first matters when one record was written twice: the oldest image must land last to bring
// back the original state. One refusal does not stop the rest from being tried.
bool UndoWrites(UndoLog& log) {
  const int error = errno;
  UndoLog refused;
  for (auto w = log.rbegin(); w != log.rend(); ++w) {
    Descriptor out(OpenRegularFile(w->file.c_str(), O_RDWR));
    if (out.fd < 0 || !PutBack(out.fd, *w)) refused.push_back(std::move(*w));
  }
  // The refused entries were gathered newest first. Turning them round restores the log's
  // oldest-first order, so a repeated call undoes them in the right order again.
  std::reverse(refused.begin(), refused.end());
  log = std::move(refused);
  errno = error;
  return log.empty();
}

// Files are named in the order they first appear in the log. The text makes sense only for a log
// that still has entries, that is, after UndoWrites gave false.
std::string HalfChangedMessage(const UndoLog& left) {
  std::vector<std::string> files;
  for (const WrittenRecord& w : left)
    if (std::find(files.begin(), files.end(), w.file) == files.end()) files.push_back(w.file);
  std::string names;
  for (const std::string& file : files) names += (names.empty() ? "" : ", ") + file;
  return names + " may be half changed";
}

bool WriteRecord(const std::string& file, int32_t n, const Bytes& bytes, UndoLog* log) {
  auto length = static_cast<int32_t>(bytes.size());
  if (length < 1 || length > kMaxRecordLength || n < 1) return false;
  // Must be asked before the open below, because O_CREAT makes the file exist. The failure path
  // uses the answer to decide whether the file may be removed.
  const bool existed = FileLength(file) >= 0;
  // Without this check a refused write to record 2 or later of a missing file would leave an empty
  // file behind.
  if (n > 1 && !existed) return false;
  Descriptor out(OpenRegularFile(file.c_str(), O_RDWR | O_CREAT));
  if (out.fd < 0) return false;
  struct stat st {};
  if (Disk().fstat(out.fd, &st) != 0) return false;
  // Partial records do not count. With 50 bytes and length 22, count is 2; record 3 may be written
  // and starts at 44, over the 6 trailing bytes, while record 4 is refused.
  int64_t count = static_cast<int64_t>(st.st_size) / length;
  if (n > count + 1) return false;
  const off_t start = static_cast<off_t>(n - 1) * length;
  // What the write replaces, to be put back if the record does not reach the disk whole.
  WrittenRecord earlier{file, start, {}, static_cast<int64_t>(st.st_size)};
  // The part of the record that already exists: the full length when overwriting, 0 for a clean
  // append, and 6 in the case of 50 bytes with record 3 at 44.
  const int64_t held = std::clamp<int64_t>(earlier.fileSize - start, 0, length);
  earlier.before.resize(static_cast<size_t>(held));
  const size_t wanted = static_cast<size_t>(held);
  const Transfer kept = TransferAll(wanted, [&](size_t done) {
    return Disk().pread(out.fd, earlier.before.data() + done, wanted - done, start + static_cast<off_t>(done));
  });
  if (kept.done < wanted) {
    if (!kept.failed) errno = EIO;  // the file gave less than its size: it cannot be put back
    return false;
  }
  // A bet or a result written is on the disk before the program goes on.
  if (!PutAll(out.fd, bytes.data(), bytes.size(), start) || Disk().fsync(out.fd) != 0) {
    // Saved at once, since PutBack and unlink can change errno and the caller needs the cause of
    // the failed write.
    const int error = errno;
    const bool putBack = PutBack(out.fd, earlier);
    const bool gone = !existed && Disk().unlink(file.c_str()) == 0;  // a file made for the record goes with it
    // Logged only if the damage remains: the old bytes were not restored and the file was not
    // removed either.
    if (!putBack && !gone && log != nullptr) log->push_back(std::move(earlier));
    errno = error;
    return false;
  }
  // The old image is handed over only after the flush, so the caller can still take back this
  // write when a later one fails.
  if (log != nullptr) log->push_back(std::move(earlier));
  return true;
}

int64_t RecordCount(const std::string& file, int32_t length) {
  int64_t size = FileLength(file);
  if (size < 0 || length < 1) return 0;
  return size / length;
}


bool OpenOrCreate(const std::string& file) {
  if (FileLength(file) >= 0) return true;
  Descriptor out(OpenRegularFile(file.c_str(), O_WRONLY | O_CREAT));
  return out.fd >= 0;
}

bool ReadGame(const std::string& file, int32_t recordNumber, GameRecord& game, ReadFailure* failure) {
  Bytes bytes;
  // The record is decoded whatever the result, so game is overwritten in every case, with zeros
  // for what the file lacked. Only the return value tells a complete record.
  bool whole = ReadRecord(file, recordNumber, kGameRecordLength, bytes, failure);
  game = GameFromBytes(bytes.data());
  return whole;
}

bool WriteGame(const std::string& file, int32_t recordNumber, const GameRecord& game, UndoLog* log) {
  // Stricter than WriteRecord, which would accept count + 1 as an append. This keeps the game file
  // at its size.
  if (recordNumber < 1 || recordNumber > RecordCount(file, kGameRecordLength)) return false;
  auto image = GameToBytes(game);
  return WriteRecord(file, recordNumber, Bytes(image.begin(), image.end()), log);
}

// The result has count elements even when nothing could be read, so callers may index it by slot
// without checking its size.
std::vector<GameRecord> ReadGames(const std::string& file, int32_t first, int count, ReadFailure* failure) {
  std::vector<GameRecord> games(static_cast<size_t>(std::max(count, 0)));
  if (first <= 0 || count <= 0) return games;
  Bytes bytes;
  ReadAt(file, static_cast<int64_t>(first - 1) * kGameRecordLength, count * kGameRecordLength, bytes, failure);
  for (size_t k = 0; k < games.size(); ++k) games[k] = GameFromBytes(bytes.data() + k * kGameRecordLength);
  return games;
}

TeamSlots ReadTeamSlots(const std::string& file, const SeasonShape& shape, int team, bool lastSeason,
                        ReadFailure* failure) {
  const int count = lastSeason ? shape.lastGamesPerTeam : shape.gamesPerTeam;
  const int32_t first = lastSeason ? shape.LastSeasonRecordNumber(team, 0) : shape.GameRecordNumber(team, 0);
  // Blank slots have week 0, which the slot searches refuse to look for, so a team without records
  // is found to have no game.
  if (first <= 0) return TeamSlots(static_cast<size_t>(std::max(count, 0)));
  // A team's slots are consecutive records: one read.
  return ReadGames(file, first, count, failure);
}

bool ReadBet(const std::string& file, int32_t n, BetRecord& bet, ReadFailure* failure) {
  Bytes bytes;
  bool whole = ReadRecord(file, n, kBetRecordLength, bytes, failure);
  bet = BetFromBytes(bytes.data());
  return whole;
}

// Unlike WriteGame, this accepts n = count + 1, which is how AppendBet makes the list grow.
bool WriteBet(const std::string& file, int32_t n, const BetRecord& bet, UndoLog* log) {
  auto image = BetToBytes(bet);
  return WriteRecord(file, n, Bytes(image.begin(), image.end()), log);
}

bool WritePick(const std::string& file, int32_t n, const PickRecord& pick, UndoLog* log) {
  auto image = PickToBytes(pick);
  return WriteRecord(file, n, Bytes(image.begin(), image.end()), log);
}

// The team number serves as the record number in a table of 2-byte entries at the start of the
// file, so team 3 is at bytes 4 and 5. An entry cut in half counts as missing.
int16_t ReadHomeField(const std::string& file, const SeasonShape& shape, int team, ReadFailure* failure) {
  if (!shape.ValidTeam(team)) return 0;
  bool whole = false;
  int16_t value = ReadInt16Record(file, team, whole, failure);
  return whole ? value : 0;
}

bool WriteHomeField(const std::string& file, const SeasonShape& shape, int team, int16_t points) {
  // The table is followed only as far as the file already reaches; the append that WriteRecord
  // would allow is ruled out here.
  if (!shape.ValidTeam(team) || team > RecordCount(file, 2)) return false;
  Bytes bytes(2);
  PutInt16(bytes.data(), points);
  return WriteRecord(file, team, bytes);
}

// Builds the number digit by digit, so "950903" gives 950903 and "000101" gives 101. One blank or
// other character makes the whole date 0.
int32_t WeekDateValue(const uint8_t* six) {
  int32_t value = 0;
  for (int k = 0; k < 6; ++k) {
    if (six[k] < '0' || six[k] > '9') return 0;
    value = value * 10 + (six[k] - '0');
  }
  return value;
}

WeekDateTable ReadWeekDates(const std::string& file, const SeasonShape& shape, ReadFailure* failure) {
  const int weeks = shape.LastWeek();
  WeekDateTable dates(static_cast<size_t>(weeks) + 1);
  Bytes bytes;
  int64_t got = ReadAt(file, shape.WeekDateOffset(1), weeks * 6, bytes, failure);
  for (int w = 1; w <= weeks; ++w) {
    int64_t at = (w - 1) * 6;
    // A date counts only if all six bytes were read. With got = 20, weeks 1 to 3 use 18 bytes and
    // are decoded; week 4 would need 24 and gets 0.
    dates[static_cast<size_t>(w)] = at + 6 <= got ? WeekDateValue(bytes.data() + at) : 0;
  }
  return dates;
}

TeamNameTable ReadTeamNames(const std::string& file, const SeasonShape& shape, ReadFailure* failure) {
  TeamNameTable names(static_cast<size_t>(shape.teams) + 1);
  Bytes bytes;
  // Names start after six name-sized entries, at byte 78, so team 1 occupies bytes 78 to 90.
  const int64_t start = 6 * kTeamNameLength;
  int64_t got = ReadAt(file, start, shape.teams * kTeamNameLength, bytes, failure);
  for (int t = 1; t <= shape.teams; ++t) {
    // A short file leaves the missing tail blank, like the padding of a stored name.
    std::string name(kTeamNameLength, ' ');
    for (int k = 0; k < kTeamNameLength; ++k) {
      int64_t at = (t - 1) * kTeamNameLength + k;
      if (at < got) name[static_cast<size_t>(k)] = static_cast<char>(bytes[static_cast<size_t>(at)]);
    }
    names[static_cast<size_t>(t)] = name;
  }
  return names;
}

std::vector<int16_t> ReadDivisionCodes(const std::string& file, const SeasonShape& shape, ReadFailure* failure) {
  std::vector<int16_t> codes(static_cast<size_t>(shape.teams) + 1);
  Bytes bytes;
  int64_t got = ReadAt(file, 0, shape.teams * 2, bytes, failure);
  for (int t = 1; t <= shape.teams; ++t) {
    int64_t at = (t - 1) * 2;
    codes[static_cast<size_t>(t)] = at + 2 <= got ? GetInt16(bytes.data() + at) : 0;
  }
  return codes;
}

StoredSettings SettingsFromBytes(const uint8_t* bytes, size_t count, StoredSettings base) {
  // The pointers refer to the by-value parameter base, so the caller's copy is untouched. Their
  // order is the order in the file and must match SettingsToBytes.
  std::array<int16_t*, 5> fields = {&base.colorScheme, &base.vigRate, &base.autoVig, &base.previousGames,
                                    &base.deleteImport};
  // Takes whole 16-bit values only: with count = 5 the first two settings are read, and the odd
  // byte and the other three settings leave base as it was.
  for (size_t k = 0; k < fields.size() && 2 * k + 2 <= count; ++k) *fields[k] = GetInt16(bytes + 2 * k);
  return base;
}

std::array<uint8_t, 10> SettingsToBytes(const StoredSettings& s) {
  return PackFields<5>({s.colorScheme, s.vigRate, s.autoVig, s.previousGames, s.deleteImport});
}

StoredSettings ReadSettings(const std::string& file, ReadFailure* failure) {
  Bytes bytes;
  const int64_t got = ReadAt(file, 0, 10, bytes, failure);
  // A failed read gives got = 0, so the defaults come back and only failure shows that the file
  // was not simply missing.
  return SettingsFromBytes(bytes.data(), static_cast<size_t>(got));
}

bool WriteSettings(const std::string& file, const StoredSettings& s) {
  std::array<int16_t, 5> values = {s.colorScheme, s.vigRate, s.autoVig, s.previousGames,
                                   s.deleteImport};
  if (!OpenOrCreate(file)) return false;
  // Ascending order is required: in a new file each write is an append, and WriteRecord refuses a
  // number beyond count + 1.
  for (int k = 0; k < 5; ++k) {
    Bytes bytes(2);
    PutInt16(bytes.data(), values[static_cast<size_t>(k)]);
    // An odd-length file holds a partial record that the write at count + 1 replaces.
    if (!WriteRecord(file, k + 1, bytes)) return false;
  }
  return true;
}

namespace {

// The number the next record of a list file gets; 0 when the file may not grow any more.
int32_t NextListRecord(const std::string& file, int32_t length) {
  // The last number given out is kMaxListRecords itself, so the narrowing to int32_t cannot lose
  // anything.
  const int64_t count = RecordCount(file, length);
  return count >= kMaxListRecords ? 0 : static_cast<int32_t>(count + 1);
}

}  // namespace

bool AppendBet(const std::string& file, const BetRecord& bet, int32_t* recordNumber) {
  const int32_t n = NextListRecord(file, kBetRecordLength);
  if (n == 0 || !OpenOrCreate(file) || !WriteBet(file, n, bet)) return false;
  // Set only after the record is flushed, so on failure the caller's variable keeps its value.
  if (recordNumber != nullptr) *recordNumber = n;
  return true;
}

bool AppendPick(const std::string& file, const PickRecord& pick, int32_t* recordNumber) {
  const int32_t n = NextListRecord(file, kPickRecordLength);
  if (n == 0 || !OpenOrCreate(file) || !WritePick(file, n, pick)) return false;
  if (recordNumber != nullptr) *recordNumber = n;
  return true;
}

namespace {

// The whole file in one read, cut into records of length bytes.
template <typename Record>
std::vector<Record> ReadAllRecords(const std::string& file, int32_t length, Record (*decode)(const uint8_t*),
                                   ReadFailure* failure) {
  std::vector<Record> records;
  const int64_t count = RecordCount(file, length);
  // A file far beyond any season's size is damaged: refused rather than read into memory.
  if (count <= 0 || count > kMaxListRecords) return records;
  Bytes bytes;
  // The limit on count keeps this product within int32_t: 65535 bets of 22 bytes are 1441770
  // bytes. Since count is in whole records, a trailing partial one is not requested.
  const int64_t got = ReadAt(file, 0, static_cast<int32_t>(count * length), bytes, failure);
  records.reserve(static_cast<size_t>(got / length));
  for (int64_t k = 0; k + length <= got; k += length) records.push_back(decode(bytes.data() + k));
  return records;
}

}  // namespace

std::vector<BetRecord> ReadAllBets(const std::string& file, ReadFailure* failure) {
  return ReadAllRecords<BetRecord>(file, kBetRecordLength, BetFromBytes, failure);
}

std::vector<PickRecord> ReadAllPicks(const std::string& file, ReadFailure* failure) {
  return ReadAllRecords<PickRecord>(file, kPickRecordLength, PickFromBytes, failure);
}

// Works in two passes. Both copies are read and checked before either is written, so a mismatch or
// a read error leaves the file unchanged; the second pass writes both under one undo log.
bool WriteGameLine(const std::string& file, const SeasonShape& shape, int week, int visitorTeam, int homeTeam,
                   int16_t lineTenths, bool* halfChanged, ReadFailure* unread) {
  std::array<int32_t, 2> numbers{};
  std::array<GameRecord, 2> before{};
  const std::array<int, 2> teams = {visitorTeam, homeTeam};
  for (size_t k = 0; k < 2; ++k) {
    ReadFailure failure;
    const int slot = FindSlotDown(file, shape, teams[k], week, &failure);
    numbers[k] = shape.GameRecordNumber(teams[k], slot);
    // A slot of -1 stops here before the number computed from it is used. Otherwise the whole
    // record must be present.
    const bool read = slot >= 0 && ReadGame(file, numbers[k], before[k], &failure);
    if (failure && unread != nullptr) *unread = failure;
    if (!read || failure) return false;
    // Each copy must name the same visitor and the same home team. This also rejects a call with
    // the two sides swapped.
    if (before[k].visitorTeam != visitorTeam || before[k].homeTeam != homeTeam) return false;
  }
  UndoLog undo;
  for (size_t k = 0; k < 2; ++k) {
    // Each copy is rewritten from its own earlier contents, so only the line changes, even if the
    // two copies differ elsewhere.
    GameRecord copy = before[k];
    copy.lineTenths = lineTenths;
    if (WriteGame(file, numbers[k], copy, &undo)) continue;
    // If the first write failed and was restored, the log is empty and the undo succeeds at once.
    // If the second failed, the log holds the first copy's old image.
    if (!UndoWrites(undo) && halfChanged != nullptr) *halfChanged = true;
    return false;
  }
  return true;
}

std::string WriteFailureReason() {
  const int code = errno;
  return code != 0 ? std::string(std::strerror(code)) : std::string("the record was not written");
}

std::string NonRegularKind(const std::string& file) {
  struct stat st {};
  // stat follows links, so a link to a regular file gives "". A failed stat gives "" too, which
  // leaves the explanation to errno.
  if (Disk().stat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
  if (S_ISFIFO(st.st_mode)) return "a named pipe";
  if (S_ISDIR(st.st_mode)) return "a directory";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "a device";
}

std::string WriteFailureReason(const std::string& file) {
  const int code = errno;
  const std::string kind = NonRegularKind(file);
  // NonRegularKind calls stat, which may change errno; it is restored because WriteFailureReason()
  // reads it next.
  errno = code;
  return kind.empty() ? WriteFailureReason() : kind + ", not a regular file";
}

std::string NonRegularFileMessage(const std::string& file) {
  const std::string kind = NonRegularKind(file);
  return kind.empty() ? "" : file + " is " + kind + ", not a regular file";
}

std::string ReadPlayoffCaption(const std::string& file, const SeasonShape& shape, int week, int game,
                               ReadFailure* failure) {
  int32_t n = shape.PlayoffCaptionRecordNumber(week, game);
  if (n == 0) return "";
  Bytes bytes;
  ReadRecord(file, n, kGameRecordLength, bytes, failure);
  std::string caption(bytes.begin(), bytes.end());
  // The explicit length 2 puts the zero byte into the set; without it the string would end at that
  // byte and hold only the blank. A missing record, all zeros, thus becomes "".
  size_t end = caption.find_last_not_of(std::string(" \0", 2));
  return end == std::string::npos ? "" : caption.substr(0, end + 1);
}

// Valid only if team is one of the two: for teams 7 and 12, asking for 7 gives 7 + 12 - 7 = 12. A
// zero record would give -team.
int16_t Opponent(const GameRecord& game, int team) {
  return static_cast<int16_t>(game.visitorTeam + game.homeTeam - team);
}

// The stored line is from the home side. A value of 35 gives a spread of 3.5 for the home team and
// -3.5 for the visitor. A team that is not the home team is treated as the visitor.
TeamView ViewOfTeam(const GameRecord& g, int team) {
  TeamView v;
  v.team = static_cast<int16_t>(team);
  v.opponent = Opponent(g, team);
  v.isHome = team == g.homeTeam;
  if (v.isHome) {
    v.ownPoints = g.homePoints, v.ownRushYards = g.homeRushYards;
    v.ownPassYards = g.homePassYards, v.ownTurnovers = g.homeTurnovers;
    v.otherPoints = g.visitorPoints, v.otherRushYards = g.visitorRushYards;
    v.otherPassYards = g.visitorPassYards, v.otherTurnovers = g.visitorTurnovers;
    v.lineTenths = g.lineTenths;
  } else {
    v.ownPoints = g.visitorPoints, v.ownRushYards = g.visitorRushYards;
    v.ownPassYards = g.visitorPassYards, v.ownTurnovers = g.visitorTurnovers;
    v.otherPoints = g.homePoints, v.otherRushYards = g.homeRushYards;
    v.otherPassYards = g.homePassYards, v.otherTurnovers = g.homeTurnovers;
    v.lineTenths = -static_cast<int32_t>(g.lineTenths);
  }
  v.spread = static_cast<float>(v.lineTenths) / 10.0f;
  // The exact float comparison works because 1000 / 10 is exactly 100. The absolute value is
  // needed since the visitor sees NO_LINE as -100.
  v.noLine = std::fabs(v.spread) == 100.0f;
  return v;
}

bool IsPlayed(const GameRecord& g) {
  return static_cast<int32_t>(g.homePoints) + g.visitorPoints + g.visitorRushYards != 0;
}

int FindSlotUp(std::span<const GameRecord> slots, int regularWeeks, int week) {
  // Keeps out week 0, which every zero-filled slot carries and which would otherwise match.
  if (week < 1 || week > regularWeeks) return -1;
  for (size_t s = 0; s < slots.size(); ++s) {
    if (slots[s].week == week) return static_cast<int>(s);
  }
  return -1;
}

// The week's slot is never past slot w-1, since the weeks rise from slot to slot.
int FindSlotDown(std::span<const GameRecord> slots, int regularWeeks, int week) {
  if (week < 1 || week > regularWeeks) return -1;
  // For week 9 of 16 slots the search starts at slot 8 and, after one earlier bye, matches at slot
  // 7. For week 17 the size limits the start to slot 15. If a week appeared twice, this could give
  // a later slot than FindSlotUp.
  for (int s = std::min(week, static_cast<int>(slots.size())) - 1; s >= 0; --s) {
    if (slots[static_cast<size_t>(s)].week == week) return s;
  }
  return -1;
}

int FindSlotUp(const std::string& file, const SeasonShape& shape, int team, int week, ReadFailure* failure) {
  if (!shape.ValidTeam(team)) return -1;
  // The temporary vector lives until the end of this statement, so the span over it stays valid
  // during the search. A failed read also ends in -1, like a bye, and only failure tells them
  // apart.
  return FindSlotUp(ReadTeamSlots(file, shape, team, false, failure), shape.regularWeeks, week);
}

int FindSlotDown(const std::string& file, const SeasonShape& shape, int team, int week, ReadFailure* failure) {
  if (!shape.ValidTeam(team)) return -1;
  return FindSlotDown(ReadTeamSlots(file, shape, team, false, failure), shape.regularWeeks, week);
}

int16_t OpponentInWeek(const std::string& file, const SeasonShape& shape, int team, int week, ReadFailure* failure) {
  int slot = FindSlotUp(file, shape, team, week, failure);
  // The 0 stands for a bye, an invalid team or week, or slots that could not be read; a caller
  // that must know which has to pass failure and check it.
  if (slot < 0) return 0;
  GameRecord game;
  ReadGame(file, shape.GameRecordNumber(team, slot), game, failure);
  return Opponent(game, team);
}

}  // namespace spw
