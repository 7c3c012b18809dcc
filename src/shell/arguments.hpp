// The command line: each switch is a whole argument; /B and /M may be written in either case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace spw {

struct Arguments {
  enum class Action : uint8_t { Run, Help, Version, Unknown };
  Action action = Action::Run;
  bool blackAndWhite = false;  // /B: the black-and-white colours; the stored scheme still applies
  bool schemeOne = false;      // /M: colour scheme 1, kept for later runs
  bool mono = false;           // -b, --mono: the whole screen in monochrome renditions
  std::string unknown;         // Unknown: the first argument that is no switch, as given
};

// An unknown argument wins over --help and --version wherever it stands; --version over
// --help.
Arguments ParseArguments(const std::vector<std::string>& args);

// "spreadwise: unknown option 'X'" with the argument's control characters escaped, and a
// newline.
std::string UnknownOptionMessage(const std::string& argument);

// The screen in monochrome renditions: asked for with -b or --mono, or NO_COLOR set and not
// empty (noColor is its value, nullptr when unset).
bool MonochromeWanted(const Arguments& arguments, const char* noColor);

}  // namespace spw
