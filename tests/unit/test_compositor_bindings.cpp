// The way out on a compositor without global shortcuts: which compositor the
// session runs, the lines of its own bindings that call plivona --press,
// and the refusal's text that names both.
#include "app/platform/linux/CompositorBindings.h"
#include "app/platform/portal/PortalTriggers.h"
#include "app/platform/sway/SwayMessages.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace plivona;

// Both results matter later: the kind picks the syntax of the lines, and the name goes into the
// refusal's text.
TEST(CompositorBindings, TheSessionNamesItsCompositor)
{
    struct Case {
        const char* what;
        CompositorFacts facts;
        CompositorKind kind;
        const char* name;
    };
    // The facts are five strings in order: the desktop's name, sway's socket, Hyprland's
    // signature, niri's socket and WAYLAND_DISPLAY. For sway the socket or the name alone is
    // enough. A desktop list is split at colons and its first non-empty entry taken, so ":labwc"
    // gives labwc. niri is named but stays Other, and a Wayland display alone gives an empty name.
    const Case cases[] = {
        {"sway: its socket, no desktop named", {"", "/run/user/0/sway-ipc.0.1.sock", "", "", "wayland-1"},
         CompositorKind::Sway, "sway"},
        {"sway named by a session file", {"sway", "", "", "", "wayland-1"}, CompositorKind::Sway, "sway"},
        {"sway without WAYLAND_DISPLAY", {"", "/run/sway.sock", "", "", ""}, CompositorKind::Sway, "sway"},
        {"Hyprland: its signature", {"", "", "abc_123", "", "wayland-1"}, CompositorKind::Hyprland, "Hyprland"},
        {"Hyprland named", {"Hyprland", "", "", "", "wayland-1"}, CompositorKind::Hyprland, "Hyprland"},
        {"niri: its socket", {"", "", "", "/run/niri.sock", "wayland-1"}, CompositorKind::Other, "niri"},
        {"another, first of the list", {"Wayfire:wlroots", "", "", "", "wayland-1"}, CompositorKind::Other,
         "Wayfire"},
        {"an empty first entry", {":labwc", "", "", "", "wayland-1"}, CompositorKind::Other, "labwc"},
        {"none named", {"", "", "", "", "wayland-0"}, CompositorKind::Other, ""},
    };
    for (const Case& c : cases) {
        const Compositor compositor = IdentifyCompositor(c.facts);
        EXPECT_EQ(compositor.kind, c.kind) << c.what;
        EXPECT_EQ(compositor.name, c.name) << c.what;
    }
}

