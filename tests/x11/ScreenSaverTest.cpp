// The screen saver command: it waits for the hotkey's keys to be released,
// asks the desktop's own saver over D-Bus and falls back to the X server's.
#include "app/platform/x11/X11Services.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "XClient.h"

#include <X11/extensions/scrnsaver.h>

namespace plivona {
namespace {

using test::ProcessUntil;
using test::XClient;

// A session bus of the tests' own, started before main so that nothing in
// the process has connected to another one yet.  No service is on it unless
// a test starts one.
class PrivateSessionBus {
public:
    // Forks a dbus-daemon and learns its address through a pipe: the daemon writes the address
    // line to descriptor 3, and the parent reads it and puts it into the environment. Child
    // processes started later inherit that environment, so they find the same bus.
    PrivateSessionBus()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        // The order matters in the child. If the pipe's read end happens to be descriptor 3, it
        // has to be closed before dup2 puts the write end there; closing it afterwards would close
        // the daemon's output. The parent-death signal ends the daemon even when the tests crash
        // and the destructor does not run.
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::close(fds[0]);
            ::dup2(fds[1], 3);
            ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=3",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Reads byte by byte up to the newline, since the daemon keeps its end open and a read to
        // end of file would hang. If the exec fails, the child exits with 127 and the read returns
        // 0; that works only because the parent has closed its own write end first. The address is
        // then empty.
        std::string address;
        char c = 0;
        while (m_pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            address += c;
        ::close(fds[0]);
        // Without a daemon the address points at a path with no bus, so Qt does not fall back to
        // the real desktop's bus and its saver.
        if (!address.empty())
            ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        else
            ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/plivona-test-bus", 1);
        m_ok = !address.empty();
    }
    // The wait after the signal reaps the daemon.
    ~PrivateSessionBus()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool ok() const { return m_ok; }

private:
    // Stays at or below zero when there is no daemon to stop.
    pid_t m_pid = -1;
    bool m_ok = false;
};

// A global, so its constructor changes the environment before main runs and its destructor stops
// the daemon after the tests.
PrivateSessionBus g_bus;

// Plays screen savers on the session bus: each argument after the first is
// NAME:MODE, a service with its object /NAME/WITH/SLASHES and interface NAME,
// whose SetActive answers true (MODE "true"), nothing ("void", as MATE's
// does) or the error GNOME's freedesktop service gives ("refuse").  Each
// call is written into the file named by the first argument.
constexpr char kSaverService[] = R"(
import sys, dbus, dbus.service, dbus.mainloop.glib
from gi.repository import GLib
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
out = sys.argv[1]
bus = dbus.SessionBus()
keep = []
def saver(name, mode):
    def record(on):
        with open(out, "a") as f:
            f.write("%s SetActive %s\n" % (name, bool(on)))
    if mode == "void":
        @dbus.service.method(name, in_signature="b", out_signature="")
        def SetActive(self, on):
            record(on)
    else:
        @dbus.service.method(name, in_signature="b", out_signature="b")
        def SetActive(self, on):
            record(on)
            if mode == "refuse":
                raise dbus.exceptions.DBusException("no", name="org.freedesktop.DBus.Error.NotSupported")
            return True
    return type("Saver", (dbus.service.Object,), {"SetActive": SetActive})
for wanted in sys.argv[2:]:
    name, mode = wanted.split(":")
    keep.append(dbus.service.BusName(name, bus))
    keep.append(saver(name, mode)(bus, "/" + name.replace(".", "/")))
GLib.MainLoop().run()
)";

// Asks the X server for the state of its own saver. A failed allocation or query counts as not on.
bool SaverOn(const XClient& x)
{
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    bool on = false;
    if (info && XScreenSaverQueryInfo(x.display, x.root, info))
        on = info->state == ScreenSaverOn;
    XFree(info);
    return on;
}

// Runs Qt's events for `ms` milliseconds; true when `still` held throughout.
bool HoldsFor(const std::function<bool()>& still, int ms)
{
    // Waits for the opposite of the condition: if that turns up within the time, the condition did
    // not hold. A passing check therefore takes the full `ms`.
    return !ProcessUntil([&] { return !still(); }, ms);
}

class ScreenSaverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(x.display, nullptr);
        int event = 0, error = 0;
        if (!XScreenSaverQueryExtension(x.display, &event, &error))
            GTEST_SKIP() << "no MIT-SCREEN-SAVER extension";
        // A saver left on from earlier would satisfy a later wait for it, so each test starts from
        // one that is off.
        XForceScreenSaver(x.display, ScreenSaverReset);
        XSync(x.display, False);
        ASSERT_TRUE(ProcessUntil([&] { return !SaverOn(x); }));
    }
    void TearDown() override
    {
        // Keys pressed through XTest stay down in the server, so a test that stopped early would
        // leave them held for the next one.
        releaseKeys();
        XForceScreenSaver(x.display, ScreenSaverReset);
        XSync(x.display, False);
    }

    // Holds down the keys of a hotkey (Ctrl+Alt+S), as while it is pressed.
    void holdKeys()
    {
        for (KeySym sym : {XK_Control_L, XK_Alt_L, XK_s})
            XTestFakeKeyEvent(x.display, x.keycode(sym), True, CurrentTime);
        XSync(x.display, False);
        held = true;
    }
    void releaseKeys()
    {
        // Makes a second call harmless: the tests release the keys themselves and TearDown does so
        // again.
        if (!held)
            return;
        for (KeySym sym : {XK_s, XK_Alt_L, XK_Control_L})
            XTestFakeKeyEvent(x.display, x.keycode(sym), False, CurrentTime);
        XSync(x.display, False);
        held = false;
    }

    XClient x;
    bool held = false;
};

