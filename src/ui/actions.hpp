// What drives the menu bar and the pick list. The caller opens (or runs a modal loop), asks for
// a redraw after a command and closes; the routine reports that it is still open, or that the
// user finished with Enter or Esc (Finished passed back in counts as Open).
#pragma once

#include <cstdint>

namespace spw {

enum class Action : uint8_t { Modal, Open, Redraw, StillOpen, Finished, Close };

}  // namespace spw
