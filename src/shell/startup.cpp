#include "shell/startup.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "store/records.hpp"
#include "store/replace.hpp"
#include "store/screenimage.hpp"
#include "store/seasoncopy.hpp"
#include "store/seasonfiles.hpp"
#include "store/seasonlock.hpp"
#include "commands/extras/colors.hpp"
#include "handicap/settings.hpp"
#include "store/config.hpp"
#include "store/diskio.hpp"
#include "shell/arguments.hpp"
#include "shell/globalkeys.hpp"
#include "shell/menu.hpp"
#include "shell/seasonhome.hpp"
#include "store/files.hpp"
#include "ui/help.hpp"
#include "ui/services.hpp"
#include "base/dates.hpp"
#include "base/text.hpp"
#include "ui/windows.hpp"

namespace spw {

namespace {

// The files a season must have, in the order they are checked.
std::array<std::string, 5> RequiredFiles(const SeasonFiles& files) {
  return {files.schedule, files.lastSeason, files.helpIndex, files.opening, files.teams};
}

std::string CurrentDirectory() {
  std::array<char, 4096> dir{};
  return getcwd(dir.data(), dir.size()) != nullptr ? std::string(dir.data()) : std::string(".");
}

// Why a required file cannot be used ("" when it can be read): a file that cannot be read
// would start the program with blank names or zero dates.
std::string UnreadableReason(const std::string& name) {
  int fd = Disk().open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) return errno == ENOENT ? "is not there" : std::string("cannot be read: ") + std::strerror(errno);
  struct stat st {};
  bool regular = Disk().fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  if (regular) return "";
  return S_ISDIR(st.st_mode) ? "is a directory, not a file" : "is not a plain file";
}

int64_t FileBytes(const std::string& name) {
  struct stat st {};
  return Disk().stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
}

// Files read whole, and the most each may hold.
struct SizeLimit {
  std::string name;
  int64_t maxBytes;
};
std::array<SizeLimit, 3> SizeLimits(const SeasonFiles& files) {
  return {SizeLimit{files.helpIndex, kMaxHelpIndexBytes}, SizeLimit{files.bets, kMaxListRecords * kBetRecordLength},
          SizeLimit{files.picks, kMaxListRecords * kPickRecordLength}};
}

// "1995, 2024": the seasons found, cut to fit after the box's text before it.
std::string YearsText(const std::vector<int>& years, size_t room) {
  std::string text;
  for (int year : years) text += (text.empty() ? "" : ", ") + std::to_string(year);
  return text.size() <= room ? text : text.substr(0, room - 3) + "...";
}

std::string ScheduleNames(const std::vector<int>& years) {
  std::string text;
  for (int year : years) text += (text.empty() ? "" : ", ") + SeasonFilesFor(year).schedule;
  return text;
}

// Ends the run before anything was opened: the box stays on the screen, and the message is
// repeated on standard error once the terminal is given back, with the details the box has
// no room for.
// The box's room for a message after "ERROR:  ".
constexpr size_t kErrorTextRoom = 44;

[[noreturn]] void StartupError(Context& ctx, const std::string& message, const std::string& details) {
  constexpr int kErrorAttr = 112;
  DoubleBox(1, 52, ctx, kErrorAttr);
  ctx.screen.Locate(17, 14);
  ctx.screen.PrintAtCursor("ERROR:  " + message, kErrorAttr);
  ctx.screen.Locate(24, 1);
  ctx.screen.RefreshScreen();
  ctx.screen.SetExitMessage("spreadwise: " + message + "\n" + details);
  EndProgram(ctx.endHandler, 1);
}

// Another program runs on this season: said before any file is made or opened here.
[[noreturn]] void AlreadyRunning(Context& ctx, const std::string& here) {
  constexpr int kErrorAttr = 112;
  DoubleBox(1, 52, ctx, kErrorAttr);
  ctx.screen.Locate(17, 14);
  ctx.screen.PrintAtCursor(kAlreadyRunningText, kErrorAttr);
  ctx.screen.Locate(24, 1);
  ctx.screen.RefreshScreen();
  const std::string holder = LockHolderText(SeasonLockHolder());
  ctx.screen.SetExitMessage(std::string("spreadwise: ") + kAlreadyRunningText + "\nspreadwise: the other one " +
                 (holder.empty() ? "runs in " : "is " + holder + ", in ") + here);
  EndProgram(ctx.endHandler, 1);
}

// Said once, after the welcome: the run goes on, but nothing changed in it is kept.
void SettingsWillNotBeSaved(const ConfigAccess& config, Context& ctx) {
  std::string what = config.readable ? "CONFIG.DAT cannot be written: " : "CONFIG.DAT cannot be read or written: ";
  what = (what + config.problem).substr(0, 57) + ".";
  PopupWindow(11, 9, 15, 72, ctx, -1);
  ctx.screen.PrintAtRowCol(what, 12, 12, ctx.colors.textAttr);
  ctx.screen.PrintAtRowCol("Settings changed in this run will not be saved.", 13, 12, ctx.colors.textAttr);
  ctx.screen.PrintAtRowCol(std::string(13, ' ') + "\x04  Press Any Key To Continue  \x04", 14, 12, ctx.colors.textAttr);
  WaitKey(ctx);
  PopupWindow(11, 9, 15, 72, ctx, 0);
}

}  // namespace

