// Spreadwise: handicapping a season of professional football against the betting line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/mainloop.hpp"
#include "shell/seasonhome.hpp"
#include "shell/startup.hpp"
#include "platform/curses_terminal.hpp"
#include "store/printer.hpp"
#include "ui/context.hpp"

namespace {

constexpr const char* kUsage =
    "Usage: spreadwise [/B] [/M]\n"
    "Handicaps a season of pro football against the betting line, full screen in a\n"
    "terminal of at least 80x25 (keyboard and mouse; F1 help, F10 quit).\n"
    "\n"
    "  /B         monochrome colours on any display (also when NO_COLOR is set)\n"
    "  /M         colour scheme 1 (Monochrome), kept for later runs\n"

    "  --help     this text\n"
    "  --version  the program's version\n"
    "The switches may stand anywhere on the command line, in either case.\n"
    "\n"
    "Files are read and written in the current directory: SCHED95P.DAT, SPW1994.DAT,\n"
    "TEAMS95P.DAT, SPW.IDX, SPW.TXT and SPW-OPN.DAT must be there; CONFIG.DAT,\n"
    "BETS95P.DAT and PICKS95P.DAT are made when missing. Another season's files\n"
    "carry its year (SCHED24P.DAT ... SPW2023.DAT for 2024); the season is the one\n"
    "whose schedule is there. spw-season builds the season files from readable\n"
    "sources.\n"
    "\n"
    "Environment:\n"
    "  SPREADWISE_TODAY    today as YYMMDD (e.g. 951001) instead of the system date\n"
    "  SPREADWISE_PRINTER  where reports are printed: a device or file, or | and a\n"
    "                      spooler command such as \"|lp\" (now: %s)\n"
    "  ESCDELAY            milliseconds that tell Escape from a key (default 25)\n"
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
  for (const std::string& a : args) {
    if (a == "--version") {
      std::printf("spreadwise %s\n", SPW_VERSION);
      return 0;
    }
  }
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
  // Before the terminal is taken over, so that what it says stays on the screen.
  const std::string share = spw::InstalledShareDirectory(SPW_SHARE_FROM_BIN, SPW_SHARE_DIR);
  const spw::SeasonHome home = spw::SettleSeasonHome(args, share, spw::SeasonHomeEnvironment());
  if (!home.message.empty()) std::fprintf(stderr, "%s\n", home.message.c_str());
  if (home.status >= 0) return home.status;
  std::string whyNot;
  std::unique_ptr<spw::Terminal> terminal = spw::OpenCursesTerminal(whyNot);
  if (!terminal) {
    std::fprintf(stderr, "spreadwise: %s\n", whyNot.c_str());
    return 2;
  }
  // Static, so that the terminal is given back when the program ends through exit().
  static spw::Context ctx(std::move(terminal));
  ctx.season.installedDir = share;
  spw::MenuTable menu = spw::ProgramMenu();
  spw::StartUp(ctx, menu, args);
  spw::MainLoop(ctx, menu);
}
