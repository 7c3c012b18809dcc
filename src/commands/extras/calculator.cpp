/*
 * Runs a pop-up tape calculator that works strictly from left to right. Calculator loops:
 * ReadCalcEntry edits one number on the screen and returns it with the key that ended it,
 * CalcEntryValue parses it, AddToTape updates the running total, and Calculator draws the step
 * that comes back. The Tape carries the total, the pending operator and the current row from one
 * entry to the next. PictureText formats both entries and totals, so it also decides which entries
 * are refused and which totals show as percent signs.
 */
#include "commands/extras/calculator.hpp"

#include <charconv>
#include <cmath>

#include "commands/extras/commands.hpp"
#include "ui/keys.hpp"
#include "ui/services.hpp"
#include "ui/windows.hpp"

namespace spw {

namespace {

// ResultText puts this sign in the last cell of the result when the divisor was zero.
constexpr char kInfinity = '\xEC';

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// "digits.digits" (either part may be empty) plus one: the carry runs left through the 9s.
void AddOneAtTheEnd(std::string& digits) {
  // The test comes before the decrement, so the unsigned index ends cleanly after position 0.
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
      continue;
    }
    digits[i] = static_cast<char>(digits[i] + 1);
    return;
  }
  // Reached only when no digit stopped the carry: 999 has become 000 and now grows to 1000.
  digits.insert(digits.begin(), '1');
}

}  // namespace

// Blanks are skipped even between digits, so "1 2" reads as 12, and parsing stops at a second
// point or any other character: "1.2.3" gives 1.2. No sign is accepted, so the value is never
// negative.
double CalcEntryValue(const std::string& text) {
  std::string number;
  bool point = false;
  for (char ch : text) {
    if (ch == ' ') continue;
    if (ch == '.') {
      if (point) break;
      point = true;
      number += ch;
    } else if (IsDigit(ch)) {
      number += ch;
    } else {
      break;
    }
  }
  if (number.find_first_of("0123456789") == std::string::npos) return 0.0;
  if (number.front() == '.') number.insert(number.begin(), '0');
  if (number.back() == '.') number.pop_back();
  // from_chars leaves its target untouched when it fails, so this 0.0 is then the result.
  double value = 0.0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value;
}

// Writes value with two decimals, right-aligned in exactly width cells. When it returns false,
// text holds width percent signs, which ResultText shows as they are.
bool PictureText(double value, int width, std::string& text) {
  const auto w = static_cast<size_t>(width > 0 ? width : 0);
  text.assign(w, '%');
  // Nothing this large fits a picture of a screen's width; it keeps the text short too.
  if (!std::isfinite(value) || std::fabs(value) >= 1e17) return false;
  // The shortest decimal text that reads back as value, so 1.005 typed rounds as 1.01.
  // Below a thousandth everything rounds to 0.00, and the text stays short.
  const double magnitude = std::fabs(value) < 0.001 ? 0.0 : std::fabs(value);
  char buffer[128];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
  if (result.ec != std::errc()) return false;
  std::string plain(buffer, result.ptr);
  size_t point = plain.find('.');
  std::string whole = plain.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : plain.substr(point + 1);
  // Pads or cuts to three decimals; the third alone decides the rounding. For 9.996 the digits are
  // 999 and the third decimal is 6, so the carry makes 1000, shown as 10.00.
  fraction.resize(3, '0');
  std::string digits = whole + fraction.substr(0, 2);  // in hundredths
  if (fraction[2] >= '5') AddOneAtTheEnd(digits);
  while (digits.size() < 3) digits.insert(digits.begin(), '0');
  size_t firstNonZero = digits.find_first_not_of('0');
  // Leading zeros go, but three digits must remain for the split below: 0.05 is held as 005.
  if (firstNonZero != std::string::npos && firstNonZero < digits.size() - 3) {
    digits.erase(0, firstNonZero);
  } else {
    digits.erase(0, digits.size() - 3);  // one 0 before the point
  }
  // A total that rounds to nothing shows no sign.
  bool negative = std::signbit(value) && digits.find_first_not_of('0') != std::string::npos;
  std::string shown = (negative ? "-" : "") + digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
  // The minus sign takes up a cell as well, so a negative number has room for one digit less.
  if (shown.size() > w) return false;
  text = std::string(w - shown.size(), ' ') + shown;
  return true;
}

