// spw-season import on a scratch copy of the shipped season: the files it writes are the
// files Data Entry writes for the same figures, a bad line changes nothing, and the Delete
// Import File switch takes the CSV away only after a whole import.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "commands/data/commands.hpp"
#include "data/lock_holder.hpp"
#include "data/season_fixture.hpp"
#include "season/commands.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;

const std::string kEnter = "\r";
const char* kHeader =
    "week,visitor,home,visitor_points,visitor_rush,visitor_pass,visitor_turnovers,home_points,home_rush,"
    "home_pass,home_turnovers\n";

struct Game {
  int visitor, home;
  std::array<int, 8> stats;  // visitor points, rush, pass, turnovers; the home team's the same
};

class ImportTest : public testing::SeasonTest {
 protected:
  void SetUp() override {
    testing::SeasonTest::SetUp();
    if (IsSkipped()) return;
    season_ = fs::current_path();
    scratch_ = season_.string() + "-import";
    fs::create_directories(scratch_);
  }
  void TearDown() override {
    if (!scratch_.empty()) fs::remove_all(scratch_);
    testing::SeasonTest::TearDown();
  }

  // A copy of the season as it is now, for the import to work on.
  fs::path CopySeason(const std::string& name) {
    const fs::path to = scratch_ / name;
    fs::create_directories(to);
    for (const auto& f : fs::directory_iterator(season_)) fs::copy(f.path(), to / f.path().filename());
    return to;
  }
  fs::path WriteCsv(const std::string& name, const std::string& text) {
    const fs::path path = scratch_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static std::string Row(int week, const Game& g) {
    std::string row = std::to_string(week) + "," + std::to_string(g.visitor) + "," + std::to_string(g.home);
    for (int v : g.stats) row += "," + std::to_string(v);
    return row + "\n";
  }
  // Runs the import in-process; its standard output and error are kept.
  int Import(const fs::path& csv, const fs::path& dir, bool lines = false) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = season::Import(csv, dir, lines);
    out_ = ::testing::internal::GetCapturedStdout();
    err_ = ::testing::internal::GetCapturedStderr();
    return status;
  }
  // Data > Data Entry for one team of the game, its own figures first as the form asks.
  void EnterForm(int team, const Game& g) {
    const bool home = team == g.home;
    const int ownAt = home ? 4 : 0, otherAt = home ? 0 : 4;
    auto v = [&](int at) { return std::to_string(g.stats[static_cast<size_t>(at)]) + kEnter; };
    ctx.settings.selectedTeam = static_cast<int16_t>(team);
    Keys({kEnter, kEnter});  // the team, then its first week without statistics (week 1)
    for (const std::string& k : {v(ownAt + 1), v(ownAt + 2), v(otherAt + 1), v(otherAt + 2), v(ownAt), v(otherAt),
                                 v(ownAt + 3), v(otherAt + 3)})
      term->PushKeys(k);
    Keys({"y"});
    ctx.screen.Locate(3, 34);
    ctx.screen.ShowCursor(false);
    ChooseTeam(ctx.season.teamNames, ctx);
    ASSERT_EQ(ctx.settings.selectedTeam, team);
    EnterGameData(ctx);
  }
  static std::string FileBytes(const fs::path& path) { return Bytes(path.string()); }

  fs::path season_, scratch_;
  std::string out_, err_;
};

// Week 1 of the shipped season: 2 at 19, 4 at 1 and 3 at 18 (entered as not played).
const std::vector<Game> kWeek = {
    {2, 19, {17, 150, 200, 2, 24, 95, 250, 1}},
    {4, 1, {20, 80, 310, 0, 13, 130, 180, 3}},
    {3, 18, {0, 0, 0, 0, 0, 0, 0, 0}},
};

