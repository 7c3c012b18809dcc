// Where the program's season is when it is not started in one: found, and made the first
// time from the installed season, before the terminal is taken over.
#pragma once

#include <string>
#include <vector>

namespace spw {

// The environment the default season's place follows; empty is unset.
struct SeasonHomeEnv {
  std::string spreadwiseDir;  // SPREADWISE_DIR
  std::string home;           // HOME
  std::string xdgDataHome;    // XDG_DATA_HOME, used only when it is an absolute path
};
SeasonHomeEnv SeasonHomeEnvironment();

// The default season directory: SPREADWISE_DIR, else ~/spreadwise when it is a directory,
// else $XDG_DATA_HOME/spreadwise (~/.local/share/spreadwise). For a shipped season of
// another year ("-YEAR" after each of the last two). "" when none can be named.
std::string DefaultSeasonDirectory(const SeasonHomeEnv& env, int year = 0);

struct SeasonHome {
  int status = -1;          // the program's exit status when it must stop now; -1 goes on
  std::string message;      // for standard error: what was made, or why it stops
  std::string directory;    // the season directory changed into; "" stays where it was
};

// Takes "--season YEAR" out of args. A working directory that holds a season's schedule is
// used as it is, unless a year was asked for; otherwise the default season directory is
// used, made from the installed season with its data files the first time (never replacing
// a file there), and changed into. With no default to name, or no installed season to make
// it from, the program stays in the working directory, whose missing files start-up names.
SeasonHome SettleSeasonHome(std::vector<std::string>& args, const std::string& shareDir, const SeasonHomeEnv& env);


}  // namespace spw
