/*
 * Keeps one CellBuffer, built on first call, shared by all callers.
 */
#include "commands/data/commands.hpp"

namespace spw {

CellBuffer& PickerSaveBuffer() {
  static CellBuffer buffer;
  return buffer;
}

}  // namespace spw
