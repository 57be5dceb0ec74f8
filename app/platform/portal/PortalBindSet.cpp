// The bind of a whole set, for PortalShortcuts: one portal session and one
// BindShortcuts call for the set, the desktop's answer read for the
// trigger of each shortcut, a second session's ListShortcuts and KDE's
// registry asked whether the desktop really holds it, and the rest bound
// again alone where the desktop refused some.  Before a set is bound, the
// program's old sessions of an ended portal are swept (GNOME:
// PortalStaleSessions.cpp) and KDE's kept "no" is dropped (KdeRegistry.h).
#include "app/platform/portal/PortalShortcuts.h"

#include "app/platform/portal/KdeRegistry.h"
#include "app/platform/portal/PortalTriggers.h"
#include "app/platform/portal/PortalWire.h"

#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QStringList>
#include <QWindow>

#include <utility>

namespace plivona {
namespace {

// The window the desktop's dialog (GNOME's approval) belongs to, as the
// portal names it: on Qt's X11 plugin "x11:" and the X window id of the
// program's active window, else of one it shows; empty where there is none
// or Qt draws on Wayland (a handle there needs xdg-foreign), which leaves
// the desktop to place the dialog.
QString ParentWindow()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    QWindow* window = QGuiApplication::focusWindow();
    if (!window) {
        for (QWindow* shown : QGuiApplication::topLevelWindows()) {
            if (shown->isVisible() && !(shown->windowStates() & Qt::WindowMinimized)) {
                window = shown;
                break;
            }
        }
    }
    if (!window)
        return {};
    return QStringLiteral("x11:%1").arg(quint64(window->winId()), 0, 16);
}

} // namespace

// Binds `set` in a new session and returns the part of it the desktop
// really bound; when that is all of it, the session is the held one, and
// otherwise it is closed.  `turnedOff`, where given, gets the ids the
// desktop left out of a bind it answered as done.
std::map<int, PortalShortcuts::Held> PortalShortcuts::bindSet(const std::map<int, Held>& set,
                                                             std::vector<int>* turnedOff)
{
    if (set.empty())
        return {};
    const auto session = createSession();
    if (!session)
        return {};
    PortalShortcutList shortcuts;
    for (const auto& [id, held] : set) {
        QVariantMap properties;
        properties.insert(QStringLiteral("description"),
                          held.description.isEmpty() ? Q(PortalDescription(id)) : held.description);
        properties.insert(QStringLiteral("preferred_trigger"), held.trigger);
        shortcuts.append({Q(PortalShortcutId(held.trigger.toStdString())), properties});
    }
    const QString token = newToken();
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    const auto answer = call(QStringLiteral("BindShortcuts"),
                             {QVariant::fromValue(QDBusObjectPath(*session)),
                              QVariant::fromValue(shortcuts), ParentWindow(), options},
                             token);
    m_session = *session;
    std::map<int, Held> bound;
    // The pass's own bind (not the rebind of its rest) tells how the
    // desktop answered: a cancelled approval comes back as a failure with
    // no shortcuts (GNOME answers 2, the portal's code for the user's
    // cancel is 1).
    if (turnedOff) {
        if (answer)
            m_lastAnswer = answer->response != 0 && !answer->results.contains(QStringLiteral("shortcuts"))
                               ? PortalAnswer::Cancelled
                               : PortalAnswer::Given;
        else if (m_timedOut)
            m_lastAnswer = PortalAnswer::TimedOut;
    }
    if (answer && turnedOff) {
        std::vector<std::string> triggers;
        for (const auto& entry : set)
            triggers.push_back(entry.second.trigger.toStdString());
        std::vector<ListedShortcut> listed;
        for (const PortalShortcut& s : ShortcutsOf(answer->results)) {
            listed.push_back({s.id.toStdString(), {}});
            if (answer->response == 0 && s.properties.contains(QStringLiteral("trigger_description")) &&
                s.properties.value(QStringLiteral("trigger_description")).toString().isEmpty())
                ++m_answeredWithoutKey;
        }
        const std::vector<bool> leftOut = LeftOutOfTheBind(triggers, answer->response, listed);
        std::size_t i = 0;
        for (const auto& entry : set)
            if (leftOut[i++])
                turnedOff->push_back(entry.first);
    }
    if (answer)
        bound = boundTriggers(set, *answer);
    if (bound.size() != set.size())
        closeHeld();
    return bound;
}