void AddBetsAndPicks() {
  auto bet = [](int16_t week, int16_t kind, int16_t team, int16_t other, int16_t side, int16_t line) {
    BetRecord b{week, kind, 0, team, 0, other, 0, side, line, 110, 100};
    ASSERT_TRUE(AppendBet(kBetsFile, b));
  };
  bet(1, -1, 19, 2, -1, -35);  // home team giving 3.5: 24-17 covers
  bet(1, -1, 4, 1, 0, 70);     // visitor getting 7 wins by 7
  bet(1, 1, 19, 2, 1, 445);    // under 44.5: 41 points
  bet(1, 2, 1, 4, 1, 330);     // over 33: 33 points, a push
  bet(1, 0, 19, 2, -1, -35);   // deleted
  bet(2, -1, 19, 7, -1, -30);  // another week
  bet(1, -1, 18, 3, -1, -20);  // on the game that is not played
  bet(1, -1, 5, 6, -1, -20);   // on a game that is not imported
  auto pick = [](int16_t kind, int16_t team, int16_t other, int16_t line) {
    PickRecord p{1, kind, team, other, line, 0, -1, 11, 0, 0};
    ASSERT_TRUE(AppendPick(kPicksFile, p));
  };
  pick(-1, 19, 2, -35);
  pick(0, 4, 1, 70);
  pick(1, 18, 3, 0);  // withdrawn
  pick(-1, 18, 3, -20);
}

// A paired playoff game's final score is imported into its record with its week, as Data
// Entry keeps it, and grades the round's bets: the Super Bowl, Atlanta at New Orleans.
TEST_F(ImportTest, APlayoffScoreGradesTheRoundsBets) {
  const int32_t final = kBuiltInShape.PlayoffGameRecordNumber(21, 1);
  GameRecord game;
  ASSERT_TRUE(ReadGame(kScheduleFile, final, game));
  game.visitorTeam = 2;
  game.homeTeam = 19;
  game.lineTenths = -35;
  ASSERT_TRUE(WriteGame(kScheduleFile, final, game));
  ASSERT_TRUE(AppendBet(kBetsFile, {21, -1, 0, 19, 0, 2, 0, -1, -35, 110, 100}));
  ASSERT_EQ(Import(WriteCsv("final.csv", std::string(kHeader) + "21,2,19,17,150,200,2,24,95,250,1\n"), season_), 0)
      << err_;
  EXPECT_EQ(out_, "1 game of week 21 imported, 1 bet and 0 picks graded\n");
  GameRecord saved;
  ASSERT_TRUE(ReadGame(kScheduleFile, final, saved));
  EXPECT_EQ(saved, (GameRecord{21, 2, 17, 150, 200, 2, 19, 24, 95, 250, 1, -35}));
  EXPECT_EQ(ReadAllBets(kBetsFile)[0], (BetRecord{21, -1, -1, 19, 24, 2, 17, -1, -35, 110, 100}));
}

TEST_F(ImportTest, WritesAndGradesWhatDataEntryWrites) {
  AddBetsAndPicks();
  const fs::path imported = CopySeason("imported");
  // Each game typed once, from the visitor: the form fills the home team's copy as the import does.
  for (const Game& g : kWeek) EnterForm(g.visitor, g);
  std::string csv = kHeader;
  for (const Game& g : kWeek) csv += Row(1, g);
  ASSERT_EQ(Import(WriteCsv("week1.csv", csv), imported), 0) << err_;
  EXPECT_EQ(out_, "3 games of week 1 imported, 4 bets and 2 picks graded\n");
  EXPECT_EQ(err_, "");
  for (const char* file : {kScheduleFile, kBetsFile, kPicksFile})
    EXPECT_TRUE(FileBytes(imported / file) == FileBytes(season_ / file)) << file << " differs from the form's";
  EXPECT_TRUE(fs::exists(scratch_ / "week1.csv")) << "the switch is off";

  // The grades themselves, for the record: won, won, won, push; the rest untouched.
  const std::vector<BetRecord> bets = ReadAllBets((imported / kBetsFile).string());
  const std::vector<int16_t> results = {-1, -1, -1, 2, 0, 0, 0, 0};
  for (size_t k = 0; k < bets.size(); ++k) EXPECT_EQ(bets[k].result, results[k]) << "bet " << k + 1;
  EXPECT_EQ(bets[1].teamScore, 20);
  EXPECT_EQ(bets[1].otherScore, 13);
}

