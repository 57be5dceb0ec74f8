// How the desktop portal's global shortcuts look on the session bus: the
// portal's names, the shortcut list its calls and answers pass, and the
// string conversion the portal code shares.  For the files of
// PortalShortcuts only.
#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <string>

namespace plivona {

inline const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString kShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
// The desktop's backends of the portal service (…desktop.kde, …desktop.gnome).
inline const QString kBackendNames = QStringLiteral("org.freedesktop.impl.portal.desktop*");

inline QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// One shortcut as the portal passes it: (id, properties).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcutList = QList<PortalShortcut>;

inline QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// The shortcuts list of a portal answer.
inline PortalShortcutList ShortcutsOf(const QVariantMap& results)
{
    PortalShortcutList list;
    const QVariant value = results.value(QStringLiteral("shortcuts"));
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> list;
    return list;
}

} // namespace plivona

Q_DECLARE_METATYPE(plivona::PortalShortcut)
