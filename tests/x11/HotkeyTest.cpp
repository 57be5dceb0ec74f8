// System-wide hotkeys of the X11 backend against a real X server: grabs,
// presses injected with XTest, conflicts with other clients, keyboard
// mapping changes.
#include "app/platform/x11/X11Services.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "XClient.h"

namespace plivona {
namespace {

using test::GrabClient;
using test::ProcessUntil;
using test::XClient;

constexpr int kSentinelId = 900;
// Not Ctrl+Alt: XKB turns Ctrl+Alt+F<n> into a console switch that no
// client ever sees.
constexpr unsigned kSentinelMods = kModControl | kModShift;
constexpr int kSentinelVk = 123; // F12
constexpr int kF1 = 112;

std::vector<KeySym> ModifierKeys(unsigned mods)
{
    std::vector<KeySym> keys;
    if (mods & kModAlt)
        keys.push_back(XK_Alt_L);
    if (mods & kModControl)
        keys.push_back(XK_Control_L);
    if (mods & kModShift)
        keys.push_back(XK_Shift_L);
    return keys;
}

class HotkeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(x.display, nullptr) << "no X display";
        ASSERT_TRUE(services.hasDisplay());
        services.setNoticeHandler([this](std::uint32_t message, std::uint32_t wParam) {
            notices.emplace_back(message, wParam);
        });
        x.setLocks(0);
        ASSERT_TRUE(services.registerHotKey(kSentinelId, kSentinelMods, kSentinelVk));
    }
    void TearDown() override { x.setLocks(0); }

    bool received(int id) const
    {
        return std::find(notices.begin(), notices.end(),
                         std::make_pair(kHotkeyNotice, static_cast<std::uint32_t>(id)))
               != notices.end();
    }
    bool waitForNotice(int id)
    {
        return ProcessUntil([&] { return received(id); });
    }
    // Presses `key` with `mods`, then the sentinel combination; returns the
    // ids noticed up to the sentinel's notice (the X server keeps the order).
    std::vector<std::uint32_t> idsBeforeSentinel(KeyCode key, unsigned mods)
    {
        notices.clear();
        x.press(key, ModifierKeys(mods));
        x.press(x.keycode(XK_F12), ModifierKeys(kSentinelMods));
        EXPECT_TRUE(waitForNotice(kSentinelId)) << "the sentinel hotkey did not arrive";
        std::vector<std::uint32_t> ids;
        for (const auto& [message, id] : notices) {
            EXPECT_EQ(message, kHotkeyNotice);
            if (id == static_cast<std::uint32_t>(kSentinelId))
                break;
            ids.push_back(id);
        }
        return ids;
    }
    bool pressAndWait(KeyCode key, unsigned mods, int id)
    {
        notices.clear();
        x.press(key, ModifierKeys(mods));
        return waitForNotice(id);
    }
    // Every lock variant of a combination as the X server sees it.
    std::vector<std::uint16_t> lockVariants() const
    {
        const unsigned num = x.modifierMaskOf(XK_Num_Lock);
        const unsigned scroll = x.modifierMaskOf(XK_Scroll_Lock);
        std::vector<std::uint16_t> v;
        for (unsigned i = 0; i < 8; ++i) {
            const auto m = static_cast<std::uint16_t>(((i & 1) ? LockMask : 0) | ((i & 2) ? num : 0)
                                                      | ((i & 4) ? scroll : 0));
            if (std::find(v.begin(), v.end(), m) == v.end())
                v.push_back(m);
        }
        return v;
    }

    XClient x;
    X11Services services;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> notices;
};

// --- presses --------------------------------------------------------------------

