// The adding machine of the Misc menu: its tape arithmetic and number pictures as pure
// functions, and the entry field that reads its text back from the screen.
#pragma once

#include <cstdint>
#include <string>

#include "ui/context.hpp"

namespace spw {

namespace calc {
// The key that ended an entry.
inline constexpr int16_t kPlus = 1, kMinus = 2, kTimes = 3, kDivide = 4, kEquals = 5;
inline constexpr int16_t kEnter = 13, kEsc = 27;

// The window and the tape inside it.
inline constexpr int kTop = 4, kLeft = 16, kBottom = 21, kRight = 37;
inline constexpr int kFirstRow = 6;   // the first number of a calculation
inline constexpr int kLastRow = 19;   // the newest entry once the tape scrolls
inline constexpr int kSignCol = 19;   // operator and "="
inline constexpr int kEntryCol = 21;  // the 13-cell field and the entry's picture
inline constexpr int kResultCol = 20; // the 14-cell total
inline constexpr int kEntryWidth = 13;
inline constexpr int kResultWidth = 14;

// A total beyond this (the single-precision value of 9.99E+10) is shown as percent signs.
inline constexpr double kTotalLimit = 99899998208.0;
inline constexpr double kEntryLimit = 1e10;
}  // namespace calc

// The number a field's text stands for: blanks ignored, the digits and the first decimal
// point make the number, a second point and everything after it are left out; no digits: 0.
double CalcEntryValue(const std::string& text);

// A number rounded to two decimals (halves away from zero), right-aligned in width cells
// with a leading 0 before the point and "-" in one digit position. False when it does not
// fit; text is then width percent signs, so a picture never passes its width.
bool PictureText(double value, int width, std::string& text);

// An entry that cannot be taken: above 10^10, or too wide for its picture on the tape.
bool EntryRefused(double value);

// The 14 cells of a total from column 20: the picture, thirteen blanks and the infinity
// sign after a division by zero, or percent signs (tune = true) when the total is beyond
// the limit either way or does not fit.
std::string ResultText(double total, bool dividedByZero, bool& tune);

// The running calculation between entries.
struct Tape {
  double total = 0.0;
  char pending = '=';            // the operator typed after the previous number
  int row = calc::kFirstRow;     // where the next entry is typed
  bool first = true;             // the next number is the first of the calculation
};

// What one entry puts on the tape.
struct TapeStep {
  int entryRow = 0;
  std::string entryText;        // 13 cells from column 21
  int resultRow = 0;
  char resultSign = ' ';        // column 19: "=", or a blank on the first number's row
  std::string resultText;       // 14 cells from column 20
  bool tune = false;            // the total is shown as percent signs
  bool done = false;            // Enter or "=" ended the calculation
  bool scroll = false;          // the tape moves up two rows before the next entry
  int nextRow = 0;              // when not done: the next entry's row and its operator
  char nextSign = ' ';
};

// The operator sign of an ending code: + - * / for 1-4, "=" for 5 and Enter.
char OperatorSign(int16_t code);

// Takes the entry ended by code (not Esc) into the tape, left to right without precedence.
// The first number only becomes the total; its key, Enter included, is the pending operator.
TapeStep AddToTape(Tape& tape, double entry, int16_t code);

// The field of 13 cells from col on row, in highlightAttr: edits it until an operator key,
// Enter, Esc or the right mouse button, and gives back the ending code, the field's text and
// the cursor's column. An operator or Enter over a number that cannot be taken sounds the
// error tune and goes on editing.
void ReadCalcEntry(Context& ctx, int16_t& code, std::string& text, int row, int& col);

// Two short notes: D sharp and B around middle C.
void ErrorTune();

// The right button that closed an accessory is let go before the menu sees it, which would
// take it for Esc.
void WaitRightButtonUp(Context& ctx);

}  // namespace spw
