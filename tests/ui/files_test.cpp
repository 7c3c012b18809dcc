#include "store/files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/scratch_season.hpp"

namespace spw {
namespace {

namespace fs = std::filesystem;

// Each test runs in its own scratch directory, which is also the current directory.
class FilesTest : public ::testing::Test {
 protected:
  static void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  int16_t Open(const std::string& name) {
    int16_t h = 0;
    files_.Open(name, h);
    return h;
  }
  // All lines up to the first empty result, plus that empty one.
  std::vector<std::string> Lines(int16_t h, size_t bufferLength, int limit = 20) {
    std::vector<std::string> out;
    const std::string buffer(bufferLength, ' ');
    for (int k = 0; k < limit; ++k) {
      out.push_back(files_.ReadLine(h, buffer));
      if (out.back().empty()) break;
    }
    return out;
  }
  testing::ScratchSeason scratch_{testing::kNoSeason};
  const fs::path dir_ = scratch_.Path();
  FileTable files_;
};

TEST_F(FilesTest, ReadLineRules) {
  const struct {
    const char* name;
    std::string bytes;
    size_t buffer;
    std::vector<std::string> expected;
  } cases[] = {
      {"crlf", "one\r\ntwo\r\n", 512, {"one", "two", ""}},
      {"no end on last line", "one\r\nlast", 512, {"one", "last", ""}},
      {"eof mark after last line", "one\r\n\x1a", 512, {"one", ""}},
      {"eof mark on last line", "one\r\nlast\x1a", 512, {"one", "last", ""}},
      {"line longer than buffer", "abcdefghij\r\nxy\r\n", 4, {"abcd", "efgh", "ij", "xy", ""}},
      {"CR eats the next byte whatever it is", "ab\rcd\r\n", 512, {"ab", "d", ""}},
      {"LF alone does not end a line", "ab\ncd", 512, {"ab\ncd", ""}},
      {"empty file", "", 512, {""}},
  };
  for (const auto& c : cases) {
    Write("T.TXT", c.bytes);
    int16_t h = Open("T.TXT");
    ASSERT_GE(h, 5) << c.name;
    EXPECT_EQ(Lines(h, c.buffer), c.expected) << c.name;
    EXPECT_EQ(files_.ReadLine(h, std::string(512, ' ')), "") << c.name << ": stays at the end";
    files_.Close(h);
  }
}

TEST_F(FilesTest, SizeSeekAndBlocks) {
  Write("B.DAT", "0123456789");
  int16_t h = Open("B.DAT");
  ASSERT_GE(h, 5);
  std::array<char, 4> block{};
  EXPECT_EQ(files_.ReadBlock(h, block.data(), 4), 4);
  EXPECT_EQ(files_.Size(h), 10);  // and the position stays behind the block
  EXPECT_EQ(files_.ReadBlock(h, block.data(), 2), 2);
  EXPECT_EQ(std::string(block.data(), 2), "45");
  files_.Seek(h, 8);
  std::array<char, 8> tail{};
  EXPECT_EQ(files_.ReadBlock(h, tail.data(), 8), 2);  // end of file: what there is
  EXPECT_EQ(std::string(tail.data(), 2), "89");
  files_.Seek(h, -5);  // ignored
  EXPECT_EQ(files_.ReadBlock(h, tail.data(), 8), 0);
  files_.Close(h);
}

TEST_F(FilesTest, BadHandlesAndNamesFailQuietly) {
  Write("A.TXT", "x\r\n");
  std::string longName(65, 'a');
  Write(longName, "x");
  int16_t h = 0;
  files_.Open(longName, h);
  EXPECT_EQ(h, -1);
  EXPECT_EQ(FileExists(longName), 0);
  files_.Open("", h);
  EXPECT_EQ(h, -1);
  files_.Open("MISSING.TXT", h);
  EXPECT_EQ(h, -1);
  fs::create_directory("SUBDIR");
  files_.Open("SUBDIR", h);
  EXPECT_EQ(h, -1);
  EXPECT_EQ(FileExists("SUBDIR"), 0);
  EXPECT_EQ(FileExists("A.TXT"), -1);

  char byte = 0;
  for (int16_t bad : {int16_t{-1}, int16_t{0}, int16_t{4}, int16_t{5}, int16_t{99}, int16_t{INT16_MAX}}) {
    EXPECT_EQ(files_.Size(bad), -1);
    EXPECT_EQ(files_.ReadBlock(bad, &byte, 1), 0);
    EXPECT_EQ(files_.ReadLine(bad, "   "), "");
    files_.Seek(bad, 0);
    files_.Close(bad);
  }
  // A closed handle is dead, and its number can come back for the next file.
  int16_t a = Open("A.TXT");
  ASSERT_GE(a, 5);
  files_.Close(a);
  EXPECT_EQ(files_.Size(a), -1);
  EXPECT_EQ(Open("A.TXT"), a);
  files_.Close(a);
}

TEST_F(FilesTest, StandardHandlesStayOpen) {
  for (int16_t h = 0; h <= 4; ++h) files_.Close(h);
  for (int fd = 0; fd <= 2; ++fd) {
    struct stat st {};
    EXPECT_EQ(fstat(fd, &st), 0) << fd;
  }
}

// A handle belongs to its own table, and a table that goes closes what it still holds.
TEST_F(FilesTest, TablesKeepTheirOwnFilesAndCloseThemAtTheEnd) {
  Write("A.TXT", "from a\r\n");
  const auto openDescriptors = [] {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
  };
  const auto before = openDescriptors();
  {
    FileTable other;
    int16_t h = 0;
    other.Open("A.TXT", h);
    ASSERT_GE(h, 5);
    EXPECT_EQ(files_.Size(h), -1);  // not open in this table
    EXPECT_EQ(other.Size(h), 8);
    EXPECT_EQ(Open("A.TXT"), h);  // each table numbers from the first file handle
    EXPECT_EQ(other.ReadLine(h, std::string(512, ' ')), "from a");
    files_.Close(h);
    EXPECT_EQ(other.Size(h), 8);
    int16_t second = 0;
    other.Open("A.TXT", second);
    EXPECT_GT(second, h);
    EXPECT_EQ(openDescriptors(), before + 2);
  }
  EXPECT_EQ(openDescriptors(), before);
}

TEST_F(FilesTest, ReadOnlyFileStillOpens) {
  Write("HELP.TXT", "line\r\n");
  fs::permissions("HELP.TXT", fs::perms::owner_read);
  int16_t h = Open("HELP.TXT");
  ASSERT_GE(h, 5);
  EXPECT_EQ(files_.ReadLine(h, std::string(512, ' ')), "line");
  files_.Close(h);
}

TEST_F(FilesTest, DiskWritableLeavesNoScratchFile) {
  EXPECT_EQ(DiskWritable(""), -1);
  EXPECT_EQ(DiskWritable("A:"), -1);
  EXPECT_TRUE(fs::is_empty(dir_));

  Write("LIKE-WOW.MAN", "mine");  // someone's own file of that name survives the test
  EXPECT_EQ(DiskWritable(""), -1);
  std::ifstream in("LIKE-WOW.MAN");
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "mine");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1);
}

TEST_F(FilesTest, DiskNotWritable) {
  // A current directory that has been removed takes no new file, whoever runs the test.
  fs::create_directory("GONE");
  fs::current_path("GONE");
  fs::remove(dir_ / "GONE");
  EXPECT_EQ(DiskWritable(""), 0);
  fs::current_path(dir_);
  EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
}  // namespace spw
