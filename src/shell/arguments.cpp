/*
 * Turns the command line into one Arguments value in a single pass and words the complaint about a
 * stray argument. Help and version are merely noted during the pass and settled after it, so their
 * order on the line does not matter, while an argument that matches nothing sets the action at
 * once.
 */
#include "shell/arguments.hpp"

#include "base/text.hpp"

namespace spw {

Arguments ParseArguments(const std::vector<std::string>& args) {
  Arguments parsed;
  bool help = false, version = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--season") {
      // The year is the season home's to check.
      ++i;
    } else if (a == "/B" || a == "/b") {
      parsed.blackAndWhite = true;
    } else if (a == "/M" || a == "/m") {
      parsed.schemeOne = true;
    } else if (a == "-b" || a == "--mono") {
      parsed.mono = true;
    } else if (a == "--help" || a == "-h" || a == "/?") {
      help = true;
    } else if (a == "--version") {
      version = true;
    } else if (parsed.action != Arguments::Action::Unknown) {
      // Later strays fail the test above, so the first one is kept; the pass still goes on and
      // later switches set their flags.
      parsed.action = Arguments::Action::Unknown;
      parsed.unknown = a;
    }
  }
  if (parsed.action == Arguments::Action::Unknown) return parsed;
  if (version) {
    parsed.action = Arguments::Action::Version;
  } else if (help) {
    parsed.action = Arguments::Action::Help;
  }
  return parsed;
}

std::string UnknownOptionMessage(const std::string& argument) {
  return "spreadwise: unknown option '" + ShownText(argument) + "'\n";
}

bool MonochromeWanted(const Arguments& arguments, const char* noColor) {
  return arguments.mono || (noColor != nullptr && *noColor != '\0');
}

}  // namespace spw
