#include "commands/reports/print.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "store/state.hpp"
#include "ui/keys.hpp"
#include "store/printer.hpp"
#include "ui/services.hpp"

namespace spw {

namespace {

constexpr HelpTopic kPrinterTopic = 210;
const std::string kNotReady = "Printer Is Not Ready...        ";
// How long a spooler may take over a report once it has all of it: ten seconds.
constexpr int32_t kSpoolerWaitTicks = 182;
constexpr int32_t kTicksPerDay = 1572480;
constexpr int kDetailWidth = 45;  // as wide as the caller's message line

enum class Outcome { Printed, Abandoned, SpoolerFailed, SeasonFile };

int32_t TicksSince(Context& ctx, int32_t start) {
  int32_t elapsed = ctx.screen.TickCount() - start;
  return elapsed < 0 ? elapsed + kTicksPerDay : elapsed;  // across midnight
}

// After the not-ready prompt: true to try again, false to give the print up.
bool RetryWanted(Context& ctx) {
  for (;;) {
    std::string key = ctx.screen.ReadKey();
    int16_t x = 0, y = 0, buttons = 0;
    ctx.screen.MouseState(x, y, buttons);
    if (buttons == 2) return false;
    GlobalKeys(key, ctx);
    if (key.empty()) continue;
    return key != kEscText;
  }
}

// Esc or the right button typed while the program waits on the spooler; other keys are
// taken in too (F1 and F10 still work), so that they do not pile up behind the wait.
bool GiveUpTyped(Context& ctx) {
  while (ctx.screen.InputWaiting()) {
    std::string key = ctx.screen.ReadKey();
    int16_t x = 0, y = 0, buttons = 0;
    ctx.screen.MouseState(x, y, buttons);
    if (buttons == 2) return true;
    GlobalKeys(key, ctx);
    if (key == kEscText) return true;
  }
  return false;
}

void ShowNotReady(Context& ctx) {
  ctx.screen.Tone(750, 2);
  ctx.screen.Tone(480, 2);
  ctx.screen.PrintAtCursor(kNotReady, (ctx.colors.textAttr | 128) & 255);
  ctx.settings.helpTopic = kPrinterTopic;
}

// Two lines on what went wrong and what a key does, in a box of their own under the message
// line, so that the caller's window is left as it is; the box goes with this object.
class DetailBox {
 public:
  DetailBox(const std::string& first, const std::string& second, Context& ctx) : screen_(ctx.screen) {
    const int row = ctx.screen.CursorRow();
    col_ = ctx.screen.CursorCol();
    top_ = row + 3 + 4 <= kScreenRows ? row + 3 : std::max(1, row - 7);
    left_ = std::max(1, col_ - 2);
    right_ = std::min(kScreenCols - 2, col_ + kDetailWidth + 1);
    ctx.screen.SaveBox(top_, left_, top_ + 4, right_ + 2, saved_);
    ctx.screen.MouseHide();
    ctx.screen.ClearBox(top_, left_, top_ + 3, right_, ctx.colors.windowAttr);
    ctx.screen.DrawFrame(top_, left_, top_ + 3, right_, 2, ctx.colors.windowAttr);
    ctx.screen.MouseShow();
    ctx.screen.PaintBox(top_ + 1, right_ + 1, top_ + 3, right_ + 2, kShadowAttr);
    ctx.screen.PaintBox(top_ + 4, left_ + 2, top_ + 4, right_ + 2, kShadowAttr);
    const auto width = static_cast<size_t>(std::max(0, right_ - 1 - col_));
    ctx.screen.PrintAtRowCol(first.substr(0, width), top_ + 1, col_, ctx.colors.textAttr);
    ctx.screen.PrintAtRowCol(second.substr(0, width), top_ + 2, col_, ctx.colors.textAttr);
  }
  ~DetailBox() { screen_.RestoreBox(top_, left_, top_ + 4, right_ + 2, saved_); }
  DetailBox(const DetailBox&) = delete;
  DetailBox& operator=(const DetailBox&) = delete;

