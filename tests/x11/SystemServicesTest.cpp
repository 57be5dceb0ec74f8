// The backend chosen for the session, on a real X display: a Wayland session
// (whose X display is XWayland's) grabs nothing and says why; an X11 session
// grabs.
#include "app/platform/SystemServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "XClient.h"

namespace plivona {
namespace {

using test::GrabClient;
using test::XClient;

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(SystemServices, SessionDecidesWhetherKeysAreGrabbed)
{
    XClient x;
    ASSERT_NE(x.display, nullptr) << "no X display";
    const auto keyA = static_cast<std::uint8_t>(x.keycode(XK_a));

    struct Case {
        const char* what;
        std::optional<std::string> waylandDisplay;
        std::optional<std::string> sessionType;
        bool grabs;
    };
    const Case cases[] = {
        {"X11 session", std::nullopt, "x11", true},
        {"no session type", std::nullopt, std::nullopt, true},
        {"Wayland session", "wayland-0", "wayland", false},
        {"Wayland session type only", std::nullopt, "wayland", false},
        {"Wayland display only", "wayland-0", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv display("WAYLAND_DISPLAY", c.waylandDisplay);
        ScopedEnv type("XDG_SESSION_TYPE", c.sessionType);
        SystemServices system;
        Services& services = system.services();
        EXPECT_EQ(system.hotkeyBackend(), c.grabs ? HotkeyBackend::X11 : HotkeyBackend::Portal);
        EXPECT_EQ(services.registerHotKey(15, kModControl | kModShift, 'A'), c.grabs);
        EXPECT_EQ(services.hotkeyRefusal(), c.grabs ? "" : std::string(kWaylandRefusalText));
        {
            // Another program can grab the key with any modifiers only when
            // no grab of ours is in its way.
            GrabClient other;
            EXPECT_EQ(other.grab(keyA, XCB_MOD_MASK_ANY), !c.grabs);
        }
        services.unregisterHotKey(15);
    }
}

} // namespace
} // namespace plivona
