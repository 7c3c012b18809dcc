#include "ui/help.hpp"

#include <array>
#include <string>

#include "store/helpfile.hpp"
#include "ui/services.hpp"
#include "ui/windows.hpp"

namespace spw {

namespace {

constexpr int kMaxLines = kHelpSectionLines;
constexpr int kPageLines = 12;
constexpr size_t kLineWidth = kHelpLineWidth;

// The section of topic as the viewer shows it, or a line that says why there is none.
HelpSection LoadSection(const HelpIndex& index, HelpTopic topic, const std::string& textPath) {
  HelpSection s;
  switch (ReadHelpSection(index, topic, s, textPath)) {
    case HelpRead::Read:
      break;
    case HelpRead::NoFile:
      s.text[4] = " Help File < SPW.TXT > Is Not Found !";
      s.last = 5;
      break;
    case HelpRead::NoTopic:
      // No section for this topic: say so rather than show another one.
      s.text[4] = " No Help Is Available For This Topic.";
      s.last = 5;
      break;
  }
  return s;
}

void DrawPage(const HelpSection& s, int top, Context& ctx) {
  ctx.screen.MouseHide();
  ctx.screen.ClearBox(9, 6, 20, 74, ctx.colors.windowAttr);
  ctx.screen.MouseShow();
  for (int r = 3; r <= 14; ++r) {
    int line = top + r;
    // A hand-edited line may be longer than the window: it would run over the frame and
    // past the rows the box gives back.
    if (line <= kMaxLines + 1) {
      ctx.screen.PrintAtRowCol(s.text[static_cast<size_t>(line)].substr(0, kLineWidth), r + 6, 6, ctx.colors.windowAttr);
    }
  }
  if (top + 16 < s.last) ctx.screen.PrintAtRowCol("\x19", 20, 74, ctx.colors.windowAttr);
}

}  // namespace

void ShowHelp(HelpTopic topic, Context& ctx) {
  int row = ctx.screen.CursorRow();
  int col = ctx.screen.CursorCol();
  const HelpSection s = LoadSection(ctx.help, topic, ctx.season.files.helpText);
  ctx.screen.Locate(8, 1);
  DoubleBox(kPageLines, 68, ctx);
  int top = 0;
  for (;;) {
    // Lines past the "|" line are never read, so the table never needs more than 86 texts.
    DrawPage(s, top, ctx);
    std::string key;
    while ((key = ctx.screen.ReadKey()).empty()) {
    }
    if (key.size() != 2) break;
    auto code = static_cast<uint8_t>(key[1]);
    if (code == 72 || code == 73) {
      if (top > 0) top -= kPageLines;
    } else if (code == 80 || code == 81) {
      if (top + 16 < s.last) top += kPageLines;
    } else if (code == 71) {
      top = 0;
    } else if (code == 79) {
      top = (s.last - 5) / kPageLines * kPageLines;
      if (top < 0) top = 0;
    } else {
      break;
    }
  }
  DoubleBox(0, 0, ctx);
  ctx.screen.Locate(row, col);
}

}  // namespace spw
