// The one seam between Plivona and the operating system.
//
// Everything that touches the system goes through this interface: system-wide
// hotkeys, the shell's open, message boxes, the standard commands' system
// calls and the system version value.  It speaks the program's own terms
// (modifier masks 1/2/4, Windows virtual-key codes, HotkeyIds, the
// media-control strings exactly as the program sends them); each backend
// translates them into its platform's means.
//
// Backends, beside this header: Linux (linux/, what every Linux session
// shares) with the parts of an X11 session (x11/) or of a Wayland one (the
// desktop portal's global shortcuts in portal/, the commands of kde/, gnome/
// and wayland/), Win32 (win32/) and the recording fake used by the tests
// (fake/).  SystemServices chooses the program's backend for the system and
// session it runs in.
//
// The interface is free of Qt so that the registration, the dispatcher and
// the commands can be tested without a GUI.  All calls are made on the main
// thread.  Texts are UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plivona {

// The seam speaks the values of the Windows API (modifier masks, virtual-key
// codes, the hotkey notice, show states, shutdown flags), under names of the
// program's own so that this header compiles beside <windows.h>.

// Modifier masks of the hotkey registration.
constexpr unsigned kModAlt = 1;
constexpr unsigned kModControl = 2;
constexpr unsigned kModShift = 4;

// Virtual-key codes the program itself uses.
constexpr int kVkReturn = 13;

// The message number of a pressed hotkey's notice.
constexpr std::uint32_t kHotkeyNotice = 0x0312;

// Show states of the shell's open.
constexpr int kShowHide = 0;
constexpr int kShowNormal = 1;

// Keyboard layout selection and shutdown flags, as the program passes them.
constexpr int kHklPrev = 0;
constexpr unsigned kExitShutdown = 0x01;
constexpr unsigned kExitForceIfHung = 0x10;

enum class BoxIcon : unsigned { Error = 0x10, Warning = 0x30, Information = 0x40 };

// Free boxes have no owner window; application boxes are owned by the
// application and disable its other windows while they are up.
enum class BoxOwner { None, Application };

class Services {
public:
    virtual ~Services() = default;

    // --- hotkeys -----------------------------------------------------------
    // Registers `id` for the combination.  Returns false when the system
    // refuses it: the combination is held by another program or already by
    // another id of ours, `id` already holds a combination, or the codes are
    // not a real key.  A backend refuses any vk that is no key of the key
    // table (IsKeyCode, so any vk outside 1..254) and any modifier mask
    // outside 0..7 (the key-name table gives -1 for names it does not know,
    // see bindings/KeyNames.h).  The one exception is the pair (0, 0), no
    // modifier and no key (IsNoCombination): a binding with no combination,
    // accepted whenever `id` holds nothing, with nothing taken from the
    // system; withdrawing it is harmless.  tests/support/HotkeyContract.h
    // holds these rules as cases that every backend passes.
    virtual bool registerHotKey(int id, unsigned modifiers, int vk) = 0;
    // Withdraws `id`; withdrawing an id that is not registered is harmless.
    virtual void unregisterHotKey(int id) = 0;
    // One registration pass at once: the combinations it asks for, in
    // order, and one answer for each.  Backends that bind a whole set in one
    // request (the desktop portal) override it; the default registers each
    // in turn, as registerHotKey does.
    struct HotKeyRequest {
        int id;
        unsigned modifiers;
        int vk;
        // What the binding does, for a desktop that shows it beside the
        // hotkey (the portal's shortcuts); may be empty.
        std::string description = {};
    };
    virtual std::vector<bool> registerHotKeys(const std::vector<HotKeyRequest>& requests);
    // Why this backend refuses every registration, whatever the combination
    // (the session offers it no way to bind hotkeys), as one line of plain
    // Russian for the user: the failure box and the report window add it.
    // Empty when the backend can register hotkeys.
    virtual std::string hotkeyRefusal() const { return {}; }
    // Why the last pass's refused combinations were refused, where the
    // backend knows more than that they were (the user turned them off in
    // the desktop's approval dialog or settings), as one line of plain
    // Russian that the failure box and the report window add.  Empty
    // otherwise.
    virtual std::string hotkeyPassReason() const { return {}; }
    // The program ends while a pass waits for the desktop (its approval
    // dialog): the backend withdraws the request, and the pass returns at
    // once with nothing bound.  Nothing where no pass waits.
    virtual void abandonHotkeyPass() {}
    // The user switched the hotkeys off ("Отключить кнопки", the tray, a
    // close from outside), as distinct from the withdrawal after a failed
    // pass: presses that reach the program from outside the backend's own
    // grabs (a compositor's key bindings calling plivona --press) stop too,
    // until the next pass.
    virtual void hotkeysSwitchedOff() {}

