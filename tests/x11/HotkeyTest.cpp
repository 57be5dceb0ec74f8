// System-wide hotkeys of the X11 backend against a real X server: grabs,
// presses injected with XTest, conflicts with other clients, keyboard
// mapping changes.
#include "app/platform/x11/X11Services.h"
#include "bindings/BindingTable.h"
#include "bindings/KeyNames.h"
#include "tests/support/HotkeyContract.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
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

std::uint16_t XModifiers(unsigned mods)
{
    return static_cast<std::uint16_t>(((mods & kModAlt) ? Mod1Mask : 0)
                                      | ((mods & kModControl) ? ControlMask : 0)
                                      | ((mods & kModShift) ? ShiftMask : 0));
}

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

// A checked command whose fields both read "Нет" is registered as (0, 0):
// nothing is grabbed, so no press reaches it and every key stays free.
TEST_F(HotkeyTest, NoModifierAndNoKeyGrabsNothing)
{
    ASSERT_TRUE(services.registerHotKey(143, 0, 0));
    ASSERT_TRUE(services.registerHotKey(159, 0, 0));
    EXPECT_TRUE(services.grabbedKeycodes(143).empty());
    EXPECT_TRUE(services.grabbedModifiers(143).empty());
    for (KeySym key : {XK_q, XK_Return, XK_F1})
        EXPECT_TRUE(idsBeforeSentinel(x.keycode(key), 0).empty()) << XKeysymToString(key);
    {
        // No AnyKey grab of ours stands in the way.
        GrabClient other;
        EXPECT_TRUE(other.grab(x.keycode(XK_q), XCB_MOD_MASK_ANY));
    }
    services.unregisterHotKey(143);
    services.unregisterHotKey(159);
    services.unregisterHotKey(159);
    EXPECT_TRUE(pressAndWait(x.keycode(XK_F12), kSentinelMods, kSentinelId))
        << "withdrawing them touched the sentinel";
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

// --- keyboard layouts -------------------------------------------------------------

// Loads XKB layouts into the server and tells when a backend has read them.
// The backend reads a new keymap when Qt hands it the server's notice; a
// probe hotkey on Y shows when it has: Y moves to another key under the
// German layout, so every load goes through that layout first.
class LayoutLoader {
public:
    static constexpr int kProbeId = 890;

    LayoutLoader(X11Services& services, const XClient& x)
        : m_services(services)
        , yUs(x.keycode(XK_y))
        , zUs(x.keycode(XK_z))
    {
        registered = m_services.registerHotKey(kProbeId, kModAlt | kModControl | kModShift, 'Y');
    }
    ~LayoutLoader()
    {
        load("us");
        m_services.unregisterHotKey(kProbeId);
    }
    LayoutLoader(const LayoutLoader&) = delete;
    LayoutLoader& operator=(const LayoutLoader&) = delete;

    // Loads `layout`, in which Y sits where it does on the US keyboard, and
    // waits until the backend has read it.
    bool load(const char* layout)
    {
        if (!registered || !setLayout("de") || !probeOn(zUs))
            return false;
        return setLayout(layout) && probeOn(yUs);
    }

    bool registered = false;

private:
    static bool setLayout(const char* layout)
    {
        return QProcess::execute(QStringLiteral("setxkbmap"),
                                 {QStringLiteral("-layout"), QString::fromLatin1(layout)})
               == 0;
    }
    bool probeOn(KeyCode code)
    {
        return ProcessUntil([&] {
            return m_services.grabbedKeycodes(kProbeId) == std::vector<std::uint8_t>{code};
        });
    }

    X11Services& m_services;
    KeyCode yUs;
    KeyCode zUs;
};

// --- the seam's contract ------------------------------------------------------------

TEST(HotkeyContractTest, X11BackendFollowsTheSeamsContract)
{
    X11Services services;
    ASSERT_TRUE(services.hasDisplay());
    test::RunHotkeyContract(services);
}

// Every modifier name and every key name that the editor's lists offer
// registers, as the key-name table translates them, on the key's US place,
// under a Latin layout and under a layout without Latin letters.
TEST(HotkeyContractTest, EveryNameTheEditorOffersRegisters)
{
    X11Services services;
    ASSERT_TRUE(services.hasDisplay());
    XClient x;
    LayoutLoader layouts(services, x);
    ASSERT_TRUE(layouts.registered);
    std::set<std::string_view> modifierNames(kModifierList.begin(), kModifierList.end());
    modifierNames.insert(kShortModifierList.begin(), kShortModifierList.end());
    // Where each key sits on the US keyboard, which it keeps in both layouts.
    std::map<int, KeyCode> usKeycode;
    for (int vk = 'A'; vk <= 'Z'; ++vk)
        usKeycode[vk] = x.keycode(XK_a + (vk - 'A'));
    for (int vk = kF1; vk <= kF1 + 11; ++vk)
        usKeycode[vk] = x.keycode(XK_F1 + (vk - kF1));
    for (const char* layout : {"us", "ru"}) {
        SCOPED_TRACE(layout);
        ASSERT_TRUE(layouts.load(layout)) << "setxkbmap cannot load " << layout;
        int id = 100;
        for (std::string_view modifier : modifierNames) {
            for (std::string_view key : kKeyList) {
                if (key == kNone)
                    continue; // no key at all is not a key
                SCOPED_TRACE(testing::Message() << modifier << " + " << key);
                const int mods = KeyNameToCode(modifier, kModifierName);
                const int vk = KeyNameToCode(key, kKeyName);
                ++id;
                // Only a combination that another program holds (the window
                // manager's Alt+F4) may be refused.  The window manager lets
                // its grabs go for a moment when it takes a new keyboard map,
                // so a refusal is looked into until either we get the
                // combination or another program is seen holding it.
                const auto xMods = XModifiers(static_cast<unsigned>(mods));
                bool ours = false;
                bool heldElsewhere = false;
                ProcessUntil([&] {
                    ours = services.registerHotKey(id, static_cast<unsigned>(mods), vk);
                    if (!ours) {
                        GrabClient other;
                        heldElsewhere = !other.grab(usKeycode.at(vk), xMods);
                    }
                    return ours || heldElsewhere;
                });
                EXPECT_TRUE(ours || heldElsewhere) << "refused, and no other program holds it";
                if (ours) {
                    EXPECT_EQ(services.grabbedKeycodes(id),
                              std::vector<std::uint8_t>{usKeycode.at(vk)});
                    services.unregisterHotKey(id);
                }
            }
        }
    }
}

// --- keyboard layouts ---------------------------------------------------------------

class LayoutTest : public HotkeyTest {
protected:
    void SetUp() override
    {
        HotkeyTest::SetUp();
        yUs = x.keycode(XK_y);
        zUs = x.keycode(XK_z);
        kUs = x.keycode(XK_k);
    }
    void TearDown() override
    {
        x.lockGroup(0);
        HotkeyTest::TearDown();
    }
    bool load(const char* layout) { return layouts.load(layout); }

    LayoutLoader layouts{services, x};
    KeyCode yUs = 0;
    KeyCode zUs = 0;
    KeyCode kUs = 0;
};

TEST_F(LayoutTest, DistinctLettersStayDistinctKeysUnderUsAndGerman)
{
    ASSERT_TRUE(load("us,de")) << "setxkbmap cannot load us,de";
    // The German group has Z on the US Y key and Y on the US Z key: only the
    // first group that has a letter names its key.
    ASSERT_TRUE(services.registerHotKey(72, kModControl, 'Z'));
    EXPECT_EQ(services.grabbedKeycodes(72), std::vector<std::uint8_t>{zUs});
    EXPECT_TRUE(idsBeforeSentinel(yUs, kModControl).empty()) << "the Y key fired Ctrl+Z";
    EXPECT_EQ(idsBeforeSentinel(zUs, kModControl), std::vector<std::uint32_t>{72});

    ASSERT_TRUE(services.registerHotKey(73, kModControl, 'Y')) << "Ctrl+Y taken for Ctrl+Z";
    EXPECT_EQ(services.grabbedKeycodes(73), std::vector<std::uint8_t>{yUs});
    EXPECT_EQ(idsBeforeSentinel(yUs, kModControl), std::vector<std::uint32_t>{73});
    EXPECT_EQ(idsBeforeSentinel(zUs, kModControl), std::vector<std::uint32_t>{72});

    // The keys stay where they are while the German group is the current one.
    x.lockGroup(1);
    EXPECT_EQ(idsBeforeSentinel(yUs, kModControl), std::vector<std::uint32_t>{73});
    EXPECT_EQ(idsBeforeSentinel(zUs, kModControl), std::vector<std::uint32_t>{72});
}

TEST_F(LayoutTest, LettersKeepTheirUsKeysUnderARussianLayout)
{
    struct Case {
        const char* layout;
        unsigned group; // the group locked while pressing
    };
    const Case cases[] = {{"ru", 0}, {"us,ru", 0}, {"us,ru", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout << ", group " << c.group);
        ASSERT_TRUE(load(c.layout)) << "setxkbmap cannot load " << c.layout;
        if (std::string_view(c.layout) == "ru") {
            EXPECT_EQ(x.keycode(XK_k), 0) << "the Russian layout has Latin letters";
        }
        x.lockGroup(c.group);
        ASSERT_TRUE(services.registerHotKey(74, kModAlt | kModControl, 'K'));
        EXPECT_EQ(services.grabbedKeycodes(74), std::vector<std::uint8_t>{kUs});
        EXPECT_TRUE(pressAndWait(kUs, kModAlt | kModControl, 74));
        services.unregisterHotKey(74);
        x.lockGroup(0);
    }
}

// --- ScrollLock and shared keycodes ------------------------------------------------

// Puts Scroll_Lock on Mod3 for as long as it lives.
class ScrollLockOnMod3 {
public:
    explicit ScrollLockOnMod3(const XClient& x)
        : m_x(x)
    {
        added = m_x.addToModifier(XK_Scroll_Lock, Mod3MapIndex);
    }
    ~ScrollLockOnMod3()
    {
        m_x.setLocks(0);
        if (added)
            m_x.removeFromModifier(XK_Scroll_Lock, Mod3MapIndex);
    }
    ScrollLockOnMod3(const ScrollLockOnMod3&) = delete;
    ScrollLockOnMod3& operator=(const ScrollLockOnMod3&) = delete;
    bool added = false;

private:
    const XClient& m_x;
};

TEST_F(HotkeyTest, PressesArriveWithScrollLockOnAloneAndWithTheOtherLocks)
{
    ASSERT_NE(x.keycode(XK_Scroll_Lock), 0) << "no Scroll_Lock key";
    ASSERT_EQ(x.modifierMaskOf(XK_Scroll_Lock), 0u) << "Scroll_Lock is already a modifier";
    const KeyCode s = x.keycode(XK_s);
    // One combination held before ScrollLock becomes a modifier (grabbed
    // again on the change), one registered after it.
    ASSERT_TRUE(services.registerHotKey(75, kModControl, 'S'));
    ScrollLockOnMod3 scrollLock(x);
    ASSERT_TRUE(scrollLock.added);
    ASSERT_EQ(x.modifierMaskOf(XK_Scroll_Lock), static_cast<unsigned>(Mod3Mask));
    ASSERT_TRUE(ProcessUntil([&] {
        const auto states = services.grabbedModifiers(75);
        return std::find(states.begin(), states.end(), ControlMask | Mod3Mask) != states.end();
    })) << "the change of the modifier mapping was not followed";
    ASSERT_TRUE(services.registerHotKey(76, kModAlt, 'S'));

    const unsigned numLock = x.modifierMaskOf(XK_Num_Lock);
    const std::pair<const char*, unsigned> locks[] = {
        {"ScrollLock", Mod3Mask},
        {"ScrollLock+CapsLock", Mod3Mask | LockMask},
        {"ScrollLock+NumLock", Mod3Mask | numLock},
        {"all three", Mod3Mask | LockMask | numLock}};
    for (const auto& [name, mask] : locks) {
        SCOPED_TRACE(name);
        x.setLocks(mask);
        EXPECT_TRUE(pressAndWait(s, kModControl, 75));
        EXPECT_TRUE(pressAndWait(s, kModAlt, 76));
    }
}

TEST_F(HotkeyTest, CombinationsWhoseKeysShareAKeycodeAreRefusedAsDuplicates)
{
    const KeyCode a = x.keycode(XK_a);
    const KeyCode spare = x.spareKeycode();
    ASSERT_NE(spare, 0) << "no unused keycode";
    KeysymRestorer restoreSpare(x, spare);
    // One key that gives a, and b with Shift.
    x.setKeysyms(spare, {XK_a, XK_b});
    ASSERT_TRUE(services.registerHotKey(77, kModControl, 'A'));
    std::vector<std::uint8_t> both{a, spare};
    std::sort(both.begin(), both.end());
    ASSERT_TRUE(ProcessUntil([&] {
        services.unregisterHotKey(77);
        return services.registerHotKey(77, kModControl, 'A')
               && services.grabbedKeycodes(77) == both;
    })) << "the new key was not read";

    EXPECT_FALSE(services.registerHotKey(78, kModControl, 'B'));
    EXPECT_TRUE(services.grabbedKeycodes(78).empty());
    // The shared key still fires the holder only.
    EXPECT_EQ(idsBeforeSentinel(spare, kModControl), std::vector<std::uint32_t>{77});
    // Under other modifiers the two keys do not meet.
    EXPECT_TRUE(services.registerHotKey(79, kModAlt, 'B'));
}

// --- open drop-down lists -------------------------------------------------------------

TEST_F(HotkeyTest, PressArrivesWhileADropDownListHoldsTheKeyboard)
{
    const KeyCode n = x.keycode(XK_n);
    ASSERT_TRUE(services.registerHotKey(81, kModControl, 'N'));
    QComboBox combo;
    combo.addItems({QStringLiteral("Нет"), QStringLiteral("Ctrl"), QStringLiteral("Alt")});
    combo.show();
    ASSERT_TRUE(ProcessUntil([&] { return combo.isVisible(); }));
    combo.showPopup();
    ASSERT_TRUE(ProcessUntil([&] { return x.keyboardGrabbed(); }))
        << "the open list does not hold the keyboard";

    EXPECT_TRUE(pressAndWait(n, kModControl, 81));
    EXPECT_EQ(notices.size(), 1u);
    combo.hidePopup();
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