TEST_F(ScreenSaverTest, XSaverStartsOnceTheKeysAreUpAndStaysOn)
{
    ASSERT_TRUE(g_bus.ok()) << "no private session bus";
    X11Services services;
    holdKeys();
    services.startScreenSaver();
    EXPECT_TRUE(HoldsFor([&] { return !SaverOn(x); }, 400)) << "started while keys were down";
    releaseKeys();
    EXPECT_TRUE(ProcessUntil([&] { return SaverOn(x); })) << "the saver did not start";
    // Activity at the keyboard ends the X saver, so a start that came too early would be undone by
    // the key releases.
    EXPECT_TRUE(HoldsFor([&] { return SaverOn(x); }, 400)) << "the saver ended again";
}

// Each desktop's own saver on the session bus: KDE Plasma's freedesktop
// service, MATE's (which answers with nothing), and GNOME's behind a
// freedesktop service that refuses.
TEST_F(ScreenSaverTest, DesktopsOwnSaverIsAskedWhenItsServiceAnswers)
{
    ASSERT_TRUE(g_bus.ok()) << "no private session bus";
    struct Case {
        const char* desktop;
        QStringList services;
        // The whole expected record, in the order of the calls. For GNOME the refused call comes
        // first, then the one that is accepted.
        QByteArray calls;
    };
    const Case cases[] = {
        {"KDE Plasma", {"org.freedesktop.ScreenSaver:true"},
         "org.freedesktop.ScreenSaver SetActive True\n"},
        {"MATE", {"org.mate.ScreenSaver:void"}, "org.mate.ScreenSaver SetActive True\n"},
        {"GNOME", {"org.freedesktop.ScreenSaver:refuse", "org.gnome.ScreenSaver:true"},
         "org.freedesktop.ScreenSaver SetActive True\norg.gnome.ScreenSaver SetActive True\n"},
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString calls = dir.filePath(QStringLiteral("calls.txt"));
        QProcess service;
        service.start(QStringLiteral("/usr/bin/python3"),
                      QStringList{QStringLiteral("-c"), QString::fromLatin1(kSaverService), calls}
                          + c.services);
        // The name is the part before the colon: "org.mate.ScreenSaver:void" is looked up as
        // "org.mate.ScreenSaver". All names of the case have to be present, or a saver could be
        // asked before its fallback exists.
        auto registered = [&] {
            for (const QString& entry : c.services) {
                if (!bus.interface()->isServiceRegistered(entry.section(QLatin1Char(':'), 0, 0)).value())
                    return false;
            }
            return true;
        };
        ASSERT_TRUE(ProcessUntil(registered, 10000))
            << "the recording service did not come up: " << service.readAllStandardError().toStdString();

        // The service creates the file at its first call, so a file that cannot be opened reads as
        // no calls yet.
        auto recorded = [&] {
            QFile f(calls);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        X11Services services;
        holdKeys();
        services.startScreenSaver();
        EXPECT_TRUE(HoldsFor([&] { return recorded().isEmpty(); }, 400)) << "asked while keys were down";
        releaseKeys();
        EXPECT_TRUE(ProcessUntil([&] { return recorded() == c.calls; }))
            << "asked: " << recorded().toStdString();
        EXPECT_TRUE(HoldsFor([&] { return !SaverOn(x); }, 400)) << "the X saver was started as well";

        // The name has to leave the bus before the next case. KDE Plasma and GNOME both use
        // org.freedesktop.ScreenSaver, and a leftover registration would let the next wait pass
        // before the new service is up.
        service.kill();
        service.waitForFinished();
        ASSERT_TRUE(ProcessUntil([&] {
            for (const QString& entry : c.services) {
                if (bus.interface()->isServiceRegistered(entry.section(QLatin1Char(':'), 0, 0)).value())
                    return false;
            }
            return true;
        }));
    }
}

// Xfce's usual saver, xscreensaver, has no service on the bus: its own
// command starts it.
TEST_F(ScreenSaverTest, XscreensaverIsStartedWhereItRuns)
{
    ASSERT_TRUE(g_bus.ok()) << "no private session bus";
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xscreensaver")).isEmpty())
        << "xscreensaver is not installed (scripts/install-deps.sh)";
    // A fresh home keeps the settings of the user running the tests out of it. The daemon and its
    // command get the same environment.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess saver;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    saver.setProcessEnvironment(env);
    saver.start(QStringLiteral("xscreensaver"), {QStringLiteral("-no-splash")});
    // Returns the command's output, or an empty string when it fails, which the wait below takes
    // as not yet running.
    auto command = [&](const char* arg) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xscreensaver-command"), {QString::fromLatin1(arg)});
        p.waitForFinished(5000);
        return p.exitCode() == 0 ? QString::fromLocal8Bit(p.readAllStandardOutput()) : QString();
    };
    ASSERT_TRUE(ProcessUntil([&] { return !command("-version").isEmpty(); }, 10000))
        << "xscreensaver did not come up";
    ASSERT_TRUE(command("-time").contains(QStringLiteral("non-blanked")));

    X11Services services;
    holdKeys();
    services.startScreenSaver();
    EXPECT_TRUE(HoldsFor([&] { return command("-time").contains(QStringLiteral("non-blanked")); }, 400))
        << "started while keys were down";
    releaseKeys();
    // "non-blanked" contains "blanked", so the first check alone would also pass while the screen
    // is not blanked.
    EXPECT_TRUE(ProcessUntil([&] {
        const QString time = command("-time");
        return time.contains(QStringLiteral("blanked")) && !time.contains(QStringLiteral("non-blanked"));
    }, 10000)) << "xscreensaver did not blank: " << command("-time").toStdString();
    EXPECT_FALSE(SaverOn(x)) << "the X saver was started as well";

    saver.terminate();
    saver.waitForFinished(5000);
}

} // namespace
} // namespace plivona
