// Which copy of the program holds the hotkeys for this user: the first one.
// It owns the well-known name org.example.plivona on the session bus (gone
// with its process, however it ends, with nothing left behind) and a lock
// (UserLock) for copies that reach no session bus or another one; a copy
// that finds either taken is a second copy.  A second copy runs on and binds
// nothing, as its grabs fail on X11 beside the first.
//
// The first copy answers the press requests of `plivona --press ID` at the
// name: org.example.plivona.Copy.Press(int id) -> uint, the number of a
// PressOutcome (Taken, HotkeysOff, NotBound, BoxOpen).  The answer is given
// before the press is acted on, so that the program's boxes do not hold it.
//
// The name is owned on the program's own session-bus connection; the
// desktop portal is spoken to on a private one (PortalShortcuts).
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace plivona {

class UserLock;

inline constexpr char kCopyBusName[] = "org.example.plivona";
inline constexpr char kCopyObjectPath[] = "/org/example/plivona";
inline constexpr char kCopyInterface[] = "org.example.plivona.Copy";

// The line the failure box and the report window add in a second copy.
inline constexpr char kSecondCopyRefusalText[] = "Кнопки держит уже запущенная Plivona.";

class UserCopy : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.example.plivona.Copy")
public:
    // Takes the lock for the X display `display` and the name; needs a
    // QCoreApplication.
    explicit UserCopy(const std::string& display, QObject* parent = nullptr);
    ~UserCopy() override;

    UserCopy(const UserCopy&) = delete;
    UserCopy& operator=(const UserCopy&) = delete;

    bool first() const { return m_first; }

    // Answers a press request for binding `id` (the number of a
    // PressOutcome); until one is set, requests are answered HotkeysOff.
    using PressHandler = std::function<unsigned(int id)>;
    void setPressHandler(PressHandler handler) { m_press = std::move(handler); }

public Q_SLOTS:
    Q_SCRIPTABLE uint Press(int id);

private:
    std::unique_ptr<UserLock> m_lock;
    bool m_first = false;
    bool m_named = false;
    PressHandler m_press;
};

} // namespace plivona
