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

void WaitKey(const ColorSet& colors) {
  for (;;) {
    std::string key = ReadKey();
    int16_t x = 0, y = 0, buttons = 0;
    MouseState(x, y, buttons);
    GlobalKeys(key, colors);
    if (buttons != 0 || !key.empty()) return;
  }
}

}  // namespace spw