// Teams by name in any case, quoted fields, CRLF, a byte-order mark, columns in another
// order and the builder's line column give the same files as the plain numbers.
TEST_F(ImportTest, ReadsTheCsvAsRfc4180HasIt) {
  const fs::path plain = CopySeason("plain"), dressed = CopySeason("dressed");
  std::string csv = kHeader;
  for (const Game& g : kWeek) csv += Row(1, g);
  ASSERT_EQ(Import(WriteCsv("plain.csv", csv), plain), 0) << err_;
  const std::string fancy =
      "\xEF\xBB\xBF\"home\",visitor,week,line,\"visitor_points\",visitor_rush,visitor_pass,visitor_turnovers,"
      "home_points,home_rush,home_pass,home_turnovers\r\n"
      "\"new orleans\",ATLANTA,1,-35,17,150,200,2,24,95,250,1\r\n"
      "\r\n"
      "1,\"Carolina\",1,NL,20,80,\"310\",0,13,130,180,3\r\n"
      "18,3, 1 ,,0,0,0,0,0,0,0,0\r\n";
  ASSERT_EQ(Import(WriteCsv("fancy.csv", fancy), dressed), 0) << err_;
  EXPECT_EQ(out_, "3 games of week 1 imported, 0 bets and 0 picks graded\n");
  EXPECT_TRUE(FileBytes(plain / kScheduleFile) == FileBytes(dressed / kScheduleFile));
}

TEST_F(ImportTest, RefusesEachBadLineAndChangesNothing) {
  AddBetsAndPicks();
  ASSERT_TRUE(WriteSettings(kConfigFile, StoredSettings{3, 100, 0, 11, -1}));  // Delete Import File on
  const fs::path dir = CopySeason("season");
  const std::string good = Row(1, kWeek[0]);
  struct Case {
    const char* what;
    std::string csv;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"unknown team", std::string(kHeader) + good + "1,Atlantis,19,1,1,1,1,1,1,1,1\n",
       ":3: visitor 'Atlantis' is not a team"},
      {"team 31", std::string(kHeader) + "1,2,31,1,1,1,1,1,1,1,1\n", ":2: home 31 is not a team number 1..30"},
      {"no such game", std::string(kHeader) + good + "1,2,1,1,1,1,1,1,1,1,1\n",
       ":3: week 1: Atlanta plays New Orleans, not Arizona"},
      {"other way round", std::string(kHeader) + "1,19,2,1,1,1,1,1,1,1,1\n",
       ":2: week 1: the game is Atlanta at New Orleans, not the other way round"},
      {"bye", std::string(kHeader) + "9,1,2,1,1,1,1,1,1,1,1\n", ":2: week 9: Arizona has its bye"},
      {"playoff game not paired", std::string(kHeader) + "18,2,19,1,1,1,1,1,1,1,1\n",
       ":2: week 18 has no game of Atlanta at New Orleans (the playoff pairings are entered in Analysis, Picks)"},
      {"points too many", std::string(kHeader) + "1,2,19,1000,1,1,1,1,1,1,1\n",
       ":2: visitor_points 1000 out of range 0..999"},
      {"negative turnovers", std::string(kHeader) + "1,2,19,1,1,1,-1,1,1,1,1\n",
       ":2: visitor_turnovers -1 out of range 0..999"},
      {"yards lost beyond the form", std::string(kHeader) + "1,2,19,1,-100,1,1,1,1,1,1\n",
       ":2: visitor_rush -100 out of range -99..999"},
      {"not a number", std::string(kHeader) + "1,2,19,1,1,1,1,1,1,2.5,1\n", ":2: home_pass '2.5' is not a whole number"},
      {"empty figure", std::string(kHeader) + "1,2,19,1,1,1,1,,1,1,1\n", ":2: home_points is empty"},
      {"game twice", std::string(kHeader) + good + Row(1, kWeek[1]) + good,
       ":4: week 1 Atlanta at New Orleans is listed again (first at line 2)"},
      {"short line", std::string(kHeader) + "1,2,19,1,1,1,1,1,1,1\n", ":2: 10 fields, the header has 11"},
      {"no header", good, ":1: unknown column '1'"},
      {"missing column", "week,visitor,home,visitor_points\n1,2,19,1\n", ":1: no column 'visitor_rush'"},
      {"quote never closed", std::string(kHeader) + "1,\"Atlanta,19,1,1,1,1,1,1,1,1\n",
       ":2: a quoted field is never closed"},
      {"only a header", kHeader, ": has a header and no games"},
  };
  const std::array<std::string, 3> before = {FileBytes(dir / kScheduleFile), FileBytes(dir / kBetsFile),
                                             FileBytes(dir / kPicksFile)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path csv = WriteCsv("bad.csv", c.csv);
    EXPECT_EQ(Import(csv, dir), 1);
    EXPECT_NE(err_.find(csv.string() + c.message), std::string::npos) << err_;
    EXPECT_EQ(out_, "");
    EXPECT_TRUE(fs::exists(csv)) << "deleted after a refused import";
    EXPECT_TRUE(FileBytes(dir / kScheduleFile) == before[0]);
    EXPECT_TRUE(FileBytes(dir / kBetsFile) == before[1]);
    EXPECT_TRUE(FileBytes(dir / kPicksFile) == before[2]);
  }
  // Every bad line of a file is told, not just the first.
  const fs::path csv = WriteCsv("bad.csv", std::string(kHeader) + "1,Atlantis,19,1,1,1,1,1,1,1,1\n" + good +
                                               "1,2,19,1000,1,1,1,1,1,1,1\n");
  EXPECT_EQ(Import(csv, dir), 1);
  EXPECT_EQ(err_, csv.string() + ":2: visitor 'Atlantis' is not a team; nearest: Atlanta\n" +
                      csv.string() + ":4: visitor_points 1000 out of range 0..999\n");
}

