#include "shell/globalkeys.hpp"

#include <cstdlib>

#include "store/config.hpp"
#include "ui/help.hpp"
#include "store/printer.hpp"
#include "ui/services.hpp"
#include "ui/windows.hpp"

namespace spw {

void ProgramGlobalKeys(std::string& key, Context& ctx) {
  if (key == Ext(scan::F1)) {
    ShowHelp(ctx.settings.helpTopic, ctx);
    key.clear();
  }
  if (key == Ext(scan::F10)) {
    ConfirmExit(ctx);
    key.clear();
  }
}

void InstallGlobalKeys(Context& ctx) { ctx.keyHook = ProgramGlobalKeys; }

void ConfirmExit(Context& ctx) {
  int row = ctx.screen.CursorRow();
  int col = ctx.screen.CursorCol();
  ctx.screen.Locate(15, 31);
  constexpr int kQuestionAttr = 112;  // the question is always black on light grey
  DoubleBox(1, 19, ctx, kQuestionAttr);
  ctx.screen.PrintAtCursor("Exit Program? (Y/N)", kQuestionAttr);
  std::string key;
  for (;;) {
    key = ctx.screen.ReadKey();
    if (key == "Y" || key == "y" || key == "N" || key == "n") break;
  }
  if (key == "Y" || key == "y") ExitProgram(ctx);
  DoubleBox(0, 0, ctx);
  ctx.screen.Locate(row, col);
}

void ExitProgram(Context& ctx) {
  ctx.screen.MouseHide();
  ctx.screen.LoadScreenImage("SPW-OPN.DAT");
  ctx.screen.PaintBox(6, 1, 23, 80, ctx.colors.desktopAttr);
  ctx.screen.PaintBox(25, 1, 25, 80, ctx.colors.barAttr);
  std::string reason;
  const ConfigWrite saved = ctx.config.Write(ctx.settings, reason);
  ctx.screen.PrintScreenKey(-1);
  ctx.screen.ScreenClock(24, 70, 0, 0);
  ctx.printer.EndJob();
  ctx.config.Close();
  ctx.screen.Locate(23, 1);
  ctx.screen.RefreshScreen();
  // A file that could not be opened for writing was reported at start-up; a write that
  // failed now is reported once the terminal is given back.
  if (saved == ConfigWrite::Failed) {
    ctx.screen.SetExitMessage("spreadwise: cannot write CONFIG.DAT: " + reason + "; the settings of this run were not saved");
    EndProgram(ctx.endHandler, 1);
  }
  EndProgram(ctx.endHandler, 0);
}

}  // namespace spw
