#include "app/platform/gnome/GnomeHeldKeys.h"

#include "app/platform/gnome/GnomeAccelerators.h"

#include <QProcess>
#include <QStringList>

namespace plivona {

std::vector<std::pair<unsigned, int>> GnomeHeldCombinations()
{
    static const char* const kSchemas[] = {
        "org.gnome.desktop.wm.keybindings",
        "org.gnome.shell.keybindings",
        "org.gnome.mutter.keybindings",
        "org.gnome.mutter.wayland.keybindings",
        "org.gnome.settings-daemon.plugins.media-keys",
    };
    std::vector<std::pair<unsigned, int>> held;
    for (const char* schema : kSchemas) {
        QProcess gsettings;
        gsettings.start(QStringLiteral("gsettings"),
                        {QStringLiteral("list-recursively"), QString::fromLatin1(schema)});
        if (!gsettings.waitForFinished(3000)) {
            gsettings.kill();
            gsettings.waitForFinished(1000);
            continue;
        }
        if (gsettings.exitStatus() != QProcess::NormalExit || gsettings.exitCode() != 0)
            continue; // a schema this GNOME does not have
        const QByteArray listing = gsettings.readAllStandardOutput();
        for (const GnomeBinding& binding :
             ParseGsettingsListing(std::string_view(listing.constData(), static_cast<std::size_t>(listing.size()))))
            held.emplace_back(binding.combination.modifiers, binding.combination.vk);
    }
    return held;
}

} // namespace plivona
