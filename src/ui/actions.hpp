// The action code that drives the menu bar and the pick list. The caller opens (or runs a
// modal loop), asks for a redraw after a command and closes; the routine reports that it is
// still open, or that the user finished with Enter or Esc (finished passed back in counts as
// open).
#pragma once

#include <cstdint>

namespace spw::act {

inline constexpr int16_t kModal = 0;
inline constexpr int16_t kOpen = 1;
inline constexpr int16_t kRedraw = 2;
inline constexpr int16_t kStillOpen = 3;
inline constexpr int16_t kFinished = 4;
inline constexpr int16_t kClose = 5;

}  // namespace spw::act
