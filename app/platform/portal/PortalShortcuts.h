// The program's hotkeys as the desktop portal's global shortcuts
// (org.freedesktop.portal.GlobalShortcuts), on Wayland desktops.
//
// The portal is spoken to on a session-bus connection of this backend's
// own, which names the application id (Registry.Register) before any other
// portal call on it.  The held set is bound in one portal session by one
// BindShortcuts call; to change the set the session is closed (which
// withdraws its shortcuts) and a new one binds the new set.  A shortcut
// counts as held only when the desktop bound the trigger asked for: the
// bind's answer (whatever its success code, 0 or 2) must show that trigger
// for it, a second session's list must show it too where that lists
// anything (KDE 6.3 shows an empty one for a trigger it refused; GNOME
// lists nothing there), and KDE's shortcut registry, where it answers, must
// give the key to that shortcut alone (KDE 6.7 lists a key KWin or another
// program holds as granted).  The shortcuts the desktop refused are refused
// one by one, and the rest is bound again alone.  Before a set is bound,
// KDE's registry is rid of the shortcuts of it that it keeps with no key
// (KDE 6.7 keeps a "no" of the user's so, for good: KdeRegistry.h), so that
// KDE asks the user again.  Calls wait for the
// portal's answer in a local event loop (the desktop may ask the user
// first), so a registration pass stays one call.
//
// The portal may restart while the set is held (its service, or the
// desktop's backend behind it): the sessions and their shortcuts go with it,
// and nothing tells the program but the bus, where the owner of the
// portal's name (or its backend's) changes.  The backend then binds the held
// set again on its own as soon as the portal answers, naming the app id
// first to a new portal service; where the portal refuses the set, or does
// not answer within kRestartPatience, what could not be bound is reported
// lost (setLost) and nothing is held.
//
// The class is written in one file per job: PortalShortcuts.cpp (its
// public face), PortalRequests.cpp (the calls and their answers),
// PortalBindSet.cpp (the bind of a whole set), KdeRegistry.h (KDE's
// shortcut registry), PortalRestartWatch.cpp (a restarted portal) and
// PortalStaleSessions.cpp (the sessions an ended portal left behind).
#pragma once

#include "app/platform/Services.h"
#include "app/platform/portal/PortalPass.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plivona {

class PortalShortcuts : public QObject {
    Q_OBJECT
public:
    // `activated` gets the id of every shortcut the desktop reports pressed.
    // Given the program's shared session-bus connection, the backend opens
    // a connection of its own to the same bus; another connection is used
    // as it is.
    PortalShortcuts(QDBusConnection bus, QString appId, std::function<void(int)> activated,
                    QObject* parent = nullptr);
    ~PortalShortcuts() override;

    PortalShortcuts(const PortalShortcuts&) = delete;
    PortalShortcuts& operator=(const PortalShortcuts&) = delete;

    // Why this session cannot bind shortcuts, in plain Russian; empty when
    // the portal offers them.  Waits for the portal's first answer where it
    // has not come yet.
    std::string unavailableReason();
    // Whether the portal's answers so far showed that it offers no global
    // shortcuts; never waits.
    bool knownUnavailable() const { return !m_unavailable.empty(); }

    // Adds the combinations to the held set and binds the whole set anew;
    // one answer each.  (0, 0) binds nothing and is accepted; codes outside
    // the key table, an id already held and a combination already held are
    // refused, and so is every combination the desktop does not bind as
    // asked; the others are held.  Each call binds the whole set anew, the
    // set held before included: when the desktop fails that bind as a whole
    // (no session, no answer, a dismissed approval), nothing is held
    // afterwards, not even what an earlier call bound.  The program binds a
    // registration pass in one call with nothing held before.
    std::vector<bool> bind(const std::vector<Services::HotKeyRequest>& requests);
    // The program ends while a bind waits for the desktop's answer (GNOME's
    // approval dialog): the request is withdrawn and the bind returns at
    // once, with nothing held.  Nothing when no bind waits.
    void abandon();

    // The ids of the last bind that the desktop left out of a bind it
    // answered as done: the user turned them off (on GNOME in its approval
    // dialog or its settings).  GNOME forgets them once the rest is bound
    // again without them, and asks about them at the next bind.
    const std::vector<int>& turnedOff() const { return m_turnedOff; }
    // KDE's shortcut registry keeps a "no" of the user's for some of the
    // last bind's shortcuts (with no key), and would not drop it.
    bool keptWithoutKey() const { return m_keptWithoutKey; }
    // How many shortcuts the last pass's bind answered with no key (KDE
    // 6.7: the user cancelled its dialog about them, while it bound those
    // it had approved before).
    std::size_t answeredWithoutKey() const { return m_answeredWithoutKey; }

    // How the desktop answered the last bind (or the rebind after a restart
    // of the portal): given, cancelled, no answer in time, ...
    PortalAnswer lastAnswer() const { return m_lastAnswer; }

