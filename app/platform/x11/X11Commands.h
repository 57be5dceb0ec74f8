// The standard commands of an X11 session: XKB's groups for the keyboard
// layouts, the desktop's screen saver (or the X server's), and the window
// manager's "show the desktop".
#pragma once

#include "app/platform/linux/DesktopCommands.h"
#include "app/platform/x11/X11Display.h"

#include <QElapsedTimer>
#include <QObject>

class QTimer;

namespace plivona {

class X11Commands : public QObject, public DesktopCommands {
    Q_OBJECT
public:
    explicit X11Commands(const X11Display& display);

    void switchLayout(bool previous) override;
    void startScreenSaver() override;
    void showDesktop() override;

private:
    void startScreenSaverWhenKeysUp();
    bool anyKeyDown() const;

    X11Display m_display;
    // The screen saver waits for the hotkey's keys to be released.
    static constexpr int kKeyPollMs = 15;
    static constexpr int kKeyWaitMs = 5000;
    QTimer* m_saverTimer = nullptr;
    QElapsedTimer m_saverWait;
};

} // namespace plivona
