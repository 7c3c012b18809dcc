// Spreadwise: handicapping a season of professional football against the betting line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/arguments.hpp"
#include "shell/mainloop.hpp"
#include "shell/seasonhome.hpp"
#include "shell/startup.hpp"
#include "platform/curses_terminal.hpp"
#include "store/printer.hpp"
#include "store/seasoncopy.hpp"
#include "ui/context.hpp"

namespace {

// The usage's first part, shown also after an argument that is no switch.
constexpr const char* kSwitches =
    "Usage: spreadwise [/B] [/M] [-b | --mono] [--season YEAR]\n"
    "  /B          a black-and-white display: the stored colour scheme is used and\n"
    "              Settings > Screen Colors cannot change it\n"
    "  /M          colour scheme 1 (Monochrome), kept for later runs\n"
    "  -b, --mono  the whole screen in monochrome: bold, reverse and underline, no\n"
    "              colours; the stored scheme is kept, Screen Colors unavailable\n"
    "  --season YEAR  the shipped real season of YEAR (1990 to 2002, or 2024) in a\n"
    "              directory of its own, made the first time\n"
    "  --help      this text\n"
    "  --version   the program's version\n"
    "Each switch is a whole argument (/B or /b, /M or /m); any other argument ends\n"
    "the program with status 2.\n";

// This text is a printf format, unlike kSwitches, which goes out through fputs. Its one %s takes
// the printer destination, and a literal per cent sign added here has to be doubled.
constexpr const char* kAbout =
    "\n"
    "Handicaps a season of pro football against the betting line, full screen in a\n"
    "terminal of at least 80x25 (keyboard and mouse; F1 help, F10 quit).\n"
    "The season directory is the current one when it holds a season's schedule,\n"
    "else SPREADWISE_DIR, ~/spreadwise or ~/.local/share/spreadwise, made from the\n"
    "installed 1995 season the first time. SCHED95P.DAT, SPW1994.DAT and TEAMS95P.DAT\n"
    "must be there, and SPW.IDX, SPW.TXT and SPW-OPN.DAT there or installed;\n"
    "CONFIG.DAT, BETS95P.DAT and PICKS95P.DAT are made when missing. Another\n"
    "season's files carry its year (SCHED24P.DAT ... SPW2023.DAT for 2024); the\n"
    "season is the one whose schedule is there. spw-season builds the season files\n"
    "from readable sources.\n"
    "\n"
    "Environment:\n"
    "  SPREADWISE_TODAY    today as YYMMDD (e.g. 951001) instead of the system date\n"
    "  SPREADWISE_PRINTER  where reports are printed: a device or file, or | and a\n"
    "                      spooler command such as \"|lp\" (now: %s)\n"
    "  ESCDELAY            milliseconds that tell Escape from a key: 25, or 100 with\n"
    "                      SSH_CONNECTION set; raise it when keys act as Escape\n"
    "  NO_COLOR            set and not empty: the screen in monochrome, as --mono\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Parsed before anything else, so that help, version and a stray argument end the program before
  // a season directory is settled or the terminal is taken over.
  const spw::Arguments switches = spw::ParseArguments(args);
  switch (switches.action) {
    case spw::Arguments::Action::Version:
      std::printf("spreadwise %s\n", SPW_VERSION);
      return 0;
    case spw::Arguments::Action::Help:
      std::fputs(kSwitches, stdout);
      std::printf(kAbout, spw::PrinterDestination().c_str());
      return 0;
    case spw::Arguments::Action::Unknown:
      // The complaint and the usage go to stderr with status 2; the same usage asked for with
      // --help goes to stdout with status 0.
      std::fputs(spw::UnknownOptionMessage(switches.unknown).c_str(), stderr);
      std::fputs(kSwitches, stderr);
      std::fputs("spreadwise --help tells the files and the environment it uses.\n", stderr);
      return 2;
    case spw::Arguments::Action::Run:
      break;
  }
  // A variable that is set but empty counts as unset and gives no warning.
  if (const char* today = std::getenv("SPREADWISE_TODAY"); today != nullptr && *today != '\0') {
    int32_t value = 0;
    // The date is parsed here just to warn while stderr is still readable; value is not used
    // further, and a bad date does not stop the run.
    if (!spw::ParseToday(today, value)) {
      std::fprintf(stderr, "spreadwise: SPREADWISE_TODAY=%s is not a date YYMMDD; using the system date\n", today);
    }
  }
  // Before the terminal is taken over, so that what it says stays on the screen.
  const std::string share = spw::InstalledShareDirectory(SPW_SHARE_FROM_BIN, SPW_SHARE_DIR);
  const spw::SeasonHome home = spw::SettleSeasonHome(args, share, spw::SeasonHomeEnvironment());
  if (!home.message.empty()) std::fprintf(stderr, "%s\n", home.message.c_str());
  // A status of zero or more ends the program with that status, a negative one lets the run go on.
  // The message is printed in both cases, so a message alone does not mean failure.
  if (home.status >= 0) return home.status;
  std::string whyNot;
  // Opened after the last check that can end the run with a plain message; a null pointer leaves
  // the reason in whyNot.
  std::unique_ptr<spw::Terminal> terminal = spw::OpenCursesTerminal(whyNot, spw::MonochromeWanted(switches, std::getenv("NO_COLOR")));
  if (!terminal) {
    std::fprintf(stderr, "spreadwise: %s\n", whyNot.c_str());
    return 2;
  }
  // Static, so that the terminal is given back when the program ends through exit().
  static spw::Context ctx(std::move(terminal));
  // Set before StartUp, so that whatever is handed ctx from here on sees the installed directory.
  ctx.season.installedDir = share;
  spw::MenuTable menu = spw::ProgramMenu();
  // StartUp gets the raw arguments, not the parsed switches: from switches, main itself uses the
  // action, the stray argument and the monochrome choice, and does not pass on the flags of /B and
  // /M.
  spw::StartUp(ctx, menu, args);
  // MainLoop does not return. The menu can be a local of main because exit() does not unwind the
  // stack, so the table stays valid to the end.
  spw::MainLoop(ctx, menu);
}
