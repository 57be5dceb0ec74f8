// The hotkeys of a Wayland session: the desktop portal's global shortcuts
// (PortalShortcuts) for the program's application id; where the session
// offers none, every registration is refused and the reason is told.
//
// One copy of the program per user talks to the portal.  The desktop keys
// shortcuts by application id, not by process: a second copy's sessions
// would take or withdraw the first copy's keys (KDE withdraws all of them
// when any session of the application closes).  So the first copy holds a
// lock of the user's (UserLock) as long as it runs, and a copy that finds it
// held opens no portal session and refuses every registration, as a second
// copy's grabs fail on X11.
//
// Before the first portal call the program's menu entry must be there
// (MenuEntry.h): KDE keeps the shortcuts of an application without one
// inactive.  Where it cannot be written, every registration is refused.
#pragma once

#include "app/platform/linux/SessionHotkeys.h"
#include "app/platform/portal/PortalPass.h"

#include <QDBusConnection>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plivona {

class PortalShortcuts;
class UserLock;

inline constexpr char kSecondCopyRefusalText[] = "Кнопки держит уже запущенная Plivona.";

class PortalHotkeys : public SessionHotkeys {
public:
    // The combinations the desktop itself holds now, where the portal
    // answers them as bound and never delivers them (GNOME): a pass with
    // any of them refuses them without asking the portal, and asks it
    // nothing, since the pass fails anyway.
    using DesktopHeld = std::function<std::vector<DesktopHeldCombination>()>;

    // The reason line of a pass that did not bind everything, in the
    // desktop's words (passReason); none where empty.
    using PassReasonText = std::function<std::string(const PortalPassOutcome& outcome)>;

    // Closes at the desktop's backend the portal sessions that a restarted
    // portal service left there, the program's own (`own`) among them;
    // false where some stay (PortalShortcuts::setStaleSweep).
    using StaleSweep = std::function<bool(QDBusConnection& bus, const std::vector<QString>& own)>;

    // `pressed` gets the id of every shortcut the desktop reports pressed.
    PortalHotkeys(const std::string& appId, std::function<void(int)> pressed,
                  DesktopHeld desktopHeld = {}, PassReasonText passReasonText = {},
                  StaleSweep staleSweep = {});
    ~PortalHotkeys() override;

    PortalHotkeys(const PortalHotkeys&) = delete;
    PortalHotkeys& operator=(const PortalHotkeys&) = delete;

    bool add(int id, unsigned modifiers, int vk) override;
    std::vector<bool> addAll(const std::vector<Services::HotKeyRequest>& requests) override;
    void remove(int id) override;
    std::string refusal() const override;
    std::string passReason() const override;
    void abandonPass() override;
    void setLostHandler(LostHandler handler) override;
    void setWaitHandler(WaitHandler handler) override;

private:
    std::unique_ptr<UserLock> m_lock;
    std::unique_ptr<PortalShortcuts> m_portal;
    DesktopHeld m_desktopHeld;
    PassReasonText m_passReasonText;
    std::string m_refusal;
    // The last pass's combinations refused before the portal was asked.
    std::size_t m_heldByDesktop = 0;
    std::size_t m_heldByUser = 0;
};

} // namespace plivona