// A field or a file name can hold what a terminal acts on: every message shows it escaped,
// a long field cut after 40 characters, and nothing of it reaches the terminal raw.
TEST_F(ImportTest, MessagesShowOutsideBytesEscapedAndCut) {
  const fs::path dir = CopySeason("season");
  const std::string before = FileBytes(dir / kScheduleFile);
  const std::string rest = ",19,1,1,1,1,1,1,1,1\n";
  struct Case {
    const char* what;
    std::string csv, message;
  };
  const std::vector<Case> cases = {
      {"a title sequence", std::string(kHeader) + "1,\x1b]0;retitled\x07" + rest,
       ":2: visitor '\\x1b]0;retitled\\x07' is not a team"},
      {"zero bytes", std::string(kHeader) + std::string("1,Atl\0\0anta", 11) + rest,
       ":2: visitor 'Atl\\0\\0anta' is not a team"},
      {"a ten-megabyte field", std::string(kHeader) + "1," + std::string(10 << 20, 'A') + rest,
       ":2: a record longer than 1024 bytes, more than any sound one"},
      {"a long field within a record", std::string(kHeader) + "1," + std::string(200, 'A') + rest,
       ":2: visitor '" + std::string(40, 'A') + "...' is not a team"},
      {"a long number", std::string(kHeader) + "1,2,19," + std::string(300, '9') + ",1,1,1,1,1,1,1\n",
       ":2: visitor_points " + std::string(40, '9') + "... out of range 0..999"},
      {"a C1 control in a column name", "week,visitor,home,\xC2\x9B" "2Jx\n1,2,19,1\n",
       ":1: unknown column '\\xc2\\x9b2Jx'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path csv = WriteCsv("bad.csv", c.csv);
    EXPECT_EQ(Import(csv, dir), 1);
    EXPECT_NE(err_.find(csv.string() + c.message), std::string::npos) << err_;
    EXPECT_LT(err_.size(), 1000u);
    for (char ch : err_) EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << err_;
    EXPECT_TRUE(FileBytes(dir / kScheduleFile) == before);
  }
  // The name of the file itself, and of a directory that is not a season.
  const fs::path named = WriteCsv("week\x1b[2J.csv", std::string(kHeader) + "1,Nobody" + rest);
  EXPECT_EQ(Import(named, dir), 1);
  EXPECT_EQ(err_, (scratch_ / "week\\x1b[2J.csv").string() +
                      ":2: visitor 'Nobody' is not a team (a number 1..30, or a name, nickname or abbreviation of the season's)\n");
  const fs::path odd = scratch_ / "no\tseason";
  fs::create_directories(odd);
  EXPECT_EQ(Import(named, odd), 1);
  EXPECT_NE(err_.find((scratch_ / "no\\tseason").string() + ": no season here (no SCHEDyyP.DAT)"), std::string::npos)
      << err_;
}

// A file of a great many bad lines is read through to its end, but only the first hundred
// problems are listed, and then how many more there are.
TEST_F(ImportTest, ListsTheFirstHundredProblemsAndCountsTheRest) {
  const fs::path dir = CopySeason("season");
  std::string csv = kHeader;
  for (int k = 0; k < 1000; ++k) csv += "1,Nobody,19,1,1,1,1,1,1,1,1\n";
  csv += "1,2,19,1000,1,1,1,1,1,1,1\n";
  const fs::path file = WriteCsv("bad.csv", csv);
  EXPECT_EQ(Import(file, dir), 1);
  EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 101) << err_;
  EXPECT_NE(err_.find(file.string() + ":101: visitor 'Nobody'"), std::string::npos);
  EXPECT_EQ(err_.find(file.string() + ":102: "), std::string::npos);
  EXPECT_TRUE(err_.ends_with("\n... and 901 more problems not listed\n")) << err_.substr(err_.size() - 200);
}

