// The fuzz targets. Each writes the bytes it is given as the file it fuzzes (the other files
// of the season as shipped), then runs what reads that file: the record module and the pure
// routines over its records, and the commands that show them on the headless screen, with
// Esc offered whenever they wait.
#include "fuzz/targets.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "commands/data/commands.hpp"
#include "commands/extras/commands.hpp"
#include "handicap/grading.hpp"
#include "store/records.hpp"
#include "commands/extras/colors.hpp"
#include "handicap/analysis.hpp"
#include "commands/handicap/commands.hpp"
#include "commands/handicap/picks.hpp"
#include "handicap/projection.hpp"
#include "commands/reports/commands.hpp"
#include "reports/lines.hpp"
#include "commands.hpp"
#include "files.hpp"
#include "season.hpp"
#include "seasondir.hpp"
#include "shell/commands.hpp"
#include "store/config.hpp"
#include "shell/menu.hpp"
#include "ui/help.hpp"
#include "platform/headless.hpp"
#include "platform/keydecode.hpp"
#include "ui/services.hpp"

namespace spw::fuzz {

namespace {

using Files = std::map<std::string, std::string>;

Files& Shipped() {
  static Files files;
  return files;
}

Files& Sources() {
  static Files files;
  return files;
}

// The shipped season in memory as the importer reads a season directory, with a bet and a
// pick on a game of week 1 for it to grade.
season::SeasonDir& ImportSeason() {
  static season::SeasonDir dir;
  return dir;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Put(const std::string& name, const std::string& bytes) {
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::fprintf(stderr, "fuzz: cannot write %s in the scratch directory\n", name.c_str());
    std::abort();
  }
  size_t put = 0;
  while (put < bytes.size()) {
    const ssize_t w = write(fd, bytes.data() + put, bytes.size() - put);
    if (w <= 0) std::abort();
    put += static_cast<size_t>(w);
  }
  close(fd);
}

// The season as shipped, with no bets, picks or settings.
void PutShippedSeason() {
  for (const auto& [name, bytes] : Shipped()) Put(name, bytes);
  unlink(kBetsFile);
  unlink(kPicksFile);
  unlink(kConfigFile);
}

std::string Bytes(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// The program's tables as start-up leaves them, read from the files now in place.
void LoadTables(Context& ctx) {
  ctx.settings.currentWeek = 8;
  ctx.settings.lastYearStats = 0;
  ctx.season.teamNames = ReadTeamNames(kTeamsFile, kBuiltInShape);
  ctx.season.weekDates = ReadWeekDates(kScheduleFile, kBuiltInShape);
  ctx.season.weekDates[0] = 951020;
  ctx.colors = StartupColors(true);
  ApplyScheme(ctx.colors, 3);
  ctx.help = LoadHelpIndex();
}

// A headless screen whose waits are answered with Esc. A command that is still waiting after
// many of them does not end: that is a finding too.
class FuzzScreen {
 public:
  FuzzScreen() : ctx(MakeTerminal(term_)) {
    term_->exhaustAfterMs = 1000;
    term_->onExhausted = [this] {
      if (++escapes_ > 200) {
        std::fprintf(stderr, "fuzz: a command keeps waiting after 200 Esc keys\n");
        std::abort();
      }
      term_->PushKey("\x1b");
    };
  }
  HeadlessTerminal& Term() { return *term_; }
  // Keys first, then Esc for as long as it takes.
  void Keys(std::initializer_list<std::string> keys) {
    escapes_ = 0;
    for (const std::string& k : keys) term_->PushKey(k);
  }

 private:
  static std::unique_ptr<Terminal> MakeTerminal(HeadlessTerminal*& term) {
    auto t = std::make_unique<HeadlessTerminal>(true, true);
    term = t.get();
    return t;
  }
  HeadlessTerminal* term_ = nullptr;
  int escapes_ = 0;

 public:
  Context ctx;
};

uint8_t Byte(const uint8_t* data, size_t size, size_t at) { return at < size ? data[at] : 0; }

// A CSV handed over a few bytes at a time, as a file read in blocks may split it anywhere.
class ChunkedBytes : public season::ByteSource {
 public:
  ChunkedBytes(std::string_view text, size_t chunk) : text_(text), chunk_(chunk) {}
  bool Next(std::string_view& block, std::string&) override {
    block = text_.substr(at_, std::min(chunk_, text_.size() - at_));
    at_ += block.size();
    return true;
  }

 private:
  std::string_view text_;
  size_t chunk_, at_ = 0;
};

// Whatever a message shows of a file, no byte of it can move the terminal: no C0 control,
// no DEL, no C1 control.
void CheckMessages(const season::Errors& errors) {
  for (const std::string& message : errors.list) {
    for (size_t k = 0; k < message.size(); ++k) {
      const auto ch = static_cast<uint8_t>(message[k]);
      const bool c1 = ch == 0xC2 && k + 1 < message.size() && static_cast<uint8_t>(message[k + 1]) < 0xA0;
      if (ch < 0x20 || ch == 0x7F || c1) {
        std::fprintf(stderr, "fuzz: a message shows a control character raw\n");
        std::abort();
      }
    }
  }
}

// ---- the season files ----

void ReadSeasonRecords() {
  const WeekDateTable dates = ReadWeekDates(kScheduleFile, kBuiltInShape);
  const TeamNameTable names = ReadTeamNames(kTeamsFile, kBuiltInShape);
  const std::vector<int16_t> divisions = ReadDivisionCodes(kTeamsFile, kBuiltInShape);
  SeasonSlots slots(31);
  std::vector<TeamSlots> lastSlots(31);
  for (int t = -1; t <= 31; ++t) {
    const auto here = ReadTeamSlots(kScheduleFile, kBuiltInShape, t, false);
    const auto last = ReadTeamSlots(kLastSeasonFile, kBuiltInShape, t, true);
    if (t >= 0 && t <= 30) {
      slots[static_cast<size_t>(t)] = here;
      lastSlots[static_cast<size_t>(t)] = last;
    }
    (void)ReadHomeField(kScheduleFile, kBuiltInShape, t);
    for (int w = -1; w <= 23; ++w) {
      (void)FindSlotUp(here, kBuiltInShape.regularWeeks, w);
      (void)FindSlotDown(here, kBuiltInShape.regularWeeks, w);
    }
    for (const GameRecord& g : here) {
      (void)ViewOfTeam(g, t);
      (void)IsPlayed(g);
      (void)GradeBets(kBuiltInShape, g, std::vector<BetRecord>{{g.week, -1, 0, g.homeTeam, 0, g.visitorTeam, 0, -1, g.lineTenths, 10, 100}});
    }
  }
  for (int w = 1; w <= kBuiltInShape.regularWeeks; ++w) (void)OpponentInWeek(kScheduleFile, kBuiltInShape, w, w);
  for (int w = 0; w <= 22; ++w) {
    (void)RegularWeekGames(slots, kBuiltInShape.regularWeeks, w, names);
    std::vector<std::string> captions;
    std::vector<GameRecord> records;
    for (int g = 0; g <= 5; ++g) {
      captions.push_back(ReadPlayoffCaption(kScheduleFile, kBuiltInShape, w, g));
      GameRecord r;
      (void)ReadGame(kScheduleFile, kBuiltInShape.PlayoffGameRecordNumber(w, g), r);
      records.push_back(r);
    }
    (void)PlayoffWeekGames(captions, records, names);
  }
  for (int t = 1; t <= kBuiltInShape.teams; ++t) {
    (void)ScheduleLines(slots[static_cast<size_t>(t)], t, 1995, dates, names);
    (void)ScheduleLines(lastSlots[static_cast<size_t>(t)], t, 1994, dates, names);
  }
  for (int d = 0; d <= 7; ++d) (void)TurnoverRows(divisions, d, slots, names, 17);
}

}  // namespace

void LoadShippedSeason() {
  for (const char* name : {kScheduleFile, kLastSeasonFile, kTeamsFile, "SPW.IDX", "SPW.TXT", "SPW-OPN.DAT"}) {
    Shipped()[name] = ReadWhole(std::string(SPW_SHIPPED_DIR) + "/" + name);
    if (Shipped()[name].empty()) {
      std::fprintf(stderr, "fuzz: the shipped %s is missing in %s\n", name, SPW_SHIPPED_DIR);
      std::abort();
    }
  }
  for (const char* name : season::kSourceFiles) Sources()[name] = ReadWhole(std::string(SPW_SEASON_SRC) + "/" + name);
  season::SeasonDir& dir = ImportSeason();
  dir.schedule = Shipped()[kScheduleFile];
  dir.lastSeason = Shipped()[kLastSeasonFile];
  dir.teams = Shipped()[kTeamsFile];
  season::SeasonFromBytes(dir);
  const GameRecord first = dir.slots[1][0];
  const auto bet = BetToBytes({first.week, -1, 0, first.homeTeam, 0, first.visitorTeam, 0, -1, -35, 100, 100});
  const auto pick = PickToBytes({first.week, 0, first.visitorTeam, first.homeTeam, 35, 0, -1, 11, 0, 0});
  dir.bets.assign(bet.begin(), bet.end());
  dir.picks.assign(pick.begin(), pick.end());
  dir.hasBets = dir.hasPicks = true;
  season::SeasonFromBytes(dir);
}

// Byte 0 chooses the file (0 SCHED95P.DAT, 1 SPW1994.DAT, 2 TEAMS95P.DAT), byte 1 the team and
// week the commands are run for; the rest is the file.
void SeasonFiles(const uint8_t* data, size_t size) {
  static const std::array<const char*, 3> kFiles = {kScheduleFile, kLastSeasonFile, kTeamsFile};
  PutShippedSeason();
  const uint8_t choice = Byte(data, size, 0);
  const uint8_t pick = Byte(data, size, 1);
  if (size >= 2) Put(kFiles[choice % kFiles.size()], Bytes(data + 2, size - 2));
  ReadSeasonRecords();

  FuzzScreen screen;
  Context& ctx = screen.ctx;
  LoadTables(ctx);
  const int team = 1 + pick % kBuiltInShape.teams;
  const int week = 1 + (pick / kBuiltInShape.teams) % kBuiltInShape.LastWeek();
  ctx.settings.currentWeek = static_cast<int16_t>(week);
  ctx.settings.lastYearStats = (pick & 1) != 0 ? -1 : 0;
  const ProjectionSettings settings{week, ctx.settings.previousGames, ctx.settings.lastYearStats != 0};
  (void)ProjectMatchupFromFiles(spw::SeasonFiles{}, kBuiltInShape, team, 1 + (team + 7) % kBuiltInShape.teams, settings);
  ctx.settings.selectedTeam = static_cast<int16_t>(team);
  screen.Keys({Ext(scan::PgDn), Ext(scan::End)});
  ShowTeamSchedule(kThisSeason, ctx);
  screen.Keys({});
  ShowTeamSchedule(kLastSeason, ctx);
  screen.Keys({Ext(scan::Down), "\r"});
  ShowTurnoverStandings(ctx);
  screen.Keys({Ext(scan::PgDn), Ext(scan::End)});
  ViewDatabase(ctx);
  screen.Keys({});
  MissingData(ctx);
  // The week's games, the first one analysed with a spread of 3 and no totals line.
  screen.Keys({"\r", "3", "\r", "\r"});
  PicksCommand(ctx);
  // The team's first game through the data-entry form with every row left as it is.
  screen.Keys({"\r", "\r", "\r", "\r", "\r", "\r", "\r", "\r", "\r", "\r", "y"});
  EnterGameData(ctx);
}

// Bytes 0-1 (little-endian) say how many of the rest are BETS95P.DAT; PICKS95P.DAT follows.
// Byte 2 is the week the reports are for.
void BetsAndPicks(const uint8_t* data, size_t size) {
  PutShippedSeason();
  const size_t head = size < 3 ? size : 3;
  const size_t rest = size - head;
  const size_t split = rest == 0 ? 0 : (Byte(data, size, 0) | (Byte(data, size, 1) << 8)) % (rest + 1);
  Put(kBetsFile, Bytes(data + head, split));
  Put(kPicksFile, Bytes(data + head + split, rest - split));
  const int week = Byte(data, size, 2) % 23;

  const std::vector<BetRecord> bets = ReadAllBets(kBetsFile);
  const std::vector<PickRecord> picks = ReadAllPicks(kPicksFile);
  for (int32_t n = 0; n <= static_cast<int32_t>(bets.size()) + 1; ++n) {
    BetRecord b;
    (void)ReadBet(kBetsFile, n, b);
  }
  FuzzScreen screen;
  Context& ctx = screen.ctx;
  LoadTables(ctx);
  ctx.settings.currentWeek = static_cast<int16_t>(week == 0 ? 1 : week);
  (void)BetReportLines(bets, week, ctx.season.weekDates[static_cast<size_t>(week % 22)], ctx.season.teamNames, false);
  (void)PickReportLines(picks, week, ctx.season.weekDates[static_cast<size_t>(week % 22)], ctx.season.teamNames, true);
  (void)YearToDateLines(bets, week, false);
  for (const BetRecord& b : bets) (void)BetLine(b, ctx.season.teamNames);
  for (const PickRecord& p : picks) (void)PickLine(p, ctx.season.teamNames);
  // Graded against a real game of the week, as data entry grades.
  const auto slots = ReadTeamSlots(kScheduleFile, kBuiltInShape, 1 + week % kBuiltInShape.teams, false);
  GameRecord game = slots[static_cast<size_t>(week % 16)];
  game.homePoints = 21;
  game.visitorPoints = 17;
  (void)GradeBets(kBuiltInShape, game, bets);
  (void)GradePicks(kBuiltInShape, game, picks);
  GameRating rating;
  (void)PlanPick(picks, week, game.homeTeam, game.visitorTeam, rating, -1, 11);

  for (int kind = kBetsReport; kind <= kYearToDateReport; ++kind) {
    // Down the list, then Delete on the line under the bar, answered yes.
    screen.Keys({Ext(scan::Down), Ext(scan::PgDn), Ext(scan::End), Ext(scan::Up), Ext(scan::Del), "Y"});
    ShowWeeklyReport(kToScreen, kind, ctx);
  }
  // A game of the week analysed with a bet: what the analysis reads of the picks and bets.
  screen.Keys({"\r", "3", "\r", "\r", "y", "1", "1", "100", "\r", "y"});
  PicksCommand(ctx);
}

// Bytes 0-1 (little-endian) say how many of the rest are SPW.IDX; SPW.TXT follows. Byte 2
// chooses which of the index's topics is shown.
void HelpFiles(const uint8_t* data, size_t size) {
  const size_t head = size < 3 ? size : 3;
  const size_t rest = size - head;
  const size_t split = rest == 0 ? 0 : (Byte(data, size, 0) | (Byte(data, size, 1) << 8)) % (rest + 1);
  Put("SPW.IDX", Bytes(data + head, split));
  Put("SPW.TXT", Bytes(data + head + split, rest - split));
  FuzzScreen screen;
  Context& ctx = screen.ctx;
  LoadTables(ctx);
  const auto& index = ctx.help;
  const HelpTopic chosen = index.size() > 1 ? index[1 + Byte(data, size, 2) % (index.size() - 1)].topic : 10;
  for (HelpTopic topic : {chosen, HelpTopic{10}, HelpTopic{-1}}) {
    screen.Keys({Ext(scan::PgDn), Ext(scan::Down), Ext(scan::End), Ext(scan::PgUp), Ext(scan::Home), Ext(scan::End),
                 Ext(scan::Up), "\x1b"});
    ShowHelp(topic, ctx);
  }
}

void OpeningScreen(const uint8_t* data, size_t size) {
  Put("SPW-OPN.DAT", Bytes(data, size));
  FuzzScreen screen;
  Context& ctx = screen.ctx;
  ctx.screen.LoadScreenImage("SPW-OPN.DAT");
  (void)ctx.screen.ScreenText(25, 1, 80);
}

// Byte 0 chooses the source replaced by the rest. A season the builder accepts must encode
// to files that its own decoder reads back to the same season.
void SeasonSources(const uint8_t* data, size_t size) {
  season::FileSet sources = Sources();
  if (size >= 1) sources[season::kSourceFiles[data[0] % season::kSourceFiles.size()]] = Bytes(data + 1, size - 1);
  season::Season parsed;
  season::Errors errors;
  season::ParseSources(sources, parsed, errors);
  CheckMessages(errors);
  if (errors.Any()) return;
  const season::FileSet files = season::EncodeSeason(parsed);
  season::Season decoded;
  season::Errors decodeErrors;
  season::DecodeSeason(files, decoded, decodeErrors);
  if (decodeErrors.Any()) {
    std::fprintf(stderr, "fuzz: accepted sources do not decode: %s\n", decodeErrors.list.front().c_str());
    std::abort();
  }
  if (season::EncodeSeason(decoded) != files) {
    std::fprintf(stderr, "fuzz: accepted sources do not encode the same twice\n");
    std::abort();
  }
}

namespace {

// Every event as the program expects it: a key of one character, or NUL and a scan code;
// mouse buttons within the three.
void CheckEvents(const std::deque<InputEvent>& events) {
  for (const InputEvent& e : events) {
    const bool ok = e.kind == InputEvent::Kind::Mouse ? e.buttons <= 7
                                                       : e.key.size() == 1 || (e.key.size() == 2 && e.key[0] == '\0');
    if (!ok) {
      std::fprintf(stderr, "fuzz: the decoder made an event the program cannot take\n");
      std::abort();
    }
  }
}

// Feeds chunks: each chunk is a byte of (milliseconds since the last one) then a byte of
// length, then that many bytes.
void FeedChunks(KeyDecoder& decoder, const uint8_t* data, size_t size, std::deque<InputEvent>& events) {
  int64_t now = 1000;
  size_t at = 0;
  while (at < size) {
    now += Byte(data, size, at);
    const size_t length = Byte(data, size, at + 1);
    at += 2;
    const size_t take = at < size ? std::min(length, size - at) : 0;
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + at), take), now);
    at += take;
    decoder.Expire(now);
    (void)decoder.MsUntilExpiry(now);
    decoder.TakeEvents(events);
    (void)decoder.TakeRequests();
  }
  decoder.Flush();
  decoder.TakeEvents(events);
}

}  // namespace