// The picture always needs a point and two decimals, so digits that fill the whole field, with no
// leading zero, are refused although they could be typed.
bool EntryRefused(double value) {
  std::string unused;
  return value > calc::kEntryLimit || !PictureText(value, calc::kEntryWidth, unused);
}

std::string ResultText(double total, bool dividedByZero, bool& tune) {
  tune = false;
  std::string text;
  // Written as a negated comparison so that a NaN total also lands here; every comparison with NaN
  // is false.
  if (!(std::fabs(total) <= calc::kTotalLimit)) {
    tune = true;
    return std::string(calc::kResultWidth, '%');
  }
  // Division by zero gets its sign without the tune; only a total that can't be shown sets it.
  if (dividedByZero) return std::string(calc::kResultWidth - 1, ' ') + kInfinity;
  if (!PictureText(total, calc::kResultWidth, text)) tune = true;
  return text;
}

// Both Enter and the equals key fall through to '=', so AddToTape treats them alike.
char OperatorSign(int16_t code) {
  switch (code) {
    case calc::kPlus: return '+';
    case calc::kMinus: return '-';
    case calc::kTimes: return '*';
    case calc::kDivide: return '/';
    default: return '=';
  }
}

// Applies the operator left pending by the previous entry, then makes this entry's key the pending
// one. Typing 2 + 3 * 4 = therefore gives 5 and then 20, with no precedence. It draws nothing: the
// returned step tells Calculator what to print and where.
TapeStep AddToTape(Tape& tape, double entry, int16_t code) {
  TapeStep step;
  step.entryRow = tape.row;
  PictureText(entry, calc::kEntryWidth, step.entryText);
  const char sign = OperatorSign(code);
  bool dividedByZero = false;
  if (tape.first) {
    // The first number is only taken in; even Enter after it just becomes the pending "=".
    tape.first = false;
    tape.total = entry;
    // The first number shares its row with its result, so the tape moves on by one row here and by
    // two for later entries.
    step.resultRow = tape.row;
    step.resultSign = ' ';
    step.resultText = ResultText(tape.total, false, step.tune);
    tape.pending = sign;
    tape.row += 1;
    step.nextRow = tape.row;
    step.nextSign = sign;
    return step;
  }
  switch (tape.pending) {
    case '+': tape.total += entry; break;
    case '-': tape.total -= entry; break;
    case '*': tape.total *= entry; break;
    case '/':
      if (entry == 0.0) {
        // The total restarts from 0, so the tape can go on: 8 / 0 + 3 = ends at 3.
        tape.total = 0.0;
        dividedByZero = true;
      } else {
        tape.total /= entry;
      }
      break;
    default: break;
  }
  step.resultRow = tape.row + 1;
  step.resultSign = '=';
  step.resultText = ResultText(tape.total, dividedByZero, step.tune);
  // A pending '=' also ends the calculation: after 5 and Enter, the next entry leaves the total at
  // 5 whatever key closes it.
  step.done = tape.pending == '=' || sign == '=';
  // The row and pending operator stay as they were, and the next row and sign are not filled in;
  // Calculator uses those only when done is false.
  if (step.done) return step;
  tape.pending = sign;
  tape.row += 2;
  if (tape.row > calc::kLastRow) {
    // The row is held at the last one, which is right only if the caller scrolls the tape before
    // it prints the next sign.
    step.scroll = true;
    tape.row = calc::kLastRow;
  }
  step.nextRow = tape.row;
  step.nextSign = sign;
  return step;
}

