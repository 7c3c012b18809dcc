/*
 * Turns the arguments, the environment and the working directory into one outcome: stay here, move
 * into a season directory, or stop with a status and a message. SettleSeasonHome takes the year
 * out of args first, since the year decides whether the working directory counts and which
 * directories are named. DefaultSeasonDirectory then picks the target, and the installed season is
 * copied only when the target holds none. The chdir comes last, so relative paths are resolved
 * against the starting directory until then.
 */
#include "shell/seasonhome.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/text.hpp"
#include "store/seasoncopy.hpp"
#include "store/seasonfiles.hpp"

namespace spw {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string Suffix(int year) { return year == 0 ? std::string() : "-" + std::to_string(year); }

// "--season 2024": 0 and no error when there is none; a year of four digits otherwise.
bool TakeYear(std::vector<std::string>& args, int& year, std::string& problem) {
  year = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--season") continue;
    const std::string value = i + 1 < args.size() ? args[i + 1] : std::string();
    const bool digits = value.size() == 4 && value.find_first_not_of("0123456789") == std::string::npos;
    // A second --season is reported as given twice even when its own value is malformed, because a
    // year already taken decides the message.
    if (!digits || year != 0) {
      problem = year != 0 ? "--season is given twice" : "--season takes the year of a shipped season, as --season 2024";
      return false;
    }
    year = std::atoi(value.c_str());
    // Flag and value both go, so {"--season", "2024", "x"} leaves {"x"}. The index then steps back
    // to look at what moved into this place; at 0 it wraps, and the loop's ++i brings it to 0
    // again.
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    --i;
  }
  return true;
}

}  // namespace

SeasonHomeEnv SeasonHomeEnvironment() {
  return SeasonHomeEnv{Env("SPREADWISE_DIR"), Env("HOME"), Env("XDG_DATA_HOME")};
}

std::string DefaultSeasonDirectory(const SeasonHomeEnv& env, int year) {
  // Taken as it stands: the year adds no suffix here.
  if (!env.spreadwiseDir.empty()) return env.spreadwiseDir;
  const std::string suffix = Suffix(year);
  if (!env.home.empty()) {
    const std::string kept = env.home + "/spreadwise" + suffix;
    if (IsDirectoryPath(kept)) return kept;
  }
  // A relative XDG_DATA_HOME is passed over in favour of the place under HOME.
  if (!env.xdgDataHome.empty() && env.xdgDataHome.front() == '/') return env.xdgDataHome + "/spreadwise" + suffix;
  if (!env.home.empty()) return env.home + "/.local/share/spreadwise" + suffix;
  return "";
}

SeasonHome SettleSeasonHome(std::vector<std::string>& args, const std::string& shareDir, const SeasonHomeEnv& env) {
  SeasonHome result;
  int year = 0;
  if (std::string problem; !TakeYear(args, year, problem)) {
    result.status = 2;
    result.message = "spreadwise: " + problem;
    return result;
  }
  if (year == 0 && !SeasonsInDirectory(".").empty()) return result;
  const std::string dir = DefaultSeasonDirectory(env, year);
  const std::string from = InstalledSeasonDirectory(shareDir, year);
  if (dir.empty()) {
    if (year == 0) return result;
    result.status = 1;
    result.message = "spreadwise: --season " + std::to_string(year) +
                     " has nowhere to keep the season: set HOME, XDG_DATA_HOME or SPREADWISE_DIR";
    return result;
  }
  // The test is for a schedule, not for the directory, so an existing directory without one is
  // still filled.
  const bool made = !SeasonsInDirectory(dir).empty();
  if (!made) {
    const std::vector<int> shipped = SeasonsInDirectory(from);
    const std::string what = shipped.empty() ? std::string() : "the " + std::to_string(shipped.front()) + " season";
    if (shipped.empty()) {
      if (year == 0) return result;
      result.status = 1;
      result.message = "spreadwise: no season of " + std::to_string(year) + " is installed in " + ShownText(from);
      return result;
    }
    std::string why;
    if (!MakeDirectories(dir, why)) {
      result.status = 1;
      result.message = "spreadwise: cannot make " + what + " in " + ShownText(dir) + ": " + ShownText(why);
      return result;
    }
    const SeasonCopy copy = CopySeasonData(from, dir);
    if (!copy.problem.empty()) {
      result.status = 1;
      result.message = "spreadwise: cannot make " + what + " in " + ShownText(dir) + ": " + ShownText(copy.problem);
      return result;
    }
    // The status stays -1 here, so a message alone does not mean failure.
    result.message = "spreadwise: made " + what + " in " + ShownText(dir) + " from the installed one in " + ShownText(from);
  }
  if (::chdir(dir.c_str()) != 0) {
    result.status = 1;
    result.message = "spreadwise: cannot use " + ShownText(dir) + ": " + std::strerror(errno);
    return result;
  }
  result.directory = dir;
  return result;
}

}  // namespace spw
