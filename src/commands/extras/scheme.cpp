// Settings > "Screen Colors...": the user picks one of the seven schemes; Enter applies it.
#include "commands/extras/scheme.hpp"

#include "store/state.hpp"
#include "commands/extras/colors.hpp"
#include "commands/extras/commands.hpp"
#include "ui/VERTMENU.hpp"
#include "ui/services.hpp"

namespace spw {

std::array<std::string, 8> SchemeListItems() {
  std::array<std::string, 8> items;
  for (size_t i = 0; i < kSchemeNames.size(); ++i) items[i + 1] = std::string(kSchemeNames[i]);
  return items;
}

int16_t SchemeListStart(int16_t colorScheme) {
  return colorScheme >= 1 && colorScheme <= 7 ? colorScheme : int16_t{1};
}

void ChooseScheme(Context& ctx) {
  std::array<std::string, 8> items = SchemeListItems();
  // The highlight is kept apart from the stored number, so that Esc (or the exit question
  // while the list is open) leaves the scheme in force.
  VertMenu list(items, 18, 24, SchemeListStart(ctx.settings.colorScheme));
  ctx.screen.Locate(13, 45);
  ctx.screen.ShowCursor(false);
  if (list.Choose(ctx)) {
    ctx.settings.colorScheme = list.Selected();
    ApplyScheme(ctx.colors, list.Selected());
  }
  list.Close();
}

}  // namespace spw
