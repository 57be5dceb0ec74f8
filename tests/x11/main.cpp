// The X11 backend's tests run against a real X server (tests/xsession.sh).
//
// With --offscreen-check the program instead plays a Plivona started under
// Qt's offscreen platform and exits with 0 when the backend refused every
// registration there and survived the other calls.
#include "app/platform/x11/X11Services.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

int OffscreenCheck(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    plivona::X11Services services;
    int refusedFaults = 0;
    const int cases[][2] = {{2, 'A'}, {0, 112}, {7, 13}, {1, 27}};
    for (const auto& c : cases) {
        if (services.registerHotKey(1, static_cast<unsigned>(c[0]), c[1]))
            ++refusedFaults;
    }
    services.unregisterHotKey(1);
    services.activateKeyboardLayout(0, 0);
    services.startScreenSaver();
    services.showDesktop("sliv.scf");
    return refusedFaults == 0 && !services.hasDisplay() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--offscreen-check") == 0)
        return OffscreenCheck(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