int32_t TodayNumber() {
  if (const char* env = std::getenv("SPREADWISE_TODAY"); env != nullptr && *env != '\0') {
    int32_t value = 0;
    if (ParseToday(env, value)) return value;
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Two-digit years, as the season's own dates: a season of 2026 built with dates 26MMDD
  // compares right.
  return (local.tm_year % 100) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

bool ParseToday(const std::string& text, int32_t& value) {
  if (text.size() != 6) return false;
  for (char ch : text) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
  }
  int month = (text[2] - '0') * 10 + (text[3] - '0');
  int day = (text[4] - '0') * 10 + (text[5] - '0');
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  value = std::atoi(text.c_str());
  return true;
}

void StartUp(Context& ctx, MenuTable& menu, const std::vector<std::string>& args) {
  InstallGlobalKeys(ctx);
  ProgramState& state = ctx.settings;
  const Arguments switches = ParseArguments(args);

  int16_t mousePresent = 0;
  ctx.screen.MouseReset(mousePresent);

  int16_t adapter = ctx.screen.DisplayAdapter();
  static constexpr std::array<int16_t, 7> kColorAdapters = {3, 5, 6, 7, 8, 9, 11};
  bool isColor = false;
  for (int16_t a : kColorAdapters) isColor = isColor || a == adapter;
  // The colours of a monochrome display: the stored scheme still applies, and cannot be changed.
  if (switches.blackAndWhite || MonochromeWanted(switches, std::getenv("NO_COLOR"))) isColor = false;
  ctx.colors = StartupColors(isColor);
  ctx.colors.adapter = adapter;
  ctx.colors.mousePresent = mousePresent;
  state.isColor = isColor ? -1 : 0;

  const int32_t today = TodayNumber();
  ctx.season.weekDates[0] = today;

  std::string drive = std::string(1, static_cast<char>(CurrentDrive())) + ":";
  ctx.screen.Locate(16, 15);
  // Only for the messages: a directory's name may hold any byte, a terminal command too.
  const std::string here = ShownText(CurrentDirectory());
  if (ctx.lock.Take() == SeasonLock::HeldElsewhere) AlreadyRunning(ctx, here);
  // A season tool stopped while it replaced files here leaves them for us to finish or undo,
  // before anything is read.
  if (std::string path, why; !RecoverReplacement(".", path, why))
    StartupError(ctx, "Cannot Finish An Interrupted Update!",
                 "spreadwise: files of " + here + " were being replaced when that was stopped, and it cannot be "
                 "finished: " + path + ": " + why);
  // The season is the one whose schedule is here; with none, the 1995 names, whose missing
  // schedule the check below names.
  const std::vector<int> seasons = SeasonsInDirectory(".");
  if (seasons.size() > 1) {
    const std::string found = "More Than One Season Here: ";
    StartupError(ctx, found + YearsText(seasons, kErrorTextRoom - found.size()),
                 "spreadwise: " + here + " holds the schedules of " + std::to_string(seasons.size()) + " seasons (" +
                     ScheduleNames(seasons) + "); start it in a directory that holds one season");
  }
  if (seasons.size() == 1) ctx.season.files = SeasonFilesFor(seasons.front());
  ChooseInstalledFiles(ctx.season.files, ctx.season.installedDir);
  const SeasonFiles& files = ctx.season.files;
  std::string error, details;
  if (DiskWritable(drive) != -1) {
    error = "Disk Is Write Protected.  Please Correct ...";
    details = "spreadwise: no file can be made in " + here;
  }
  for (const std::string& name : RequiredFiles(files)) {
    // A file that cannot be read counts as missing: both leave the season unusable.
    if (std::string why = UnreadableReason(name); !why.empty()) {
      error = "File < " + name + " > Is Not Found On Disk!";
      details = "spreadwise: " + name + " " + why + " in " + here +
                "\nspreadwise: start it in a season directory; ./run.sh prepares one";
      break;
    }
  }
  for (const SizeLimit& limit : SizeLimits(files)) {
    const int64_t size = FileBytes(limit.name);
    if (error.empty() && size > limit.maxBytes) {
      error = "File < " + limit.name + " > Is Too Large!";
      details = "spreadwise: " + limit.name + " in " + here + " is " + std::to_string(size) +
                " bytes; it can hold at most " + std::to_string(limit.maxBytes);
    }
  }
  if (std::string problem; error.empty() && !ReadSeasonShape(files, ctx.season.shape, problem)) {
    error = "File < " + files.shape + " > Cannot Be Used!";
    details = "spreadwise: " + ShownText(problem) + " in " + here;
  }
  if (!error.empty()) StartupError(ctx, error, details);
  const SeasonShape& shape = ctx.season.shape;
  ctx.printer.SetSeasonFiles({files.schedule, files.lastSeason, files.teams, kConfigFile, files.bets, files.picks,
                              files.helpIndex, files.helpText, files.opening, files.shape});

  ctx.screen.PrintScreenKey(0);
  // A season read wrong would show blank names and a wrong week, and let them be saved.
  ReadFailure unread;
  ctx.season.teamNames = ReadTeamNames(files.teams, shape, &unread);
  ctx.season.weekDates = ReadWeekDates(files.schedule, shape, &unread);
  ctx.season.weekDates[0] = today;
  const std::vector<uint8_t> picture = ReadScreenImage(files.opening, &unread);
  // Which games have statistics, for the week to start on when today is outside the season.
  PlayedWeeks played(static_cast<size_t>(shape.teams) + 1);
  for (int t = 1; t <= shape.teams; ++t) {
    const TeamSlots slots = ReadTeamSlots(files.schedule, shape, t, false, &unread);
    for (int w = 1; w <= shape.regularWeeks; ++w) {
      const int s = FindSlotUp(slots, shape.regularWeeks, w);
      played[static_cast<size_t>(t)][static_cast<size_t>(w)] = s < 0 || IsPlayed(slots[static_cast<size_t>(s)]);
    }
  }
  if (unread) StartupError(ctx, unread.Message(), "spreadwise: " + unread.file + " in " + here + " could not be read: " + unread.reason);
  const ConfigAccess config = ctx.config.Open(state);
  if (switches.schemeOne) state.colorScheme = 1;
  ApplyScheme(ctx.colors, state.colorScheme);

  ctx.screen.ShowScreenImage(picture);
  ctx.screen.PaintBox(6, 1, 23, 80, ctx.colors.desktopAttr);
  ctx.screen.PaintBox(25, 1, 25, 80, ctx.colors.barAttr);

  PopupWindow(12, 13, 15, 68, ctx, -1);
  ctx.screen.PrintAtRowCol("We Hope You Enjoy Using Spreadwise!", 13, 16, ctx.colors.textAttr);
  ctx.screen.PrintAtRowCol(std::string(9, ' ') + "\x04  Press Any Key To Continue  \x04", 14, 16, ctx.colors.textAttr);

  const StartWeek start = StartWeekFor(ctx.season.weekDates, shape, played);
  state.currentWeek = start.week;
  state.weekOnStatusRow = start.outside;
  if (start.outside) ctx.screen.PrintAtRowCol(StatusRowText(ctx), kScreenRows, 1, kCharsOnly);
  state.lastYearStats = LastYearStatsOnAtStartUp(state.currentWeek) ? -1 : 0;

  ctx.screen.MouseCursorShape(-2, -2);
  ctx.screen.MouseMoveTo(1, 1);
  ctx.screen.MouseShow();

  ctx.help = LoadHelpIndex(files.helpIndex);
  SetScreenColorsEnabled(menu, isColor);
  SetSwitchMark(menu, MenuSwitch::LastYearStats, state.lastYearStats != 0);
  SetSwitchMark(menu, MenuSwitch::DeleteImport, state.deleteImport != 0);

  WaitKey(ctx);
  PopupWindow(12, 13, 15, 68, ctx, 0);
  ctx.screen.ClearBox(2, 24, 4, 55, 0);
  if (!config.writable) SettingsWillNotBeSaved(config, ctx);
}

}  // namespace spw
