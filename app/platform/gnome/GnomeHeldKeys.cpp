/*
 * Gathers the combinations in two passes over gsettings: whole schemas first, then the user's
 * shortcuts one path at a time. Each read runs a process and waits for it, so the time taken grows
 * with the number of shortcuts. A read that fails loses just its own entries, so an empty result
 * does not prove that nothing is held.
 */
#include "app/platform/gnome/GnomeHeldKeys.h"

#include "app/platform/gnome/GnomeAccelerators.h"
#include "app/platform/gnome/GnomeSettings.h"

namespace plivona {
namespace {

const QString kMediaKeys = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
// The schema of one of the user's own shortcuts, at a path the media keys'
// custom-keybindings list names.
const QString kCustomBinding = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding");

} // namespace

std::vector<DesktopHeldCombination> GnomeHeldCombinations()
{
    static const char* const kSchemas[] = {
        "org.gnome.desktop.wm.keybindings",
        "org.gnome.shell.keybindings",
        "org.gnome.mutter.keybindings",
        "org.gnome.mutter.wayland.keybindings",
        "org.gnome.settings-daemon.plugins.media-keys",
    };
    std::vector<DesktopHeldCombination> held;
    for (const char* schema : kSchemas) {
        const auto listing = Gsettings({QStringLiteral("list-recursively"), QString::fromLatin1(schema)});
        if (!listing)
            continue;
        // The last field tells the holder: false for GNOME's schemas, true for the user's own
        // shortcuts below.
        for (const GnomeBinding& binding : ParseGsettingsListing(GsettingsText(*listing)))
            held.push_back({binding.combination.modifiers, binding.combination.vk, false});
    }
    // The user's own shortcuts: the binding of each path listed.
    const auto paths = Gsettings({QStringLiteral("get"), kMediaKeys, QStringLiteral("custom-keybindings")});
    if (!paths)
        return held;
    // The texts are copied out, so the view of the trimmed temporary need not outlive this
    // expression.
    for (const std::string& path : GsettingsStrings(GsettingsText(paths->trimmed()))) {
        // This schema has no fixed path, so gsettings needs it as SCHEMA:PATH.
        const auto binding = Gsettings({QStringLiteral("get"),
                                        kCustomBinding + QLatin1Char(':') + QString::fromStdString(path),
                                        QStringLiteral("binding")});
        if (!binding)
            continue;
        for (const std::string& accelerator : GsettingsStrings(GsettingsText(binding->trimmed())))
            if (const auto combination = ParseGnomeAccelerator(accelerator))
                held.push_back({combination->modifiers, combination->vk, true});
    }
    return held;
}

} // namespace plivona