    // Where the desktop's backend keeps the sessions of a portal service
    // that ended (GNOME's does, with their keys): each bind first has
    // `sweep` close them there, the program's own sessions of the ended
    // service among them.  Where it cannot, nothing is bound (the keys of
    // the old sessions would stay dead), and lastAnswer() says why.
    using StaleSweep = std::function<bool(QDBusConnection& bus, const std::vector<QString>& own)>;
    void setStaleSweep(StaleSweep sweep) { m_staleSweep = std::move(sweep); }

    // The last bind's portal call that did not succeed, with the portal's
    // answer, as one line for the user (PortalAnswerText); empty where each
    // call succeeded.
    const std::string& failedAnswer() const { return m_failedAnswer; }

    // Withdraws `id`: the session closes at once, and the rest of the set
    // is bound again on the next turn of the event loop.
    void remove(int id);

    // Gets the ids of the held set that could not be bound again after the
    // portal restarted, and why; nothing is held then.
    void setLost(std::function<void(const std::vector<int>&, const std::string&)> lost)
    {
        m_lost = std::move(lost);
    }

    // Gets told when a call begins (true) and ends (false) waiting for the
    // desktop's answer to its request (the desktop may ask the user first).
    void setWaiting(std::function<void(bool)> waiting) { m_waitNotice = std::move(waiting); }

    // How long a portal answer may take: the desktop may ask the user first.
    static constexpr std::chrono::milliseconds kAnswerTimeout{60000};
    // How long the portal may take to answer its first call: at the start
    // of a desktop session it may be slow to come up.  Until then each call
    // may take as long; later ones take kCallTimeout.  The program's windows
    // go on meanwhile.
    static constexpr std::chrono::milliseconds kFirstAnswerPatience{30000};
    static constexpr std::chrono::milliseconds kCallTimeout{5000};
    // How long a restarted portal may take to answer again.
    static constexpr std::chrono::milliseconds kRestartPatience{30000};

private:
    struct Held {
        unsigned modifiers;
        int vk;
        QString trigger;
        QString description; // what the binding does; empty: its page and index
    };
    struct Answer {
        unsigned response = 2;
        QVariantMap results;
    };

    void registerAppId();
    bool await(const QDBusPendingCall& call);
    bool portalReady();
    QDBusMessage callPortal(const QDBusMessage& message);
    std::optional<Answer> call(const QString& method, const QList<QVariant>& arguments,
                               const QString& token);
    std::optional<QString> createSession();
    void closeSession(const QString& session);
    void closeHeld();
    std::map<int, Held> bindSet(const std::map<int, Held>& set, std::vector<int>* turnedOff = nullptr);
    std::map<int, Held> bindAll(const std::map<int, Held>& set);
    void bindAfresh(const std::map<int, Held>& wanted);
    std::map<int, Held> boundTriggers(const std::map<int, Held>& set, const Answer& bindAnswer);
    bool heldByTheProgram(const QString& trigger);
    void freeUnusedKeys();
    void rebindRest();
    void rebindAfterRestart();
    void watchPortalOwners();
    void keepStaleSessions();
    bool sweepStaleSessions();
    QString newToken();

private slots:
    void onOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void onActivated(const QDBusObjectPath& session, const QString& shortcutId, qulonglong timestamp,
                     const QVariantMap& options);

private:
    QDBusConnection m_bus;
    QString m_ownConnection; // the name of the connection opened for the portal
    QString m_appId;
    bool m_registered = false; // the portal took the app id
    std::function<void(int)> m_activated;
    std::string m_unavailable;
    QString m_session; // object path of the bound session, empty when none
    QString m_checker; // the session that checked what the desktop bound
    std::map<int, Held> m_held;
    std::vector<int> m_turnedOff;
    bool m_keptWithoutKey = false;
    std::size_t m_answeredWithoutKey = 0;
    PortalAnswer m_lastAnswer = PortalAnswer::None;
    bool m_timedOut = false; // a request of this bind had no answer in time
    StaleSweep m_staleSweep;
    std::vector<QString> m_staleSessions; // the program's, of an ended portal service
    std::string m_failedAnswer;
    bool m_rebindPending = false;
    bool m_binding = false; // awaiting the portal's answers to a bind
    bool m_abandoned = false; // the bind awaited is given up
    QEventLoop* m_waitLoop = nullptr; // the loop awaiting a request's answer
    unsigned m_tokenCount = 0;
    // The portal restarted while the set was held.
    std::function<void(const std::vector<int>&, const std::string&)> m_lost;
    std::function<void(bool)> m_waitNotice;
    bool m_restartPending = false;
    bool m_newPortal = false;      // a new portal service: the app id is named again
    bool m_portalAnswered = false; // a portal call had a reply since this was cleared
    bool m_heard = false;          // the portal has answered a call
    // The app id named and the version asked at start, till answered.
    std::optional<QDBusPendingCall> m_registerCall;
    std::optional<QDBusPendingCall> m_versionCall;
    std::chrono::steady_clock::time_point m_restartDeadline;
};

} // namespace plivona
