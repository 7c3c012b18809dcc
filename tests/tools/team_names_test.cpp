// The names an import accepts for the teams of a real season, which follow the season (HOU is
// the Oilers in 1996 and the Texans in 2002), read from the names file the build writes; an
// import by nicknames and abbreviations through spw-season; and a playoff game's final score
// kept by dump and build.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/scratch_season.hpp"
#include "fields.hpp"
#include "season.hpp"
#include "seasondir.hpp"

namespace {

namespace fs = std::filesystem;
using spw::season::FileSet;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

FileSet Listing(const fs::path& dir) {
  FileSet files;
  for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename().string()] = ReadText(entry.path());
  return files;
}

class TeamNamesTool : public ::testing::Test {
 protected:
  fs::path Dir(const std::string& name) const { return root_ / name; }
  // A copy of a built season; without its names file when names is false.
  fs::path Copy(const fs::path& built, const std::string& name, bool names = true) {
    const fs::path to = Dir(name);
    fs::copy(built, to, fs::copy_options::recursive);
    if (!names)
      for (const auto& entry : fs::directory_iterator(to))
        if (entry.path().filename().string().starts_with("NAMES")) fs::remove(entry.path());
    return to;
  }
  static fs::path Real(int year) { return fs::path(SPW_SEASONS_DIR) / std::to_string(year); }
  int Run(const std::string& args) {
    const fs::path outFile = root_ / "stdout.txt", errFile = root_ / "stderr.txt";
    const std::string command =
        std::string(SPW_SEASON_BIN) + " " + args + " >" + outFile.string() + " 2>" + errFile.string();
    const int status = std::system(command.c_str());
    out_ = ReadText(outFile);
    err_ = ReadText(errFile);
    fs::remove(outFile);
    fs::remove(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  spw::testing::ScratchSeason scratch_{spw::testing::kNoSeason};
  const fs::path root_ = scratch_.Path();
  std::string out_, err_;
};

// Each field read against the season of its year: "=" and the team's city and nickname when
// it names one team, the message otherwise.
TEST_F(TeamNamesTool, EachSeasonHasItsOwnNames) {
  ASSERT_TRUE(fs::exists(Real(1994) / "NAMES94P.TXT")) << "the real seasons are built with their names";
  const fs::path shipped95 = Copy(SPW_SHIPPED_DIR, "1995-without-names", false);
  const fs::path plain94 = Copy(Real(1994), "1994-without-names", false);
  struct Case {
    fs::path dir;
    std::string text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {Real(1994), "Los Angeles", "visitor 'Los Angeles' fits LA Raiders and LA Rams: give its number or another of its names"},
      {Real(1994), "LA", "visitor 'LA' fits LA Raiders and LA Rams: give its number or another of its names"},
      {Real(1994), "LARD", "=Los Angeles Raiders"},
      {Real(1994), "ram", "=Los Angeles Rams"},
      {Real(1994), " los  angeles RAMS ", "=Los Angeles Rams"},
      {Real(1994), "Raiders", "=Los Angeles Raiders"},
      {Real(1994), "new york", "visitor 'new york' fits NY Giants and NY Jets: give its number or another of its names"},
      {Real(1994), "NY", "visitor 'NY' fits NY Giants and NY Jets: give its number or another of its names"},
      {Real(1994), "nyj", "=New York Jets"},
      {Real(1994), "PHO", "visitor 'PHO' is not a team; nearest: PHI"},  // Phoenix is Arizona since 1994
      {Real(1994), "Cardinals", "=Arizona Cardinals"},
      {Real(1994), "Dalas", "visitor 'Dalas' is not a team; nearest: Dallas"},
      {Real(1994), "Steelrs", "visitor 'Steelrs' is not a team; nearest: Steelers"},
      {Real(1993), "PHO", "=Phoenix Cardinals"},
      {Real(1996), "HOU", "=Houston Oilers"},
      {Real(1996), "Oilers", "=Houston Oilers"},
      {Real(2002), "hou", "=Houston Texans"},
      {Real(2002), "Oilers", "visitor 'Oilers' is not a team (a number 1..32, or a name, nickname or abbreviation of the season's)"},
      {Real(1997), "TEN", "=Tennessee Oilers"},
      {Real(2024), "LA", "visitor 'LA' fits LA Chargers and LA Rams: give its number or another of its names"},
      {Real(2024), "LV", "=Las Vegas Raiders"},
      {Real(2024), "Commanders", "=Washington Commanders"},
      // A 1995 directory of before the names file: the names of the 1995 sources built in.
      {shipped95, "Cowboys", "=Dallas Cowboys"},
      {shipped95, "STL", "=St. Louis Rams"},
      {shipped95, "jac", "=Jacksonville Jaguars"},
      {shipped95, "Los Angeles", "visitor 'Los Angeles' is not a team (a number 1..30, or a name, nickname or abbreviation of the season's)"},
      // Another season without it: the stored names alone.
      {plain94, "LA Raiders", "=Los Angeles Raiders"},
      {plain94, "Raiders", "visitor 'Raiders' is not a team; nearest: LA Raiders"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir.string() + " " + c.text);
    spw::season::SeasonDir s;
    spw::season::Errors errors;
    ASSERT_TRUE(spw::season::LoadSeason(c.dir, {}, s, errors)) << (errors.list.empty() ? "" : errors.list[0]);
    int team = 0;
    std::string message;
    const bool read = spw::season::ReadTeam(c.text, s.names, s.aliases, "visitor", team, message);
    if (c.expected.starts_with("=")) {
      ASSERT_TRUE(read) << message;
      // Without its names file a team's city and nickname come from the season's sources.
      const fs::path names = c.dir == plain94 ? Real(1994) : c.dir;
      spw::season::SeasonDir full;
      ASSERT_TRUE(spw::season::LoadSeason(names, {}, full, errors));
      EXPECT_EQ(full.aliases[static_cast<size_t>(team)].full, c.expected.substr(1));
    } else {
      EXPECT_FALSE(read);
      EXPECT_EQ(message, c.expected);
    }
  }
}

const char* kStatHeader =
    "week,visitor,home,visitor_points,visitor_rush,visitor_pass,visitor_turnovers,home_points,home_rush,"
    "home_pass,home_turnovers\n";

// The results of 1994's first week by nickname, abbreviation and city and nickname write what
// the same results by stored name write; a line whose team fits two or none changes nothing.
TEST_F(TeamNamesTool, AnImportByNicknamesWritesWhatStoredNamesWrite) {
  const fs::path byName = Copy(Real(1994), "by-name"), byNickname = Copy(Real(1994), "by-nickname");
  const fs::path stored = Dir("stored.csv"), nick = Dir("nick.csv");
  WriteText(stored, std::string(kStatHeader) + "1,NY Jets,Buffalo,23,116,214,1,3,43,166,3\n"
                                               "1,Tampa Bay,Chicago,9,123,181,0,21,66,204,0\n");
  WriteText(nick, std::string(kStatHeader) + "1,jets,Buffalo Bills,23,116,214,1,3,43,166,3\n"
                                             "1,TB,  chicago   BEARS ,9,123,181,0,21,66,204,0\n");
  ASSERT_EQ(Run("import " + stored.string() + " " + byName.string()), 0) << err_;
  ASSERT_EQ(Run("import " + nick.string() + " " + byNickname.string()), 0) << err_;
  EXPECT_EQ(out_, "2 games of week 1 imported, 0 bets and 0 picks graded\n");
  EXPECT_TRUE(ReadText(byName / "SCHED94P.DAT") == ReadText(byNickname / "SCHED94P.DAT"));
  EXPECT_FALSE(ReadText(byName / "SCHED94P.DAT") == ReadText(Real(1994) / "SCHED94P.DAT")) << "the games went in";

  const fs::path untouched = Copy(Real(1994), "untouched"), bad = Dir("bad.csv");
  WriteText(bad, std::string(kStatHeader) + "1,jets,Buffalo,23,116,214,1,3,43,166,3\n"
                                            "1,Los Angeles,Chicago,9,123,181,0,21,66,204,0\n"
                                            "1,Cleveland,Cincinatti,28,107,149,2,20,118,213,2\n");
  EXPECT_EQ(Run("import " + bad.string() + " " + untouched.string()), 1);
  EXPECT_EQ(err_, bad.string() + ":3: visitor 'Los Angeles' fits LA Raiders and LA Rams: give its number or another "
                                 "of its names\n" +
                      bad.string() + ":4: home 'Cincinatti' is not a team; nearest: Cincinnati\n");
  EXPECT_TRUE(ReadText(untouched / "SCHED94P.DAT") == ReadText(Real(1994) / "SCHED94P.DAT")) << "all or nothing";
}

// check reads the names file as the import does; an unsound one stops the import too.
TEST_F(TeamNamesTool, AnUnsoundNamesFileIsToldWithItsLine) {
  const fs::path season = Copy(Real(1994), "season");
  std::string names = ReadText(season / "NAMES94P.TXT");
  const size_t at = names.find("\n7,Dallas Cowboys,DAL\n");
  ASSERT_NE(at, std::string::npos);
  names.replace(at, 22, "\n7,Cowboys,DAL\n");
  WriteText(season / "NAMES94P.TXT", names);
  EXPECT_EQ(Run("check " + season.string()), 1);
  EXPECT_NE(out_.find("NAMES94P.TXT: error: line 9: 'Cowboys' needs a city and a nickname\n"), std::string::npos)
      << out_;
  const fs::path csv = Dir("week1.csv");
  WriteText(csv, std::string(kStatHeader) + "1,NY Jets,Buffalo,23,116,214,1,3,43,166,3\n");
  EXPECT_EQ(Run("import " + csv.string() + " " + season.string()), 1);
  EXPECT_EQ(err_, (season / "NAMES94P.TXT").string() + ":9: 'Cowboys' needs a city and a nickname\n");
}

// A paired playoff game with its final score, shaped season and 1995 sources alike: dump
// writes the score into playoffs.csv and the build makes the very same files of it.
TEST_F(TeamNamesTool, DumpKeepsAPlayoffScore) {
  struct Case {
    std::string name;
    fs::path sources;
    std::string unpaired, paired;  // the first wild card game's row in playoffs.csv
    std::string teams;             // its visitor and home
  };
  const std::vector<Case> cases = {
      {"1994", fs::path(SPW_SEASONS_SRC) / "1994", "18,1,AFC Wild Card Game 1,0,0,NL,0",
       "18,1,AFC Wild Card Game 1,16,11,-30,0", "16,11"},
      {"1995", SPW_SEASON_SRC, "18,1,AFC Wild Card Game 1,0,0,NL", "18,1,AFC Wild Card Game 1,16,12,-30", "16,12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path src = Dir("src" + c.name), built = Dir("built" + c.name);
    fs::create_directories(src);
    for (const auto& entry : fs::directory_iterator(c.sources))
      fs::copy(entry.path(), src / entry.path().filename());
    for (const char* shared : {"help.txt", "opening.txt"})
      fs::copy(fs::path(SPW_SEASON_SRC) / shared, src / shared, fs::copy_options::overwrite_existing);
    std::string playoffs = ReadText(src / "playoffs.csv");
    const size_t at = playoffs.find(c.unpaired);
    ASSERT_NE(at, std::string::npos);
    playoffs.replace(at, c.unpaired.size(), c.paired);
    WriteText(src / "playoffs.csv", playoffs);
    ASSERT_EQ(Run("build " + src.string() + " " + built.string()), 0) << err_;

    const fs::path score = Dir("score" + c.name + ".csv");
    WriteText(score, std::string(kStatHeader) + "18," + c.teams + ",17,88,240,2,20,130,180,0\n");
    ASSERT_EQ(Run("import " + score.string() + " " + built.string()), 0) << err_;

    const fs::path dumped = Dir("dumped" + c.name), rebuilt = Dir("rebuilt" + c.name);
    ASSERT_EQ(Run("dump " + built.string() + " " + dumped.string()), 0) << err_;
    const std::string text = ReadText(dumped / "playoffs.csv");
    EXPECT_NE(text.find(c.paired + ",17,88,240,2,20,130,180,0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n18,2,AFC Wild Card Game 2,0,0,NL" + std::string(c.name == "1994" ? ",0" : "") +
                        ",,,,,,,,\n"),
              std::string::npos)
        << text;
    ASSERT_EQ(Run("build " + dumped.string() + " " + rebuilt.string()), 0) << err_;
    const FileSet first = Listing(built), second = Listing(rebuilt);
    ASSERT_EQ(second.size(), first.size());
    for (const auto& [name, bytes] : first) EXPECT_TRUE(second.at(name) == bytes) << name << " differs";
  }
}

}  // namespace