    // The system took back hotkeys the program held and could not give them
    // again (the desktop portal restarted and refused them or never came
    // back): the ids, and why in one line of plain Russian.  The program's
    // handler is installed once at start-up.
    using HotkeysLostHandler =
        std::function<void(const std::vector<int>& ids, const std::string& reason)>;
    void setHotkeysLostHandler(HotkeysLostHandler handler)
    {
        m_hotkeysLostHandler = std::move(handler);
    }

    // A registration pass waits for the desktop's answer, which may take a
    // while where the desktop asks the user to approve new hotkeys first
    // (the desktop portal of KDE Plasma 6.7 and GNOME): the handler is told
    // when such a wait begins (true) and when it ends (false), whatever the
    // answer or none.  A wait within a wait counts as one.  Installed once at
    // start-up.
    using HotkeyWaitHandler = std::function<void(bool waiting)>;
    void setHotkeyWaitHandler(HotkeyWaitHandler handler) { m_hotkeyWaitHandler = std::move(handler); }
    // Whether the program may show a window of its own while such a wait
    // goes on.  Not where the compositor may put a window that shows then
    // over the desktop's dialog and give it the keyboard (Qt's Wayland
    // plugin on KDE Plasma 6.7 and GNOME): there the program tells the wait
    // in windows it already has.
    virtual bool hotkeyWaitWindowAllowed() const { return true; }

    // The program's handler for a hotkey notice (message number, wParam),
    // installed once at start-up.
    using NoticeHandler = std::function<void(std::uint32_t message, std::uint32_t wParam)>;
    void setNoticeHandler(NoticeHandler handler) { m_noticeHandler = std::move(handler); }

    // Backends call this for every press of a registered combination.  A
    // notice that arrives while one of the program's own message boxes is
    // open is dropped: the box's own loop takes it, as on Windows.
    void deliverHotkey(int id)
    {
        if (m_boxDepth > 0 || !m_noticeHandler)
            return;
        m_noticeHandler(kHotkeyNotice, static_cast<std::uint32_t>(id));
    }

    // --- shell -------------------------------------------------------------
    // Opens a program, document, folder, web address or mail link as the
    // desktop would.  `verb` is "open" or empty (the default action).  The
    // result is not reported: a target that cannot be opened shows nothing.
    virtual void shellOpen(const std::string& target, const std::string& verb, int showCmd) = 0;

    // --- message boxes -----------------------------------------------------
    // Shows a modal box with an OK button and returns when it is closed.
    void messageBox(const std::string& text, const std::string& caption, BoxIcon icon,
                    BoxOwner owner)
    {
        ++m_boxDepth;
        try {
            showMessageBox(text, caption, icon, owner);
        } catch (...) {
            --m_boxDepth;
            throw;
        }
        --m_boxDepth;
    }
    bool messageBoxOpen() const { return m_boxDepth > 0; }

    // The standard error display: "Plivona" caption, error icon, the text
    // with a full stop appended as the platform does (see ErrorText).
    void showError(const std::string& message);

    // --- standard commands -------------------------------------------------
    virtual void activateKeyboardLayout(int hkl, unsigned flags) = 0;
    virtual void startScreenSaver() = 0;
    // The shutdown sequence: first ask for the right to shut down (by its
    // privilege name), then ask the system to shut down with `flags`.
    virtual void enableShutdownPrivilege(const std::string& privilegeName) = 0;
    virtual void exitWindows(unsigned flags) = 0;
    // Media-control command strings ("Set cdaudio door open wait", ...).
    virtual void mciSendString(const std::string& command) = 0;
    // Minimise all windows so that the desktop shows.  On Windows the shell
    // opens `shellCommandFile` ("sliv.scf") hidden.
    virtual void showDesktop(const std::string& shellCommandFile) = 0;
    // Ends the desktop's "show the desktop" mode when it is on, so that the
    // windows it took off the screen can come back; nothing otherwise.
    // Returns whether the mode was on.
    virtual bool leaveShowDesktop() = 0;

