#include "app/platform/gnome/GnomeHeldKeys.h"

#include "app/platform/gnome/GnomeAccelerators.h"

#include <QProcess>
#include <QStringList>

#include <optional>
#include <string_view>

namespace plivona {
namespace {

const QString kMediaKeys = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
// The schema of one of the user's own shortcuts, at a path the media keys'
// custom-keybindings list names.
const QString kCustomBinding = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding");

// What `gsettings ARGUMENTS` prints; nothing where it fails (a schema this
// GNOME does not have) or does not answer.
std::optional<QByteArray> Gsettings(const QStringList& arguments)
{
    QProcess gsettings;
    gsettings.start(QStringLiteral("gsettings"), arguments);
    if (!gsettings.waitForFinished(3000)) {
        gsettings.kill();
        gsettings.waitForFinished(1000);
        return std::nullopt;
    }
    if (gsettings.exitStatus() != QProcess::NormalExit || gsettings.exitCode() != 0)
        return std::nullopt;
    return gsettings.readAllStandardOutput();
}

std::string_view View(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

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
        for (const GnomeBinding& binding : ParseGsettingsListing(View(*listing)))
            held.push_back({binding.combination.modifiers, binding.combination.vk, false});
    }
    // The user's own shortcuts: the binding of each path listed.
    const auto paths = Gsettings({QStringLiteral("get"), kMediaKeys, QStringLiteral("custom-keybindings")});
    if (!paths)
        return held;
    for (const std::string& path : GsettingsStrings(View(paths->trimmed()))) {
        const auto binding = Gsettings({QStringLiteral("get"),
                                        kCustomBinding + QLatin1Char(':') + QString::fromStdString(path),
                                        QStringLiteral("binding")});
        if (!binding)
            continue;
        for (const std::string& accelerator : GsettingsStrings(View(binding->trimmed())))
            if (const auto combination = ParseGnomeAccelerator(accelerator))
                held.push_back({combination->modifiers, combination->vk, true});
    }
    return held;
}

} // namespace plivona