TEST_F(ImportTest, DeletesTheFileOnlyWhenTheSwitchIsOn) {
  const std::string csv = std::string(kHeader) + Row(1, kWeek[0]);
  for (int16_t on : {int16_t{0}, int16_t{-1}}) {
    SCOPED_TRACE(on);
    ASSERT_TRUE(WriteSettings(kConfigFile, StoredSettings{3, 100, 0, 11, on}));
    const fs::path dir = CopySeason(on ? "on" : "off");
    const fs::path file = WriteCsv("week.csv", csv);
    ASSERT_EQ(Import(file, dir), 0) << err_;
    EXPECT_EQ(fs::exists(file), on == 0);
    EXPECT_EQ(out_, "1 game of week 1 imported, 0 bets and 0 picks graded\n" +
                        (on ? file.string() + " deleted (Delete Import File is on)\n" : std::string()));
  }
  // Without CONFIG.DAT the switch is off, as the program's default.
  fs::remove(kConfigFile);
  const fs::path dir = CopySeason("none");
  const fs::path file = WriteCsv("week.csv", csv);
  ASSERT_EQ(Import(file, dir), 0) << err_;
  EXPECT_TRUE(fs::exists(file));
}

// The program running in the season holds its directory's lock: the import waits for it to
// end rather than write beside it, names it, and goes ahead once the lock is let go. A lock
// whose holder cannot be found is refused all the same, without the name.
TEST_F(ImportTest, RefusedWhileTheProgramRunsInTheSeason) {
  AddBetsAndPicks();
  const fs::path dir = CopySeason("season");
  const fs::path file = WriteCsv("week.csv", std::string(kHeader) + Row(1, kWeek[0]));
  const std::string before = FileBytes(dir / kScheduleFile), bets = FileBytes(dir / kBetsFile);
  {
    testing::LockOfAnEndedProcess unnamed(dir.string());
    ASSERT_TRUE(unnamed.Holding());
    EXPECT_EQ(Import(file, dir), 1);
    EXPECT_EQ(err_, dir.string() + ": Spreadwise is already running in this directory. Quit it first; nothing was written.\n");
  }
  err_.clear();
  testing::LockHolderProcess program(dir.string(), "spreadwise");
  ASSERT_TRUE(program.Holding());
  EXPECT_EQ(Import(file, dir), 1);
  EXPECT_EQ(err_, dir.string() + ": This season directory is in use by spreadwise (process " +
                      std::to_string(program.Pid()) + "). Quit it first; nothing was written.\n");
  EXPECT_EQ(out_, "");
  EXPECT_TRUE(FileBytes(dir / kScheduleFile) == before);
  EXPECT_TRUE(FileBytes(dir / kBetsFile) == bets);
  program.End();
  EXPECT_EQ(Import(file, dir), 0) << err_;
  EXPECT_FALSE(FileBytes(dir / kScheduleFile) == before);
  // and the import let its own lock go
  const int next = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  EXPECT_EQ(flock(next, LOCK_EX | LOCK_NB), 0);
  close(next);
}

// A schedule file that cannot be replaced stops the import before anything changes.
TEST_F(ImportTest, ReadOnlyScheduleIsNotReplaced) {
  AddBetsAndPicks();
  const fs::path dir = CopySeason("season");
  const std::string before = FileBytes(dir / kScheduleFile), bets = FileBytes(dir / kBetsFile);
  if (!SetWritable((dir / kScheduleFile).string(), false)) GTEST_SKIP() << "cannot make a file read-only here";
  const int status = Import(WriteCsv("week.csv", std::string(kHeader) + Row(1, kWeek[0])), dir);
  SetWritable((dir / kScheduleFile).string(), true);
  EXPECT_EQ(status, 1);
  EXPECT_NE(err_.find((dir / kScheduleFile).string() + ": cannot be written"), std::string::npos) << err_;
  EXPECT_TRUE(FileBytes(dir / kScheduleFile) == before);
  EXPECT_TRUE(FileBytes(dir / kBetsFile) == bets) << "the bets were graded all the same";
  for (const auto& f : fs::directory_iterator(dir)) EXPECT_FALSE(f.path().filename().string().starts_with("."));
}

