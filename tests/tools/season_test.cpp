// The season builder run as a program over small source fixtures.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/interrupted_replacement.hpp"
#include "data/lock_holder.hpp"
#include "data/scratch_season.hpp"
#include "store/records.hpp"
#include "store/helpfile.hpp"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// The names ReadAll fetches and RoundTrip compares, so a file left out here would go unchecked in
// the byte-for-byte tests. The explicit 6 has to match the list: with fewer names the remaining
// pointers would be null and could not be joined to a path.
const std::array<const char*, 6> kOutputs = {"SCHED95P.DAT", "SPW1994.DAT", "TEAMS95P.DAT",
                                             "SPW.IDX",      "SPW.TXT",     "SPW-OPN.DAT"};

const char* kGameHeader =
    "week,visitor,home,line,visitor_points,visitor_rush,visitor_pass,visitor_turnovers,"
    "home_points,home_rush,home_pass,home_turnovers\n";

// An edit of a source's text: the first from becomes to (which must be there).
std::function<void(std::string&)> Replace(const std::string& from, const std::string& to) {
  // Captures by copy, because the case tables keep the returned function and run it long after the
  // arguments of Replace are gone. The ASSERT inside returns from this lambda alone: a missing
  // text is reported as a failure, but the test goes on with the source unedited.
  return [=](std::string& text) {
    // Just the first match is edited, so patterns such as "\n1,1,30," begin with a newline to pin
    // them to the start of a row; without it they could match inside a longer number.
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    // The length is in bytes, so a UTF-8 character given as from goes whole: replacing "░" with
    // nothing removes three bytes and leaves the picture line one character short.
    text.replace(at, from.size(), to);
  };
}

// Round robin by the circle method: round r of n teams (n even), as (visitor, home) pairs.
std::vector<std::pair<int, int>> Round(const std::vector<int>& teams, int r) {
  // An even count is needed, or one team would be left without an opponent. There are n - 1
  // different rounds before pairings repeat, so the 16 rounds taken by Games hold no pairing twice
  // with 30 teams (29 rounds) or with 28 (27 rounds).
  int n = static_cast<int>(teams.size());
  std::vector<std::pair<int, int>> pairs;
  // The last team stays put and hosts in every round while the others turn past it. With teams
  // 1..30, round 0 gives 1 at 30 and round 1 gives 2 at 30, the two games that many of the edits
  // below look for.
  pairs.push_back({teams[static_cast<size_t>(r % (n - 1))], teams.back()});
  for (int i = 1; i < n / 2; ++i) {
    // Pairs the places i ahead of and i behind the turning one. Adding n - 1 keeps the left side
    // of % from going negative. Round 0 of 30 teams with i = 1 gives a = 1 and b = (0 - 1 + 29) %
    // 29 = 28, so team 2 visits team 29; i = 2 gives 3 at 28.
    int a = (r + i) % (n - 1), b = (r - i + (n - 1)) % (n - 1);
    pairs.push_back({teams[static_cast<size_t>(a)], teams[static_cast<size_t>(b)]});
  }
  return pairs;
}

// 16 rounds in weeks 1..16; half of round 16's games are moved to week 17, so their teams
// have the bye in week 16 and all others in week 17.
std::string Games(const std::vector<int>& teams, bool played) {
  std::string out = kGameHeader;
  for (int r = 0; r < 16; ++r) {
    auto pairs = Round(teams, r);
    for (size_t k = 0; k < pairs.size(); ++k) {
      // With 30 teams round 16 has 15 games: the eight with even k go to week 17 and the seven
      // others stay in week 16. Each team still has 16 games, in weeks that rise, with one week
      // off.
      int week = (r == 15 && k % 2 == 0) ? 17 : r + 1;
      // Lines are in tenths of a point, so -35 means 3.5 points. 1000 is the stored mark for no
      // line, written as NL in the sources. The first game of a round has k = 0 and therefore NL,
      // which the edits matching "1,1,30,NL," count on.
      int line = (k % 3 == 0) ? 1000 : (k % 3 == 1 ? -35 : 0);
      std::ostringstream row;
      row << week << "," << pairs[k].first << "," << pairs[k].second << ","
          << (line == 1000 ? std::string("NL") : std::to_string(line));
      // The figures vary with game and round so that a field put in the wrong place is likely to
      // show. Row 1,1,30 has k = 0 and r = 0 and reads NL,0,80,150,0,0,100,210,0. k is unsigned
      // but at most 14 here, so 210 - k does not wrap.
      if (played) {
        row << "," << (k + r) % 35 << "," << 80 + k << "," << 150 + r << "," << k % 4 << "," << (k * 7) % 31
            << "," << 100 + r << "," << 210 - k << "," << r % 3;
      } else {
        // Eight zeros stand for a game not played yet. The fields must still be present, since a
        // row with fewer than twelve is refused.
        row << ",0,0,0,0,0,0,0,0";
      }
      out += row.str() + "\n";
    }
  }
  return out;
}

// Dates one week apart as YYMMDD, on a simple calendar of 30-day months that begins with September
// 1995. firstDay counts from 1. The weeks used here end in January, so no impossible date such as
// 30 February comes up.
std::string Weeks(int count, int firstDay) {
  std::string out = "week,date\n";
  for (int w = 1; w <= count; ++w) {
    int day = firstDay + 7 * (w - 1);
    // Weeks(21, 3) ends with day 3 + 140 = 143: month 9 + 142 / 30 = 13 and day of month 142 % 30
    // + 1 = 23. Month 13 then carries into the next year, which gives 960123, the date the layout
    // test expects for week 21.
    int month = 9 + (day - 1) / 30, dom = (day - 1) % 30 + 1;
    int year = 95 + (month - 1) / 12;
    month = (month - 1) % 12 + 1;
    char date[16];
    std::snprintf(date, sizeof date, "%02d%02d%02d", year % 100, month, dom);
    out += std::to_string(w) + "," + date + "\n";
  }
  return out;
}

std::string Help() {
  std::string out = "# Fixture help\r\n\r\n";
  for (int t : spw::kRequiredHelpTopics) {
    out += "@topic " + std::to_string(t) + "\r\n";
    // Leaves the "@topic 245" line bare, so that the "@topic" line of the next required topic
    // follows at once and both lead to one section. The layout test expects that next topic to be
    // 250.
    if (t == 245) continue;  // shares the next section
    out += "Title of " + std::to_string(t) + "\r\n\r\n  Help for topic " + std::to_string(t) + ".\r\n";
    // A longer body whose lines start with '#'. Outside a section such a line is a comment, but
    // inside one it is text and has to reach SPW.TXT. The twenty lines also set where topic 20
    // begins.
    if (t == 10) {
      for (int k = 0; k < 20; ++k) out += "# line " + std::to_string(k) + " of a longer section\r\n";
    }
    out += "\r\n\r\n";  // trailing blank lines are dropped
  }
  return out;
}

std::string Opening() {
  std::string out;
  for (int row = 1; row <= 25; ++row) {
    std::string line;
    if (row == 2 || row == 4) {
      // The frame rows add up to 80 columns: 23 blanks, a corner, 30 bars, a corner and 25 blanks.
      // Row 3 has the same frame around 28 characters of title and two more blanks. The count is
      // in characters, since the box characters take three bytes each in UTF-8.
      line = std::string(23, ' ') + (row == 2 ? "╔" : "╚");
      for (int k = 0; k < 30; ++k) line += "═";
      line += (row == 2 ? "╗" : "╝") + std::string(25, ' ');
    } else if (row == 3) {
      line = std::string(23, ' ') + "║" + "     S P R E A D W I S E    " + "  ║" + std::string(25, ' ');
    } else {
      for (int k = 0; k < 80; ++k) line += (row + k) % 7 == 0 ? "░" : " ";
    }
    out += line + "\n";
  }
  out += "@colors\n@color b 31\n@color t 112\n@color 0 0\n";
  for (int row = 1; row <= 25; ++row) {
    // One legend letter per cell, background at first. The letters are single bytes, so here a
    // byte index is also a column: replacing 32 letters from index 23 colors just the frame in
    // rows 2 to 4. The last row takes '0', so that attribute 0 is covered as well.
    std::string marks(80, 'b');
    if (row >= 2 && row <= 4) marks.replace(23, 32, std::string(32, 't'));
    if (row == 25) marks = std::string(80, '0');
    out += marks + "\n";
  }
  return out;
}

// A complete set of good sources, returned by value, so each test or case can damage its own copy.
// The refusal tests rely on it having no fault: the message they look for must come from their one
// edit.
Files Fixture() {
  Files f;
  std::string teams = "team,name,division,home_field\n";
  for (int t = 1; t <= 30; ++t) {
    // Team 30 has 12 characters but 15 bytes in UTF-8, which shows that the limit of 13 counts
    // characters. Its accents also exercise the conversion to code page 437, and its name turns up
    // in messages and exports further on.
    std::string name = t == 7 ? "Cleveland" : t == 30 ? "Señores Épée" : "Team " + std::to_string(t);
    // Five teams to a division: teams 1..5 are in division 1 and teams 26..30 in division 6.
    // home_field runs through 0..9, the whole range allowed. Team 7 becomes "7,Cleveland,2,7", the
    // row several edits look for.
    teams += std::to_string(t) + "," + name + "," + std::to_string((t - 1) / 5 + 1) + "," + std::to_string(t % 10) + "\n";
  }
  f["teams.csv"] = "# fixture teams\n" + teams;
  f["weeks.csv"] = Weeks(21, 3);
  std::vector<int> all, old;
  for (int t = 1; t <= 30; ++t) {
    all.push_back(t);
    // Teams 4 and 14 are new: they play this season but have no games last season. Leaving out two
    // keeps the count even, 28, as Round requires.
    if (t != 4 && t != 14) old.push_back(t);
  }
  f["schedule.csv"] = Games(all, false);
  std::string playoffs = "week,game,caption,visitor,home,line\n";
  // Games in weeks 18 to 21, eleven in all. The first one, 3 at 9 with line -25, is the only one
  // paired; the others have both teams 0 and no line, which is how a playoff game not decided yet
  // is written.
  const int counts[] = {4, 4, 2, 1};
  for (int w = 18; w <= 21; ++w)
    for (int g = 1; g <= counts[w - 18]; ++g)
      playoffs += std::to_string(w) + "," + std::to_string(g) + "," + (w == 21 ? "Super Bowl XXX" : "Round " + std::to_string(w) + " game " + std::to_string(g)) +
                  (w == 18 && g == 1 ? ",3,9,-25\n" : ",0,0,NL\n");
  f["playoffs.csv"] = playoffs;
  f["lastseason_weeks.csv"] = Weeks(17, 4);
  f["lastseason.csv"] = Games(old, true);
  f["help.txt"] = Help();
  f["opening.txt"] = Opening();
  return f;
}

// Runs the spw-season program in a scratch directory and looks at what it leaves: exit status,
// both output streams and files. Tests write sources with Write, call Build, Dump or Run, then
// compare with Read, ReadAll or Listing. out_ and err_ hold the last run alone, so they must be
// checked before the next one.
class SeasonTool : public ::testing::Test {
 protected:

  // Forms a path under the scratch directory and creates nothing, so a test can name a directory
  // the command itself has to make.
  fs::path Dir(const std::string& name) const { return root_ / name; }