// Binds `set`; when the desktop refuses some of it, binds the rest again
// alone.  Returns what is held; m_turnedOff gets what the user turned off.
std::map<int, PortalShortcuts::Held> PortalShortcuts::bindAll(const std::map<int, Held>& set)
{
    m_turnedOff.clear();
    m_answeredWithoutKey = 0;
    m_timedOut = false;
    m_failedAnswer.clear();
    std::map<int, Held> bound = bindSet(set, &m_turnedOff);
    // A session that could not even be made in time.
    if (m_lastAnswer == PortalAnswer::None && m_timedOut)
        m_lastAnswer = PortalAnswer::TimedOut;
    if (bound.empty() || bound.size() == set.size())
        return bound;
    const std::map<int, Held> rest = std::move(bound);
    bound = bindSet(rest);
    if (bound.size() != rest.size())
        bound.clear();
    return bound;
}

// The desktop's answer to the bind names the trigger it gave each shortcut
// (on GNOME the user's choice in its approval dialog), and a second
// session's list shows the triggers it really holds for the application: on
// KDE 6.3 a refused one has none there (GNOME lists a session only its own
// shortcuts, so there the list is empty).  That session stays open as long
// as the set is held: KDE withdraws every shortcut of the application when
// any of its sessions closes.  (KDE tells every session of the application
// about a press; the program answers the bound session's notice only.)
// Where KDE's shortcut registry answers, it must give each key to the
// program's own shortcut alone: KDE 6.7 lists a key that KWin or another
// program holds as granted.
std::map<int, PortalShortcuts::Held> PortalShortcuts::boundTriggers(const std::map<int, Held>& set,
                                                                   const Answer& bindAnswer)
{
    const auto checker = createSession();
    if (!checker)
        return {};
    m_checker = *checker;
    const QString token = newToken();
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    const auto answer = call(QStringLiteral("ListShortcuts"),
                             {QVariant::fromValue(QDBusObjectPath(m_checker)), options}, token);
    if (!answer || answer->response != 0)
        return {};
    const auto listOf = [](const QVariantMap& results) {
        std::vector<ListedShortcut> list;
        for (const PortalShortcut& s : ShortcutsOf(results))
            list.push_back({s.id.toStdString(),
                            s.properties.value(QStringLiteral("trigger_description")).toString().toStdString()});
        return list;
    };
    std::vector<std::string> triggers;
    for (const auto& entry : set)
        triggers.push_back(entry.second.trigger.toStdString());
    const std::vector<bool> asked =
        BoundAsAsked(triggers, bindAnswer.response, listOf(bindAnswer.results), listOf(answer->results));
    std::map<int, Held> bound;
    std::size_t i = 0;
    for (const auto& [id, held] : set) {
        if (asked[i++] && heldByTheProgram(held.trigger))
            bound.emplace(id, held);
    }
    return bound;
}

// Asks KDE's shortcut registry who holds the key of `trigger`; true where
// no registry answers (GNOME), or for a key it cannot be asked about.
bool PortalShortcuts::heldByTheProgram(const QString& trigger)
{
    // KDE files the shortcuts under the app id, or, for a program the portal
    // knows by none, under the token of the session that bound them.
    const QString component =
        m_registered ? m_appId : QStringLiteral("token_") + m_session.section(QLatin1Char('/'), -1);
    return KdeKeyHeldOnlyBy(m_bus, trigger, component);
}

// With the whole set bound, the shortcuts of the program that no session
// holds now are the combinations it no longer uses: KDE's registry is asked
// to drop them (KdeRegistry.h).
void PortalShortcuts::freeUnusedKeys()
{
    if (m_registered)
        FreeUnusedKdeKeys(m_bus, m_appId);
}

// Binds `wanted` as the whole held set in place of the sessions held so far
// (closed where the portal still knows them), naming the app id first to a
// portal that came since; no other bind starts meanwhile.
void PortalShortcuts::bindAfresh(const std::map<int, Held>& wanted)
{
    m_binding = true;
    m_abandoned = false;
    m_lastAnswer = PortalAnswer::None;
    if (!sweepStaleSessions()) {
        m_binding = false;
        return;
    }
    if (m_newPortal) {
        m_newPortal = false;
        registerAppId();
    }
    closeHeld();
    // A "no" KDE keeps for any of them is dropped first: KDE asks again.
    m_keptWithoutKey = false;
    if (m_registered) {
        QStringList names;
        for (const auto& entry : wanted)
            names.append(Q(PortalShortcutId(entry.second.trigger.toStdString())));
        m_keptWithoutKey = !DropKeylessShortcuts(m_bus, m_appId, names).isEmpty();
    }
    m_held = bindAll(wanted);
    if (!m_held.empty() && m_held.size() == wanted.size())
        freeUnusedKeys();
    m_binding = false;
}

} // namespace plivona