TEST_F(HotkeyTest, PressOfRegisteredCombinationArrivesWithItsIdUnderEveryLockState)
{
    struct Case {
        const char* name;
        unsigned mods;
        int vk;
        KeySym pressed;
    };
    const Case cases[] = {
        {"Ctrl+A", kModControl, 'A', XK_a},
        {"Alt+Shift+F5", kModAlt | kModShift, kF1 + 4, XK_F5},
        {"Ctrl+Alt+Shift+Enter", kModAlt | kModControl | kModShift, 13, XK_Return},
        {"Ctrl+Alt+Shift+Enter on the keypad", kModAlt | kModControl | kModShift, 13, XK_KP_Enter},
        {"Esc alone", 0, 27, XK_Escape},
        {"Ctrl+Shift as the key", kModControl, 16, XK_Shift_L},
        {"Alt+Z", kModAlt, 'Z', XK_z},
    };
    const unsigned numLock = x.modifierMaskOf(XK_Num_Lock);
    ASSERT_NE(numLock, 0u) << "NumLock is on no modifier";
    const std::pair<const char*, unsigned> locks[] = {
        {"no lock", 0}, {"NumLock", numLock}, {"CapsLock", LockMask}, {"both", LockMask | numLock}};

    int id = 10;
    for (const Case& c : cases) {
        ++id;
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(services.registerHotKey(id, c.mods, c.vk));
        for (const auto& [lockName, lockMask] : locks) {
            SCOPED_TRACE(lockName);
            x.setLocks(lockMask);
            EXPECT_TRUE(pressAndWait(x.keycode(c.pressed), c.mods, id));
            EXPECT_EQ(notices.size(), 1u);
        }
        x.setLocks(0);
        services.unregisterHotKey(id);
    }
}

TEST_F(HotkeyTest, OtherModifiersOnTheSameKeyDoNotFire)
{
    ASSERT_TRUE(services.registerHotKey(15, kModControl, 'A'));
    const KeyCode a = x.keycode(XK_a);
    const unsigned others[] = {0, kModShift, kModAlt, kModControl | kModShift,
                               kModControl | kModAlt};
    for (unsigned mods : others) {
        SCOPED_TRACE(mods);
        EXPECT_TRUE(idsBeforeSentinel(a, mods).empty());
    }
    EXPECT_EQ(idsBeforeSentinel(a, kModControl), std::vector<std::uint32_t>{15});
}

// --- refusals -------------------------------------------------------------------

TEST_F(HotkeyTest, CombinationHeldByAnotherClientIsRefusedAndLeavesNoPartialGrab)
{
    const KeyCode f7 = x.keycode(XK_F7);
    const std::uint16_t altShift = Mod1Mask | ShiftMask;
    const unsigned numLock = x.modifierMaskOf(XK_Num_Lock);
    // The other client holds either the first variant we try or one of the
    // last, so that the refusal comes after we took several.
    const std::pair<const char*, std::uint16_t> held[] = {
        {"plain variant", 0},
        {"CapsLock+NumLock variant", static_cast<std::uint16_t>(LockMask | numLock)}};
    int id = 30;
    for (const auto& [name, lock] : held) {
        SCOPED_TRACE(name);
        ++id;
        {
            GrabClient other;
            ASSERT_TRUE(other.grab(f7, altShift | lock));
            EXPECT_FALSE(services.registerHotKey(id, kModAlt | kModShift, kF1 + 6));
            EXPECT_TRUE(services.grabbedKeycodes(id).empty());
        } // the other client goes away and its grab with it
        {
            GrabClient third;
            EXPECT_TRUE(third.grabAllVariants(f7, altShift, lockVariants()))
                << "a variant is still held after the refusal";
        }
        // The refusal left nothing behind in our own table either.
        EXPECT_TRUE(services.registerHotKey(id, kModAlt | kModShift, kF1 + 6));
        EXPECT_TRUE(pressAndWait(f7, kModAlt | kModShift, id));
        services.unregisterHotKey(id);
    }
}

TEST_F(HotkeyTest, SameCombinationForASecondIdIsRefused)
{
    const KeyCode b = x.keycode(XK_b);
    ASSERT_TRUE(services.registerHotKey(40, kModControl, 'B'));
    EXPECT_FALSE(services.registerHotKey(41, kModControl, 'B'));
    EXPECT_FALSE(services.registerHotKey(40, kModControl, 'B'));
    EXPECT_EQ(idsBeforeSentinel(b, kModControl), std::vector<std::uint32_t>{40});

    // Withdrawing the refused id must not release the holder's grab.
    services.unregisterHotKey(41);
    EXPECT_EQ(idsBeforeSentinel(b, kModControl), std::vector<std::uint32_t>{40});

    services.unregisterHotKey(40);
    ASSERT_TRUE(services.registerHotKey(41, kModControl, 'B'));
    EXPECT_EQ(idsBeforeSentinel(b, kModControl), std::vector<std::uint32_t>{41});
}

