#include "app/platform/gnome/GnomeLayoutSwitch.h"

#include "app/platform/gnome/GnomeAccelerators.h"

#include <vector>

namespace plivona {

LayoutSwitch GnomeLayoutSwitch(std::string_view xkbOptions)
{
    const std::vector<std::string> options = GsettingsStrings(xkbOptions);
    return XkbOptionsLayoutSwitch(std::vector<std::string_view>(options.begin(), options.end()));
}

std::string GnomeLayoutSwitchReason(const std::string& switchName, bool infoHotkey)
{
    // GNOME's settings do not show the switch: GNOME Tweaks does, and GNOME
    // switches the layout on Super+Space of its own.
    return LayoutSwitchReason("GNOME", switchName, infoHotkey,
                              "снимите этот переключатель («Доп. настройки» GNOME → «Дополнительные "
                              "параметры раскладки» → «Переключение на другую раскладку») и "
                              "переключайте раскладку сочетанием GNOME Super+Пробел.");
}

} // namespace plivona
