#include "app/platform/gnome/GnomeStaleSessions.h"

#include "app/platform/gnome/GnomeSessionNodes.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <algorithm>
#include <optional>

namespace plivona {
namespace {

const QString kGnomeBackend = QStringLiteral("org.freedesktop.impl.portal.desktop.gnome");
constexpr int kCallMs = 3000;

bool HasOwner(QDBusConnection& bus, const QString& name)
{
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("NameHasOwner"));
    ask << name;
    const QDBusMessage reply = bus.call(ask, QDBus::Block, kCallMs);
    // Where the bus does not answer, the name counts as there: nothing of
    // a program that may still run is closed.
    return reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty() ||
           reply.arguments().first().toBool();
}

// The child nodes of `path` at the backend (none where it has no object
// there); nothing where it does not answer.
std::optional<std::vector<std::string>> Children(QDBusConnection& bus, const QString& path)
{
    QDBusMessage ask = QDBusMessage::createMethodCall(kGnomeBackend, path,
                                                      QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                      QStringLiteral("Introspect"));
    ask.setAutoStartService(false);
    const QDBusMessage reply = bus.call(ask, QDBus::Block, kCallMs);
    // GLib answers a path with no object below it as an unknown method.
    const QString error = reply.errorName();
    if (error == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") ||
        error == QLatin1String("org.freedesktop.DBus.Error.UnknownObject"))
        return std::vector<std::string>();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return IntrospectedChildren(reply.arguments().first().toString().toStdString());
}

// Whether the backend still has a session at `path`, as far as it answers.
bool StillThere(QDBusConnection& bus, const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const auto children = Children(bus, path.left(slash));
    if (!children)
        return true;
    const std::string token = path.mid(slash + 1).toStdString();
    return std::find(children->begin(), children->end(), token) != children->end();
}

} // namespace

bool CloseGnomeStaleSessions(QDBusConnection& bus, const std::vector<QString>& own)
{
    if (!HasOwner(bus, kGnomeBackend))
        return true; // a backend that starts anew holds no session
    std::vector<QString> stale = own;
    const QString root = QString::fromUtf8(kPortalSessionRoot.data(), int(kPortalSessionRoot.size()));
    if (const auto senders = Children(bus, root)) {
        for (const std::string& node : *senders) {
            const std::string sender = SenderOfNode(node);
            if (sender.empty() || HasOwner(bus, QString::fromStdString(sender)))
                continue;
            const QString senderPath = root + QLatin1Char('/') + QString::fromStdString(node);
            if (const auto tokens = Children(bus, senderPath))
                for (const std::string& token : *tokens)
                    stale.push_back(senderPath + QLatin1Char('/') + QString::fromStdString(token));
        }
    }
    for (const QString& path : stale) {
        QDBusMessage close = QDBusMessage::createMethodCall(
            kGnomeBackend, path, QStringLiteral("org.freedesktop.impl.portal.Session"), QStringLiteral("Close"));
        close.setAutoStartService(false);
        bus.call(close, QDBus::Block, kCallMs);
    }
    // Closed or not there any more: an error answer is a session gone.
    return std::none_of(stale.begin(), stale.end(),
                        [&](const QString& path) { return StillThere(bus, path); });
}

} // namespace plivona