  // Creates dir when needed and overwrites the files named, leaving others in place. That lets a
  // test replace one file of a built season. An empty map just makes the directory. Binary mode
  // keeps CR LF and the bytes of the data files as given.
  static void Write(const fs::path& dir, const Files& files) {
    fs::create_directories(dir);
    for (const auto& [name, content] : files) {
      std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
      out << content;
    }
  }
  // A file that cannot be opened reads as an empty string, so two missing files compare equal. A
  // test that needs a file to be there has to check that separately.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Reads just the six built files; an absent one appears as an empty string. For stray files or
  // leftovers use Listing, which takes whatever the directory holds.
  static Files ReadAll(const fs::path& dir) {
    Files files;
    for (const char* name : kOutputs) files[name] = Read(dir / name);
    return files;
  }
  // Runs spw-season; returns its exit status and keeps standard output in out_ and standard
  // error in err_.
  int Run(const std::string& args) {
    // The streams are kept beside the test's directories, and removed once read, so they do not
    // turn up in a Listing of what the command wrote. The shell interprets args, which is also
    // what lets a test feed standard input with "< file".
    fs::path outFile = root_ / "stdout.txt", errFile = root_ / "stderr.txt";
    std::string command =
        std::string(SPW_SEASON_BIN) + " " + args + " >" + outFile.string() + " 2>" + errFile.string();
    int status = std::system(command.c_str());
    out_ = Read(outFile);
    err_ = Read(errFile);
    fs::remove(outFile);
    fs::remove(errFile);
    // system returns a wait status, not the exit code, so it has to be unpacked. -1 stands for an
    // end by signal and matches none of the codes the tests expect: 0 for success, 1 for a refusal
    // or errors found, 2 for wrong use.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Options go in front of the directories. Without any, the command gets an extra blank that the
  // shell ignores.
  int Build(const fs::path& src, const fs::path& out, const std::string& options = "") {
    return Run("build " + options + " " + src.string() + " " + out.string());
  }
  int Dump(const fs::path& dat, const fs::path& out, const std::string& options = "") {
    return Run("dump " + options + " " + dat.string() + " " + out.string());
  }
  // Every name in dir with its content ("<dir>" for a directory).
  static Files Listing(const fs::path& dir) {
    // Names starting with a dot are included, so temporary files left behind make a comparison
    // fail. Subdirectories are noted but not entered. Regular entries are opened and read, so do
    // not use this on a directory that holds a FIFO: opening one waits for a writer.
    Files files;
    for (const auto& entry : fs::directory_iterator(dir))
      files[entry.path().filename().string()] = entry.is_directory() ? "<dir>" : Read(entry.path());
    return files;
  }
  // Counts line ends, which equals the number of messages as long as each message is one line.
  size_t ErrorLines() const { return static_cast<size_t>(std::count(err_.begin(), err_.end(), '\n')); }

  // A directory that does not exist counts as empty, because a refused command may stop before
  // creating its output directory.
  static bool Empty(const fs::path& dir) { return !fs::exists(dir) || fs::is_empty(dir); }

  // Builds the sources and expects the refusal with message, and nothing written.
  void ExpectBuildRefuses(const Files& sources, const char* message) {
    // Both directories are cleared first. A source left from the case before would hide a missing
    // one, and an old output would make the final check fail for the wrong reason.
    fs::remove_all(Dir("src"));
    fs::remove_all(Dir("out"));
    Write(Dir("src"), sources);
    EXPECT_EQ(Build(Dir("src"), Dir("out")), 1);
    EXPECT_NE(err_.find(message), std::string::npos) << err_;
    EXPECT_TRUE(Empty(Dir("out")));
  }

  // Builds, dumps, builds again and expects the same bytes.
  void RoundTrip(const fs::path& src) {
    // The directories "built", "dumped" and "rebuilt" must be absent or empty, since without
    // --force the commands refuse to replace files. An ASSERT here ends RoundTrip but not the test
    // that called it, so that test goes on to its next statement.
    ASSERT_EQ(Build(src, Dir("built")), 0) << err_;
    ASSERT_EQ(Dump(Dir("built"), Dir("dumped")), 0) << err_;
    ASSERT_EQ(Build(Dir("dumped"), Dir("rebuilt")), 0) << err_;
    Files first = ReadAll(Dir("built")), second = ReadAll(Dir("rebuilt"));
    // Compares with == inside EXPECT_TRUE so that a failure prints the file's name and not the
    // binary content of both files.
    for (const char* name : kOutputs) EXPECT_TRUE(first[name] == second[name]) << name << " differs";
  }

  // root_ is initialised from scratch_, and members are initialised in the order of declaration,
  // so scratch_ has to stay above root_.
  spw::testing::ScratchSeason scratch_{spw::testing::kNoSeason};
  const fs::path root_ = scratch_.Path();
  std::string out_, err_;
};

// Reads a 16-bit number stored low byte first; offset + 1 must be inside bytes. The casts to
// uint8_t keep a byte of 0x80 or more from being sign-extended: E8 03 gives 0xE8 + 0x300 = 1000.
// The result is unsigned, so a stored -25 (E7 FF) comes back as 65511.
uint16_t Word(const std::string& bytes, size_t offset) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) | (static_cast<uint8_t>(bytes[offset + 1]) << 8));
}

// Pins the binary layout field by field. The round-trip tests cannot do this, since build and dump
// could share the same wrong idea of it and still agree.
TEST_F(SeasonTool, BuildsTheLayouts) {
  Write(Dir("src"), Fixture());
  ASSERT_EQ(Build(Dir("src"), Dir("out")), 0) << err_;
  Files out = ReadAll(Dir("out"));
  // The sizes follow from the records: 515 of 24 bytes for the schedule, 485 of 24 for last
  // season, 78 bytes and 30 names of 13 for the teams, 7 bytes and 25 * 80 cells of two bytes for
  // the picture, and 6 bytes per topic for the index.
  EXPECT_EQ(out["SCHED95P.DAT"].size(), 12360u);
  EXPECT_EQ(out["SPW1994.DAT"].size(), 11640u);
  EXPECT_EQ(out["TEAMS95P.DAT"].size(), 468u);
  EXPECT_EQ(out["SPW-OPN.DAT"].size(), 4007u);
  EXPECT_EQ(out["SPW.IDX"].size(), spw::kRequiredHelpTopics.size() * 6);
  // The files written on the way to a replacement have names that begin with a dot; after a
  // successful build none may remain.
  for (const auto& entry : fs::directory_iterator(Dir("out")))
    EXPECT_FALSE(entry.path().filename().string().starts_with("."));

  const std::string& sched = out["SCHED95P.DAT"];
  // The schedule starts with 30 words of home-field points, team t at byte 2 * (t - 1), which ends
  // at byte 60 where the dates begin.
  EXPECT_EQ(Word(sched, 2 * 6), 7);                // home field of team 7
  EXPECT_EQ(sched.substr(60, 6), "950903");        // week 1, record 11 of 6
  EXPECT_EQ(sched.substr(180, 6), "960123");       // week 21
  // The 21 dates of six bytes fill bytes 60 to 185. The rest of the header, up to byte 312 where
  // record 14 starts, has to be zero.
  EXPECT_EQ(std::string(sched.begin() + 186, sched.begin() + 312), std::string(126, '\0'));
  // Team 1 slot 0 = record 14, team 30 slot 15 = record 493: rising weeks, both copies equal.
  for (int t = 1; t <= 30; ++t) {
    int last = 0;
    for (int s = 0; s < 16; ++s) {
      // Team t's slot s is record 16 * t + s - 2 counted from 1, hence the 3 when counting from 0.
      // Team 1 slot 0 gives 13 * 24 = 312 and team 30 slot 15 gives 492 * 24, record 493.
      size_t at = static_cast<size_t>(16 * t + s - 3) * 24;
      int week = Word(sched, at);
      // last starts at 0, so this also rules out an unfilled slot with week 0.
      EXPECT_GT(week, last) << "team " << t << " slot " << s;
      last = week;
      // Bytes 2 and 12 hold the visitor and the home team. Taking t from their sum gives the
      // opponent whichever side t is on: for team 1 in week 1, 1 + 30 - 1 = 30.
      int other = Word(sched, at + 2) + Word(sched, at + 12) - t;
      bool copy = false;
      // The opponent's copy is found by comparing all 24 bytes, so the two must agree in teams,
      // statistics and line, and not just in the week.
      for (int k = 0; k < 16; ++k) {
        size_t o = static_cast<size_t>(16 * other + k - 3) * 24;
        if (sched.compare(o, 24, sched, at, 24) == 0) copy = true;
      }
      EXPECT_TRUE(copy) << "team " << t << " slot " << s;
    }
  }
  EXPECT_EQ(sched.substr(503 * 24, 24), "Super Bowl XXX          ");  // caption record 504
  // The first playoff game: visitor 3 at byte 2, home team 9 at byte 12, line -25 in the last
  // word. The length 24 is needed because the literal holds zero bytes, and without it the string
  // would end at the first one.
  EXPECT_EQ(sched.substr(504 * 24, 24), std::string("\0\0\3\0\0\0\0\0\0\0\0\0\x9\0\0\0\0\0\0\0\0\0\xE7\xFF", 24));
  EXPECT_EQ(Word(sched, 514 * 24 + 22), 1000);     // final = game record 515, no line

  const std::string& teams = out["TEAMS95P.DAT"];
  // Names are 13 bytes wide and padded with blanks, team t at 78 + 13 * (t - 1). For team 30 the
  // expected text is split after \x82, since otherwise the following 'e' would be read as another
  // hex digit of the escape.
  EXPECT_EQ(teams.substr(78 + 6 * 13, 13), "Cleveland    ");
  EXPECT_EQ(teams.substr(78 + 29 * 13, 13), "Se\xA4ores \x90p\x82" "e ");  // code page 437
  // The divisions are words at the start of the file, team t at byte 2 * (t - 1), so byte 58
  // belongs to team 30.
  EXPECT_EQ(Word(teams, 58), 6);

  const std::string& last = out["SPW1994.DAT"];
  EXPECT_EQ(last.substr(0, 6), "950904");
  // Last season has five records before the slots, where the schedule has thirteen. Team 4's
  // sixteen slots therefore start at record index 16 * 3 + 5 = 53 and take 384 bytes, all zero for
  // a team without games.
  EXPECT_EQ(std::string(last.begin() + (16 * 3 + 5) * 24, last.begin() + (16 * 3 + 21) * 24), std::string(384, '\0'))
      << "new team 4 has no last season";
  EXPECT_EQ(Word(last, 5 * 24), 1);  // team 1 slot 0 = record 6

  const std::string& txt = out["SPW.TXT"];
  const std::string& idx = out["SPW.IDX"];
  EXPECT_TRUE(txt.starts_with("Title of 10\r\n\r\n  Help for topic 10.\r\n# line 0"));
  // A line holding a single bar ends a section; the next one begins right after its three bytes.
  size_t second = txt.find("|\r\n") + 3;
  // An index entry is six bytes: four of offset, then the topic number. Topic 20 is the second
  // entry. Word reads the low half of the offset, which is enough for a section that starts this
  // early in the text.
  EXPECT_EQ(Word(idx, 6 + 4), 20);
  EXPECT_EQ(Word(idx, 6), second);
  EXPECT_EQ(txt.substr(second, 31), "Title of 20\r\n\r\n  Help for topic");
  // 245 shares the section of 250: same offset.
  const auto place = [](int topic) {
    // Gives the byte where a topic's index entry starts, as entries follow the order of
    // kRequiredHelpTopics. The topic must be in that list, or the result points past the index.
    const auto* at = std::find(spw::kRequiredHelpTopics.begin(), spw::kRequiredHelpTopics.end(), topic);
    return 6 * static_cast<size_t>(at - spw::kRequiredHelpTopics.begin());
  };
  const size_t at245 = place(245), at250 = place(250);
  EXPECT_EQ(Word(idx, at245 + 4), 245);
  EXPECT_EQ(Word(idx, at250 + 4), 250);
  EXPECT_EQ(idx.substr(at245, 4), idx.substr(at250, 4));
  EXPECT_EQ(txt.find("\r\n\r\n|"), std::string::npos) << "trailing blank lines dropped";

  const std::string& opn = out["SPW-OPN.DAT"];
  EXPECT_EQ(opn.substr(0, 7), std::string("\xFD\0\xB8\0\0\xA0\x0F", 7));
  // Behind the 7-byte header each cell is a character byte followed by its attribute byte, row by
  // row. The corner "╔" is 0xC9 in code page 437 and has attribute 112, from legend letter t. The
  // last cell, number 1999, checks attribute 0, and byte 8 the background 31 of the first cell.
  size_t corner = 7 + 2 * (80 + 23);  // row 2, column 24
  EXPECT_EQ(static_cast<uint8_t>(opn[corner]), 0xC9);
  EXPECT_EQ(static_cast<uint8_t>(opn[corner + 1]), 112);
  EXPECT_EQ(static_cast<uint8_t>(opn[7 + 2 * 1999 + 1]), 0);
  EXPECT_EQ(static_cast<uint8_t>(opn[8]), 31);
}