// Bit 2 is the right button. Calculator calls this last, so the press that closed it is not still
// held when its caller goes on.
void WaitRightButtonUp(Context& ctx) {
  for (;;) {
    int16_t x = 0, y = 0, buttons = 0;
    ctx.screen.MouseState(x, y, buttons);
    if ((buttons & 2) == 0) return;
    ctx.screen.PollMouse();
  }
}

void ErrorTune(Context& ctx) {
  ctx.screen.Tone(311, 2);
  ctx.screen.Tone(247, 2);
}

// The screen cells are the edit buffer: keys change only the screen, and text is read back from it
// on each pass. The caller passes the field's first column in col, which then serves as the
// cursor. An operator, equals or Enter returns only with an entry that EntryRefused accepts.
void ReadCalcEntry(Context& ctx, int16_t& code, std::string& text, int row, int& col) {
  const int c0 = col;
  const int last = c0 + calc::kEntryWidth - 1;
  const int attr = ctx.colors.highlightAttr;
  ctx.screen.ShowCursor(false);
  ctx.screen.PrintAtRowCol(std::string(calc::kEntryWidth, ' '), row, c0, attr);
  bool insert = false;
  text.assign(calc::kEntryWidth, ' ');
  for (;;) {
    ctx.screen.ReadScreenText(row, c0, text);
    // Clamping here lets the key handling below move col past either end without checks of its
    // own.
    if (col < c0) col = c0;
    if (col > last) col = last;
    ctx.screen.Locate(row, col);
    ctx.screen.SetCursorShape(insert ? CursorShape::Block : CursorShape::Underline);
    ctx.screen.ShowCursor(true);
    std::string key;
    bool rightButton = false;
    while (key.empty()) {
      key = ctx.screen.ReadKey();
      int16_t x = 0, y = 0, buttons = 0;
      ctx.screen.MouseState(x, y, buttons);
      if ((buttons & 2) != 0) {
        rightButton = true;
        break;
      }
      GlobalKeys(key, ctx);
    }
    // Esc and the right button leave at once, whatever the field holds.
    if (rightButton || key == "\x1b") {
      code = calc::kEsc;
      return;
    }
    const auto pos = static_cast<size_t>(col - c0);
    int16_t ending = 0;
    // Extended keys arrive as a zero byte followed by a scan code.
    if (key.size() == 2 && key[0] == '\0') {
      switch (static_cast<uint8_t>(key[1])) {
        case scan::End: {
          size_t lastChar = text.find_last_not_of(' ');
          col = c0 + (lastChar == std::string::npos ? 0 : static_cast<int>(lastChar) + 1);
          break;
        }
        case scan::Home: col = c0; break;
        case scan::Ins: insert = !insert; break;
        // Closes the gap by printing the tail one cell to the left; on the last cell the tail is
        // empty and just a space is written.
        case scan::Del: ctx.screen.PrintAtRowCol(text.substr(pos + 1) + " ", row, col, attr); break;
        case scan::Right: ++col; break;
        case scan::Left: --col; break;
        default: break;
      }
      continue;
    }
    if (key.size() != 1) continue;
    const char ch = key[0];
    switch (ch) {
      case '+': ending = calc::kPlus; break;
      // Minus ends the entry like the other operators, so a negative number can't be typed.
      case '-': ending = calc::kMinus; break;
      case '*': ending = calc::kTimes; break;
      case '/': ending = calc::kDivide; break;
      case '=': ending = calc::kEquals; break;
      case '\r': ending = calc::kEnter; break;
      case '\b':
        // After the field fills up, the cursor stands on the last character, not behind it.
        // Backspace then erases in place, and steps left first only if that cell is already blank.
        if (col == last) {
          if (text[pos] == ' ') --col;
          ctx.screen.PrintAtRowCol(" ", row, col, attr);
        } else if (col > c0) {
          --col;
          ctx.screen.PrintAtRowCol(" ", row, col, attr);
        }
        break;
      default:
        if (IsDigit(ch) || ch == '.') {
          // Insert pushes the rest one cell right; the last character falls off the field.
          if (insert && col < last) ctx.screen.PrintAtRowCol(text.substr(pos, text.size() - pos - 1), row, col + 1, attr);
          ctx.screen.PrintAtRowCol(std::string(1, ch), row, col, attr);
          ++col;
        }
        break;
    }
    if (ending == 0) continue;
    ctx.screen.ReadScreenText(row, c0, text);
    if (EntryRefused(CalcEntryValue(text))) {
      ErrorTune(ctx);
      // A refused entry stays in the field for correction.
      continue;
    }
    code = ending;
    return;
  }
}

