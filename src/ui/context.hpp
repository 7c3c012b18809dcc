// The run's state in one place: built at start-up (or by a test) and handed to every command
// and widget, so that nothing reaches for a global and two contexts never share anything.
#pragma once

#include <memory>
#include <string>

#include "store/config.hpp"
#include "store/helpfile.hpp"
#include "store/printer.hpp"
#include "store/seasonlock.hpp"
#include "store/state.hpp"
#include "ui/colorset.hpp"
#include "ui/services.hpp"

namespace spw {

struct Context;

// Acts on F1 or F10 and empties key when it did.
using GlobalKeyHook = void (*)(std::string& key, Context& ctx);

// What the framed windows keep of the screen under them: one pop-up window and one double
// box can be open at a time.
struct WindowMemory {
  CellBuffer popup;
  CellBuffer box;
  int boxTop = 0;
  int boxBottom = 0;
  bool boxOpen = false;
};

// Choices a command keeps from one use to the next while the program runs.
struct Remembered {
  // The screen under the team list (rows 3-22, columns 34-53), saved when the list opens and
  // given back by whoever is done with the list.
  CellBuffer pickerScreen;
  int16_t vigorishMode = 0;     // the mode list's item chosen last; 0 highlights the first
  int reportsSinceEject = 0;    // printed since the last page eject
  int16_t turnoverDivision = 0; // the division chosen last for the turnover standings
  int32_t betAmount = 0;        // the bet amount confirmed last, Enter's answer to the next; 0: none
};

struct Context {
  explicit Context(std::unique_ptr<Terminal> terminal) : screen(std::move(terminal)) {}
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  Screen screen;
  ProgramState settings;
  SeasonTables season;
  ColorSet colors;
  HelpIndex help = HelpIndex(1);
  Printer printer;
  ConfigFile config;
  DirectoryLock lock;
  WindowMemory windows;
  Remembered remembered;
  bool seasonBackedUp = false;      // this run's backup of the season files is made
  GlobalKeyHook keyHook = nullptr;  // none: F1 and F10 pass through as keys
  EndHandler endHandler = nullptr;  // none: the program ends at once
};

}  // namespace spw