// Each binding with a combination gets one line in the compositor's syntax;
// "no combination" gets none; the program's path is one shell word.
TEST(CompositorBindings, LinesForTheUsersBindings)
{
    // An entry is an id, a modifier mask and a key code. In the mask 3 is Alt with Ctrl and 4 is
    // Shift, so 7 is all three. Key 0 and key 300 have nothing to write, so these six bindings
    // give four lines, in the order given here.
    const std::vector<CompositorBinding> bindings = {
        {15, 3, 'K'},   // Alt+Ctrl+K
        {16, 0, 116},   // F5 alone
        {17, 0, 0},     // no combination
        {18, 4, 'J'},   // Shift+J
        {319, 7, 13},   // the information hotkey, Alt+Ctrl+Shift+Return
        {20, 2, 300},   // no key of the key table
    };
    struct Case {
        CompositorKind kind;
        const char* program;
        std::vector<std::string> lines;
    };
    // Modifiers come out as Ctrl, Alt, Shift in each syntax. In sway's lines --to-code binds the
    // key's code, so a binding still works after a layout switch. Hyprland tells its fields apart
    // by commas, so F5 alone keeps the comma after an empty modifier list. Only the path with a
    // space is quoted.
    const Case cases[] = {
        {CompositorKind::Sway, "plivona",
         {"# Plivona's bindings for sway's config: include this file there.",
          "bindsym --to-code Ctrl+Alt+k exec plivona --press 15", "bindsym --to-code F5 exec plivona --press 16",
          "bindsym --to-code Shift+j exec plivona --press 18",
          "bindsym --to-code Ctrl+Alt+Shift+Return exec plivona --press 319"}},
        {CompositorKind::Hyprland, "/opt/plivona/plivona",
         {"# Plivona's bindings for hyprland.conf: source this file there.",
          "bind = CTRL ALT, K, exec, /opt/plivona/plivona --press 15", "bind = , F5, exec, /opt/plivona/plivona --press 16",
          "bind = SHIFT, J, exec, /opt/plivona/plivona --press 18",
          "bind = CTRL ALT SHIFT, Return, exec, /opt/plivona/plivona --press 319"}},
        {CompositorKind::Other, "/home/u/My Programs/plivona",
         {"# Plivona's bindings: bind each key to its command in the compositor's settings.",
          "Ctrl+Alt+K: '/home/u/My Programs/plivona' --press 15", "F5: '/home/u/My Programs/plivona' --press 16",
          "Shift+J: '/home/u/My Programs/plivona' --press 18",
          "Ctrl+Alt+Shift+Return: '/home/u/My Programs/plivona' --press 319"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompositorBindingLines(c.kind, bindings, c.program), c.lines) << c.program;
    EXPECT_EQ(CompositorBindingsFileName(CompositorKind::Sway), "plivona-sway.conf");
    EXPECT_EQ(CompositorBindingsFileName(CompositorKind::Hyprland), "plivona-hyprland.conf");
    EXPECT_EQ(CompositorBindingsFileName(CompositorKind::Other), "plivona-keys.txt");
    // A single quote cannot stand inside single quotes, so the word is closed, an escaped quote
    // added and the word opened again. An empty word still needs its pair of quotes, or the shell
    // would drop it.
    EXPECT_EQ(ShellWord("it's"), "'it'\\''s'");
    EXPECT_EQ(ShellWord(""), "''");
}

// Two lines: who refuses (the compositor by name, or Wayland where the
// session names none), then what its own bindings can do and where the
// lines are, or that they could not be written.
TEST(CompositorBindings, TheRefusalNamesTheCompositorAndTheFile)
{
    struct Case {
        Compositor compositor;
        bool written;
        const char* text;
    };
    // The cases share one path, even those for Hyprland and niri, because the text shows the path
    // it is handed and does not work it out from the kind. The name gets a capital where it opens
    // the first line and keeps its own spelling in the second. With no name, the first line leaves
    // out the missing portal.
    const Case cases[] = {
        {{CompositorKind::Sway, "sway"}, true,
         "Sway не даёт прописать кнопки: у него нет портала глобальных кнопок.\n"
         "Привязки клавиш самого sway могут вызывать plivona --press ID: строки для его конфига "
         "(include этого файла) — в /w/plivona-sway.conf."},
        {{CompositorKind::Hyprland, "Hyprland"}, true,
         "Hyprland не даёт прописать кнопки: у него нет портала глобальных кнопок.\n"
         "Привязки клавиш самого Hyprland могут вызывать plivona --press ID: строки bind для hyprland.conf "
         "(здесь не проверены) — в /w/plivona-sway.conf."},
        {{CompositorKind::Other, "niri"}, true,
         "Niri не даёт прописать кнопки: у него нет портала глобальных кнопок.\n"
         "Привязки клавиш самого niri могут вызывать plivona --press ID: кнопки и их ID — в /w/plivona-sway.conf."},
        {{CompositorKind::Other, ""}, true,
         "Wayland не даёт прописать кнопки.\n"
         "Привязки клавиш самого композитора могут вызывать plivona --press ID: кнопки и их ID — в "
         "/w/plivona-sway.conf."},
        {{CompositorKind::Sway, "sway"}, false,
         "Sway не даёт прописать кнопки: у него нет портала глобальных кнопок.\n"
         "Привязки клавиш самого sway могут вызывать plivona --press ID, но файл /w/plivona-sway.conf "
         "записать не удалось."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompositorRefusalText(c.compositor, "/w/plivona-sway.conf", c.written), c.text);
}

// Covers both directions of sway's IPC: the bytes of a command sent, then the JSON that comes
// back.
TEST(SwayMessages, CommandsAndTheirAnswers)
{
    // The message is the 6 bytes "i3-ipc", a 4-byte payload length, a 4-byte type and the payload,
    // with no terminator counted: this command is 42 characters long.
    const std::string message = EncodeSwayMessage(kSwayRunCommand, "input type:keyboard xkb_switch_layout next");
    ASSERT_EQ(message.size(), kSwayHeaderSize + 42);
    EXPECT_EQ(message.substr(0, 6), "i3-ipc");
    // The type starts at 1 because the expected value is 0, so the check passes only if the bytes
    // were really read. The fields are copied out with memcpy since offset 10 need not be aligned
    // for a 32-bit read.
    std::uint32_t length = 0, type = 1;
    std::memcpy(&length, message.data() + 6, 4);
    std::memcpy(&type, message.data() + 10, 4);
    EXPECT_EQ(length, 42u);
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(SwayPayloadLength(message.substr(0, kSwayHeaderSize)), 42u);
    // The first header is cut short at 5 bytes. The next has the full 14, so only its wrong
    // opening letters can be the cause of the refusal.
    EXPECT_EQ(SwayPayloadLength("i3-ip"), std::nullopt);
    EXPECT_EQ(SwayPayloadLength("xx-ipc12345678"), std::nullopt);

    struct Case {
        const char* reply;
        bool succeeded;
        const char* error;
    };
    // A reply holds one result per command, and one failure fails the whole, with that result's
    // error text unescaped. An empty list or an empty reply confirms nothing, so it counts as
    // failed, with no error text.
    const Case cases[] = {
        {R"([ { "success": true } ])", true, ""},
        {R"([{"success":true},{"success":true}])", true, ""},
        {R"([ { "success": false, "parse_error": false, "error": "No matching input device found" } ])", false,
         "No matching input device found"},
        {R"([{"success":true},{"success":false,"error":"say \"no\""}])", false, "say \"no\""},
        {"[]", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        // Filled beforehand so that the empty expected errors prove the call clears old text, on
        // success as well as on failure.
        std::string error = "left over";
        EXPECT_EQ(SwayCommandsSucceeded(c.reply, &error), c.succeeded) << c.reply;
        EXPECT_EQ(error, c.error) << c.reply;
    }
}

// A portal answer other than success names the method and the answer.
TEST(PortalAnswerText, NamesTheMethodAndTheAnswer)
{
    // Codes 1 and 2 get an explanation in brackets; another code, such as 7, is given bare.
    // Without a code the error's name is shown, and without either the text says that no answer
    // came.
    EXPECT_EQ(PortalAnswerText("CreateSession", 2u), "Портал ответил на CreateSession кодом 2 (отказ или сбой).");
    EXPECT_EQ(PortalAnswerText("BindShortcuts", 1u), "Портал ответил на BindShortcuts кодом 1 (отменено).");
    EXPECT_EQ(PortalAnswerText("ListShortcuts", 7u), "Портал ответил на ListShortcuts кодом 7.");
    EXPECT_EQ(PortalAnswerText("CreateSession", std::nullopt, "org.freedesktop.DBus.Error.AccessDenied"),
              "Портал ответил на CreateSession ошибкой org.freedesktop.DBus.Error.AccessDenied.");
    EXPECT_EQ(PortalAnswerText("BindShortcuts", std::nullopt), "Портал не ответил на BindShortcuts.");
}