void Calculator(Context& ctx) {
  // The cursor's place, visibility and shape are saved before the window opens, because entry
  // editing changes all three.
  const int savedRow = ctx.screen.CursorRow();
  const int savedCol = ctx.screen.CursorCol();
  const bool savedVisible = ctx.screen.CursorVisible();
  const CursorShape savedShape = ctx.screen.CurrentCursorShape();
  const int attr = ctx.colors.windowAttr;
  PopupWindow(calc::kTop, calc::kLeft, calc::kBottom, calc::kRight, ctx, 1);
  ctx.screen.PrintAtRowCol("\xB5 Calculator \xC6", calc::kTop, 20, attr);
  Tape tape;
  for (bool open = true; open;) {
    ctx.screen.Locate(tape.row, calc::kEntryCol);
    ctx.screen.ShowCursor(true);
    int16_t code = 0;
    std::string text;
    int col = calc::kEntryCol;
    ReadCalcEntry(ctx, code, text, tape.row, col);
    if (code == calc::kEsc) break;
    const TapeStep step = AddToTape(tape, CalcEntryValue(text), code);
    // Replaces the typed text with its picture, so 5 becomes 5.00, and PaintBox then takes off the
    // entry highlight.
    ctx.screen.PrintAtRowCol(step.entryText, step.entryRow, calc::kEntryCol, attr);
    ctx.screen.PaintBox(step.entryRow, 19, step.entryRow, 35, attr);
    ctx.screen.PrintAtRowCol(std::string(1, step.resultSign), step.resultRow, calc::kSignCol, attr);
    ctx.screen.PrintAtRowCol(step.resultText, step.resultRow, calc::kResultCol, attr);
    ctx.screen.PaintBox(step.resultRow, 18, step.resultRow, 35, attr);
    if (step.tune) ErrorTune(ctx);
    if (!step.done) {
      // Must come after the result is printed and before the next sign, whose row already counts
      // on the shift.
      if (step.scroll) ctx.screen.ScrollBox(calc::kFirstRow, 17, 20, 36, 2);
      ctx.screen.PrintAtRowCol(std::string(1, step.nextSign), step.nextRow, calc::kSignCol, attr);
      continue;
    }
    ctx.screen.ShowCursor(false);
    ctx.screen.PrintAtRowCol("\xB5 (A)nother Calc \xC6", calc::kBottom, 18, attr);
    // A key typed ahead of the label closes the calculator.
    if (!ctx.screen.ReadKey().empty()) break;
    for (;;) {
      std::string key = ctx.screen.ReadKey();
      int16_t x = 0, y = 0, buttons = 0;
      ctx.screen.MouseState(x, y, buttons);
      if ((buttons & 2) != 0) {
        open = false;
        break;
      }
      GlobalKeys(key, ctx);
      if (key == "\x1b") {
        open = false;
        break;
      }
      if (key == "a" || key == "A") {
        ctx.screen.ClearBox(5, 17, 20, 36, attr);
        // The tape is reset together with the cleared rows, so no old total or pending operator
        // reaches the new calculation.
        tape = Tape{};
        break;
      }
    }
  }
  // Every way out of the loop ends here, so the window is closed before the cursor is put back.
  PopupWindow(calc::kTop, calc::kLeft, calc::kBottom, calc::kRight, ctx, 0);
  ctx.screen.Locate(savedRow, savedCol);
  ctx.screen.SetCursorShape(savedShape);
  ctx.screen.ShowCursor(savedVisible);
  WaitRightButtonUp(ctx);
}

}  // namespace spw
