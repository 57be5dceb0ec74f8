/*
 * Asks KDE's shortcut registry over D-Bus in blocking calls on the caller's connection, keeping
 * nothing between them. Work on a component starts by resolving its name to an object path; its
 * shortcuts are then listed or cleaned up at that path, while a key is looked up at the registry's
 * root object. A failed call or a reply without a list is taken as no registry, so the queries
 * then report nothing against the program.
 */
#include "app/platform/portal/KdeRegistry.h"

#include "app/platform/portal/PortalTriggers.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include <algorithm>
#include <optional>
#include <vector>

namespace plivona {
namespace {

const QString kService = QStringLiteral("org.kde.kglobalaccel");

// Waits up to 5 seconds for the reply, and a caller that makes several calls may wait that long
// for each. A failure or timeout comes back as an error message, so the type must be checked
// before the arguments are used.
QDBusMessage Call(const QDBusConnection& bus, const QString& path, const QString& interface,
                  const QString& method, const QList<QVariant>& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    // Where no registry runs, none is started.
    message.setAutoStartService(false);
    return bus.call(message, QDBus::Block, 5000);
}

// One shortcut as the registry lists it.
struct ShortcutInfo {
    QString action;
    QString component;
    QList<int> keys;
};

// The shortcuts in the first argument of `reply`, a list a(ssssssaiai): the
// action, its name, the component, its name, the context, its name, the
// keys, the default keys.  Nothing where the registry gave no such list.
std::optional<std::vector<ShortcutInfo>> ReadShortcutInfos(const QDBusMessage& reply)
{
    // The type is tested first because an error reply can carry arguments too, such as its text.
    // Qt hands over a structured value it has not demarshalled as a QDBusArgument.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty() ||
        !reply.arguments().first().canConvert<QDBusArgument>())
        return std::nullopt;
    std::vector<ShortcutInfo> infos;
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        // Every field is read in its order on the wire, even the unused ones, because each read
        // moves the argument on to the next.
        QString text[6];
        QList<int> keys, defaults;
        list.beginStructure();
        for (QString& t : text)
            list >> t;
        list >> keys >> defaults;
        list.endStructure();
        infos.push_back({text[0], text[2], keys});
    }
    list.endArray();
    return infos;
}

// The object path of component `component` in the registry; empty where it
// knows no such component.
QString ComponentPath(const QDBusConnection& bus, const QString& component)
{
    const QDBusMessage found = Call(bus, QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"),
                                    QStringLiteral("getComponent"), {component});
    if (found.type() != QDBusMessage::ReplyMessage || found.arguments().isEmpty())
        return {};
    return found.arguments().first().value<QDBusObjectPath>().path();
}

// The shortcuts among `names` that the component at `path` lists with no
// key.
QStringList Keyless(const QDBusConnection& bus, const QString& path, const QStringList& names)
{
    const std::optional<std::vector<ShortcutInfo>> infos = ReadShortcutInfos(
        Call(bus, path, QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("allShortcutInfos")));
    QStringList keyless;
    if (!infos)
        return keyless;
    for (const ShortcutInfo& info : *infos) {
        // True for an empty list as well: {} and {0, 0} both count as no key, while a single
        // nonzero code among zeros does not.
        const bool noKey = std::all_of(info.keys.begin(), info.keys.end(), [](int key) { return key == 0; });
        if (noKey && names.contains(info.action))
            keyless.append(info.action);
    }
    return keyless;
}

} // namespace

QStringList DropKeylessShortcuts(const QDBusConnection& bus, const QString& component,
                                 const QStringList& names)
{
    const QString path = ComponentPath(bus, component);
    if (path.isEmpty())
        return {};
    const QStringList keyless = Keyless(bus, path, names);
    if (keyless.isEmpty())
        return {};
    // Only names just seen without a key get here, so shortcuts that have one keep it. The replies
    // are not looked at: the second listing below shows which are still there.
    for (const QString& name : keyless)
        Call(bus, QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"),
             QStringLiteral("unregister"), {component, name});
    return Keyless(bus, path, names);
}

bool KdeKeyHeldOnlyBy(const QDBusConnection& bus, const QString& trigger, const QString& component)
{
    const std::optional<int> key = KdeKeyCode(trigger.toStdString());
    if (!key)
        return true;
    const std::optional<std::vector<ShortcutInfo>> infos =
        ReadShortcutInfos(Call(bus, QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"),
                               QStringLiteral("getGlobalShortcutsByKey"), {*key}));
    if (!infos)
        return true;
    // A holder is told by component and action together, the action being the id made from the
    // same trigger that the bind sends to the portal.
    std::vector<KeyHolder> holders;
    for (const ShortcutInfo& info : *infos)
        holders.push_back({info.component.toStdString(), info.action.toStdString()});
    return HeldOnlyBy(holders, component.toStdString(), PortalShortcutId(trigger.toStdString()));
}

void FreeUnusedKdeKeys(const QDBusConnection& bus, const QString& component)
{
    const QString path = ComponentPath(bus, component);
    if (path.isEmpty())
        return;
    // Run on a partly bound set, this could drop combinations still waiting for their bind, as no
    // session holds them yet.
    Call(bus, path, QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("cleanUp"));
}

} // namespace plivona