// Byte 0: escape delay, Num Lock and origin; then the chunks of FeedChunks.
void KeyBytes(const uint8_t* data, size_t size) {
  KeyDecoder decoder;
  const uint8_t mode = Byte(data, size, 0);
  decoder.SetEscDelay(mode & 63);
  decoder.SetNumLock((mode & 64) != 0);
  decoder.SetOrigin((mode & 128) != 0 ? 3 : 0, (mode & 128) != 0 ? 7 : 0);
  std::deque<InputEvent> events;
  if (size > 1) FeedChunks(decoder, data + 1, size - 1, events);
  CheckEvents(events);
}

// Reports separated by byte 0xFF: each becomes ESC [ < report, ended by M (press) or, when
// its first byte is odd, m (release); the decoder also sees them cut at every point.
void MouseReports(const uint8_t* data, size_t size) {
  std::string stream;
  size_t start = 0;
  for (size_t k = 0; k <= size; ++k) {
    if (k < size && data[k] != 0xFF) continue;
    const std::string report = Bytes(data + start, k - start);
    stream += "\x1b[<" + report + (!report.empty() && (report[0] & 1) != 0 ? 'm' : 'M');
    start = k + 1;
  }
  KeyDecoder decoder;
  decoder.SetOrigin(0, 0);
  std::deque<InputEvent> events;
  decoder.Feed(stream, 1000);
  decoder.Flush();
  decoder.TakeEvents(events);
  CheckEvents(events);
  // Byte by byte, as a slow terminal delivers it.
  KeyDecoder slow;
  for (size_t k = 0; k < stream.size(); ++k) slow.Feed(stream.substr(k, 1), 2000 + static_cast<int64_t>(k));
  slow.Flush();
  slow.TakeEvents(events);
  CheckEvents(events);
}

