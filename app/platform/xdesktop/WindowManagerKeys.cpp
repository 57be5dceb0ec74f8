/*
 * Asks the X server for the running window manager's name, then lets that name pick one source of
 * settings: a command-line tool's output or a config file. The text goes to the parser for that
 * source, and the combinations found are turned into plain number pairs at the end. Nothing is
 * cached, so each call repeats the X round trips and the reading, and blocks its caller meanwhile.
 */
#include "app/platform/xdesktop/WindowManagerKeys.h"

#include "app/platform/gnome/GnomeAccelerators.h"
#include "app/platform/x11/XcbReply.h"
#include "app/platform/xdesktop/WindowManagerKeyText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstring>
#include <string>
#include <string_view>

namespace plivona {

namespace {

// The 0 for only_if_exists makes the server create a missing atom, so XCB_ATOM_NONE comes back
// only when the request itself fails.
xcb_atom_t Atom(xcb_connection_t* conn, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        conn, xcb_intern_atom(conn, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The name the window manager gives its check window.
std::string WindowManagerName(const X11Display& display)
{
    if (!display.conn)
        return {};
    const xcb_atom_t check = Atom(display.conn, "_NET_SUPPORTING_WM_CHECK");
    const Reply<xcb_get_property_reply_t> window(xcb_get_property_reply(
        display.conn, xcb_get_property(display.conn, 0, display.root, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
    // A missing property, or one of another type, arrives as a reply with an empty value; the
    // length check keeps the read below within bounds.
    if (!window || xcb_get_property_value_length(window.get()) != 4)
        return {};
    const auto id = *static_cast<const xcb_window_t*>(xcb_get_property_value(window.get()));
    const xcb_atom_t nameAtom = Atom(display.conn, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(display.conn, "UTF8_STRING");
    // The length counts 32-bit units: 64 allows up to 256 bytes of name.
    const Reply<xcb_get_property_reply_t> name(
        xcb_get_property_reply(display.conn, xcb_get_property(display.conn, 0, id, nameAtom, utf8, 0, 64), nullptr));
    if (!name)
        return {};
    // The value has no terminating null, so its length must be passed.
    return std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(name.get())));
}

// What a settings tool prints; nothing where it is missing or fails.
QByteArray Output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // False also when the program could not be started, not just after 3 seconds. The second wait
    // lets the killed process end before QProcess is destroyed.
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// Owns nothing: the bytes must outlive the view.
std::string_view View(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

std::vector<std::pair<unsigned, int>> WindowManagerHeldCombinations(const X11Display& display)
{
    // marco calls itself "Metacity (Marco)".
    const std::string name = WindowManagerName(display);
    // A case-sensitive substring test; an empty name matches no branch and gives an empty result.
    const auto names = [&name](std::string_view part) { return name.find(part) != std::string::npos; };
    std::vector<GnomeCombination> held;
    if (names("Marco")) {
        for (const char* schema : {"org.mate.Marco.window-keybindings", "org.mate.Marco.global-keybindings"}) {
            const QByteArray listing =
                Output(QStringLiteral("gsettings"), {QStringLiteral("list-recursively"), QString::fromLatin1(schema)});
            for (const GnomeBinding& binding : ParseGsettingsListing(View(listing)))
                held.push_back(binding.combination);
        }
    } else if (names("Xfwm4")) {
        const QByteArray listing = Output(QStringLiteral("xfconf-query"),
                                          {QStringLiteral("-c"), QStringLiteral("xfce4-keyboard-shortcuts"),
                                           QStringLiteral("-l"), QStringLiteral("-v")});
        held = ParseXfwmShortcuts(View(listing));
    } else if (names("KWin")) {
        QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                   QStringLiteral("/kglobalshortcutsrc"));
        // The temporary from readAll() lives until the whole statement ends, so the view stays
        // valid during parsing.
        if (file.open(QIODevice::ReadOnly))
            held = ParseKdeShortcuts(View(file.readAll()), "kwin");
    }
    std::vector<std::pair<unsigned, int>> combinations;
    combinations.reserve(held.size());
    // Order and duplicates are kept; Alt+F4 becomes (1, 115).
    for (const GnomeCombination& combination : held)
        combinations.emplace_back(combination.modifiers, combination.vk);
    return combinations;
}

} // namespace plivona
