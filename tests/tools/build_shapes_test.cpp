// The season builder over the real seasons of every league shape: the sizes and shape each
// season's files take, the teams that go on from the season before or are new, refused
// season and division sources, the year in the opening picture, and the 1995 files kept
// byte for byte.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/scratch_season.hpp"
#include "season.hpp"
#include "store/records.hpp"
#include "store/shape.hpp"

namespace {

namespace fs = std::filesystem;
using spw::season::FileSet;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The sources of a real season as the build gathers them: its own, with the shipped help and
// opening picture.
FileSet RealSources(int year) {
  FileSet files;
  for (const auto& entry : fs::directory_iterator(fs::path(SPW_SEASONS_SRC) / std::to_string(year)))
    files[entry.path().filename().string()] = ReadText(entry.path());
  for (const char* shared : {"help.txt", "opening.txt"})
    files[shared] = ReadText(fs::path(SPW_SEASON_SRC) / shared);
  return files;
}

FileSet ShippedSources() {
  FileSet files;
  for (const char* name : spw::season::kSourceFiles) files[name] = ReadText(fs::path(SPW_SEASON_SRC) / name);
  return files;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// Builds the sources in this process; fails the test on any problem.
FileSet Built(const FileSet& sources, spw::season::Season& season) {
  spw::season::Errors errors;
  spw::season::ParseSources(sources, season, errors);
  EXPECT_FALSE(errors.Any()) << Joined(errors.list);
  return spw::season::EncodeSeason(season);
}

// SHA-256 of bytes, as lowercase hex.
std::string Sha256(const std::string& bytes) {
  static const uint32_t k[64] = {
      0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
      0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
      0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
      0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
      0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
      0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
      0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
      0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
  uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::string m = bytes;
  const uint64_t bits = uint64_t{bytes.size()} * 8;
  m += '\x80';
  while (m.size() % 64 != 56) m += '\0';
  for (int shift = 56; shift >= 0; shift -= 8) m += static_cast<char>((bits >> shift) & 0xFF);
  auto rotr = [](uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
  for (size_t block = 0; block < m.size(); block += 64) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
      w[i] = 0;
      for (int b = 0; b < 4; ++b) w[i] = (w[i] << 8) | static_cast<uint8_t>(m[block + 4 * i + b]);
    }
    for (int i = 16; i < 64; ++i) {
      const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    for (int i = 0; i < 64; ++i) {
      const uint32_t t1 = hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
      const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      hh = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    const uint32_t add[8] = {a, b, c, d, e, f, g, hh};
    for (int i = 0; i < 8; ++i) h[i] += add[i];
  }
  std::string hex;
  char digits[9];
  for (uint32_t v : h) {
    std::snprintf(digits, sizeof digits, "%08x", v);
    hex += digits;
  }
  return hex;
}

TEST(BuildShapes, Sha256OfKnownTexts) {
  EXPECT_EQ(Sha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// The shipped 1995 season's six files as they were built before seasons had shapes; the help
// files since the help gained the week's board and each game typed once.
TEST(BuildShapes, The1995FilesStayByteForByte) {
  spw::season::Season season;
  const FileSet built = Built(ShippedSources(), season);
  EXPECT_FALSE(season.shaped);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"SCHED95P.DAT", "23ded3e309c069679dfbf821dc525a5cc5468cb032a5681f1732c9b2b8f2ef81"},
      {"SPW-OPN.DAT", "ae1d1918dc6e8237187f14141c944851a9c41f2881ff111620b5c4d13a8441da"},
      {"SPW.IDX", "e6450651ca5bee3fe56a34d13dd41182f4426ba9c4e27946652ec01d6477abe6"},
      {"SPW.TXT", "c3c52d726c4032a9cd19205fbbacd689ae34297d189df42862720a85d3c81225"},
      {"SPW1994.DAT", "99439b3d900cd03d1be37c4df8f9ce238ea0901c8e7dd40cf4e68a8605d475fc"},
      {"TEAMS95P.DAT", "249fbeadbec9a1edb20fd8ef889e99a95709ab5b6ce570cd0136a0e7cdda4306"}};
  EXPECT_FALSE(built.contains("SHAPE95P.TXT")) << "no shape file beside the 1995 files";
  EXPECT_TRUE(built.contains("NAMES95P.TXT")) << "the teams' names beside them";
  EXPECT_EQ(built.size(), expected.size() + 1);
  for (const auto& [name, sum] : expected) {
    ASSERT_TRUE(built.contains(name)) << name;
    EXPECT_EQ(Sha256(built.at(name)), sum) << name;
  }
  if (fs::exists(fs::path(SPW_SHIPPED_DIR) / "SCHED95P.DAT")) {
    for (const auto& [name, sum] : expected) EXPECT_EQ(Sha256(ReadText(fs::path(SPW_SHIPPED_DIR) / name)), sum) << name;
  }
}

// Each league shape: the files' names and sizes follow from its teams, games, weeks and
// rounds, and the shape file says the shape the sources gave.
TEST(BuildShapes, EachShapeBuilds) {
  struct Case {
    int year, teams, games, weeks;
    std::vector<int> rounds;
    int lastGames, lastWeeks, divisions;
    std::vector<int> newTeams;  // empty with allNew: every team
    bool allNew;
  };
  const std::vector<Case> cases = {
      {1990, 28, 16, 17, {4, 4, 2, 1}, 0, 0, 6, {}, true},
      {1993, 28, 16, 18, {4, 4, 2, 1}, 16, 17, 6, {}, false},
      {1995, 30, 16, 17, {4, 4, 2, 1}, 16, 17, 6, {4, 14}, false},
      {1999, 31, 16, 17, {4, 4, 2, 1}, 16, 17, 6, {8}, false},
      {2002, 32, 16, 17, {4, 4, 2, 1}, 16, 17, 8, {13}, false},
      {2024, 32, 17, 18, {6, 4, 2, 1}, 0, 0, 8, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    spw::season::Season season;
    const FileSet built = Built(RealSources(c.year), season);
    const spw::SeasonShape& shape = season.shape;
    EXPECT_TRUE(season.shaped);
    EXPECT_EQ(shape.year, c.year);
    EXPECT_EQ(shape.teams, c.teams);
    EXPECT_EQ(shape.gamesPerTeam, c.games);
    EXPECT_EQ(shape.regularWeeks, c.weeks);
    EXPECT_EQ(shape.roundGames, c.rounds);
    EXPECT_EQ(shape.lastGamesPerTeam, c.lastGames);
    EXPECT_EQ(shape.lastRegularWeeks, c.lastWeeks);
    EXPECT_EQ(shape.DivisionCount(), c.divisions);
    std::vector<int> newTeams = c.newTeams;
    if (c.allNew)
      for (int t = 1; t <= c.teams; ++t) newTeams.push_back(t);
    EXPECT_EQ(shape.newTeams, newTeams);

    const std::string yy = std::to_string(c.year).substr(2);
    int playoffGames = 0;
    for (int g : c.rounds) playoffGames += g;
    // Schedule: 13 header records, the slots, a caption and a game record per playoff game.
    const std::vector<std::pair<std::string, size_t>> sizes = {
        {"SCHED" + yy + "P.DAT", 24u * (13 + c.games * c.teams + 2 * playoffGames)},
        {"SPW" + std::to_string(c.year - 1) + ".DAT", 24u * (5 + c.lastGames * c.teams)},
        {"TEAMS" + yy + "P.DAT", 13u * (6 + c.teams)},
        {"SPW-OPN.DAT", 4007}};
    for (const auto& [name, size] : sizes) {
      ASSERT_TRUE(built.contains(name)) << name;
      EXPECT_EQ(built.at(name).size(), size) << name;
    }
    const std::string shapeFile = "SHAPE" + yy + "P.TXT";
    ASSERT_TRUE(built.contains(shapeFile));
    std::vector<std::string> problems;
    EXPECT_EQ(spw::ParseShape(built.at(shapeFile), problems), shape);
    EXPECT_EQ(problems, std::vector<std::string>{});
    EXPECT_TRUE(built.contains("NAMES" + yy + "P.TXT"));
    EXPECT_EQ(built.size(), 8u);
  }
}

// The 1995 sources of the real seasons agree with the shipped ones on the league's shape.
TEST(BuildShapes, The1995SeasonsShapeIsTheBuiltInOne) {
  spw::season::Season season;
  Built(RealSources(1995), season);
  EXPECT_EQ(season.shape, spw::kBuiltInShape);
}

// A team's last-season slots hold its franchise's games of the season before, under this
// season's numbers; a new team's are empty, and an opponent that did not go on leaves its
// games out.
TEST(BuildShapes, TheFranchisesOfTheSeasonBefore) {
  struct Case {
    int year;
    const char* team;
    bool isNew;
    int lastGames;  // games in its last-season slots
  };
  const std::vector<Case> cases = {
      {1996, "Baltimore", true, 0},    // the Ravens: a new franchise
      {1996, "Pittsburgh", false, 14},  // its two games against the 1995 Browns, who did not go on
      {1997, "Tennessee", false, 16},  // the Houston Oilers of 1996
      {1999, "Cleveland", true, 0},    {1999, "Tennessee", false, 16},
      {2002, "Houston", true, 0},      {2002, "Cleveland", false, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + " " + c.team);
    spw::season::Season season;
    const FileSet built = Built(RealSources(c.year), season);
    const spw::SeasonShape& shape = season.shape;
    int team = 0;
    for (int t = 1; t <= shape.teams; ++t)
      if (season.names[static_cast<size_t>(t)] == c.team) team = t;
    ASSERT_NE(team, 0);
    EXPECT_EQ(shape.IsNewTeam(team), c.isNew);
    const std::string& last = built.at("SPW" + std::to_string(c.year - 1) + ".DAT");
    int games = 0;
    for (int slot = 0; slot < shape.lastGamesPerTeam; ++slot) {
      const size_t at = static_cast<size_t>(shape.LastSeasonRecordNumber(team, slot) - 1) * 24;
      const spw::GameRecord g = spw::GameFromBytes(reinterpret_cast<const uint8_t*>(last.data()) + at);
      if (g == spw::GameRecord{}) continue;
      EXPECT_EQ(slot, games) << "the games come first, the empty slots after them";
      ++games;
    }
    EXPECT_EQ(games, c.lastGames);
  }

  // 1997 Tennessee's first game of 1996, as the facts have it: Kansas City 20 (79 rushing,
  // 169 passing, 2 turnovers) at the Houston Oilers 19 (72, 191, 1), the Oilers getting 4.
  spw::season::Season season;
  const FileSet built = Built(RealSources(1997), season);
  int tennessee = 0, kansasCity = 0;
  for (int t = 1; t <= season.shape.teams; ++t) {
    if (season.names[static_cast<size_t>(t)] == "Tennessee") tennessee = t;
    if (season.names[static_cast<size_t>(t)] == "Kansas City") kansasCity = t;
  }
  const std::string& last = built.at("SPW1996.DAT");
  const size_t at = static_cast<size_t>(season.shape.LastSeasonRecordNumber(tennessee, 0) - 1) * 24;
  const spw::GameRecord g = spw::GameFromBytes(reinterpret_cast<const uint8_t*>(last.data()) + at);
  spw::GameRecord expected;
  expected.week = 1, expected.visitorTeam = static_cast<int16_t>(kansasCity), expected.homeTeam = static_cast<int16_t>(tennessee);
  expected.visitorPoints = 20, expected.visitorRushYards = 79, expected.visitorPassYards = 169, expected.visitorTurnovers = 2;
  expected.homePoints = 19, expected.homeRushYards = 72, expected.homePassYards = 191, expected.homeTurnovers = 1;
  expected.lineTenths = 40;
  EXPECT_EQ(g, expected);
}

// A fault in the sources that give the shape is told with its file and line.
TEST(BuildShapes, RefusesBadShapeSourcesWithTheirLine) {
  struct Case {
    const char* file;
    const char* from;
    const char* to;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"season.csv", "regular_weeks,18", "regular_weeks,19", "season.csv:7: regular_weeks 19 out of range 1..18"},
      {"season.csv", "games_per_team,17", "games_per_team,x", "season.csv:6: games_per_team 'x' is not a whole number"},
      {"season.csv", "games_per_team,17", "games,17", "season.csv:6: unknown key 'games' (year, games_per_team, regular_weeks)"},
      {"season.csv", "year,2024", "regular_weeks,18", "season.csv:7: regular_weeks is given again (first at line 5)"},
      {"season.csv", "games_per_team,17\n", "", "season.csv: no row for games_per_team"},
      {"divisions.csv", "3,AFC South,AFC", "3,AFC South,XFC", "divisions.csv:6: conference 'XFC' must be AFC or NFC"},
      {"divisions.csv", "3,AFC South,AFC", "9,AFC South,AFC", "divisions.csv:6: division 9 out of range 1..8"},
      {"divisions.csv", "3,AFC South,AFC", "3,,AFC", "divisions.csv:6: name is empty"},
      {"teams.csv", "2,Atlanta,7,3,0", "2,Atlanta,9,3,0", "teams.csv:8: division 9 out of range 1..8"},
      {"teams.csv", "2,Atlanta,7,3,0,Atlanta Falcons,ATL", "2,Atlanta,7,3",
       "teams.csv:8: 4 fields, needs 7 (team,name,division,home_field,last_season,full_name,abbreviations)"},
      {"teams.csv", "Atlanta Falcons,ATL", "Falcons,ATL", "teams.csv:8: 'Falcons' needs a city and a nickname"},
      {"teams.csv", "Atlanta Falcons,ATL", "Atlanta Falcons,", "teams.csv:8: needs an abbreviation"},
      {"teams.csv", "Atlanta Falcons,ATL", "Atlanta Falcons,AT-L",
       "teams.csv:8: abbreviation 'AT-L' is not 1..6 letters or digits"},
      {"teams.csv", "Atlanta Falcons,ATL", "Atlanta Falcons,ATL ari",
       "teams.csv:8: abbreviation ari is team 1 (Arizona)'s already"},
      {"schedule.csv", "1,3,16,-30,0,0,0,0,0,0,0,0,0", "1,3,16,-30,0,0,0,0,0,0,0,0,2",
       "schedule.csv:6: neutral 2 out of range 0..1"},
      {"playoffs.csv", "22,1,Super Bowl LIX,0,0,NL,1", "23,1,Super Bowl LIX,0,0,NL,1",
       "playoffs.csv:16: week 23 out of range 19..21"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    FileSet sources = RealSources(2024);
    std::string& text = sources[c.file];
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    spw::season::Season season;
    spw::season::Errors errors;
    spw::season::ParseSources(sources, season, errors);
    const std::string told = Joined(errors.list);
    EXPECT_NE(told.find(std::string(c.message) + "\n"), std::string::npos) << told;
  }

  // Two teams cannot both go on from one team of the season before.
  FileSet sources = RealSources(1997);
  std::string& teams = sources["teams.csv"];
  const size_t at = teams.find("\n29,Tennessee,2,3,12,");
  ASSERT_NE(at, std::string::npos);
  teams.replace(at, 21, "\n29,Tennessee,2,3,11,");
  spw::season::Season season;
  spw::season::Errors errors;
  spw::season::ParseSources(sources, season, errors);
  ASSERT_EQ(errors.list.size(), 1u) << Joined(errors.list);
  EXPECT_TRUE(errors.list[0].starts_with("teams.csv:36: team 29 (Tennessee) and team ")) << errors.list[0];
  EXPECT_TRUE(errors.list[0].ends_with(" both go on from team 11 of the season before")) << errors.list[0];
}

// Row r (1..25) of the opening picture's characters.
std::string PictureRow(const std::string& screen, size_t row) {
  std::string text;
  for (size_t col = 0; col < 80; ++col) text += screen[7 + 2 * ((row - 1) * 80 + col)];
  return text;
}

// The picture names the season shown, at the places the 1995 picture names 1995.
TEST(BuildShapes, TheOpeningPictureShowsTheSeasonsYear) {
  for (int year : {1995, 2024}) {
    SCOPED_TRACE(year);
    spw::season::Season season;
    const std::string screen = Built(RealSources(year), season).at("SPW-OPN.DAT");
    const std::string y = std::to_string(year);
    EXPECT_EQ(PictureRow(screen, 5).substr(59, 15), "The " + y + " Season");
    EXPECT_EQ(PictureRow(screen, 25).substr(14, 11), y + " Season");
  }
}

class BuildShapesTool : public ::testing::Test {
 protected:
  fs::path Dir(const std::string& name) const { return root_ / name; }
  int Run(const std::string& args) {
    const fs::path errFile = root_ / "stderr.txt";
    const std::string command = std::string(SPW_SEASON_BIN) + " " + args + " >/dev/null 2>" + errFile.string();
    const int status = std::system(command.c_str());
    err_ = ReadText(errFile);
    fs::remove(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static FileSet Listing(const fs::path& dir) {
    FileSet files;
    for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename().string()] = ReadText(entry.path());
    return files;
  }
  spw::testing::ScratchSeason scratch_{spw::testing::kNoSeason};
  const fs::path root_ = scratch_.Path();
  std::string err_;
};

// The seasons the build made dump to sources that build the very same files, the shape file
// included: 28 teams in 18 weeks with two byes, 32 teams in eight divisions, 17 games in 18
// weeks with 13 playoff games.
TEST_F(BuildShapesTool, RealSeasonsDumpAndBuildAgain) {
  for (int year : {1993, 2002, 2024}) {
    SCOPED_TRACE(year);
    const fs::path built = fs::path(SPW_SEASONS_DIR) / std::to_string(year);
    ASSERT_TRUE(fs::exists(built / spw::SeasonFilesFor(year).schedule)) << "the real seasons are built";
    const fs::path dumped = Dir("dumped" + std::to_string(year)), rebuilt = Dir("rebuilt" + std::to_string(year));
    ASSERT_EQ(Run("dump " + built.string() + " " + dumped.string()), 0) << err_;
    EXPECT_TRUE(fs::exists(dumped / "season.csv") && fs::exists(dumped / "divisions.csv"));
    ASSERT_EQ(Run("build " + dumped.string() + " " + rebuilt.string()), 0) << err_;
    const FileSet first = Listing(built), second = Listing(rebuilt);
    EXPECT_EQ(first.size(), 8u);
    ASSERT_EQ(second.size(), first.size());
    for (const auto& [name, bytes] : first) EXPECT_TRUE(second.at(name) == bytes) << name << " differs";
  }
}

// A season's files without their shape, with a shape that does not fit them, or beside
// another season's are refused and nothing is written.
TEST_F(BuildShapesTool, RefusesFilesWithoutTheirShape) {
  const fs::path built = fs::path(SPW_SEASONS_DIR) / "2024";
  ASSERT_TRUE(fs::exists(built / "SCHED24P.DAT"));
  fs::copy(built, Dir("season"));
  fs::remove(Dir("season") / "SHAPE24P.TXT");
  EXPECT_EQ(Run("dump " + Dir("season").string() + " " + Dir("out").string()), 1);
  EXPECT_EQ(err_, "SHAPE24P.TXT: file is missing: the 2024 season's files carry their shape\n");

  std::string shape = ReadText(built / "SHAPE24P.TXT");
  shape.replace(shape.find("games_per_team,17"), 17, "games_per_team,16");
  std::ofstream(Dir("season") / "SHAPE24P.TXT", std::ios::binary) << shape;
  EXPECT_EQ(Run("dump " + Dir("season").string() + " " + Dir("out").string()), 1);
  EXPECT_NE(err_.find("SCHED24P.DAT: is 13992 bytes, more than the 13224 a sound SCHED24P.DAT holds"),
            std::string::npos)
      << err_;
  EXPECT_FALSE(fs::exists(Dir("out")));

  // The 1995 season built into the 2024 season's directory would leave two seasons there.
  const std::string before = ReadText(Dir("season") / "SCHED24P.DAT");
  EXPECT_EQ(Run("build --force " + std::string(SPW_SEASON_SRC) + " " + Dir("season").string()), 1);
  EXPECT_NE(err_.find("holds the 2024 season; the 1995 season goes in a directory of its own"), std::string::npos)
      << err_;
  EXPECT_FALSE(fs::exists(Dir("season") / "SCHED95P.DAT"));
  EXPECT_EQ(ReadText(Dir("season") / "SCHED24P.DAT"), before);
}

}  // namespace
