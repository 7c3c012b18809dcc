// The fixture of the end-to-end tests: the real program started in a pseudo-terminal in a
// scratch copy of the shipped season.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "e2e/pty_screen.hpp"

namespace spw::e2e {

inline const std::string kWelcome = "We Hope You Enjoy Using Spreadwise!";

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    ASSERT_TRUE(dir_.CopyFrom(SPW_SEASON_DIR));
  }
  std::unique_ptr<PtyScreen> Launch(std::vector<std::string> args = {}, const std::string& today = "951001") {
    auto screen = std::make_unique<PtyScreen>(ProgramSpec(dir_.Path(), std::move(args), today));
    EXPECT_TRUE(screen->Started()) << screen->StartError();
    return screen;
  }
  // Started and past the welcome window, with the menu bar waiting.
  std::unique_ptr<PtyScreen> AtMenu(std::vector<std::string> args = {}, const std::string& today = "951001") {
    auto s = Launch(std::move(args), today);
    EXPECT_TRUE(s->WaitText(13, 16, kWelcome));
    s->Send(" ");
    EXPECT_TRUE(s->WaitGone(kWelcome));
    EXPECT_TRUE(s->WaitText(1, 2, "F1=Help"));
    s->WaitSettled();
    return s;
  }
  std::string File(const std::string& name) {
    std::ifstream in(std::filesystem::path(dir_.Path()) / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  TempDir dir_;
};

}  // namespace spw::e2e
