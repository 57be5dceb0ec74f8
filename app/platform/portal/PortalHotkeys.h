// The hotkeys of a Wayland session: the desktop portal's global shortcuts
// (PortalShortcuts) for the program's application id; where the session
// offers none, every registration is refused and the reason is told.
//
// One copy of the program per user talks to the portal (linux/UserCopy.h):
// the desktop keys shortcuts by application id, not by process, so a second
// copy's sessions would take or withdraw the first copy's keys (KDE
// withdraws all of them when any session of the application closes).  A
// second copy makes no PortalHotkeys at all.
//
// Before the first portal call the program's menu entry must be there
// (MenuEntry.h): KDE keeps the shortcuts of an application without one
// inactive.  Where it cannot be written, every registration is refused.
//
// A compositor without the portal's global shortcuts (sway) can run the
// bindings from its own key bindings through `plivona --press ID`: each
// pass writes their lines in its syntax to a file in the current folder,
// beside Config.pv (CompositorBindings.h), the refusal names the compositor
// and the file, and a press from outside is taken for each binding the file
// holds.
#pragma once

#include "app/platform/linux/CompositorBindings.h"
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

class PortalHotkeys : public SessionHotkeys {
public:
    // The combinations the desktop itself holds now, where the portal
    // answers them as bound and never delivers them (GNOME): a pass with
    // any of them refuses them without asking the portal, and asks it
    // nothing, since the pass fails anyway.
    using DesktopHeld = std::function<std::vector<DesktopHeldCombination>()>;

    // The desktop's layout switch on two modifiers now (KDE): a pass with a
    // combination that holds its pair is refused in the same way.
    using LayoutSwitchNow = std::function<DesktopLayoutSwitch()>;

    // The reason line of a pass that did not bind everything, in the
    // desktop's words (passReason); none where empty.
    using PassReasonText = std::function<std::string(const PortalPassOutcome& outcome)>;

    // Closes at the desktop's backend the portal sessions that a restarted
    // portal service left there, the program's own (`own`) among them;
    // false where some stay (PortalShortcuts::setStaleSweep).
    using StaleSweep = std::function<bool(QDBusConnection& bus, const std::vector<QString>& own)>;

    // `pressed` gets the id of every shortcut the desktop reports pressed.
    // `compositor` is the session's, and `program` how its bindings start
    // the program.
    PortalHotkeys(const std::string& appId, std::function<void(int)> pressed,
                  DesktopHeld desktopHeld = {}, PassReasonText passReasonText = {},
                  StaleSweep staleSweep = {}, Compositor compositor = {},
                  std::string program = "plivona");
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
    bool takesOutsidePress(int id) const override;
    void setLayoutSwitch(LayoutSwitchNow layoutSwitch) { m_layoutSwitch = std::move(layoutSwitch); }
    void dropOutsidePresses() override { m_linesBound.clear(); }

private:
    // No global shortcuts here: the compositor's lines for `requests`.
    void writeCompositorLines(const std::vector<Services::HotKeyRequest>& requests);
    // The portal's bind, or the compositor's lines where it has no shortcuts.
    std::vector<bool> bindOrWriteLines(const std::vector<Services::HotKeyRequest>& requests);

    std::unique_ptr<PortalShortcuts> m_portal;
    DesktopHeld m_desktopHeld;
    PassReasonText m_passReasonText;
    std::string m_refusal;
    // The last pass's combinations refused before the portal was asked.
    std::size_t m_heldByDesktop = 0;
    std::size_t m_heldByUser = 0;
    LayoutSwitchNow m_layoutSwitch;
    std::size_t m_heldBySwitch = 0;
    bool m_infoHeldBySwitch = false;
    std::string m_switchName;
    Compositor m_compositor;
    std::string m_program;
    std::string m_linesRefusal;     // the refusal that names the file of lines
    std::vector<int> m_linesBound;  // the ids the file of lines binds
};

} // namespace plivona
