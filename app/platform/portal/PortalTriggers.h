// A combination of the key table as the desktop portal's global shortcuts
// name it (the XDG shortcuts format: "CTRL+ALT+K", "SHIFT+F5"), and the
// description a shortcut is shown with in the desktop's settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plivona {

// The trigger of the combination (modifier mask Alt 1, Ctrl 2, Shift 4, and
// a virtual-key code of the key table): the modifiers in the order CTRL, ALT,
// SHIFT, then the key's symbol name.  Nothing for a code outside the key
// table, and for "no combination" (0, 0), which binds nothing.
std::optional<std::string> PortalTrigger(unsigned modifiers, int vk);

// The shortcut id the portal knows a combination by ("hotkey-CTRL+ALT+K"),
// and back to its trigger (nothing for an id that is not one of the
// program's).  The id is the trigger's, whichever binding holds it: a desktop
// keeps the key it once gave a shortcut id, whatever trigger a later bind
// prefers, and it keeps it for that id even while the program is not
// running, so the key would stay taken for any other id of the program.
std::string PortalShortcutId(std::string_view trigger);
std::optional<std::string> TriggerOfShortcut(std::string_view shortcutId);

// Whether the desktop's description of a bound shortcut names the trigger
// asked for: KDE's "Ctrl+Alt+K", "Ctrl+Alt+Shift+Return", "Esc", or GNOME's
// word and GTK accelerator "Press <Control><Alt>k" (the word translated).
// The same modifiers in any order and the same key, whatever the letter
// case and the key's spelling.  An empty description (a refused trigger)
// names none.
bool SameTrigger(std::string_view requested, std::string_view described);

// What the desktop's settings show for the hotkey: its page of the editor
// and its index there ("Запуск программ, индекс 2"), or "Информация";
// never empty.
std::string PortalDescription(int hotkeyId);

} // namespace plivona
