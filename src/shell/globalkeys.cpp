#include "shell/globalkeys.hpp"

#include <cstdlib>

#include "store/config.hpp"
#include "shell/state.hpp"
#include "ui/help.hpp"
#include "store/printer.hpp"
#include "ui/services.hpp"
#include "ui/windows.hpp"

namespace spw {

void ProgramGlobalKeys(std::string& key, const ColorSet& colors) {
  if (key == Ext(scan::F1)) {
    ShowHelp(State().helpTopic, colors);
    key.clear();
  }
  if (key == Ext(scan::F10)) {
    ConfirmExit(colors);
    key.clear();
  }
}

void InstallGlobalKeys() { SetGlobalKeyHook(ProgramGlobalKeys); }

void ConfirmExit(const ColorSet& colors) {
  int row = CursorRow();
  int col = CursorCol();
  Locate(15, 31);
  ColorSet boxColors = colors;  // the question is always black on light grey
  boxColors.windowAttr = 112;
  boxColors.textAttr = 112;
  DoubleBox(1, 19, boxColors);
  PrintAtCursor("Exit Program? (Y/N)", boxColors.textAttr);
  std::string key;
  for (;;) {
    key = ReadKey();
    if (key == "Y" || key == "y" || key == "N" || key == "n") break;
  }
  if (key == "Y" || key == "y") ExitProgram(colors);
  DoubleBox(0, 0, boxColors);
  Locate(row, col);
}

void ExitProgram(const ColorSet& colors) {
  MouseHide();
  LoadScreenImage("SPW-OPN.DAT");
  PaintBox(6, 1, 23, 80, colors.desktopAttr);
  PaintBox(25, 1, 25, 80, colors.barAttr);
  std::string reason;
  const ConfigWrite saved = WriteConfigFile(reason);
  PrintScreenKey(-1);
  ScreenClock(24, 70, 0, 0);
  PrinterEndJob();
  CloseConfigFile();
  Locate(23, 1);
  RefreshScreen();
  // A file that could not be opened for writing was reported at start-up; a write that
  // failed now is reported once the terminal is given back.
  if (saved == ConfigWrite::Failed) {
    SetExitMessage("spreadwise: cannot write CONFIG.DAT: " + reason + "; the settings of this run were not saved");
    EndProgram(1);
  }
  EndProgram(0);
}

}  // namespace spw