TEST_F(HotkeyTest, CodesOutsideTheKeyTableAreRefusedAndGrabNothing)
{
    const std::pair<unsigned, int> refused[] = {
        {kModControl, 0},   {kModControl, -1},  {kModControl, 200}, {kModControl, 'a'},
        {kModControl, 124}, {kModControl, 255}, {kModControl, 256}, {kModControl, 111},
        {kModControl, '0'}, {8, 'A'},           {15, 'A'},          {0xFFFFFFFFu, 'A'},
    };
    int id = 50;
    for (const auto& [mods, vk] : refused) {
        SCOPED_TRACE(testing::Message() << "mods " << mods << " vk " << vk);
        ++id;
        EXPECT_FALSE(services.registerHotKey(id, mods, vk));
        EXPECT_TRUE(services.grabbedKeycodes(id).empty());
    }
    // Keycode 0 would have been AnyKey: any grab of ours would now stand in
    // the way of a grab of 'A' with any modifiers.
    GrabClient other;
    EXPECT_TRUE(other.grab(x.keycode(XK_a), XCB_MOD_MASK_ANY));
}

// --- withdrawal -----------------------------------------------------------------

TEST_F(HotkeyTest, UnregisterReleasesTheGrabAndUnknownIdsAreHarmless)
{
    const KeyCode f9 = x.keycode(XK_F9);
    const std::uint16_t ctrlShift = ControlMask | ShiftMask;
    ASSERT_TRUE(services.registerHotKey(60, kModControl | kModShift, kF1 + 8));
    {
        GrabClient other;
        EXPECT_FALSE(other.grab(f9, ctrlShift));
    }
    services.unregisterHotKey(9999);
    services.unregisterHotKey(-1);
    {
        GrabClient other;
        EXPECT_FALSE(other.grab(f9, ctrlShift)) << "an unknown id released a grab";
    }
    services.unregisterHotKey(60);
    services.unregisterHotKey(60);
    {
        GrabClient other;
        EXPECT_TRUE(other.grabAllVariants(f9, ctrlShift, lockVariants()));
    }
    EXPECT_TRUE(idsBeforeSentinel(f9, kModControl | kModShift).empty());
}

TEST_F(HotkeyTest, DestroyingTheBackendReleasesItsGrabs)
{
    const KeyCode f10 = x.keycode(XK_F10);
    {
        X11Services second;
        ASSERT_TRUE(second.registerHotKey(61, kModAlt, kF1 + 9));
        GrabClient other;
        EXPECT_FALSE(other.grab(f10, Mod1Mask));
    }
    GrabClient other;
    EXPECT_TRUE(other.grabAllVariants(f10, Mod1Mask, lockVariants()));
}

// --- keyboard mapping changes ---------------------------------------------------

// Puts the keysyms of a keycode back however the test ends.
class KeysymRestorer {
public:
    KeysymRestorer(const XClient& x, KeyCode code) : m_x(x), m_code(code), m_saved(x.keysymsOf(code)) {}
    ~KeysymRestorer() { m_x.setKeysyms(m_code, m_saved); }
    KeysymRestorer(const KeysymRestorer&) = delete;
    KeysymRestorer& operator=(const KeysymRestorer&) = delete;

private:
    const XClient& m_x;
    KeyCode m_code;
    std::vector<KeySym> m_saved;
};

TEST_F(HotkeyTest, GrabFollowsTheKeyWhenTheKeyboardMappingChanges)
{
    const int id = 70;
    const KeyCode q = x.keycode(XK_q);
    const KeyCode spare = x.spareKeycode();
    ASSERT_NE(spare, 0) << "no unused keycode";
    ASSERT_TRUE(services.registerHotKey(id, kModControl, 'Q'));
    ASSERT_EQ(services.grabbedKeycodes(id), std::vector<std::uint8_t>{q});
    auto grabbedAre = [&](std::vector<std::uint8_t> codes) {
        std::sort(codes.begin(), codes.end());
        return ProcessUntil([&] { return services.grabbedKeycodes(id) == codes; });
    };
    {
        KeysymRestorer restoreQ(x, q);
        KeysymRestorer restoreSpare(x, spare);

        // A second key now produces q: both keys fire.
        x.setKeysyms(spare, {XK_q, XK_Q});
        ASSERT_TRUE(grabbedAre({q, spare}));
        EXPECT_TRUE(pressAndWait(spare, kModControl, id));
        EXPECT_TRUE(pressAndWait(q, kModControl, id));

        // q moves away from its own key: only the new key fires.
        x.setKeysyms(q, {NoSymbol});
        ASSERT_TRUE(grabbedAre({spare}));
        EXPECT_TRUE(idsBeforeSentinel(q, kModControl).empty());
        EXPECT_TRUE(pressAndWait(spare, kModControl, id));
    }
    // Back as it was.
    ASSERT_TRUE(grabbedAre({q}));
    EXPECT_TRUE(pressAndWait(q, kModControl, id));
    EXPECT_TRUE(idsBeforeSentinel(spare, kModControl).empty());
}

