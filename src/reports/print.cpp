#include "reports/print.hpp"

#include <cstdint>

#include "data/state.hpp"
#include "ui/keys.hpp"
#include "ui/printer.hpp"
#include "ui/services.hpp"

namespace spw {

namespace {

// Reports printed since the last page eject; lives for the whole run.
int g_reportsSinceEject = 0;

constexpr HelpTopic kPrinterTopic = 210;

// After the not-ready prompt: true to try again, false to give the print up.
bool RetryWanted(const ColorSet& colors) {
  for (;;) {
    std::string key = ReadKey();
    int16_t x = 0, y = 0, buttons = 0;
    MouseState(x, y, buttons);
    if (buttons == 2) return false;
    GlobalKeys(key, colors);
    if (key.empty()) continue;
    return key != kEscText;
  }
}

}  // namespace

bool PrintReport(std::span<const std::string> lines, int count, int reportsPerPage, const ColorSet& colors) {
  const int16_t oldLimit = PrinterTimeout();
  // A printer that is off or out of paper is reported at once.
  SetPrinterTimeout(1);
  bool ejected = false;
  bool abandoned = false;
  for (int m = 1; m <= count && !abandoned; ++m) {
    std::string out = (static_cast<size_t>(m) < lines.size() ? lines[static_cast<size_t>(m)] : std::string()) + "\r\n";
    if (m == 3) out = "\r\n" + out;
    if (m == count && reportsPerPage - 1 == g_reportsSinceEject) {
      out += '\f';
      ejected = true;
    }
    for (;;) {
      int16_t written = -1;
      PrinterWrite(1, out, written);
      if (written == -1) break;
      // What the printer took is never sent again.
      out.erase(0, static_cast<size_t>(written > 0 ? written : 0));
      Tone(750, 2);
      Tone(480, 2);
      PrintAtCursor("Printer Is Not Ready...        ", (colors.textAttr | 128) & 255);
      State().helpTopic = kPrinterTopic;
      if (!RetryWanted(colors)) {
        abandoned = true;
        break;
      }
    }
  }
  SetPrinterTimeout(oldLimit);
  // One job per report, so that a spooler prints it now and not at the program's end.
  PrinterEndJob();
  // The counter changes only once the whole report is out: an abandoned print leaves it
  // as it was, so the next report still gets its form feed.
  if (abandoned) return false;
  g_reportsSinceEject = ejected ? 0 : g_reportsSinceEject + 1;
  PrintAtCursor("Report Printed ...  Press Any Key To Continue", colors.textAttr);
  WaitKey(colors);
  return true;
}

}  // namespace spw
