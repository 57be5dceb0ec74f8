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

QDBusMessage Call(const QDBusConnection& bus, const QString& path, const QString& interface,
                  const QString& method, const QList<QVariant>& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    // Where no registry runs, none is started.
    message.setAutoStartService(false);
    return bus.call(message, QDBus::Block, 5000);
}

// The shortcuts among `names` that the component at `path` lists with no
// key.  allShortcutInfos gives a(ssssssaiai): the shortcut, its name, the
// component, its name, the context, its name, the keys, the default keys.
QStringList Keyless(const QDBusConnection& bus, const QString& path, const QStringList& names)
{
    const QDBusMessage reply = Call(bus, path, QStringLiteral("org.kde.kglobalaccel.Component"),
                                    QStringLiteral("allShortcutInfos"));
    QStringList keyless;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty() ||
        !reply.arguments().first().canConvert<QDBusArgument>())
        return keyless;
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString text[6];
        QList<int> keys, defaults;
        list.beginStructure();
        for (QString& t : text)
            list >> t;
        list >> keys >> defaults;
        list.endStructure();
        const bool noKey = std::all_of(keys.begin(), keys.end(), [](int key) { return key == 0; });
        if (noKey && names.contains(text[0]))
            keyless.append(text[0]);
    }
    list.endArray();
    return keyless;
}

} // namespace

QStringList DropKeylessShortcuts(const QDBusConnection& bus, const QString& component,
                                 const QStringList& names)
{
    const QDBusMessage found = Call(bus, QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"),
                                    QStringLiteral("getComponent"), {component});
    if (found.type() != QDBusMessage::ReplyMessage || found.arguments().isEmpty())
        return {};
    const QString path = found.arguments().first().value<QDBusObjectPath>().path();
    if (path.isEmpty())
        return {};
    const QStringList keyless = Keyless(bus, path, names);
    if (keyless.isEmpty())
        return {};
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
    const QDBusMessage reply = Call(bus, QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"),
                                    QStringLiteral("getGlobalShortcutsByKey"), {*key});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty() ||
        !reply.arguments().first().canConvert<QDBusArgument>())
        return true;
    // a(ssssssaiai): action, its name, component, its name, context, its
    // name, keys, default keys.
    std::vector<KeyHolder> holders;
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString text[6];
        QList<int> keys, defaults;
        list.beginStructure();
        for (QString& t : text)
            list >> t;
        list >> keys >> defaults;
        list.endStructure();
        holders.push_back({text[2].toStdString(), text[0].toStdString()});
    }
    list.endArray();
    return HeldOnlyBy(holders, component.toStdString(), PortalShortcutId(trigger.toStdString()));
}

void FreeUnusedKdeKeys(const QDBusConnection& bus, const QString& component)
{
    const QDBusMessage found = Call(bus, QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"),
                                    QStringLiteral("getComponent"), {component});
    if (found.type() != QDBusMessage::ReplyMessage || found.arguments().isEmpty())
        return;
    const QString path = found.arguments().first().value<QDBusObjectPath>().path();
    if (path.isEmpty())
        return;
    Call(bus, path, QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("cleanUp"));
}

} // namespace plivona
