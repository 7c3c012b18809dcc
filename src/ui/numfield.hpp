// The numeric entry field: a right-aligned field that fills like a pocket calculator's
// display, each character entering at the right. Whole numbers, a leading minus sign and a
// half point (".5", entered with the point key and removed whole by Backspace).
#pragma once

#include <cstdint>

#include "ui/context.hpp"

namespace spw {

namespace numfield {
// Modes on entry.
inline constexpr int16_t kHalves = -1;  // minus sign and half point
inline constexpr int16_t kSigned = 0;   // minus sign, no half point
inline constexpr int16_t kDigits = 1;   // digits only (any positive mode)
// Modes on return; any other value means a number was entered.
inline constexpr int16_t kEmpty = -10;  // Enter on an empty field (value 0)
inline constexpr int16_t kEscaped = -20;  // Esc (value unchanged)
}  // namespace numfield

// Reads one number in a field of width characters at the cursor, drawn in windowAttr. Every
// key goes through GlobalKeys first. A full field answers one more key with the alarm and
// starts again empty.
void NumField(float& value, int width, Context& ctx, int16_t& mode);

}  // namespace spw
