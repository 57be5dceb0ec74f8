// A combination of the key table as the desktop portal's global shortcuts
// name it (the XDG shortcuts format: "CTRL+ALT+K", "SHIFT+F5"), and the
// description a shortcut is shown with in the desktop's settings.
#pragma once

#include <optional>
#include <string>

namespace plivona {

// The trigger of the combination (modifier mask Alt 1, Ctrl 2, Shift 4, and
// a virtual-key code of the key table): the modifiers in the order CTRL, ALT,
// SHIFT, then the key's symbol name.  Nothing for a code outside the key
// table, and for "no combination" (0, 0), which binds nothing.
std::optional<std::string> PortalTrigger(unsigned modifiers, int vk);

} // namespace plivona
