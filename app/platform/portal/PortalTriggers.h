// A combination of the key table as the desktop portal's global shortcuts
// name it (the XDG shortcuts format: "CTRL+ALT+K", "SHIFT+F5"), and the
// description a shortcut is shown with in the desktop's settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// One shortcut as a portal answer shows it: its id and the desktop's
// description of its trigger.
struct ListedShortcut {
    std::string id;
    std::string triggerDescription;
};

// Which of the requested triggers the desktop bound as asked, one answer
// each, from BindShortcuts' answer (its response code and its shortcuts) and
// a second session's ListShortcuts.  Desktops tell success apart in
// different ways: KDE answers 0 and lists an empty trigger for a refused one
// in the second session; GNOME 48 answers 2 with the triggers it gave (none
// on a dismissed approval), GNOME 51 answers 0 with them, and neither lists
// anything in a second session.  So a trigger counts only when the bind's
// answer (code 0 or 2) shows it for its own id, and, where the second
// session lists anything at all, that list shows it too.
std::vector<bool> BoundAsAsked(const std::vector<std::string>& triggers, unsigned response,
                               const std::vector<ListedShortcut>& bindAnswer,
                               const std::vector<ListedShortcut>& listed);

// Which of the requested triggers the desktop left out of a bind it answered
// as done (code 0 or 2, with shortcuts listed): the user turned them off.
// GNOME's approval dialog leaves out a shortcut whose remove button the user
// pressed, and GNOME binds none it keeps turned off (no trigger stored for
// it, as GNOME's settings keep it), without asking.  A dismissed dialog, or
// one where every shortcut was taken out, lists none: nothing is known then.
std::vector<bool> LeftOutOfTheBind(const std::vector<std::string>& triggers, unsigned response,
                                   const std::vector<ListedShortcut>& bindAnswer);

// A combination as KDE's shortcut registry (kglobalaccel) takes it: the key
// code Qt combines with its modifiers (Qt::CTRL | Qt::ALT | Qt::Key_K; a
// modifier as the key is Qt's key of it: Qt::SHIFT | Qt::Key_Control, which
// the registry takes for the same chord as Qt::CTRL | Qt::Key_Shift).
// Nothing for a trigger the program does not make.
std::optional<int> KdeKeyCode(std::string_view trigger);

// Who KDE's shortcut registry says holds a key: a component (an
// application's id, "kwin") and one of its actions (a shortcut id).
struct KeyHolder {
    std::string component;
    std::string action;
};

// Whether the registry gives the key to this one action alone: a key that
// another component or action holds as well is the other's, whatever the
// portal listed (KDE 6.7 lists such a trigger as granted).
bool HeldOnlyBy(const std::vector<KeyHolder>& holders, std::string_view component, std::string_view action);

// What the desktop's settings show for the hotkey: its page of the editor
// and its index there ("Запуск программ, индекс 2"), or "Информация";
// never empty.
std::string PortalDescription(int hotkeyId);

// The reason line of a pass whose portal call did not succeed: the method
// and the portal's answer, its response code (1: cancelled, 2: ended in
// another way) or, with no response, the bus's error name (none: the portal
// did not answer in time).
std::string PortalAnswerText(std::string_view method, std::optional<unsigned> response,
                             std::string_view error = {});

} // namespace plivona
