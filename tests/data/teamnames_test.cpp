// The season's names file: read back as written, each bad line named, and the matching of a
// team field against a small made-up league.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/teamnames.hpp"

namespace spw {
namespace {

// Four teams, two of one city, as the names file and the teams file would give them.
const std::vector<std::string> kStored = {"", "Dallas", "LA Raiders", "LA Rams", "St. Louis"};
NamesTable Aliases() {
  return {{}, {"Dallas Cowboys", {"DAL"}}, {"Los Angeles Raiders", {"LARD", "RAI"}},
          {"Los Angeles Rams", {"LARM", "RAM"}}, {"St. Louis Cardinals", {"STL"}}};
}

TEST(TeamNames, TheFileReadsBackAsWritten) {
  EXPECT_EQ(NamesFileName(2024), "NAMES24P.TXT");
  EXPECT_EQ(NamesFileName(1995), "NAMES95P.TXT");
  const NamesTable table = Aliases();
  const std::string text = FormatNames(1994, table);
  EXPECT_NE(text.find("\n2,Los Angeles Raiders,LARD,RAI\n"), std::string::npos) << text;
  std::vector<std::string> problems;
  EXPECT_EQ(ParseNames(text, 4, problems), table);
  EXPECT_EQ(problems, std::vector<std::string>{});
  // Comments, blank lines, blanks around fields and CRLF are read past.
  const NamesTable read = ParseNames("# x\r\n\r\n 1 , Dallas Cowboys , DAL \r\n2,Los Angeles Raiders,LARD,RAI\n"
                                     "3,Los Angeles Rams,LARM,RAM\n4,St. Louis Cardinals,STL",
                                     4, problems);
  EXPECT_EQ(problems, std::vector<std::string>{});
  EXPECT_EQ(read, table);
}

TEST(TeamNames, EachBadLineIsNamed) {
  const std::string good2 = "2,Los Angeles Raiders,RAI\n";
  struct Case {
    std::string text;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {"1,Dallas Cowboys\n" + good2, "line 1: needs team,city and nickname,abbreviation"},
      {"3,Dallas Cowboys,DAL\n" + good2, "line 1: team '3' is not 1..2"},
      {"x,Dallas Cowboys,DAL\n" + good2, "line 1: team 'x' is not 1..2"},
      {"1,Dallas Cowboys,DAL\n" + good2 + "1,Dallas Cowboys,DAL\n", "line 3: team 1 again (first at line 1)"},
      {"1,Cowboys,DAL\n" + good2, "line 1: 'Cowboys' needs a city and a nickname"},
      {"1,Dallas Cowboys,D-L\n" + good2, "line 1: abbreviation 'D-L' is not 1..6 letters or digits"},
      {"1,Dallas Cowboys,DALLASX\n" + good2, "line 1: abbreviation 'DALLASX' is not 1..6 letters or digits"},
      {"1,Dallas Cowboys,\n" + good2, "line 1: abbreviation '' is not 1..6 letters or digits"},
      {"1,Dallas Cowboys,DAL,A,B,C,D\n" + good2, "line 1: more than 4 abbreviations"},
      {"1,Dallas " + std::string(40, 'C') + ",DAL\n" + good2, "line 1: the name is longer than 40 characters"},
      {"1,Dallas Cowboys,DAL\n2,Los Angeles Raiders,dal\n", "line 2: abbreviation dal is team 1's already (line 1)"},
      {"1,Dallas Cow\xC3\xB6ys,DAL\n" + good2, "line 1: only printable ASCII is allowed"},
      {good2, "team 1 has no line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    std::vector<std::string> problems;
    ParseNames(c.text, 2, problems);
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0] + " / " + problems.back());
    EXPECT_EQ(problems[0], c.problem);
  }
}

TEST(TeamNames, AFieldMatchesEachOfATeamsNames) {
  struct Case {
    const char* text;
    int team;
    std::vector<int> fits;
    std::vector<std::string> nearest;
  };
  const std::vector<Case> cases = {
      {"Dallas", 1, {}, {}},                 // stored name
      {"  dallas   COWBOYS ", 1, {}, {}},    // city and nickname, any case and blanks
      {"cowboys", 1, {}, {}},                // nickname
      {"dal", 1, {}, {}},                    // abbreviation
      {"LA Rams", 3, {}, {}},
      {"Los Angeles Rams", 3, {}, {}},
      {"rai", 2, {}, {}},
      {"LARM", 3, {}, {}},
      {"St Louis", 4, {}, {}},               // a period is a blank
      {"st.louis", 4, {}, {}},
      {"Cardinals", 4, {}, {}},
      {"Los Angeles", 0, {2, 3}, {}},        // the city of two teams
      {"la", 0, {2, 3}, {}},                 // the stored names' city
      {"Dalas", 0, {}, {"Dallas"}},          // one letter off
      {"Cowboyz", 0, {}, {"Cowboys"}},
      {"Rims", 0, {}, {"Rams"}},             // one off Rams, two off Raiders: not near
      {"RAN", 0, {}, {"RAI", "RAM"}},        // as near: in number order
      {"Los Angeles Raid", 0, {}, {"Los Angeles Rams", "Los Angeles Raiders"}},  // nearest first
      {"Xyzzy", 0, {}, {}},                  // near nothing
      {"", 0, {}, {}},
  };
  const NamesTable aliases = Aliases();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TeamMatch m = MatchTeam(c.text, kStored, aliases);
    EXPECT_EQ(m.team, c.team);
    EXPECT_EQ(m.fits, c.fits);
    EXPECT_EQ(m.nearest, c.nearest);
  }
  // Without the names file a team has its stored name alone.
  EXPECT_EQ(MatchTeam("LA Rams", kStored, {}).team, 3);
  EXPECT_EQ(MatchTeam("Rams", kStored, {}).team, 0);
}

TEST(TeamNames, EditDistance) {
  EXPECT_EQ(EditDistance("", ""), 0);
  EXPECT_EQ(EditDistance("dalas", "dallas"), 1);
  EXPECT_EQ(EditDistance("kitten", "sitting"), 3);
  EXPECT_EQ(EditDistance("jets", "jest"), 2);
  EXPECT_EQ(EditDistance("abc", ""), 3);
}

}  // namespace
}  // namespace spw