TEST_F(HotkeyTest, GrabFollowsTheKeyWhenAnotherLayoutIsLoaded)
{
    auto setLayout = [](const char* layout) {
        return QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"),
                                                              QString::fromLatin1(layout)});
    };
    const int id = 71;
    const KeyCode yUs = x.keycode(XK_y);
    ASSERT_TRUE(services.registerHotKey(id, kModControl, 'Y'));
    if (setLayout("de") != 0)
        GTEST_SKIP() << "setxkbmap cannot load the German layout";
    // German swaps Y and Z.
    const KeyCode yDe = x.keycode(XK_y);
    EXPECT_NE(yDe, yUs);
    const bool moved = ProcessUntil(
        [&] { return services.grabbedKeycodes(id) == std::vector<std::uint8_t>{yDe}; });
    EXPECT_TRUE(moved);
    if (moved) {
        EXPECT_TRUE(pressAndWait(yDe, kModControl, id));
        EXPECT_TRUE(idsBeforeSentinel(yUs, kModControl).empty());
    }
    ASSERT_EQ(setLayout("us"), 0);
    EXPECT_TRUE(ProcessUntil(
        [&] { return services.grabbedKeycodes(id) == std::vector<std::uint8_t>{yUs}; }));
    EXPECT_TRUE(pressAndWait(yUs, kModControl, id));
}

// --- message boxes --------------------------------------------------------------

// Sees each key press before the backend does and, two posted steps later
// (after the backend's own posted notice), closes the open message box.
class CloseBoxAfterPress : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || armed == false)
            return false;
        const auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_KEY_PRESS)
            return false;
        armed = false;
        QMetaObject::invokeMethod(
            qApp,
            [] {
                QMetaObject::invokeMethod(qApp, [] { CloseBoxes(); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        return false;
    }
    static void CloseBoxes()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                box->accept();
        }
    }
    bool armed = true;
};

TEST_F(HotkeyTest, PressWhileAMessageBoxIsOpenIsDroppedAndLaterPressesArrive)
{
    const int id = 80;
    const KeyCode m = x.keycode(XK_m);
    ASSERT_TRUE(services.registerHotKey(id, kModControl, 'M'));
    notices.clear();

    CloseBoxAfterPress closer;
    qApp->installNativeEventFilter(&closer);
    bool safetyFired = false;
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&] {
        safetyFired = true;
        CloseBoxAfterPress::CloseBoxes();
    });
    safety.start(10000);
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(services.messageBoxOpen());
        x.press(m, {XK_Control_L});
    });
    services.messageBox("Plivona test", "Plivona", BoxIcon::Information, BoxOwner::Application);
    qApp->removeNativeEventFilter(&closer);
    ASSERT_FALSE(safetyFired) << "the press never reached the box's loop";
    EXPECT_FALSE(services.messageBoxOpen());

    // Anything still queued from the box's time is through once the
    // sentinel has arrived.
    x.press(x.keycode(XK_F12), ModifierKeys(kSentinelMods));
    ASSERT_TRUE(waitForNotice(kSentinelId));
    EXPECT_FALSE(received(id)) << "the press made while the box was open arrived";
    EXPECT_TRUE(pressAndWait(m, kModControl, id));
}

// --- platforms without X ----------------------------------------------------------

TEST(OffscreenTest, EveryRegistrationIsRefusedWithoutAnXDisplay)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--offscreen-check")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
}

} // namespace
} // namespace plivona
