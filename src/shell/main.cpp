// Spreadwise: handicapping a season of professional football against the betting line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/mainloop.hpp"
#include "shell/startup.hpp"
#include "ui/curses_terminal.hpp"
#include "ui/printer.hpp"
#include "ui/services.hpp"

namespace {

constexpr const char* kUsage =
    "Usage: spreadwise [/B] [/M]\n"
    "\n"
    "Handicaps one season of professional football against the betting line, full screen in\n"
    "a terminal of at least 80 columns and 25 rows (keyboard and mouse; F1 help, F10 quit).\n"
    "\n"
    "  /B   monochrome colours on any display (also when NO_COLOR is set)\n"
    "  /M   colour scheme 1 (Monochrome), kept for later runs\n"
    "  --help  this text\n"
    "The switches may stand anywhere on the command line, in either case.\n"
    "\n"
    "Files: everything is read from and written to the current directory: the season files\n"
    "SCHED95P.DAT, SPW1994.DAT and TEAMS95P.DAT, the help files SPW.IDX and SPW.TXT and the\n"
    "opening screen SPW-OPN.DAT must be there; CONFIG.DAT, BETS95P.DAT and PICKS95P.DAT are\n"
    "created when missing. spw-season builds a season's files from readable sources.\n"
    "\n"
    "Environment:\n"
    "  SPREADWISE_TODAY    today's date as YYMMDD (for example 951001) instead of the\n"
    "                      system date; the current week follows from it\n"
    "  SPREADWISE_PRINTER  where printed reports go: a device or file path, or | and a\n"
    "                      spooler command such as \"|lp\" (now: %s)\n"
    "  ESCDELAY            milliseconds to tell Escape from a key sequence (default 25)\n"
    "  NO_COLOR            monochrome colours\n";

bool WantsHelp(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h" || a == "/?") return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (WantsHelp(args)) {
    std::printf(kUsage, spw::PrinterDestination().c_str());
    return 0;
  }
  if (const char* today = std::getenv("SPREADWISE_TODAY"); today != nullptr && *today != '\0') {
    int32_t value = 0;
    if (!spw::ParseToday(today, value)) {
      std::fprintf(stderr, "spreadwise: SPREADWISE_TODAY=%s is not a date YYMMDD; using the system date\n", today);
    }
  }
  std::unique_ptr<spw::Terminal> terminal = spw::OpenCursesTerminal();
  if (!terminal) {
    std::fputs("spreadwise: needs a terminal (standard input and output must be a terminal)\n", stderr);
    return 2;
  }
  // Static, so that the terminal is given back when the program ends through exit().
  static spw::ConsoleSession session(std::move(terminal));
  spw::StartUp(args);
  spw::MainLoop();
}
