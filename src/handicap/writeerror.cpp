/*
 * Turns errno into a reason and shows it in a one-line box, then puts the covered cells and the
 * cursor back. WriteFailureReason has to be called before another library call can change errno.
 */
#include "handicap/writeerror.hpp"

#include <cerrno>
#include <cstring>

#include "ui/keys.hpp"
#include "ui/services.hpp"

namespace spw {

std::string WriteFailureReason() {
  return errno != 0 ? std::string(std::strerror(errno)) : std::string("the record was not written");
}

void ShowWriteError(const std::string& file, const std::string& reason, const ColorSet& colors) {
  // 72 characters make the box 76 wide, columns 3 to 78, so its shadow ends exactly at column 80.
  const std::string text = ("Cannot write " + file + ": " + reason).substr(0, 72);
  const int width = static_cast<int>(text.size()) + 4;
  const int left = (kScreenCols - width) / 2 + 1, right = left + width - 1;
  const int row = CursorRow(), col = CursorCol();
  CellBuffer saved;
  // The saved area includes the shadow's extra row and two columns.
  SaveBox(11, left, 14, right + 2, saved);
  MouseHide();
  ClearBox(11, left, 13, right, colors.windowAttr);
  DrawFrame(11, left, 13, right, 2, colors.windowAttr);
  MouseShow();
  PaintBox(12, right + 1, 13, right + 2, kShadowAttr);
  PaintBox(14, left + 2, 14, right + 2, kShadowAttr);
  PrintAtRowCol(text, 12, left + 2, colors.textAttr);
  WaitKey(colors);
  RestoreBox(11, left, 14, right + 2, saved);
  Locate(row, col);
}

}  // namespace spw
