/*
 * Turns raw key presses into one answer: letters become capitals before GlobalKeys and the match,
 * and the search starts at index 1, past the placeholder; other keys just loop.
 */
#include "commands/handicap/askkey.hpp"

#include "store/state.hpp"
#include "ui/keys.hpp"
#include "ui/services.hpp"

namespace spw {

std::string AskKey(const std::string& prompt, const std::string& allowed, Context& ctx) {
  ctx.screen.PrintAtRowCol(prompt, 23, 8, ctx.colors.textAttr);
  for (;;) {
    std::string key = ctx.screen.ReadKey();
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 'a' + 'A');
    GlobalKeys(key, ctx);
    if (key == kEscText) return key;
    if (key.size() == 1 && allowed.find(key[0], 1) != std::string::npos) return key;
  }
}

}  // namespace spw