// CONFIG.DAT as start-up reads it, then every screen that shows or offers a stored setting.
void ConfigBytes(const uint8_t* data, size_t size) {
  PutShippedSeason();
  Put(kConfigFile, Bytes(data, size));
  FuzzScreen screen;
  Context& ctx = screen.ctx;
  LoadTables(ctx);
  (void)ctx.config.Open(ctx.settings);
  ApplyScheme(ctx.colors, ctx.settings.colorScheme);
  screen.Keys({});
  CurrentSettings(ctx);
  screen.Keys({});
  VigorishCommand(ctx);
  screen.Keys({});
  PreviousGamesUsed(ctx);
  screen.Keys({});
  ToggleDeleteImport(ctx);
  screen.Keys({});
  ChooseScheme(ctx);
  // A game analysed with the stored vigorish and number of games.
  screen.Keys({"\r", "3", "\r", "\r", "\r", "y", "1", "1", "100", "\r", "y"});
  PicksCommand(ctx);
}

// Byte 0: bit 0 chooses statistics (0) or lines (1), the other bits the size of the blocks the
// CSV is read in (0: one block); the rest is the CSV. What the importer accepts changes only
// the records of its games, each game's two copies alike, and it reads the same in blocks of
// any size.
void ImportCsv(const uint8_t* data, size_t size) {
  season::SeasonDir dir = ImportSeason();
  const bool lines = (Byte(data, size, 0) & 1) != 0;
  const size_t chunk = Byte(data, size, 0) >> 1;
  const std::string csv = size > 1 ? Bytes(data + 1, size - 1) : std::string();
  season::ImportSummary summary;
  season::Errors errors;
  const bool applied = lines ? season::ApplyLines(csv, "fuzz.csv", dir, summary, errors)
                             : season::ApplyStatistics(csv, "fuzz.csv", dir, summary, errors);
  (void)season::ImportMessage(summary, lines);
  CheckMessages(errors);
  if (chunk != 0) {
    season::SeasonDir again = ImportSeason();
    season::ImportSummary summaryAgain;
    season::Errors errorsAgain;
    ChunkedBytes blocks(csv, chunk);
    const bool appliedAgain = lines ? season::ApplyLines(blocks, "fuzz.csv", again, summaryAgain, errorsAgain)
                                    : season::ApplyStatistics(blocks, "fuzz.csv", again, summaryAgain, errorsAgain);
    if (appliedAgain != applied || errorsAgain.list != errors.list || errorsAgain.count != errors.count ||
        again.slots != dir.slots || again.schedule != dir.schedule) {
      std::fprintf(stderr, "fuzz: the CSV reads otherwise in blocks of %zu bytes\n", chunk);
      std::abort();
    }
  }
  if (!applied) return;
  for (int t = 1; t <= kBuiltInShape.teams; ++t) {
    for (int s = 0; s < kBuiltInShape.gamesPerTeam; ++s) {
      const GameRecord& now = dir.slots[static_cast<size_t>(t)][static_cast<size_t>(s)];
      const GameRecord& was = ImportSeason().slots[static_cast<size_t>(t)][static_cast<size_t>(s)];
      if (now.week != was.week || now.visitorTeam != was.visitorTeam || now.homeTeam != was.homeTeam) {
        std::fprintf(stderr, "fuzz: an import moved a game\n");
        std::abort();
      }
    }
  }
  std::string schedule = dir.schedule;
  season::PutAllSlots(dir.shape, dir.slots, schedule);
  (void)season::BetBytes(dir.betRecords, dir.bets);
  (void)season::PickBytes(dir.pickRecords, dir.picks);
}

std::span<const NamedTarget> Targets() {
  static const std::array<NamedTarget, 9> kTargets = {{
      {"season_files", SeasonFiles},
      {"bets_picks", BetsAndPicks},
      {"help", HelpFiles},
      {"opening_screen", OpeningScreen},
      {"season_sources", SeasonSources},
      {"keys", KeyBytes},
      {"mouse", MouseReports},
      {"config", ConfigBytes},
      {"import", ImportCsv},
  }};
  return kTargets;
}

Target FindTarget(const std::string& name) {
  for (const NamedTarget& t : Targets()) {
    if (name == t.name) return t.run;
  }
  return nullptr;
}

}  // namespace spw::fuzz