TEST_F(SeasonTool, RefusesBadSourcesAndWritesNothing) {
  // Returns the first row below the header with its newline included. Removing that text therefore
  // leaves no blank line, and a row made from it can be appended to the source as a complete line.
  // The text needs a header and at least one row.
  auto firstRowOf = [](const std::string& text) { return text.substr(text.find('\n') + 1, text.find('\n', text.find('\n') + 1) - text.find('\n')); };
  struct Case {
    const char* what;
    const char* file;
    std::function<void(std::string&)> edit;
    const char* message;
  };
  // One damaged file per case, with the rest of the fixture good. Taking out game 1 at 30 leaves
  // teams 1 and 30 with 15 games each, though just team 1's message is looked for. Moving the week
  // 2 game 2 at 30 to week 1 gives both of its teams a second game there. The duplicate case
  // changes NL to -30, because it is about two rows that disagree on one game.
  const std::vector<Case> cases = {
      {"15 games, two byes", "schedule.csv", [&](std::string& t) { Replace(firstRowOf(t), "")(t); },
       "schedule.csv: team 1 (Team 1) has 15 games, needs 16"},
      {"listed twice, different line", "schedule.csv",
       [&](std::string& t) { std::string row = firstRowOf(t); t += row.substr(0, row.find("NL")) + "-30" + row.substr(row.find("NL") + 2); },
       "is listed again (first at line 2) with different values"},
      {"twice in a week", "schedule.csv", Replace("\n2,2,30,", "\n1,2,30,"), "plays twice in week 1"},
      {"plays itself", "schedule.csv", Replace("\n1,1,30,", "\n1,30,30,"), "team 30 (Se\xC3\xB1ores \xC3\x89p\xC3\xA9" "e) cannot play itself"},
      {"14-character name", "teams.csv", Replace("Cleveland", "Cleveland Brwn"),
       "teams.csv:9: name 'Cleveland Brwn' is 14 characters, at most 13"},
      {"name outside code page 437", "teams.csv", Replace("Cleveland", "Cleve\xE2\x82\xAC"), "teams.csv:9: name"},
      {"team 31", "schedule.csv", Replace("\n1,1,30,", "\n1,31,30,"), "schedule.csv:2: visitor: team 31 out of range 1..30"},
      {"missing help topic", "help.txt", Replace("@topic 225\r\n", "@topic 226\r\n"),
       "help.txt: no section for topic 225"},
      {"help line too long", "help.txt", Replace("  Help for topic 20.", std::string(70, 'x')),
       "is 70 characters, at most 69"},
      {"bad date", "weeks.csv", Replace("950903", "951303"), "weeks.csv:2: date '951303' is not YYMMDD"},
      {"division unused", "teams.csv",
       [](std::string& t) {
         // Moves teams 6 to 10 to division 1. ",2," can match the division field alone: the team
         // number has no comma before it and home_field none after it. The loop ends because the
         // replacement does not contain the text searched for.
         for (size_t at = t.find(",2,"); at != std::string::npos; at = t.find(",2,")) t.replace(at, 3, ",1,");
       }, "division 2 (American Central) has no team"},
      {"new team last season", "lastseason.csv", Replace("\n1,1,30,", "\n1,4,30,"), "lastseason.csv:2: team 4 (Team 4) is a new team"},
      {"short picture line", "opening.txt", Replace("░", ""), "opening.txt:1: picture line is 79 characters, needs 80"},
      {"picture outside code page 437", "opening.txt", Replace("░", "\xE2\x82\xAC"),
       "opening.txt:1: picture line has a character not in code page 437"},
      {"undefined legend", "opening.txt", Replace("\nbbbb", "\nbbbQ"), "legend character 'Q' has no '@color' line"},
      {"playoff one team only", "playoffs.csv", Replace(",3,9,-25", ",3,0,-25"), "playoffs.csv:2: visitor and home"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh fixture for each case, so that the edits do not pile up.
    Files files = Fixture();
    c.edit(files[c.file]);
    ExpectBuildRefuses(files, c.message);
  }
}

// What the help viewer could not show as written: each breaks one rule of a help section.
TEST_F(SeasonTool, RefusesHelpTheViewerCannotShow) {
  const std::string text20 = "  Help for topic 20.\r\n";
  std::string long20;
  // 83 lines on top of the title, the blank line and the one text line make a section of 86, one
  // more than allowed.
  for (int k = 0; k < 83; ++k) long20 += "  line " + std::to_string(k) + "\r\n";
  struct Case {
    const char* what;
    std::function<void(std::string&)> edit;
    const char* message;
  };
  const std::vector<Case> cases = {
      // The section of topic 20 starts at line 29, its text at line 32.
      {"line starts with a bar", Replace(text20, "|lp\r\n"), "help.txt:32: a line may not start with '|'"},
      {"not ASCII", Replace(text20, "caf\xC3\xA9\r\n"), "help.txt:32: column 4: only ASCII characters 32..126"},
      {"topic twice", Replace("@topic 227\r\n", "@topic 225\r\n"), "topic 225 already has a section (line"},
      {"86 lines", Replace(text20, text20 + long20), "help.txt:29: section has 86 lines, at most 85"},
      {"text before the first section", Replace("# Fixture help", "Fixture help"),
       "help.txt:1: text outside a section"},
      {"no title", Replace("Title of 20\r\n", "\r\n"), "help.txt:29: a section is a title line, a blank line"},
      {"text on the hidden line", Replace("Title of 20\r\n\r\n", "Title of 20\r\nSee also\r\n"),
       "help.txt:29: a section is a title line, a blank line"},
      {"nothing to show", Replace("\r\n" + text20, "\r\n"), "help.txt:29: a section is a title line, a blank line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Files files = Fixture();
    c.edit(files["help.txt"]);
    ExpectBuildRefuses(files, c.message);
  }
}

TEST_F(SeasonTool, FailedBuildKeepsEarlierOutputs) {
  Write(Dir("src"), Fixture());
  ASSERT_EQ(Build(Dir("src"), Dir("out")), 0) << err_;
  Files before = ReadAll(Dir("out"));
  Files bad = Fixture();
  // The row is well formed and its division exists, so the build gets as far as counting the teams
  // and refuses 31.
  bad["teams.csv"] += "31,Extra,1,0\n";
  Write(Dir("src"), bad);
  // --force is given so that the refusal has to come from the bad source. Without it the build
  // would stop because its outputs are already there, and the test would show nothing.
  EXPECT_EQ(Build(Dir("src"), Dir("out"), "--force"), 1);
  EXPECT_NE(err_.find("teams.csv: 31 teams, needs 30"), std::string::npos) << err_;
  EXPECT_EQ(ReadAll(Dir("out")), before);
}

// A season directory that another process holds may not be rebuilt, even with --force, and the
// message names the holder and its process number.
TEST_F(SeasonTool, BuildLeavesASeasonInUseAlone) {
  Write(Dir("src"), Fixture());
  ASSERT_EQ(Build(Dir("src"), Dir("out")), 0) << err_;
  Files before = ReadAll(Dir("out"));
  // The holder is a process of its own and has to live until the comparison at the end. Holding is
  // asserted first, because without the lock the forced build would go through and the failure
  // would be misleading.
  spw::testing::LockHolderProcess program(Dir("out").string(), "spreadwise");
  ASSERT_TRUE(program.Holding());
  EXPECT_EQ(Build(Dir("src"), Dir("out"), "--force"), 1);
  EXPECT_NE(err_.find(": This season directory is in use by spreadwise (process " + std::to_string(program.Pid()) +
                      "). Quit it first; nothing was written."),
            std::string::npos)
      << err_;
  EXPECT_EQ(ReadAll(Dir("out")), before);
}

TEST_F(SeasonTool, DumpThenBuildGivesTheSameBytes) {
  Write(Dir("src"), Fixture());
  RoundTrip(Dir("src"));
  // The dumped opening picture carries a legend of its own.
  std::string opening = Read(Dir("dumped") / "opening.txt");
  // The fixture calls attribute 31 'b', the dump calls it 'A'. The sources a dump writes may thus
  // differ from the ones built, as long as they build to the same bytes.
  EXPECT_NE(opening.find("@colors\n@color A 31\n"), std::string::npos);
}

// The real season that ships and the made-up one of the tests: their sources round-trip, and
// the files the build made, dumped and built again, are those files byte for byte.
TEST_F(SeasonTool, BuiltSeasonsRoundTrip) {
  // Each pair is a source directory and the directory of the files built from it beforehand.
  const std::vector<std::pair<fs::path, fs::path>> seasons = {{SPW_SEASON_SRC, SPW_SHIPPED_DIR},
                                                              {SPW_FIXTURE_SRC, SPW_SEASON_DIR}};
  for (const auto& [src, built] : seasons) {
    SCOPED_TRACE(built.string());
    // Skipping leaves the whole test, so when the first season is not built the second one is not
    // tried either.
    if (!fs::exists(built / "SCHED95P.DAT")) GTEST_SKIP() << "season files not built";
    // The directories are reused for both seasons and cleared each time, since the commands would
    // refuse files already there. For the same reason "dumped" and "rebuilt" are cleared again
    // after RoundTrip.
    for (const char* dir : {"built", "dumped", "rebuilt"}) fs::remove_all(Dir(dir));
    RoundTrip(src);
    fs::remove_all(Dir("dumped"));
    fs::remove_all(Dir("rebuilt"));
    // Starts from the files built beforehand, where RoundTrip started from a build of its own.
    // This shows that those very files can be expressed as sources without loss.
    ASSERT_EQ(Dump(built, Dir("dumped")), 0) << err_;
    ASSERT_EQ(Build(Dir("dumped"), Dir("rebuilt")), 0) << err_;
    Files shipped = ReadAll(built), again = ReadAll(Dir("rebuilt"));
    for (const char* name : kOutputs) {
      // Read gives an empty string for a missing file, and two empty strings would pass the
      // comparison below.
      EXPECT_FALSE(shipped[name].empty()) << name;
      EXPECT_TRUE(shipped[name] == again[name]) << name << " differs";
    }
  }
}

TEST_F(SeasonTool, DumpRefusesWhatTheSourcesCannotHold) {
  Write(Dir("src"), Fixture());
  ASSERT_EQ(Build(Dir("src"), Dir("good")), 0) << err_;
  const Files good = ReadAll(Dir("good"));
  // A case overwrites one byte of a good build. What it breaks is a thing that the CSV and text
  // sources have no place for, or that build would not accept back.
  struct Case {
    const char* what;
    const char* file;
    size_t offset;
    char byte;
    const char* message;
  };
  // Team 1 slot 0 is record 14 (byte 312); its line is the last word.
  const std::vector<Case> cases = {
      {"copies of last season differ", "SPW1994.DAT", 120 + 22, 5, "the two copies of the week 1 game differ"},
      {"reserved byte", "SCHED95P.DAT", 216, 1, "SCHED95P.DAT: the reserved and unused bytes of the header (bytes 186..311) must be zero, byte 216"},
      {"new team slot", "SPW1994.DAT", (16 * 13 + 5) * 24 + 3, 1, "the slots of new team 14"},
      {"tab in help", "SPW.TXT", 2, '\t', "SPW.TXT: section of topic 10 at byte 0: a line holds a character outside ASCII"},
      {"character 0 in picture", "SPW-OPN.DAT", 7, '\0', "row 1 column 1 holds character 0"},
      {"division out of range", "TEAMS95P.DAT", 0, 9, "division 9 out of range 1..6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Files files = good;
    // For the first case byte 142 is the low half of the line in record 6 of last season, team 1's
    // first game. 1000 is stored as E8 03, so 05 makes it 773, while team 30's copy of the game
    // keeps 1000.
    files[c.file][c.offset] = c.byte;
    fs::remove_all(Dir("dat"));
    fs::remove_all(Dir("dumped"));
    Write(Dir("dat"), files);
    EXPECT_EQ(Dump(Dir("dat"), Dir("dumped")), 1);
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_TRUE(Empty(Dir("dumped")));
  }
  // Truncated and oversized files are refused too.
  Files files = good;
  // Two files of the wrong length in one run, and both must be named. Write puts all six files
  // down again, so the damage of the last case is gone.
  files["SCHED95P.DAT"].resize(12000);
  files["SPW-OPN.DAT"] += "x";
  Write(Dir("dat"), files);
  EXPECT_EQ(Dump(Dir("dat"), Dir("dumped")), 1);
  EXPECT_NE(err_.find("SCHED95P.DAT: is 12000 bytes, needs 12360"), std::string::npos) << err_;
  EXPECT_NE(err_.find("SPW-OPN.DAT: is 4008 bytes, more than the 4007 a sound SPW-OPN.DAT holds: it is not read"),
            std::string::npos)
      << err_;
}

// After data entry only the entering team's copy holds the game's statistics: dump takes that
// copy. Two copies that both hold statistics and differ are named, and the home team's taken.
TEST_F(SeasonTool, DumpsASeasonInProgress) {
  Write(Dir("src"), Fixture());
  ASSERT_EQ(Build(Dir("src"), Dir("dat")), 0) << err_;
  // Week 1: team 1 visits team 30; team 1's slot 0 is record 14, team 30's record 478.
  std::string sched = Read(Dir("dat") / "SCHED95P.DAT");
  // The reverse of Word for one field of a 24-byte record: record counts from 1 and field is the
  // word's place, 0 for the week, 1 and 6 for the teams, 11 for the line. Record 14, field 2 is
  // byte 13 * 24 + 4 = 316. It changes sched in place, so later calls build on earlier ones.
  auto put = [&](size_t record, size_t field, uint16_t value) {
    size_t at = (record - 1) * 24 + 2 * field;
    sched[at] = static_cast<char>(value & 0xFF);
    sched[at + 1] = static_cast<char>(value >> 8);
  };
  put(14, 2, 17), put(14, 3, 120), put(14, 7, 21);  // visitor points and rushing, home points
  Write(Dir("dat"), {{"SCHED95P.DAT", sched}});
  ASSERT_EQ(Dump(Dir("dat"), Dir("dumped")), 0) << err_;
  // One copy with statistics beside one with zeros is the normal state after data entry, so it
  // must not cause a warning.
  EXPECT_EQ(err_, "");
  EXPECT_NE(Read(Dir("dumped") / "schedule.csv").find("\n1,1,30,NL,17,120,0,0,21,0,0,0\n"), std::string::npos);
  ASSERT_EQ(Build(Dir("dumped"), Dir("rebuilt")), 0) << err_;
  const std::string rebuilt = Read(Dir("rebuilt") / "SCHED95P.DAT");
  // Record 478 is team 30's copy and record 14 team 1's. Building from the dump fills both,
  // although one alone had been entered.
  EXPECT_EQ(rebuilt.substr(477 * 24, 24), sched.substr(13 * 24, 24)) << "both copies hold the entered game";

  // Now both copies hold statistics and disagree: team 1's says 17 to 21, team 30's has just its
  // own 24 points. The dump has to take the home copy whole, not mix the two, so the row expected
  // below has 24 and zeros elsewhere.
  put(478, 7, 24);  // the home team entered 24 points for itself
  Write(Dir("dat"), {{"SCHED95P.DAT", sched}});
  EXPECT_EQ(Dump(Dir("dat"), Dir("dumped"), "--force"), 0) << err_;
  const std::string warning = "dump: week 1 Team 1 at Se\xC3\xB1ores \xC3\x89p\xC3\xA9" "e: the two copies differ\n";
  EXPECT_EQ(err_, warning);
  EXPECT_NE(Read(Dir("dumped") / "schedule.csv").find("\n1,1,30,NL,0,0,0,0,24,0,0,0\n"), std::string::npos)
      << "the home team's copy";

  // With --strict the same disagreement is a refusal: the message is unchanged, but the status is
  // 1 and no source is written. The directory is removed first so that Empty speaks for this run.
  fs::remove_all(Dir("dumped"));
  EXPECT_EQ(Dump(Dir("dat"), Dir("dumped"), "--strict"), 1);
  EXPECT_EQ(err_, warning);
  EXPECT_TRUE(Empty(Dir("dumped")));
}

// Each fault of the sources is one error saying where it is, not a cascade of follow-ons.
TEST_F(SeasonTool, ReportsEachFaultOnceWithItsPlace) {
  struct Case {
    const char* what;
    const char* file;
    std::function<void(std::string&)> edit;
    std::string message;
  };
  // The line after the fixture help's "@topic 225" line, wherever the required topics put it.
  const std::string help = Help();
  // The newlines before "@topic 225" count the lines above it; one more is that line itself and
  // two more the line below, where the case inserts "@topic 99999". It is computed so that a
  // change of the required topics does not break the expected number.
  const auto afterTopic225 = std::count(help.begin(), help.begin() + static_cast<std::ptrdiff_t>(help.find("@topic 225\r\n")), '\n') + 2;
  // Unlike the earlier refusal tests, these also demand that nothing else is reported. A bad game
  // row, for instance, must not lead to further complaints that its teams have 15 games. Rows
  // "missing" by a '#' become comments, which keeps the line numbers of the rows below.
  const std::vector<Case> cases = {
      {"team 31 in a game", "schedule.csv", Replace("\n1,1,30,", "\n1,31,30,"),
       "schedule.csv:2: visitor: team 31 out of range 1..30"},
      {"week 18 in a game", "schedule.csv", Replace("\n1,1,30,", "\n18,1,30,"),
       "schedule.csv:2: week 18 out of range 1..17"},
      {"game row short of a field", "schedule.csv", Replace("\n1,1,30,NL,0,", "\n1,1,30,NL,"),
       "schedule.csv:2: 11 fields, needs 12"},
      {"team plays itself", "lastseason.csv", Replace("\n1,1,30,", "\n1,30,30,"),
       "lastseason.csv:2: team 30 (Se\xC3\xB1ores \xC3\x89p\xC3\xA9" "e) cannot play itself"},
      {"negative points", "schedule.csv", Replace("\n1,1,30,NL,0,", "\n1,1,30,NL,-3,"),
       "schedule.csv:2: visitor_points -3 out of range 0..32767"},
      {"negative turnovers", "lastseason.csv", Replace("\n1,1,30,NL,0,80,150,0,", "\n1,1,30,NL,0,80,150,-1,"),
       "lastseason.csv:2: visitor_turnovers -1 out of range 0..32767"},
      {"yards too large", "schedule.csv", Replace("\n1,1,30,NL,0,0,", "\n1,1,30,NL,0,123456789012,"),
       "schedule.csv:2: visitor_rush 123456789012 out of range -32768..32767"},
      {"line too large", "schedule.csv", Replace(",-35,", ",-3500000000,"), ": line -3500000000 out of range -32768..32767"},
      {"home field too large", "teams.csv", Replace("7,Cleveland,2,7", "7,Cleveland,2,99999999999"),
       "teams.csv:9: home_field 99999999999 out of range 0..9"},
      {"topic too large", "help.txt", Replace("@topic 225\r\n", "@topic 225\r\n@topic 99999\r\n"),
       "help.txt:" + std::to_string(afterTopic225) + ": topic 99999 out of range -32768..32767"},
      {"attribute too large", "opening.txt", Replace("@color t 112\n", "@color t 1120\n"),
       "opening.txt:28: attribute 1120 out of range 0..255"},
      {"team row missing", "teams.csv", Replace("7,Cleveland,2,7\n", ""), "teams.csv: team 7 is missing"},
      {"team row short of a field", "teams.csv", Replace("7,Cleveland,2,7\n", "7,Cleveland,2\n"),
       "teams.csv:9: 3 fields, needs 4"},
      {"week missing", "weeks.csv", Replace("\n7,", "\n#7,"), "weeks.csv: week 7 is missing"},
      {"last season week missing", "lastseason_weeks.csv", Replace("\n7,", "\n#7,"),
       "lastseason_weeks.csv: week 7 is missing"},
      {"playoff game missing", "playoffs.csv", Replace("\n19,2,", "\n#19,2,"), "playoffs.csv: week 19 game 2 is missing"},
      {"week dates fall", "weeks.csv", Replace("\n8,951022", "\n8,951014"),
       "weeks.csv:9: date of week 8 (951014) is not after the date of week 7 (951015)"},
      {"week dates repeat", "lastseason_weeks.csv", Replace("\n2,950911", "\n2,950904"),
       "lastseason_weeks.csv:3: date of week 2 (950904) is not after the date of week 1 (950904)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Files files = Fixture();
    c.edit(files[c.file]);
    fs::remove_all(Dir("src"));
    Write(Dir("src"), files);
    EXPECT_EQ(Build(Dir("src"), Dir("out")), 1);
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    // The heart of this test: one fault, one line of output.
    EXPECT_EQ(ErrorLines(), 1u) << err_;
    EXPECT_TRUE(Empty(Dir("out")));
  }
}

TEST_F(SeasonTool, AcceptsByteOrderMarksAndLostYards) {
  Write(Dir("src"), Fixture());
  ASSERT_EQ(Build(Dir("src"), Dir("plain")), 0) << err_;
  Files marked = Fixture();
  // A UTF-8 byte order mark in front of every source, text files included, must change nothing in
  // the output.
  for (auto& [name, text] : marked) text = "\xEF\xBB\xBF" + text;
  Write(Dir("marked"), marked);
  ASSERT_EQ(Build(Dir("marked"), Dir("out")), 0) << err_;
  EXPECT_EQ(ReadAll(Dir("out")), ReadAll(Dir("plain")));

  Files lost = Fixture();
  std::string& games = lost["lastseason.csv"];
  // Turns the 80 rushing yards of the first game into -8; 16 is the length of the text replaced.
  // Yards may be negative, while the test above shows that negative points and turnovers are
  // refused.
  games.replace(games.find("\n1,1,30,NL,0,80,"), 16, "\n1,1,30,NL,0,-8,");
  Write(Dir("lost"), lost);
  EXPECT_EQ(Build(Dir("lost"), Dir("lost-out")), 0) << err_;
}

TEST_F(SeasonTool, NamesSourcesThatCannotBeRead) {
  Write(Dir("src"), Fixture());
  // A directory in a file's place can be opened but not read as text, so it needs its own message.
  // The whole of err_ is compared, to make sure that no complaint about missing games comes with
  // it.
  fs::remove(Dir("src") / "schedule.csv");
  fs::create_directory(Dir("src") / "schedule.csv");
  EXPECT_EQ(Build(Dir("src"), Dir("out")), 1);
  EXPECT_EQ(err_, "schedule.csv: is a directory\n");

  // A source directory that does not exist gives one message for itself and not one for each file
  // in it.
  EXPECT_EQ(Build(Dir("nowhere"), Dir("out")), 1);
  EXPECT_EQ(err_, Dir("nowhere").string() + ": cannot be read: No such file or directory\n");

  // The six files read back by dump are named the same way.
  fs::remove_all(Dir("src"));
  // The directory had to be removed first: its schedule.csv is a directory at this point, and
  // Write could not put a file there.
  Write(Dir("src"), Fixture());
  ASSERT_EQ(Build(Dir("src"), Dir("dat")), 0) << err_;
  fs::remove(Dir("dat") / "SPW.IDX");
  fs::create_directory(Dir("dat") / "SPW.IDX");
  EXPECT_EQ(Dump(Dir("dat"), Dir("dumped")), 1);
  EXPECT_EQ(err_, "SPW.IDX: is a directory\n");
  EXPECT_TRUE(Empty(Dir("dumped")));
}

TEST_F(SeasonTool, NamesASourceWithoutReadPermission) {
  // For root the permission bits do not stop a read, so the build would succeed and the test would
  // fail without reason.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission";
  Write(Dir("src"), Fixture());
  fs::permissions(Dir("src") / "teams.csv", fs::perms::none);
  EXPECT_EQ(Build(Dir("src"), Dir("out")), 1);
  EXPECT_EQ(err_, "teams.csv: cannot be read: Permission denied\n");
}

// Building into a season directory would replace the games entered there, and dumping would
// replace edited sources: both refuse unless told, and name what they found.
TEST_F(SeasonTool, ReplacesFilesOnlyWhenForced) {
  Write(Dir("src"), Fixture());
  ASSERT_EQ(Build(Dir("src"), Dir("dat")), 0) << err_;
  struct Case {
    const char* command;
    fs::path from;
    std::vector<std::string> present;  // the files the target already holds
    std::vector<std::string> others;   // the rest of the files the command writes
  };
  // Both commands start with two of their files in place, so the refusal has to name two files.
  // The two lists together are all the files a command writes: six for build, eight for dump.
  const std::vector<Case> cases = {
      {"build", Dir("src"), {"SCHED95P.DAT", "SPW-OPN.DAT"}, {"SPW1994.DAT", "TEAMS95P.DAT", "SPW.IDX", "SPW.TXT"}},
      {"dump", Dir("dat"), {"help.txt", "teams.csv"},
       {"weeks.csv", "schedule.csv", "playoffs.csv", "lastseason_weeks.csv", "lastseason.csv", "opening.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // --force has to work before the directories as well as after them.
    for (bool forceFirst : {true, false}) {
      fs::remove_all(Dir("out"));
      Files mine;
      for (const std::string& name : c.present) mine[name] = "entered by the user";
      Write(Dir("out"), mine);
      const std::string args = std::string(c.command) + " " + c.from.string() + " " + Dir("out").string();
      EXPECT_EQ(Run(args), 1);
      for (const std::string& name : c.present)
        EXPECT_NE(err_.find((Dir("out") / name).string() + ": already exists"), std::string::npos) << err_;
      EXPECT_EQ(ErrorLines(), c.present.size()) << err_;
      // Refused as a whole: the files not there yet are not written either.
      EXPECT_EQ(Listing(Dir("out")), mine);

      const std::string forced = forceFirst ? std::string(c.command) + " --force " + c.from.string() + " " +
                                                  Dir("out").string()
                                            : args + " --force";
      EXPECT_EQ(Run(forced), 0) << err_;
      Files now = Listing(Dir("out"));
      // Equal counts mean that the whole set was written and that no temporary file stayed.
      EXPECT_EQ(now.size(), c.present.size() + c.others.size());
      for (const std::string& name : c.present) EXPECT_NE(now[name], "entered by the user") << name;
    }
  }
}

// A file that cannot be written stops the whole set: what was there before stays, the new
// files that had no earlier one go again, and no temporary file is left. A directory in a
// file's place is seen before anything is written.
TEST_F(SeasonTool, FailedWriteLeavesEveryFileAsItWas) {
  Write(Dir("src"), Fixture());
  ASSERT_EQ(Build(Dir("src"), Dir("dat")), 0) << err_;
  struct Case {
    const char* command;
    fs::path from;
    std::string blocked;                // a directory stands in this file's place
    std::vector<std::string> earlier;  // files the target holds already
  };
  // The blocked file comes at different places in the set, with and without earlier files around
  // it, so the outcome cannot depend on which file would be written first.
  const std::vector<Case> cases = {
      {"build", Dir("src"), "TEAMS95P.DAT", {"SCHED95P.DAT", "SPW.TXT"}},
      {"build", Dir("src"), "SCHED95P.DAT", {"SPW1994.DAT"}},
      {"dump", Dir("dat"), "weeks.csv", {"teams.csv", "help.txt"}},
      {"dump", Dir("dat"), "help.txt", {"weeks.csv"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + (" " + c.blocked));
    fs::remove_all(Dir("out"));
    Files before;
    for (const std::string& name : c.earlier) before[name] = "earlier " + name;
    Write(Dir("out"), before);
    fs::create_directory(Dir("out") / c.blocked);
    // Listing shows a directory as "<dir>", so the expected state has to say the same.
    before[c.blocked] = "<dir>";
    EXPECT_EQ(Run(std::string(c.command) + " --force " + c.from.string() + " " + Dir("out").string()), 1);
    EXPECT_EQ(err_, (Dir("out") / c.blocked).string() +
                        ": is a directory, and only a regular file is replaced: refused, even with --force; nothing "
                        "was written\n");
    EXPECT_EQ(Listing(Dir("out")), before);
  }
  // A file where the directory should be: nothing can be written at all.
  Write(Dir("plain"), {{"out", "a file"}});
  // Here the output directory itself is the obstacle: a regular file has its name, and --force
  // must not remove it.
  EXPECT_EQ(Build(Dir("src"), Dir("plain") / "out", "--force"), 1);
  EXPECT_NE(err_.find("/out: is a file, not a directory to write in"), std::string::npos) << err_;
  EXPECT_EQ(Listing(Dir("plain")), (Files{{"out", "a file"}}));
}

// A small season in use: two games of week 1 imported with their lines, bets and picks on
// them and on week 2.
class SeasonInUse : public SeasonTool {
 protected:
  // The season's three data files of dir.
  static Files ReadAllData(const fs::path& dir) {
    // BETS95P.DAT and PICKS95P.DAT may be absent in a season nobody has bet in; they read as empty
    // strings then.
    Files files;
    for (const char* name : {"SCHED95P.DAT", "BETS95P.DAT", "PICKS95P.DAT"}) files[name] = Read(dir / name);
    return files;
  }
  // The backups' directories, newest first, as their names sort.
  static std::vector<std::string> BackupNames(const fs::path& backups) {
    std::vector<std::string> names;
    if (fs::exists(backups))
      for (const auto& entry : fs::directory_iterator(backups)) names.push_back(entry.path().filename().string());
    // Sorting through reverse iterators puts the largest name first. The names are dates and times
    // such as 20000101-000000, so that is the newest.
    std::sort(names.rbegin(), names.rend());
    return names;
  }
  // Uses ASSERT throughout: after a fatal failure in SetUp, GoogleTest does not run the test body,
  // which would otherwise work on half a season.
  void SetUp() override {
    SeasonTool::SetUp();
    Write(Dir("src"), Fixture());
    ASSERT_EQ(Build(Dir("src"), Dir("fresh")), 0) << err_;
    ASSERT_EQ(Build(Dir("src"), Dir("dat")), 0) << err_;
    const std::string bets = (Dir("dat") / "BETS95P.DAT").string(), picks = (Dir("dat") / "PICKS95P.DAT").string();
    // Lines and vigorish are in tenths: -35 is 3.5 points and 100 is 10 per cent. The five records
    // cover a won, a pushed, a deleted, an open and a lost bet once week 1 is imported. They are
    // appended straight to the file, without the program.
    for (const spw::BetRecord& b : std::vector<spw::BetRecord>{
             {1, -1, 0, 30, 0, 1, 0, -1, -35, 110, 100},  // on the home team giving 3.5
             {1, 1, 0, 29, 0, 2, 0, 1, 340, 50, 50},      // under 34
             {2, 0, 0, 2, 0, 30, 0, 0, 25, 20, 0},        // deleted
             {2, -1, 0, 2, 0, 30, 0, 0, 25, 20, 0},       // open
             {1, 2, 0, 30, 0, 1, 0, 1, 395, 40, 100}})    // over 39.5
      ASSERT_TRUE(spw::AppendBet(bets, b));
    // The last-year setting is -1 for on and 0 for off, the spread is in tenths. Week 1's results
    // make the first pick a loss, as 17 + 3.5 is less than 21, and the second a push, as 10 + 14
    // equals 24. The other two stay ungraded, one withdrawn and one of week 2.
    for (const spw::PickRecord& p : std::vector<spw::PickRecord>{
             {1, 0, 1, 30, 35, 0, -1, 11, 0, 0},
             {1, -1, 29, 2, 140, 0, 0, 6, 0, 0},
             {1, 1, 28, 3, 0, 0, -1, 11, 0, 0},  // withdrawn
             {2, -1, 30, 2, -30, 0, -1, 11, 0, 0}})
      ASSERT_TRUE(spw::AppendPick(picks, p));
    // Teams are given in several forms, as a number, a name with accents and a name in lower case,
    // since import accepts them all.
    Write(Dir("in"), {{"week1.csv", "week,visitor,home,visitor_points,visitor_rush,visitor_pass,visitor_turnovers,"
                                    "home_points,home_rush,home_pass,home_turnovers\n"
                                    "1,1,Se\xC3\xB1ores \xC3\x89p\xC3\xA9" "e,17,120,200,1,21,95,250,2\n"
                                    "1,Team 2,team 29,24,100,180,0,10,60,300,3\n"},
                      {"lines1.csv", "week,visitor,home,spread\n1,1,30,-3.5\n1,2,29,+7\n"}});
    ASSERT_EQ(Run("import --lines " + (Dir("in") / "lines1.csv").string() + " " + Dir("dat").string()), 0) << err_;
    ASSERT_EQ(Run("import " + (Dir("in") / "week1.csv").string() + " " + Dir("dat").string()), 0) << err_;
    ASSERT_EQ(out_, "2 games of week 1 imported, 3 bets and 2 picks graded\n");
  }
};

TEST_F(SeasonInUse, ExportsTheSeasonAndReadsItBack) {
  ASSERT_EQ(Run("export " + Dir("dat").string() + " " + Dir("csv").string()), 0) << err_;
  EXPECT_EQ(out_, "bets.csv, games.csv, ledger.csv, picks.csv written to " + Dir("csv").string() + "\n");
  EXPECT_EQ(Read(Dir("csv") / "bets.csv"),
            "bet,week,kind,team,other_team,side,line,amount,vig_percent,state,team_score,other_score,status,"
            "kind_code,result_code,team_number,other_team_number,side_code,line_tenths,vig_tenths\r\n"
            "1,1,side,Se\xC3\xB1ores \xC3\x89p\xC3\xA9" "e,Team 1,home,-3.5,110,10,won,21,17,bet,-1,-1,30,1,-1,-35,100\r\n"
            "2,1,under,Team 29,Team 2,,34,50,5,push,10,24,bet,1,2,29,2,1,340,50\r\n"
            "3,2,,Team 2,Se\xC3\xB1ores \xC3\x89p\xC3\xA9" "e,,2.5,20,0,deleted,0,0,deleted,0,0,2,30,0,25,0\r\n"
            "4,2,side,Team 2,Se\xC3\xB1ores \xC3\x89p\xC3\xA9" "e,visitor,2.5,20,0,open,0,0,bet,-1,0,2,30,0,25,0\r\n"
            "5,1,over,Se\xC3\xB1ores \xC3\x89p\xC3\xA9" "e,Team 1,,39.5,40,10,lost,21,17,bet,2,1,30,1,1,395,100\r\n");
  // The ledger of each week with graded bets and of the season, as the report figures it.
  // scope sets the total rows apart, so that the "week" rows add up to the season's figures.
  const std::string ledger =
      "side,110.00,0.00,0.00,110.00,@\r\n"
      "%,under,0.00,0.00,0.00,0.00,@\r\n"
      "%,over,0.00,40.00,4.00,-44.00,@\r\n"
      "%,total,110.00,40.00,4.00,66.00,@ total\r\n";
  // Fills in the ledger pattern: '%' stands for the week and '@' for the scope, and the total
  // row's scope gets " total" behind it. Each loop ends because the values put in contain neither
  // mark. Net follows from the bets: 110 won, less 40 lost and 4 of vigorish, is 66.
  auto rows = [&](const std::string& week, const std::string& scope) {
    std::string text = week + "," + ledger;
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%')) text.replace(at, 1, week);
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@')) text.replace(at, 1, scope);
    return text;
  };
  // Week 2 has no graded bet and so gets no rows. That leaves the season's figures equal to those
  // of week 1.
  EXPECT_EQ(Read(Dir("csv") / "ledger.csv"),
            "week,kind,won,lost,vig,net,scope\r\n" + rows("1", "week") + rows("season", "season"));
  EXPECT_EQ(Read(Dir("csv") / "picks.csv"),
            "week,team,other_team,side,spread,last_year,games_used,team_score,other_score,result,status,kind_code,"
            "team_number,other_team_number,line_tenths,reserved,last_year_code\r\n"
            "1,Team 1,Se\xC3\xB1ores \xC3\x89p\xC3\xA9" "e,visitor,3.5,on,11,17,21,lost,pick,0,1,30,35,0,-1\r\n"
            "1,Team 29,Team 2,home,14,off,6,10,24,push,pick,-1,29,2,140,0,0\r\n"
            "1,Team 28,Team 3,,0,on,11,0,0,,withdrawn,1,28,3,0,0,-1\r\n"
            "2,Se\xC3\xB1ores \xC3\x89p\xC3\xA9" "e,Team 2,home,-3,on,11,0,0,open,pick,-1,30,2,-30,0,-1\r\n");
  const std::string games = Read(Dir("csv") / "games.csv");
  EXPECT_TRUE(games.starts_with(
      "week,visitor,home,spread,visitor_points,visitor_rush,visitor_pass,visitor_turnovers,home_points,home_rush,"
      "home_pass,home_turnovers,played\r\n"
      "1,Team 1,Se\xC3\xB1ores \xC3\x89p\xC3\xA9" "e,-3.5,17,120,200,1,21,95,250,2,yes\r\n"
      "1,Team 2,Team 29,7,24,100,180,0,10,60,300,3,yes\r\n"
      "1,Team 3,Team 28,0,0,0,0,0,0,0,0,0,no\r\n"
      "1,Team 4,Team 27,NL,0,0,0,0,0,0,0,0,no\r\n")) << games;
  // 30 teams with 16 games each share 240 games, and each game is exported once although the
  // schedule stores it twice.
  EXPECT_EQ(std::count(games.begin(), games.end(), '\n'), 241) << "a header and the 240 games";

  // The statistics and the lines of games.csv give the very same schedule file back.
  fs::copy(Dir("csv") / "games.csv", Dir("in") / "games.csv");
  ASSERT_EQ(Run("import " + (Dir("in") / "games.csv").string() + " " + Dir("fresh").string()), 0) << err_;
  ASSERT_EQ(Run("import --lines " + (Dir("in") / "games.csv").string() + " " + Dir("fresh").string()), 0) << err_;
  EXPECT_EQ(out_, "240 lines of weeks 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 and 17 written\n");
  EXPECT_TRUE(Read(Dir("fresh") / "SCHED95P.DAT") == Read(Dir("dat") / "SCHED95P.DAT"));

  // A file already there is kept unless --force replaces it.
  Write(Dir("csv"), {{"picks.csv", "mine"}});
  // One file in the way stops the whole export; --force then replaces it.
  EXPECT_EQ(Run("export " + Dir("dat").string() + " " + Dir("csv").string()), 1);
  EXPECT_NE(err_.find((Dir("csv") / "picks.csv").string() + ": already exists (--force replaces it)"), std::string::npos);
  EXPECT_EQ(Read(Dir("csv") / "picks.csv"), "mine");
  EXPECT_EQ(Run("export --force " + Dir("dat").string() + " " + Dir("csv").string()), 0) << err_;
  EXPECT_NE(Read(Dir("csv") / "picks.csv"), "mine");
}

// Every bet and pick record, deleted and withdrawn ones too, comes back through the export's
// CSV files into a season without any: the files byte for byte.
TEST_F(SeasonInUse, BetsAndPicksExportedImportBackByteForByte) {
  ASSERT_EQ(Run("export " + Dir("dat").string() + " " + Dir("csv").string()), 0) << err_;
  const std::string fresh = Dir("fresh").string();
  ASSERT_EQ(Run("import " + (Dir("csv") / "bets.csv").string() + " " + fresh), 0) << err_;
  EXPECT_EQ(out_, "5 bets imported\n");
  // Standard input, told apart by its header as a file is.
  ASSERT_EQ(Run("import - " + fresh + " < " + (Dir("csv") / "picks.csv").string()), 0) << err_;
  EXPECT_EQ(out_, "4 picks imported\n");
  EXPECT_TRUE(Read(Dir("fresh") / "BETS95P.DAT") == Read(Dir("dat") / "BETS95P.DAT"));
  EXPECT_TRUE(Read(Dir("fresh") / "PICKS95P.DAT") == Read(Dir("dat") / "PICKS95P.DAT"));

  // A season that has bets already takes none: the list imported is the whole list.
  EXPECT_EQ(Run("import " + (Dir("csv") / "bets.csv").string() + " " + fresh), 1);
  EXPECT_EQ(err_, (Dir("fresh") / "BETS95P.DAT").string() +
                      ": already holds 5 bets: bets are imported only into a season without any\n");
  EXPECT_TRUE(Read(Dir("fresh") / "BETS95P.DAT") == Read(Dir("dat") / "BETS95P.DAT"));

  // One bad field anywhere and nothing is written.
  ASSERT_EQ(Build(Dir("src"), Dir("empty")), 0) << err_;
  std::string bets = Read(Dir("csv") / "bets.csv");
  bets.replace(bets.find(",bet,2,1,30,1,1,395,100"), 23, ",bet,2,1,30,1,1,x,100");
  Write(Dir("in"), {{"bad.csv", bets}});
  EXPECT_EQ(Run("import " + (Dir("in") / "bad.csv").string() + " " + Dir("empty").string()), 1);
  EXPECT_NE(err_.find("bad.csv:6: line_tenths"), std::string::npos) << err_;
  // No file and an empty file are both fine; what must not exist is one with records in it.
  EXPECT_FALSE(fs::exists(Dir("empty") / "BETS95P.DAT") && fs::file_size(Dir("empty") / "BETS95P.DAT") > 0);
}

// backup copies the three data files; restore lists the backups, or puts one back after
// keeping the files it replaces as a backup of their own; both refuse a season in use.
TEST_F(SeasonInUse, BackupAndRestoreTheSeasonsDataFiles) {
  const std::string dat = Dir("dat").string();
  const fs::path backups = Dir("dat") / "backup";
  const Files before = ReadAllData(Dir("dat"));
  // Without a name restore just lists, and an absent backup directory is no error.
  ASSERT_EQ(Run("restore " + dat), 0) << err_;
  EXPECT_EQ(out_, "no backups in " + backups.string() + "\n");

  ASSERT_EQ(Run("backup " + dat), 0) << err_;
  std::vector<std::string> made = BackupNames(backups);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(out_, "SCHED95P.DAT, BETS95P.DAT, PICKS95P.DAT backed up in " + (backups / made[0]).string() + "\n");
  EXPECT_EQ(ReadAllData(backups / made[0]), before);

  // A change after the backup, then the backup put back.
  ASSERT_TRUE(spw::AppendBet((Dir("dat") / "BETS95P.DAT").string(), {3, -1, 0, 5, 0, 6, 0, 0, 30, 10, 100}));
  const Files changed = ReadAllData(Dir("dat"));
  ASSERT_EQ(Run("restore " + dat), 0) << err_;
  EXPECT_EQ(out_, "backups in " + backups.string() + ", newest first:\n  " + made[0] +
                      "\nnothing was restored: name one (or latest) to put it back\n");
  EXPECT_EQ(ReadAllData(Dir("dat")), changed);
  ASSERT_EQ(Run("restore " + dat + " latest"), 0) << err_;
  EXPECT_EQ(ReadAllData(Dir("dat")), before);
  made = BackupNames(backups);
  ASSERT_EQ(made.size(), 2u) << "the files replaced are kept as a backup";
  // The newest backup is the state just before the restore, so a restore can itself be undone by
  // restoring that one.
  EXPECT_EQ(ReadAllData(backups / made[0]), changed);
  EXPECT_NE(out_.find("the files it replaced are backup " + made[0]), std::string::npos) << out_;
  // The journal belongs to a replacement in progress; after a finished one it has to be gone.
  EXPECT_FALSE(fs::exists(Dir("dat") / ".spw-journal"));

  // A backup whose schedule is not the season's size, or that lacks a file, is refused.
  const fs::path odd = backups / "20000101-000000";
  fs::create_directories(odd);
  Write(odd, {{"SCHED95P.DAT", "short"}, {"BETS95P.DAT", ""}, {"PICKS95P.DAT", ""}});
  EXPECT_EQ(Run("restore " + dat + " 20000101-000000"), 1);
  EXPECT_EQ(err_, (odd / "SCHED95P.DAT").string() + ": holds 5 bytes, not the " +
                      std::to_string(fs::file_size(Dir("dat") / "SCHED95P.DAT")) +
                      " of the season's schedule\nnothing was restored\n");
  // With a file missing, that is what the message must name. The restore after it asks for a
  // backup that does not exist.
  fs::remove(odd / "PICKS95P.DAT");
  EXPECT_EQ(Run("restore " + dat + " 20000101-000000"), 1);
  EXPECT_NE(err_.find((odd / "PICKS95P.DAT").string() + ": file is missing"), std::string::npos) << err_;
  EXPECT_EQ(Run("restore " + dat + " 19990101-000000"), 1);
  EXPECT_EQ(ReadAllData(Dir("dat")), before);
  // The two made by the program and the one made by hand. A refused restore must not first keep a
  // backup of the files it was going to replace.
  EXPECT_EQ(BackupNames(backups).size(), 3u);

  // While the program holds the season, neither copies nor replaces anything.
  spw::testing::LockHolderProcess program(dat, "spreadwise");
  ASSERT_TRUE(program.Holding());
  EXPECT_EQ(Run("backup " + dat), 1);
  EXPECT_NE(err_.find("in use by spreadwise"), std::string::npos) << err_;
  EXPECT_EQ(Run("restore " + dat + " latest"), 1);
  EXPECT_EQ(ReadAllData(Dir("dat")), before);
  EXPECT_EQ(BackupNames(backups).size(), 3u);
}

// One damaged copy of the season per problem, and the line that names it.
TEST_F(SeasonInUse, CheckNamesEveryProblemAndChangesNothing) {
  ASSERT_EQ(Run("check " + Dir("dat").string()), 0) << out_;
  EXPECT_EQ(out_, "no problems found\n");
  // Writes a word low byte first, like Word reads it, for any record length. A length of 2
  // addresses the headers as plain words: record 7 of length 2 in SCHED95P.DAT is the home-field
  // number of team 7.
  auto word = [](std::string& bytes, size_t record, size_t length, size_t field, int16_t value) {
    size_t at = (record - 1) * length + 2 * field;
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
  };
  struct Case {
    const char* what;
    const char* file;
    std::function<void(std::string&)> damage;
    std::string line;
    // The exit status of check: 1 as soon as there is an error, 0 when there are at most warnings.
    int status;
  };
  const std::string home30 = "Se\xC3\xB1ores \xC3\x89p\xC3\xA9" "e";
  // Each function damages one file and line is the whole message expected. Setting field 6 of
  // record 14 to 29 makes team 1 host-side opponent team 29, whose slots lack that game. Record 46
  // is team 3's first slot, 16 * 3 - 2: statistics in one copy are a warning, since that is how
  // data entry leaves a game.
  const std::vector<Case> cases = {
      {"bets not whole", "BETS95P.DAT", [](std::string& b) { b += "abc"; },
       "BETS95P.DAT: error: is 113 bytes, not a whole number of 22-byte records: the last 3 bytes are a partial record", 1},
      {"picks not whole", "PICKS95P.DAT", [](std::string& b) { b += "x"; },
       "PICKS95P.DAT: error: is 81 bytes, not a whole number of 20-byte records: the last 1 bytes are a partial record",
       1},
      {"schedule cut short", "SCHED95P.DAT", [](std::string& b) { b.resize(12001); },
       "SCHED95P.DAT: error: is 12001 bytes, needs 12360 (515 records of 24); not a whole number of records: its "
       "content is not checked", 1},
      {"settings of odd length", "CONFIG.DAT", [](std::string& b) { b = std::string(9, '\0'); },
       "CONFIG.DAT: error: is 9 bytes, not a whole number of 2-byte records", 1},
      {"settings out of range", "CONFIG.DAT",
       [](std::string& b) { b = std::string("\3\0\x64\0\0\0\x0C\0\0\0", 10); },
       "CONFIG.DAT: error: record 4, the previous games used: 12 is not one of 4, 5, 6, 7, 8, 9, 10, 11", 1},
      {"slots out of order", "SCHED95P.DAT",
       [](std::string& b) { std::swap_ranges(b.begin() + 13 * 24, b.begin() + 14 * 24, b.begin() + 14 * 24); },
       "SCHED95P.DAT: error: team 1 (Team 1) slot 2 (record 15): week 1 after week 2 in the slot before: the slots "
       "are out of order", 1},
      {"game missing from the opponent", "SCHED95P.DAT", [&](std::string& b) { word(b, 14, 24, 6, 29); },
       "SCHED95P.DAT: error: week 1 Team 1 at Team 29: the game in team 1 (Team 1) slot 1 (record 14) is missing "
       "from team 29 (Team 29)'s slots", 1},
      {"one copy entered", "SCHED95P.DAT", [&](std::string& b) { word(b, 46, 24, 2, 3); },
       "SCHED95P.DAT: warning: week 1 Team 3 at Team 28: the two copies differ: only Team 3's copy has statistics", 0},
      {"both copies entered, differently", "SCHED95P.DAT", [&](std::string& b) { word(b, 478, 24, 7, 28); },
       "SCHED95P.DAT: warning: week 1 Team 1 at " + home30 + ": the two copies differ: homePoints 21 vs 28 (Team 1's "
       "copy first)", 0},
      {"home field 12", "SCHED95P.DAT", [&](std::string& b) { word(b, 7, 2, 0, 12); },
       "SCHED95P.DAT: error: team 7 (Cleveland): home-field points 12 out of range 0..9", 1},
      {"dates fall", "SCHED95P.DAT", [](std::string& b) { b.replace(72, 6, b.substr(60, 6)); },
       "SCHED95P.DAT: error: date of week 3 (bytes 72..77) 950903 is not after the date of the week before (950910)", 1},
      {"playoff game of one team", "SCHED95P.DAT", [&](std::string& b) { word(b, 505, 24, 6, 0); },
       "SCHED95P.DAT: error: week 18 game 1 (record 505): teams 3 and 0 are neither both 0 (not paired yet) nor two "
       "teams", 1},
      {"division 9", "TEAMS95P.DAT", [&](std::string& b) { word(b, 2, 2, 0, 9); },
       "TEAMS95P.DAT: error: team 2 (Team 2): division 9 out of range 1..6", 1},
      {"bet on no game", "BETS95P.DAT", [&](std::string& b) { word(b, 4, 22, 5, 7); },
       "BETS95P.DAT: error: bet 4: names no game: Team 2 and Cleveland do not play each other in week 2", 1},
      {"bet of an unknown kind", "BETS95P.DAT", [&](std::string& b) { word(b, 1, 22, 1, 7); },
       "BETS95P.DAT: error: bet 1: kind 7 is not -1 (side), 1 (under), 2 (over) or 0 (deleted)", 1},
      {"bet on the wrong side", "BETS95P.DAT", [&](std::string& b) { word(b, 1, 22, 7, 0); },
       "BETS95P.DAT: error: bet 1: side 0 says " + home30 + " is the visitor, but it is the home team", 1},
      {"vigorish out of range", "BETS95P.DAT", [&](std::string& b) { word(b, 2, 22, 10, -5); },
       "BETS95P.DAT: error: bet 2: vigorish -5 (tenths of a per cent) out of range 0..990", 1},
      {"pick on the wrong team", "PICKS95P.DAT", [&](std::string& b) { word(b, 1, 20, 1, -1); },
       "PICKS95P.DAT: error: pick 1: kind -1 (a play on the home team), but Team 1 is the visitor", 1},
      {"help index missing", "SPW.IDX", [](std::string&) {},
       "SPW.IDX: error: file is missing (the program does not start without it)", 1},
  };
  Files good = Listing(Dir("dat"));
  // Adds valid settings so that the cases about them have a file to damage: the fourth word is 11,
  // the highest count of previous games allowed. The length is given because the text holds zero
  // bytes.
  good["CONFIG.DAT"] = std::string("\3\0\x64\0\0\0\x0B\0\0\0", 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Files files = good;
    c.damage(files[c.file]);
    // A missing file cannot be made by editing its content, so this case is recognised by its name
    // and the file is taken out.
    if (std::string(c.what) == "help index missing") files.erase(c.file);
    fs::remove_all(Dir("damaged"));
    Write(Dir("damaged"), files);
    EXPECT_EQ(Run("check " + Dir("damaged").string()), c.status) << out_;
    EXPECT_NE(out_.find(c.line + "\n"), std::string::npos) << out_;
    // check is a reading command: the content must be the same and no file added, hidden ones
    // included.
    EXPECT_EQ(Listing(Dir("damaged")), files) << "check changed a file";
  }
  // The last case left the directory without SPW.IDX, and three stray bytes on the bets add a
  // second error. That makes the summary count two.
  Write(Dir("damaged"), {{"BETS95P.DAT", good["BETS95P.DAT"] + "abc"}});
  EXPECT_EQ(Run("check " + Dir("damaged").string()), 1);
  EXPECT_TRUE(out_.ends_with("\n2 errors, 0 warnings\n")) << out_;
}

// A replacement stopped at each of its moments, as a killed command leaves it: check tells
// what is left and what the next command does with it, and changes nothing; the next command
// (one that reads the season, or one that would write it) leaves the whole new set or the
// whole earlier one, and nothing else.
TEST_F(SeasonInUse, CheckNamesAStoppedReplacementAndTheNextCommandFinishesIt) {
  // Checks the test's own checksum against a known value first. The journals laid out below carry
  // such sums, and a wrong one would look like a fault of the program.
  EXPECT_EQ(spw::testing::JournalChecksum("a"), 0xaf63dc4c8601ec8cULL) << "FNV-1a 64's published value";
  using spw::testing::Stopped;
  const Files before = Listing(Dir("dat"));
  Files after = before;
  // Both changes give a season that is still valid, so check finds no problem in the old set or in
  // the new one. Byte 12 is the low half of word 6, team 7. Bet 4 starts at 3 * 22 = 66, and its
  // amount, word 9, is at byte 84.
  after["SCHED95P.DAT"][12] = 5;                      // team 7's home-field points
  after["BETS95P.DAT"][3 * 22 + 18] = 30;             // bet 4's amount
  // The map is ordered by name, so BETS95P.DAT comes first in messages and its temporary file has
  // number 1.
  const std::map<std::string, std::string> changed = {{"BETS95P.DAT", after["BETS95P.DAT"]},
                                                      {"SCHED95P.DAT", after["SCHED95P.DAT"]}};
  const std::string next = "the next spw-season command here, or Spreadwise started here, ";
  const std::string stopped = "a command was stopped while it replaced BETS95P.DAT and SCHED95P.DAT";
  const std::string temporaries = ".spw-new.BETS95P.DAT.4242.1 and .spw-new.SCHED95P.DAT.4242.2";
  const std::string undone = "left by a command stopped before its replacement of files was complete: the files are "
                             "as they were, and " + next + "removes ";
  struct Case {
    Stopped stopped;
    int status;
    std::string line;
  };
  // The five moments in order of time. Until the journal is complete nothing counts and the old
  // files stand: a warning. With a complete journal and renames outstanding the season is mixed or
  // old: an error. Once all are renamed just the journal is left: a warning again.
  const std::vector<Case> cases = {
      {Stopped::kWritingTemporaries, 0, ".spw-new.BETS95P.DAT.4242.1: warning: " + undone + temporaries},
      {Stopped::kWritingJournal, 0, ".spw-journal: warning: " + undone + ".spw-journal, " +
                                        ".spw-new.BETS95P.DAT.4242.1 and .spw-new.SCHED95P.DAT.4242.2"},
      {Stopped::kBeforeRenames, 1, ".spw-journal: error: " + stopped + ", before the new BETS95P.DAT and SCHED95P.DAT "
                                   "were put in place; " + next + "finishes the replacement"},
      {Stopped::kHalfRenamed, 1, ".spw-journal: error: " + stopped + ", before the new SCHED95P.DAT was put in place; " +
                                     next + "finishes the replacement"},
      {Stopped::kAllRenamed, 0, ".spw-journal: warning: " + stopped + "; the new files are in place, and " + next +
                                    "removes .spw-journal"},
  };
  const fs::path season = Dir("season");
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.line);
    fs::remove_all(season);
    Write(season, before);
    // Lays out the stopped state and tells whether the replacement counts, that is whether the
    // next command must finish it or undo it.
    const bool counts = spw::testing::LayOutStoppedReplacement(season, changed, c.stopped);
    const Files left = Listing(season);
    EXPECT_EQ(Run("check " + season.string()), c.status) << out_;
    // The newline put in front lets the search match whole lines, the first line of the output as
    // well.
    EXPECT_NE(("\n" + out_).find("\n" + c.line + "\n"), std::string::npos) << out_;
    EXPECT_EQ(Listing(season), left) << "check changed a file";
    // Alternates between a command that reads the season and one that would write to it, since
    // either must settle the stopped replacement. The import is given a file without a spread
    // column and fails, so whatever changed in the directory was done by the recovery alone.
    if (k % 2 == 0) {
      EXPECT_EQ(Run("export " + season.string() + " " + Dir("csv").string() + " --force"), 0) << err_;
    } else {
      EXPECT_EQ(Run("import --lines " + (Dir("in") / "week1.csv").string() + " " + season.string()), 1);
      EXPECT_NE(err_.find("no column 'spread'"), std::string::npos) << err_;
    }
    // Either the whole new set or the whole earlier one. Listing also catches a journal or
    // temporary file that was not cleaned up.
    EXPECT_EQ(Listing(season), counts ? after : before);
    EXPECT_EQ(Run("check " + season.string()), 0);
    EXPECT_EQ(out_, "no problems found\n");
  }
}

TEST_F(SeasonInUse, BacktestFromTheCommandLine) {
  // bad.csv has two faults, an unknown team and a total in quarter points, and both must be
  // reported in one run.
  Write(Dir("in"), {{"totals.csv", "week,visitor,home,total\n1,1,30,39.5\n"},
                    {"bad.csv", "week,visitor,home,total\n1,Nobody,30,39.5\n1,2,29,40.25\n"}});
  // Ends with a blank because more arguments are appended. It also covers both ways of giving an
  // option its value, with a blank and with '='.
  const std::string base = "backtest " + Dir("dat").string() + " --from-week 1 --games=4 ";
  // The directory "out" does not exist yet, so the command has to create it for the file.
  const std::string csv = (Dir("out") / "backtest.csv").string();
  ASSERT_EQ(Run(base + "--totals " + (Dir("in") / "totals.csv").string() + " --csv " + csv + " --vig 5"), 0) << err_;
  EXPECT_TRUE(out_.starts_with("Backtest of " + Dir("dat").string() + ": previous games 4, Last Year's Stats as "
                               "start-up sets it (on before week 6), from week 1, one unit a play at 5% vigorish\n"))
      << out_;
  EXPECT_NE(out_.find("\nseason    2        "), std::string::npos) << out_;
  const std::string rows = Read(csv);
  // A header and the two games of week 1 that have both a line and a result.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 3) << rows;
  EXPECT_NE(rows.find("\r\n1,Team 1,Se\xC3\xB1ores \xC3\x89p\xC3\xA9" "e,-3.5,17,21,on,"), std::string::npos) << rows;

  EXPECT_EQ(Run(base + "--csv " + csv), 1);
  EXPECT_EQ(err_, csv + ": already exists (--force replaces it)\n");
  EXPECT_EQ(Run(base + "--csv " + csv + " --force"), 0) << err_;

  EXPECT_EQ(Run(base + "--totals " + (Dir("in") / "bad.csv").string()), 1);
  EXPECT_EQ(err_, (Dir("in") / "bad.csv").string() + ":2: visitor 'Nobody' is not a team (a number 1..30, or a name, "
                                                      "nickname or abbreviation of the season's)\n" +
                      (Dir("in") / "bad.csv").string() + ":3: total '40.25' is not in whole or half points\n");
  EXPECT_EQ(out_, "");
  // Wrong values, a value out of range and a missing value all count as wrong use, status 2, and
  // print nothing on standard output. Faults in a file that was read give 1 instead, as above.
  for (const char* bad : {"--games 3", "--last-year maybe", "--from-week 18", "--vig x", "--csv"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Run(base + bad), 2);
    EXPECT_EQ(out_, "");
  }
  // No season named, and one totals file for several seasons.
  EXPECT_EQ(Run("backtest --games 4"), 2);
  // base already names the season, so this names a second one; a totals file could not say which
  // of them its games belong to.
  EXPECT_EQ(Run(base + Dir("dat").string() + " --totals " + (Dir("in") / "totals.csv").string()), 2);
  EXPECT_NE(err_.find("--totals is for one season"), std::string::npos) << err_;
  // The same season twice: two rows, and a total of both.
  ASSERT_EQ(Run(base + Dir("dat").string()), 0) << err_;
  EXPECT_TRUE(out_.starts_with("Backtest of 2 seasons: previous games 4,")) << out_;
  EXPECT_NE(out_.find("\n  1995"), std::string::npos) << out_;
}

// Every output of every command goes only over a regular file that the command does not
// read: a pipe, a device, a directory, a symbolic link or a file of the season being read
// (by a hard link, a symbolic link or another spelling of its path) is refused, even with
// --force, and nothing anywhere changes.
TEST_F(SeasonInUse, OutputsReplaceOnlyRegularFilesThatTheCommandDoesNotRead) {
  Write(Dir("in"), {{"totals.csv", "week,visitor,home,total\n1,1,30,39.5\n"}, {"mine.csv", "mine"}});
  fs::create_directories(Dir("out") / "sub");
  // Sets up one obstacle of each kind. A program that opened the FIFO for writing would wait for a
  // reader, so a wrong check shows as a test that hangs.
  ASSERT_EQ(::mkfifo((Dir("out") / "fifo").c_str(), 0600), 0);
  fs::create_symlink(Dir("dat") / "SCHED95P.DAT", Dir("out") / "schedule.csv");
  fs::create_symlink(Dir("in") / "mine.csv", Dir("out") / "mine.csv");
  fs::create_hard_link(Dir("dat") / "PICKS95P.DAT", Dir("out") / "picks-link.csv");
  const bool root = ::geteuid() == 0;
  // Making a device node takes root's rights, so this obstacle and its case are left out for other
  // users.
  if (root) {
    ASSERT_EQ(::mknod((Dir("out") / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  }
  // No files to write: the call is there to create the directory. The links put into "export",
  // "dump" and "build" have the names of outputs but are files the same command reads.
  Write(Dir("export"), {});
  fs::create_symlink(Dir("dat") / "BETS95P.DAT", Dir("export") / "games.csv");
  Write(Dir("dump"), {});
  fs::create_hard_link(Dir("dat") / "TEAMS95P.DAT", Dir("dump") / "teams.csv");
  Write(Dir("build"), {});
  fs::create_hard_link(Dir("src") / "help.txt", Dir("build") / "SPW.TXT");
  ASSERT_EQ(::mkfifo((Dir("build") / "SCHED95P.DAT").c_str(), 0600), 0);

  // Ends with --csv so that each case can append its path. --force is there throughout, because
  // these refusals must hold in spite of it.
  const std::string backtest = "backtest " + Dir("dat").string() + " --force --csv ";
  const std::string read = ", which this command reads";
  const std::string regular = ", and only a regular file is replaced";
  struct Case {
    const char* what;
    std::string args;
    std::vector<std::pair<fs::path, std::string>> refused;  // each path and why
  };
  // The reason given depends on where a link leads: if it reaches a file the command reads, the
  // message names that file, and otherwise it says that a symbolic link is no regular file. The
  // path through ".." shows that files are compared by identity and not by spelling.
  std::vector<Case> cases = {
      {"a pipe", backtest + (Dir("out") / "fifo").string(), {{Dir("out") / "fifo", "is a pipe (FIFO)" + regular}}},
      {"a directory", backtest + (Dir("out") / "sub").string(), {{Dir("out") / "sub", "is a directory" + regular}}},
      {"a link to a season file", backtest + (Dir("out") / "schedule.csv").string(),
       {{Dir("out") / "schedule.csv", "is the very file " + (Dir("dat") / "SCHED95P.DAT").string() + read}}},
      {"a link to another file", backtest + (Dir("out") / "mine.csv").string(),
       {{Dir("out") / "mine.csv", "is a symbolic link" + regular}}},
      {"a hard link to a season file", backtest + (Dir("out") / "picks-link.csv").string(),
       {{Dir("out") / "picks-link.csv", "is the very file " + (Dir("dat") / "PICKS95P.DAT").string() + read}}},
      {"the season file by another spelling", backtest + (Dir("out") / ".." / "dat" / "SCHED95P.DAT").string(),
       {{Dir("out") / ".." / "dat" / "SCHED95P.DAT",
         "is the very file " + (Dir("dat") / "SCHED95P.DAT").string() + read}}},
      {"the totals file read",
       backtest + (Dir("in") / "totals.csv").string() + " --totals " + (Dir("in") / "totals.csv").string(),
       {{Dir("in") / "totals.csv", "is the very file " + (Dir("in") / "totals.csv").string() + read}}},
      {"export over a season file", "export --force " + Dir("dat").string() + " " + Dir("export").string(),
       {{Dir("export") / "games.csv", "is the very file " + (Dir("dat") / "BETS95P.DAT").string() + read}}},
      {"export into a pipe", "export --force " + Dir("dat").string() + " " + (Dir("out") / "fifo").string(),
       {{Dir("out") / "fifo", "is a pipe (FIFO), not a directory to write in"}}},
      {"dump over a season file", "dump --force " + Dir("dat").string() + " " + Dir("dump").string(),
       {{Dir("dump") / "teams.csv", "is the very file " + (Dir("dat") / "TEAMS95P.DAT").string() + read}}},
      {"build over a source and a pipe", "build --force " + Dir("src").string() + " " + Dir("build").string(),
       {{Dir("build") / "SCHED95P.DAT", "is a pipe (FIFO)" + regular},
        {Dir("build") / "SPW.TXT", "is the very file " + (Dir("src") / "help.txt").string() + read}}},
  };
  if (root)
    cases.push_back(
        {"a device", backtest + (Dir("out") / "null").string(), {{Dir("out") / "null", "is a device" + regular}}});
  // Snapshots of everything the commands read, taken before the first case, so damage done by any
  // case shows at that case.
  const Files season = Listing(Dir("dat")), sources = Listing(Dir("src")), in = Listing(Dir("in"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.args), 1);
    std::string said;
    for (const auto& [path, why] : c.refused)
      said += path.string() + ": " + why + ": refused, even with --force; nothing was written\n";
    // Compares the whole of standard error, so the refusal must be complete and say nothing more.
    // With two outputs refused, both lines have to appear in this order.
    EXPECT_EQ(err_, said);
    EXPECT_EQ(out_, "");
    EXPECT_EQ(Listing(Dir("dat")), season);
    EXPECT_EQ(Listing(Dir("src")), sources);
    EXPECT_EQ(Listing(Dir("in")), in);
  }
  // Each thing is still what it was.
  EXPECT_TRUE(fs::is_fifo(Dir("out") / "fifo"));
  EXPECT_TRUE(fs::is_fifo(Dir("build") / "SCHED95P.DAT"));
  EXPECT_TRUE(fs::is_symlink(Dir("out") / "schedule.csv"));
  EXPECT_TRUE(fs::is_symlink(Dir("out") / "mine.csv"));
  EXPECT_TRUE(fs::is_symlink(Dir("export") / "games.csv"));
  // Still two links means that the file was not swapped for a new one under either name, which a
  // comparison of content could miss.
  EXPECT_EQ(fs::hard_link_count(Dir("dat") / "PICKS95P.DAT"), 2u);
  EXPECT_EQ(fs::hard_link_count(Dir("dat") / "TEAMS95P.DAT"), 2u);
  EXPECT_EQ(fs::hard_link_count(Dir("src") / "help.txt"), 2u);
  if (root) {
    EXPECT_TRUE(fs::is_character_file(Dir("out") / "null"));
  }
  for (const auto& entry : fs::directory_iterator(Dir("out")))
    EXPECT_FALSE(entry.path().filename().string().starts_with("."));
  // A regular file, unlike those, is replaced.
  ASSERT_EQ(Run(backtest + (Dir("in") / "mine.csv").string()), 0) << err_;
  EXPECT_NE(Read(Dir("in") / "mine.csv"), "mine");
}

// A file far larger than any sound one (sparse here, so that no disk is used) is told by
// its length and never read whole: each command refuses it, or reads only what the program
// reads of it.
TEST_F(SeasonInUse, FilesLargerThanAnySoundOneAreNotReadWhole) {
  const uint64_t gigabyte = uint64_t{1} << 30;
  fs::create_directories(Dir("big"));
  // Works on a copy, so "dat" keeps its normal sizes. Only the lengths are raised afterwards,
  // which leaves a hole that takes no disk space.
  for (const auto& f : fs::directory_iterator(Dir("dat"))) fs::copy(f.path(), Dir("big") / f.path().filename());
  Write(Dir("big"), {{"CONFIG.DAT", std::string("\3\0\x64\0\0\0\x0B\0\0\0", 10)}});
  for (const char* name : {"SCHED95P.DAT", "PICKS95P.DAT", "SPW.TXT"}) fs::resize_file(Dir("big") / name, gigabyte);
  // Five gigabytes is more than 32 bits can count, so the size in the message also shows that it
  // is not cut off on the way.
  fs::resize_file(Dir("big") / "CONFIG.DAT", 5 * gigabyte);
  EXPECT_EQ(Run("check " + Dir("big").string()), 1);
  // The verdict depends on what the program does with the extra length: schedule and settings are
  // read from the front, so they give warnings, while too many pick records keep it from starting,
  // which is an error.
  for (const std::string line : {
           "SCHED95P.DAT: warning: is 1073741824 bytes, needs 12360 (515 records of 24); not a whole number of "
           "records: the program reads only the first 12360 bytes",
           "CONFIG.DAT: warning: is 5368709120 bytes: only the first 10 hold settings",
           "PICKS95P.DAT: error: is 1073741824 bytes, more than the 65535 records the program reads: it does not "
           "start with it, and its records are not checked",
           "1 error, 2 warnings"})
    EXPECT_NE(out_.find(line + "\n"), std::string::npos) << out_;

  const std::string week = (Dir("in") / "week1.csv").string(), picks = (Dir("big") / "PICKS95P.DAT").string();
  // import is stricter than check here: it would have to write the schedule back, so the wrong
  // size alone refuses it. Both files are named in one run.
  EXPECT_EQ(Run("import " + week + " " + Dir("big").string()), 1);
  EXPECT_EQ(err_, (Dir("big") / "SCHED95P.DAT").string() + ": is 1073741824 bytes, needs 12360 (spw-season check "
                                                           "tells more)\n" +
                      picks + ": is 1073741824 bytes, more than the 65535 records the program reads: it does not "
                              "start with it\n");
  EXPECT_EQ(Run("dump " + Dir("big").string() + " " + Dir("dumped").string()), 1);
  EXPECT_NE(err_.find("SCHED95P.DAT: is 1073741824 bytes, more than the 12360 a sound SCHED95P.DAT holds: it is not "
                      "read\n"),
            std::string::npos)
      << err_;
  EXPECT_NE(err_.find("SPW.TXT: is 1073741824 bytes, more than the 1048576 a sound SPW.TXT holds: it is not read\n"),
            std::string::npos)
      << err_;
  // The same limit on the side of the sources: build refuses the oversized help text before
  // reading it, and nothing is written.
  fs::resize_file(Dir("src") / "help.txt", gigabyte);
  EXPECT_EQ(Build(Dir("src"), Dir("built")), 1);
  EXPECT_EQ(err_, "help.txt: is 1073741824 bytes, more than the 1048576 a sound help.txt holds: it is not read\n");
  EXPECT_TRUE(Empty(Dir("dumped")));
  EXPECT_TRUE(Empty(Dir("built")));
}

// The example of the Import Data help imports into the shipped season as it stands.
TEST_F(SeasonTool, TheHelpsImportExampleFitsTheShippedSeason) {
  if (!fs::exists(fs::path(SPW_SHIPPED_DIR) / "SCHED95P.DAT")) GTEST_SKIP() << "no shipped season built";
  fs::create_directories(Dir("season"));
  // Imports into a copy, so the shipped season is left as it is.
  for (const auto& f : fs::directory_iterator(SPW_SHIPPED_DIR)) fs::copy(f.path(), Dir("season") / f.path().filename());
  Write(Dir("in"), {{"week.csv",
                     "week,visitor,home,visitor_points,visitor_rush,visitor_pass,visitor_turnovers,home_points,"
                     "home_rush,home_pass,home_turnovers\n4,Arizona,Dallas,17,112,205,2,21,140,180,1\n"}});
  EXPECT_EQ(Run("import " + (Dir("in") / "week.csv").string() + " " + Dir("season").string()), 0) << err_;
  EXPECT_EQ(out_, "1 game of week 4 imported, 0 bets and 0 picks graded\n");
  // Ties the row imported above to the help text: if the example there is changed, this fails
  // until the test is changed with it.
  EXPECT_NE(Read(fs::path(SPW_SEASON_SRC) / "help.txt").find("\n  4,Arizona,Dallas,17,112,205,2,21,140,180,1\n"),
            std::string::npos);
}

// Wrong use gives status 2 with the message on standard error, whereas asking for help succeeds
// with 0. A misspelled option is refused too and does not pass for a file name; the usage shown
// then explains the command concerned, including its source files.
TEST_F(SeasonTool, UsageText) {
  // No command is a wrong use: the usage goes to standard error, nothing to standard output.
  EXPECT_EQ(Run(""), 2);
  EXPECT_EQ(out_, "");
  EXPECT_TRUE(err_.starts_with("Usage:\n  spw-season build SRC_DIR OUT_DIR")) << err_;
  EXPECT_NE(err_.find("spw-season restore SEASON_DIR"), std::string::npos);
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_EQ(Run("export a -"), 2);
  EXPECT_TRUE(err_.starts_with("spw-season: '-' is not a directory to export into\n")) << err_;
  EXPECT_EQ(Run("frobnicate"), 2);
  EXPECT_EQ(Run("build a b --frce"), 2);
  EXPECT_NE(err_.find("spw-season build SRC_DIR OUT_DIR"), std::string::npos);
  EXPECT_NE(err_.find("opening.txt"), std::string::npos);
}

}  // namespace
