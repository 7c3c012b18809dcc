/*
 * Passes keys through the hook installed in the Context, which can change or empty them, and
 * builds the waiting loops on that; the Key overloads go by way of the text form and back.
 */
#include "ui/keys.hpp"

#include "ui/services.hpp"

namespace spw {

void GlobalKeys(std::string& key, Context& ctx) {
  if (ctx.keyHook != nullptr) ctx.keyHook(key, ctx);
}

void GlobalKeys(Key& key, Context& ctx) {
  std::string text = key.Text();
  GlobalKeys(text, ctx);
  key = Key::FromText(text);
}

void WaitKey(Context& ctx) {
  for (;;) {
    std::string key = ctx.screen.ReadKey();
    int16_t x = 0, y = 0, buttons = 0;
    // Asked after ReadKey, since that call takes in a mouse event and returns an empty key for it.
    ctx.screen.MouseState(x, y, buttons);
    GlobalKeys(key, ctx);
    if (buttons != 0 || !key.empty()) return;
  }
}

std::string NextViewKey(Context& ctx) {
  for (;;) {
    std::string key = ctx.screen.ReadKey();
    int16_t x = 0, y = 0, buttons = 0;
    ctx.screen.MouseState(x, y, buttons);
    if (buttons == 2) key = kEscText;
    GlobalKeys(key, ctx);
    if (!key.empty()) return key;
  }
}

void EscDigitKeys::Translate(std::string& key, bool digitDidNothing) {
  if (key.empty()) return;  // no key this time: the Esc is still the last one read here
  // The mark lasts for one key: after Esc, x, 1 the 1 stays a digit.
  const bool escIgnored = escIgnored_;
  escIgnored_ = false;
  if (!escIgnored || !digitDidNothing || !screen_.KeyReadAfterEsc()) return;
  if (key == "1") key = Ext(scan::F1);
  if (key == "0") key = Ext(scan::F10);
}

void EscDigitKeys::Translate(Key& key, bool digitDidNothing) {
  std::string text = key.Text();
  Translate(text, digitDidNothing);
  key = Key::FromText(text);
}

}  // namespace spw
