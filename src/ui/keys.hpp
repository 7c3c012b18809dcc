// The keys that work everywhere. Every loop that reads keys hands each key to GlobalKeys;
// what F1 and F10 do belongs to the program, which installs it at start-up. Until then (and
// in tests that install nothing) the two keys pass through unchanged.
#pragma once

#include <string>

#include "base/keycodes.hpp"
#include "ui/context.hpp"

namespace spw {

// F1 shows help for the current topic, F10 asks whether to exit; either empties key.
void GlobalKeys(std::string& key, Context& ctx);
void GlobalKeys(Key& key, Context& ctx);
// Returns when a key other than F1 and F10 has been pressed or a mouse button is down.
void WaitKey(Context& ctx);
// The next key of a view that pages and closes, after F1 and F10 have done their part; the
// right button held alone counts as Esc.
std::string NextViewKey(Context& ctx);

// Esc and then, within a second, 1 or 0: F1 or F10 for a terminal that keeps those keys for
// itself. Only a place where a digit means nothing keeps one of these, and the digit counts
// only when that place did nothing with the Esc before it: an Esc that closed a window or
// went back was an Esc, and the digit after it is a digit for whatever reads it.
class EscDigitKeys {
 public:
  explicit EscDigitKeys(const Screen& screen) : screen_(screen) {}
  // Call with every key read at this place, before GlobalKeys; a marked 1 or 0 right after
  // an ignored Esc becomes F1 or F10. digitDidNothing: false when this key acted here.
  void Translate(std::string& key, bool digitDidNothing = true);
  void Translate(Key& key, bool digitDidNothing = true);
  // The place did nothing with the Esc it has just read.
  void EscIgnored() { escIgnored_ = true; }

 private:
  const Screen& screen_;
  bool escIgnored_ = false;
};

}  // namespace spw