    // --- windows -----------------------------------------------------------
    // The hidden window `window` (its native id) is about to be shown: have
    // the window manager put it on the screen as a normal window.  Under X11
    // a window minimised once keeps asking to be mapped minimised (the
    // initial state of its WM_HINTS), even after the window manager brought
    // it back; other systems need nothing.
    virtual void prepareNormalShow(std::uintptr_t window) = 0;
    // Whether the program's windows are offered to be closed from outside
    // (Alt+F4, a close button) whatever their frame asks for.  On a Wayland
    // session the desktop decides that for Wayland windows, so the program's
    // windows on XWayland are made closable too, alike; elsewhere a frame
    // without a close button keeps its windows from being closed.
    virtual bool windowsCloseFromOutside() const { return false; }
    // Why the desktop cannot minimise the program's windows (sway minimises
    // none), as one line of plain Russian: where there is no tray either,
    // "Свернуть" tells the user this rather than doing nothing.  Empty where
    // the desktop minimises them.
    virtual std::string minimizeRefusal() const { return {}; }

    // --- system ------------------------------------------------------------
    // The operating system's 32-bit version value.
    virtual std::uint32_t systemVersion() = 0;

    // --- the application's taskbar entry -----------------------------------
    // Where the application has a taskbar entry of its own, captioned with
    // the application title (Windows: a window of the application that owns
    // the program's windows), the program shows it while it is on the screen
    // and hides it in the tray.  Elsewhere each window has its own entry and
    // this does nothing.
    virtual void showTaskbarEntry(bool shown) { (void)shown; }

    // The system's requests to minimise or restore the application, as from
    // its taskbar entry; the program's handler is installed once at start-up.
    enum class ApplicationRequest { Minimize, Restore };
    using RequestHandler = std::function<void(ApplicationRequest)>;
    void setRequestHandler(RequestHandler handler) { m_requestHandler = std::move(handler); }

    // --- the notification area ---------------------------------------------
    // The desktop's notification area (the tray host) went away or came:
    // backends that can see it (X11: the owner of the tray selection) tell the
    // program's handler, installed once at start-up.
    using TrayHandler = std::function<void(bool available)>;
    void setTrayHandler(TrayHandler handler) { m_trayHandler = std::move(handler); }
    // The tray host opened the icon's menu for a right click (StatusNotifier
    // hosts of Xfce, MATE and LXQt): the host's menu, which shows nothing,
    // holds the keyboard and the pointer until it closes, so the box that
    // answers the click would get no key.  The backend closes it, where it
    // can see it hold them.  Nothing elsewhere.
    virtual void closeTrayHostMenu() {}

protected:
    virtual void showMessageBox(const std::string& text, const std::string& caption,
                                BoxIcon icon, BoxOwner owner) = 0;

    // Backends call this for each such request.
    void deliverRequest(ApplicationRequest request)
    {
        if (m_requestHandler)
            m_requestHandler(request);
    }

    // Backends call this when hotkeys they held are lost for good.
    void deliverHotkeysLost(const std::vector<int>& ids, const std::string& reason)
    {
        if (m_hotkeysLostHandler)
            m_hotkeysLostHandler(ids, reason);
    }

    // Backends call this when they begin (true) and end (false) waiting
    // for the desktop's answer to a registration.
    void deliverHotkeyWait(bool waiting)
    {
        if (waiting && m_hotkeyWaits++ > 0)
            return; // already waiting
        if (!waiting && (m_hotkeyWaits == 0 || --m_hotkeyWaits > 0))
            return; // not waiting, or an outer wait goes on
        if (m_hotkeyWaitHandler)
            m_hotkeyWaitHandler(waiting);
    }

    // Backends call this when the notification area goes away or comes.
    void deliverTrayChange(bool available)
    {
        if (m_trayHandler)
            m_trayHandler(available);
    }

private:
    NoticeHandler m_noticeHandler;
    RequestHandler m_requestHandler;
    TrayHandler m_trayHandler;
    HotkeysLostHandler m_hotkeysLostHandler;
    HotkeyWaitHandler m_hotkeyWaitHandler;
    int m_boxDepth = 0;
    int m_hotkeyWaits = 0;
};

// The text of the standard error display: the message with a full stop
// appended when its last character sorts after the full stop in code page
// 1251 (every letter and digit does).
std::string ErrorText(const std::string& message);

} // namespace plivona
