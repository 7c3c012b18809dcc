// Data > Import Data...: a CSV file of the season directory imported through the season
// tool's checked, all-or-nothing import, its summary or every problem shown in a window.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/cp437.hpp"
#include "base/keycodes.hpp"
#include "base/text.hpp"
#include "commands/data/commands.hpp"
#include "season/commands.hpp"
#include "store/state.hpp"
#include "ui/VERTMENU.hpp"
#include "ui/help.hpp"
#include "ui/keys.hpp"
#include "ui/services.hpp"
#include "ui/windows.hpp"

namespace spw {

namespace {

constexpr HelpTopic kImportTopic = 150;
constexpr int kTop = 4, kLeft = 3, kBottom = 22, kRight = 78;
constexpr int kFirstRow = 7, kRows = 13;  // rows 7 to 19; row 21 names the keys
constexpr size_t kWidth = kRight - kLeft - 3;

bool IsCsvName(const std::string& name) {
  if (name.size() < 5 || name.front() == '.') return false;
  std::string end = name.substr(name.size() - 4);
  for (char& ch : end)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return end == ".csv";
}

// The CSV files of the season directory, regular files only, in the order of their names.
std::vector<std::string> CsvFilesHere() {
  std::vector<std::string> names;
  DIR* listing = ::opendir(".");
  if (listing == nullptr) return names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    struct stat st {};
    if (IsCsvName(name) && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
  }
  ::closedir(listing);
  std::sort(names.begin(), names.end());
  return names;
}

// A file whose header is separated by semicolons, as spreadsheets of some countries save it.
bool SemicolonSeparated(const std::string& name) {
  const std::string header = season::CsvHeaderLine(name);
  return header.find(';') != std::string::npos && header.find(',') == std::string::npos;
}

// What the import said, as lines the screen can show: its UTF-8 in code page 437.
std::vector<std::string> ScreenLines(const std::string& said) {
  std::vector<std::string> lines;
  std::istringstream in(said);
  for (std::string line; std::getline(in, line);) {
    std::string shown;
    if (!Utf8ToCp437(line, shown)) shown = ShownText(line);
    // A long message goes on in the next line.
    while (shown.size() > kWidth) {
      lines.push_back(shown.substr(0, kWidth));
      shown = "  " + shown.substr(kWidth);
    }
    lines.push_back(shown);
  }
  return lines;
}

// Standard output and error of the import, kept for the window instead of reaching the
// terminal under the screen.
class CapturedStreams {
 public:
  CapturedStreams() : out_(std::cout.rdbuf(said_.rdbuf())), err_(std::cerr.rdbuf(said_.rdbuf())) {}
  ~CapturedStreams() {
    std::cout.rdbuf(out_);
    std::cerr.rdbuf(err_);
  }
  CapturedStreams(const CapturedStreams&) = delete;
  CapturedStreams& operator=(const CapturedStreams&) = delete;
  std::string Said() const { return said_.str(); }

 private:
  std::ostringstream said_;
  std::streambuf* out_;
  std::streambuf* err_;
};

std::string Fit(std::string text) {
  text.resize(kWidth, ' ');
  return text;
}

std::string NextKey(Context& ctx) {
  for (;;) {
    std::string key = ctx.screen.ReadKey();
    GlobalKeys(key, ctx);
    if (!key.empty()) return key;
  }
}

// The outcome in a window paged with PgUp and PgDn, closed with Esc or Enter.
void ShowOutcome(const std::string& title, const std::vector<std::string>& lines, Context& ctx) {
  PopupWindow(kTop, kLeft, kBottom, kRight, ctx, -1);
  const int last = std::max(0, static_cast<int>(lines.size()) - kRows);
  int first = 0;
  for (;;) {
    ctx.settings.helpTopic = kImportTopic;
    ctx.screen.PrintAtRowCol(Fit(title), kTop + 1, kLeft + 2, ctx.colors.textAttr);
    for (int row = 0; row < kRows; ++row) {
      const auto k = static_cast<size_t>(first + row);
      ctx.screen.PrintAtRowCol(Fit(k < lines.size() ? lines[k] : ""), kFirstRow + row, kLeft + 2, ctx.colors.textAttr);
    }
    ctx.screen.PrintAtRowCol(Fit(lines.size() > static_cast<size_t>(kRows) ? "PgUp/PgDn: More   Esc: Close" : "Esc: Close"),
                             kBottom - 1, kLeft + 2, ctx.colors.textAttr);
    const std::string key = NextKey(ctx);
    if (key == kEscText || key == "\r") break;
    if (key == Ext(scan::PgDn) || key == Ext(scan::Down)) first = std::min(last, first + (key == Ext(scan::Down) ? 1 : kRows));
    if (key == Ext(scan::PgUp) || key == Ext(scan::Up)) first = std::max(0, first - (key == Ext(scan::Up) ? 1 : kRows));
  }
  PopupWindow(kTop, kLeft, kBottom, kRight, ctx, 0);
}

}  // namespace

void ImportDataCommand(Context& ctx) {
  std::vector<std::string> files = CsvFilesHere();
  if (files.empty()) {
    ShowHelp(kImportTopic, ctx);
    return;
  }
  std::vector<std::string> items = {""};
  for (const std::string& name : files) items.push_back(Fit(ShownText(name, 30)).substr(0, 30));
  ctx.settings.helpTopic = kImportTopic;
  ctx.screen.Locate(10, 22);
  ctx.screen.ShowCursor(false);
  VertMenu list(items, 30, 22, 1);
  const bool chosen = list.Choose(ctx);
  const int16_t selected = list.Selected();
  list.Close();
  if (!chosen || selected < 1 || static_cast<size_t>(selected) > files.size()) return;
  const std::string& file = files[static_cast<size_t>(selected - 1)];
  if (SemicolonSeparated(file)) {
    ShowMessageWindow(ShownText(file, 24) + " is separated by semicolons: save it with commas", ctx);
    return;
  }
  const bool lines = season::LinesFile(file);
  int status = 0;
  std::string said;
  {
    CapturedStreams captured;
    status = season::ImportHeld(file, ".", lines, ctx.settings.deleteImport != 0);
    said = captured.Said();
  }
  const std::string what = lines ? "Spreads" : "Statistics";
  ShowOutcome(status == 0 ? what + " Imported From " + ShownText(file, 30)
                          : "Nothing Imported From " + ShownText(file, 30) + ": Every Problem With Its Line",
              ScreenLines(said), ctx);
}

}  // namespace spw