// A season file that is a symbolic link would be replaced by a plain file and the file it
// leads to left behind: the import refuses it and changes nothing.
TEST_F(ImportTest, ASeasonFileThatIsALinkIsRefused) {
  const fs::path dir = CopySeason("season");
  const fs::path real = scratch_ / "SCHED95P.DAT";
  fs::rename(dir / kScheduleFile, real);
  fs::create_symlink(real, dir / kScheduleFile);
  const std::string before = FileBytes(real);
  EXPECT_EQ(Import(WriteCsv("week.csv", std::string(kHeader) + Row(1, kWeek[0])), dir), 1);
  EXPECT_EQ(err_, (dir / kScheduleFile).string() +
                      ": is a symbolic link, and only a regular file is replaced: refused, even with --force; nothing "
                      "was written\n");
  EXPECT_EQ(out_, "");
  EXPECT_TRUE(fs::is_symlink(dir / kScheduleFile));
  EXPECT_TRUE(FileBytes(real) == before);
}

// Lines go where the analysis writes them: both copies of a game, or the playoff record.
TEST_F(ImportTest, LinesAsTheAnalysisWritesThem) {
  GameRecord pairing;
  pairing.visitorTeam = 3, pairing.homeTeam = 9, pairing.lineTenths = NO_LINE;
  ASSERT_TRUE(WriteGame(kScheduleFile, kBuiltInShape.PlayoffGameRecordNumber(18, 1), pairing));
  const fs::path dir = CopySeason("season");
  ASSERT_TRUE(WriteGameLine(kScheduleFile, kBuiltInShape, 1, 2, 19, -35));
  ASSERT_TRUE(WriteGameLine(kScheduleFile, kBuiltInShape, 1, 4, 1, 70));
  ASSERT_TRUE(WriteGameLine(kScheduleFile, kBuiltInShape, 1, 3, 18, 0));
  ASSERT_TRUE(WriteGameLine(kScheduleFile, kBuiltInShape, 2, 2, 19, NO_LINE) || true);
  pairing.lineTenths = -25;
  ASSERT_TRUE(WriteGame(kScheduleFile, kBuiltInShape.PlayoffGameRecordNumber(18, 1), pairing));
  const std::string lines = "week,visitor,home,spread\n1,Atlanta,New Orleans,-3.5\n1,4,1,+7\n1,3,18,Pick\n18,3,9,-2.5\n";
  ASSERT_EQ(Import(WriteCsv("lines.csv", lines), dir, true), 0) << err_;
  EXPECT_EQ(out_, "4 lines of weeks 1 and 18 written\n");
  EXPECT_TRUE(FileBytes(dir / kScheduleFile) == FileBytes(season_ / kScheduleFile));

  struct Case {
    std::string row, message;
  };
  const std::vector<Case> cases = {
      {"1,2,19,3.25", ":2: spread '3.25' is not in whole or half points"},
      {"1,2,19,100", ":2: spread 100 out of range -99.5..99.5"},
      {"1,2,19,", ":2: spread is empty (0 or Pick for pick 'em, NL for no line)"},
      {"1,2,19,three", ":2: spread 'three' is not a number of points"},
      {"18,1,2,-3", ":2: week 18 has no game of Arizona at Atlanta"},
      {"22,1,2,-3", ":2: week 22 out of range 1..21"},
  };
  const std::string now = FileBytes(dir / kScheduleFile);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const fs::path csv = WriteCsv("bad.csv", "week,visitor,home,spread\n" + c.row + "\n");
    EXPECT_EQ(Import(csv, dir, true), 1);
    EXPECT_NE(err_.find(csv.string() + c.message), std::string::npos) << err_;
    EXPECT_TRUE(FileBytes(dir / kScheduleFile) == now);
  }
}

}  // namespace
}  // namespace spw
