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
  constexpr int kTop = 12, kLeft = 10, kBottom = 16, kRight = 70;
  CellBuffer saved;
  SaveBox(kTop, kLeft, kBottom + 1, kRight + 2, saved);
  MouseHide();
  ClearBox(kTop, kLeft, kBottom, kRight, colors.alertAttr);
  DrawFrame(kTop, kLeft, kBottom, kRight, 2, colors.alertAttr);
  MouseShow();
  PaintBox(kTop + 1, kRight + 1, kBottom, kRight + 2, kShadowAttr);
  PaintBox(kBottom + 1, kLeft + 2, kBottom + 1, kRight + 2, kShadowAttr);
  std::string text = "Cannot write " + file + ": " + reason;
  if (text.size() > 57) text.resize(57);
  PrintAtRowCol(text, kTop + 1, kLeft + 2, colors.alertAttr);
  PrintAtRowCol("< Press Any Key To Continue >", kTop + 3, 26, colors.alertAttr);
  WaitKey(colors);
  RestoreBox(kTop, kLeft, kBottom + 1, kRight + 2, saved);
}

}  // namespace spw
