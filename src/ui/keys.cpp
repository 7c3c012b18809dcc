#include "ui/keys.hpp"

#include "ui/services.hpp"

namespace spw {

namespace {
GlobalKeyHook g_hook = nullptr;
}  // namespace

void SetGlobalKeyHook(GlobalKeyHook hook) { g_hook = hook; }

void GlobalKeys(std::string& key, const ColorSet& colors) {
  if (g_hook != nullptr) g_hook(key, colors);
}

void GlobalKeys(Key& key, const ColorSet& colors) {
  std::string text = key.Text();
  GlobalKeys(text, colors);
  key = Key::FromText(text);
}

void WaitKey(const ColorSet& colors) {
  for (;;) {
    std::string key = ReadKey();
    int16_t x = 0, y = 0, buttons = 0;
    MouseState(x, y, buttons);
    GlobalKeys(key, colors);
    if (buttons != 0 || !key.empty()) return;
  }
}

void EscDigitKeys::Translate(std::string& key, bool digitDidNothing) {
  if (key.empty()) return;  // no key this time: the Esc is still the last one read here
  const bool escIgnored = escIgnored_;
  escIgnored_ = false;
  if (!escIgnored || !digitDidNothing || !KeyReadAfterEsc()) return;
  if (key == "1") key = Ext(scan::F1);
  if (key == "0") key = Ext(scan::F10);
}

void EscDigitKeys::Translate(Key& key, bool digitDidNothing) {
  std::string text = key.Text();
  Translate(text, digitDidNothing);
  key = Key::FromText(text);
}

}  // namespace spw