 private:
  Screen& screen_;
  int top_ = 0, left_ = 0, right_ = 0, col_ = 0;
  CellBuffer saved_;
};

// Waits, with the caller's window on the screen, for the spooler to end. After ten seconds the
// not-ready prompt asks whether to wait on; Esc or the right button gives up at any time.
Outcome AwaitSpooler(const CellBuffer& underPrompt, Context& ctx) {
  const int row = ctx.screen.CursorRow(), col = ctx.screen.CursorCol();
  int32_t start = ctx.screen.TickCount();
  for (;;) {
    const PrinterStatus status = ctx.printer.FinishJob(10);
    if (status == PrinterStatus::Ready) return Outcome::Printed;
    if (status == PrinterStatus::SpoolerFailed) return Outcome::SpoolerFailed;
    if (GiveUpTyped(ctx)) return Outcome::Abandoned;
    if (TicksSince(ctx, start) < kSpoolerWaitTicks) continue;
    ShowNotReady(ctx);
    bool waitOn = false;
    {
      DetailBox box("Spooler Has Not Finished After 10 Seconds", "Any Key Waits Again, Esc Stops The Spooler", ctx);
      waitOn = RetryWanted(ctx);
    }
    if (!waitOn) return Outcome::Abandoned;
    ctx.screen.RestoreBox(row, col, row, col + static_cast<int>(kNotReady.size()) - 1, underPrompt);
    ctx.screen.RefreshScreen();
    start = ctx.screen.TickCount();
  }
}

// Sends the report as one job, with the not-ready prompt and its resume from the first
// character not taken while the same job can go on.
Outcome SendReport(std::span<const std::string> lines, int count, bool withEject, const CellBuffer& underPrompt,
                   Context& ctx) {
  for (int m = 1; m <= count; ++m) {
    std::string out = (static_cast<size_t>(m) < lines.size() ? lines[static_cast<size_t>(m)] : std::string()) + "\r\n";
    if (m == 3) out = "\r\n" + out;
    if (m == count && withEject) out += '\f';
    for (;;) {
      int16_t written = -1;
      ctx.printer.Write(1, out, written);
      if (written == -1) break;
      const PrinterStatus status = ctx.printer.WriteStatus();
      if (status == PrinterStatus::SeasonFile) return Outcome::SeasonFile;
      if (status == PrinterStatus::SpoolerFailed) return AwaitSpooler(underPrompt, ctx);
      // What the printer took is never sent again.
      out.erase(0, static_cast<size_t>(written > 0 ? written : 0));
      ShowNotReady(ctx);
      if (!RetryWanted(ctx)) return Outcome::Abandoned;
    }
  }
  return AwaitSpooler(underPrompt, ctx);
}

}  // namespace

bool PrintReport(std::span<const std::string> lines, int count, int reportsPerPage, Context& ctx) {
  // The caller's printing message is on the terminal before the job goes out.
  ctx.screen.RefreshScreen();
  const int16_t oldLimit = ctx.printer.Timeout();
  // A printer that is off or out of paper is reported at once.
  ctx.printer.SetTimeout(1);
  const int row = ctx.screen.CursorRow(), col = ctx.screen.CursorCol();
  CellBuffer underPrompt;
  ctx.screen.SaveBox(row, col, row, col + static_cast<int>(kNotReady.size()) - 1, underPrompt);
  const bool withEject = reportsPerPage - 1 == ctx.remembered.reportsSinceEject;
  Outcome outcome = Outcome::SpoolerFailed;
  for (;;) {
    outcome = SendReport(lines, count, withEject, underPrompt, ctx);
    if (outcome != Outcome::SpoolerFailed) break;
    // A spooler that has ended cannot take the rest: the whole report goes again as a new job.
    ShowNotReady(ctx);
    bool again = false;
    {
      DetailBox box(ctx.printer.Problem(), "Any Key Sends The Whole Report Again", ctx);
      again = RetryWanted(ctx);
    }
    if (!again) {
      outcome = Outcome::Abandoned;
      break;
    }
    ctx.screen.RestoreBox(row, col, row, col + static_cast<int>(kNotReady.size()) - 1, underPrompt);
    ctx.screen.RefreshScreen();
  }
  if (outcome == Outcome::SeasonFile) {
    ShowNotReady(ctx);
    DetailBox box(ctx.printer.Problem(), "Not Printed.  Press Any Key To Continue", ctx);
    WaitKey(ctx);
    outcome = Outcome::Abandoned;
  }
  ctx.printer.SetTimeout(oldLimit);
  // One job per report, so that a spooler prints it now and not at the program's end; a
  // report given up leaves no spooler behind.
  if (outcome == Outcome::Abandoned) {
    ctx.printer.CancelJob();
    // The counter changes only once the whole report is out: an abandoned print leaves it
    // as it was, so the next report still gets its form feed.
    return false;
  }
  ctx.remembered.reportsSinceEject = withEject && count >= 1 ? 0 : ctx.remembered.reportsSinceEject + 1;
  ctx.screen.PrintAtCursor("Report Printed ...  Press Any Key To Continue", ctx.colors.textAttr);
  {
    // Where it went: a printer file may sit in a directory the user never opened.
    std::array<char, 4096> here{};
    const std::string where =
        PrinterDestinationText(PrinterDestination(), getcwd(here.data(), here.size()) != nullptr ? here.data() : "");
    const size_t room = kDetailWidth;
    DetailBox box("Sent To:", where.size() <= room ? where : "..." + where.substr(where.size() - (room - 3)), ctx);
    WaitKey(ctx);
  }
  return true;
}

}  // namespace spw
