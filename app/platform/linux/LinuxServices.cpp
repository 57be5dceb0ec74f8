/*
 * Answers the program's system requests on Linux by passing them to parts chosen for the session:
 * hotkeys, desktop commands and windows. The parts are handed in through setters and may be
 * absent, in which case registrations fail and commands do nothing. `m_held` records the ids that
 * were registered with a real combination and decides whether a press from outside is accepted.
 * Opening targets, message boxes, the CD tray and the session's end do not depend on those parts.
 */
#include "app/platform/linux/LinuxServices.h"

#include "app/CommandLine.h"
#include "bindings/KeyNames.h"

#include "app/platform/linux/LinuxCommands.h"
#include "app/platform/linux/OpenRules.h"
#include "app/platform/linux/PlatformText.h"
#include "app/platform/linux/ProgramStarter.h"
#include "app/platform/linux/SessionExit.h"
#include "app/platform/qt/QtMessageBox.h"
#include "registration/Registration.h"

#include <QDesktopServices>
#include <QTimer>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>

#include <strings.h>

namespace plivona {

LinuxServices::LinuxServices(QObject* parent) : QObject(parent), m_starter(new ProgramStarter(this)) {}

// Drops the parts explicitly, hotkeys first, so their order does not hang on how the members are
// declared. The hotkeys' handlers capture this object and must not outlive it.
LinuxServices::~LinuxServices()
{
    m_hotkeys.reset();
    m_commands.reset();
    m_windows.reset();
}

// Takes ownership and replaces any earlier hotkeys. Handlers are attached here, before the new
// object is used for registering, so a loss or a wait during a pass already reaches the program.
// Null is allowed and leaves the session without hotkeys.
void LinuxServices::setHotkeys(std::unique_ptr<SessionHotkeys> hotkeys)
{
    m_hotkeys = std::move(hotkeys);
    if (!m_hotkeys)
        return;
    m_hotkeys->setLostHandler([this](const std::vector<int>& ids, const std::string& reason) {
        deliverHotkeysLost(ids, reason);
    });
    m_hotkeys->setWaitHandler([this](bool waiting) { deliverHotkeyWait(waiting); });
}

void LinuxServices::setCommands(std::unique_ptr<DesktopCommands> commands)
{
    m_commands = std::move(commands);
}

void LinuxServices::setWindows(std::unique_ptr<SessionWindows> windows)
{
    m_windows = std::move(windows);
}

// --- hotkeys ------------------------------------------------------------------

bool LinuxServices::registerHotKey(int id, unsigned modifiers, int vk)
{
    if (!m_refusal.empty() || !m_hotkeys || !m_hotkeys->add(id, modifiers, vk))
        return false;
    // A binding without a combination is accepted but not held, as no key can press it. Adding it
    // to `m_held` would make an outside press of it count as bound.
    if (!IsNoCombination(modifiers, vk))
        m_held.insert(id);
    return true;
}

// Passes the whole set on in one call, so that a session that has to ask the user can do so once.
// Answers match the requests by position, and a standing refusal answers false for each of them.
std::vector<bool> LinuxServices::registerHotKeys(const std::vector<HotKeyRequest>& requests)
{
    if (!m_refusal.empty() || !m_hotkeys)
        return std::vector<bool>(requests.size(), false);
    std::vector<bool> answers = m_hotkeys->addAll(requests);
    // The second bound guards against a session that returns fewer answers than there were
    // requests.
    for (std::size_t i = 0; i < requests.size() && i < answers.size(); ++i)
        if (answers[i] && !IsNoCombination(requests[i].modifiers, requests[i].vk))
            m_held.insert(requests[i].id);
    return answers;
}

void LinuxServices::unregisterHotKey(int id)
{
    // Forgotten before the session is told and even when there is none, so outside presses of this
    // id are turned away from here on.
    m_held.erase(id);
    if (m_hotkeys)
        m_hotkeys->remove(id);
}

// Handles a press that comes as a request rather than from the keyboard, and returns the outcome
// as a number for the one who asked. An open message box is checked first and blocks every press,
// bound or not.
unsigned LinuxServices::takePress(int id)
{
    if (messageBoxOpen())
        return static_cast<unsigned>(PressOutcome::BoxOpen);
    // The session's own key bindings may press a binding the program could
    // not bind itself (a compositor without global shortcuts).
    const bool fromSession = m_refusal.empty() && m_hotkeys && m_hotkeys->takesOutsidePress(id);
    // The reason depends on the other bindings: with only id 3 held, a press of 5 gives NotBound,
    // while with nothing held it gives HotkeysOff.
    if (m_held.count(id) == 0 && !fromSession)
        return static_cast<unsigned>(m_held.empty() ? PressOutcome::HotkeysOff : PressOutcome::NotBound);
    // Posted, as the system's notice is: the request is answered first.
    QTimer::singleShot(0, this, [this, id] { deliverHotkey(id); });
    return static_cast<unsigned>(PressOutcome::Taken);
}

std::string LinuxServices::hotkeyRefusal() const
{
    // A refusal set on this object comes before the session's own, matching the registrations,
    // which it blocks without asking the session.
    if (!m_refusal.empty())
        return m_refusal;
    return m_hotkeys ? m_hotkeys->refusal() : std::string();
}

std::string LinuxServices::hotkeyPassReason() const
{
    return m_hotkeys ? m_hotkeys->passReason() : std::string();
}

void LinuxServices::abandonHotkeyPass()
{
    if (m_hotkeys)
        m_hotkeys->abandonPass();
}

void LinuxServices::hotkeysSwitchedOff()
{
    if (m_hotkeys)
        m_hotkeys->dropOutsidePresses();
}

// --- shell ------------------------------------------------------------------

// The show state has no meaning for programs started here, and "open" is the
// default action: both are taken as given.
void LinuxServices::shellOpen(const std::string& target, const std::string& /*verb*/,
                              int /*showCmd*/)
{
    QUrl url;
    // The target is inspected on disk first and the rules then choose by its text and those facts
    // together. Programs are started directly; the remaining ways only build a URL and meet at the
    // openUrl call below.
    switch (ChooseOpenWay(target, InspectTarget(target))) {
    case OpenWay::Nothing:
        return;
    case OpenWay::StartProgram:
        m_starter->start(target);
        return;
    case OpenWay::OpenLink:
        // Seven is the length of "mailto:", compared without regard to case. Mail links are
        // encoded first, while other links go to QUrl as they stand, with tolerant parsing mending
        // small errors.
        if (strncasecmp(target.c_str(), "mailto:", 7) == 0)
            url = QUrl(QString::fromUtf8(EncodeMailtoLink(target)), QUrl::TolerantMode);
        else
            url = QUrl(QString::fromUtf8(target), QUrl::TolerantMode);
        break;
    case OpenWay::OpenWebAddress:
        url = QUrl(QString::fromUtf8(WebAddressFor(target)), QUrl::TolerantMode);
        break;
    case OpenWay::OpenLocalFile:
        // A relative name is resolved against the current folder here, because the program that
        // opens the URL may run in another one.
        url = QUrl::fromLocalFile(QFileInfo(QString::fromUtf8(target)).absoluteFilePath());
        break;
    }
    QDesktopServices::openUrl(url);
}

void LinuxServices::showMessageBox(const std::string& text, const std::string& caption,
                                   BoxIcon icon, BoxOwner owner)
{
    // An error box goes to the program's error output too (the session's
    // journal), where it outlives the box.
    if (icon == BoxIcon::Error)
        std::fprintf(stderr, "Plivona: %s\n", text.c_str());
    ShowQtMessageBox(text, caption, icon, owner);
}

// Shows a warning box with no owner; the session exit below uses it for its messages.
void LinuxServices::tell(const std::string& text)
{
    messageBox(text, std::string(kBoxCaption), BoxIcon::Warning, BoxOwner::None);
}

// --- standard commands --------------------------------------------------------

// The layouts before the current one (kHklPrev) or after it (1).
void LinuxServices::activateKeyboardLayout(int hkl, unsigned /*flags*/)
{
    // Other values of `hkl` are ignored. Since 1 means the next layout, it reaches the desktop as
    // `previous` false.
    if (m_commands && (hkl == kHklPrev || hkl == 1))
        m_commands->switchLayout(hkl == kHklPrev);
}

void LinuxServices::startScreenSaver()
{
    if (m_commands)
        m_commands->startScreenSaver();
}

// Linux has no privilege to switch on: logind decides when asked.
void LinuxServices::enableShutdownPrivilege(const std::string& /*privilegeName*/) {}

void LinuxServices::exitWindows(unsigned flags)
{
    // The callback captures this object, which is also passed as the context of the request.
    RequestSessionExit(this, flags, [this](const std::string& text) { tell(text); });
}

void LinuxServices::mciSendString(const std::string& command)
{
    SendCdCommand(command);
}

// The shell command file is what Windows would open for the same effect.
void LinuxServices::showDesktop(const std::string& /*shellCommandFile*/)
{
    if (m_commands)
        m_commands->showDesktop();
}

bool LinuxServices::leaveShowDesktop()
{
    // False also where the session has no windows part.
    return m_windows && m_windows->leaveShowDesktop();
}

void LinuxServices::prepareNormalShow(std::uintptr_t window)
{
    if (m_windows)
        m_windows->prepareNormalShow(window);
}

// --- system -------------------------------------------------------------------

std::uint32_t LinuxServices::systemVersion()
{
    return KernelVersion();
}

} // namespace plivona
