// A Wayland compositor that offers programs no global shortcuts (no
// GlobalShortcuts portal: sway and the rest of the wlroots family) can still
// run the program's bindings from its own key bindings, each calling
// `plivona --press ID`.  These rules name the compositor of the session and
// make the lines of its configuration for the bindings the user has now, and
// the refusal's text that points to them.  Qt-free.
#pragma once

#include <string>
#include <vector>

namespace plivona {

// What the session tells about its compositor: XDG_CURRENT_DESKTOP and the
// sockets that compositors set for their children.
struct CompositorFacts {
    std::string currentDesktop;     // XDG_CURRENT_DESKTOP
    std::string swaySocket;         // SWAYSOCK
    std::string hyprlandSignature;  // HYPRLAND_INSTANCE_SIGNATURE
    std::string niriSocket;         // NIRI_SOCKET
    std::string waylandDisplay;     // WAYLAND_DISPLAY (a launcher may unset it)
};

enum class CompositorKind {
    Sway,     // its config takes `bindsym` lines (checked on sway 1.12)
    Hyprland, // hyprland.conf takes `bind =` lines (not run here: no GPU)
    Other,    // another compositor: its name, if the session gives one
};

struct Compositor {
    CompositorKind kind = CompositorKind::Other;
    // The name the user knows it by ("sway", "Hyprland", "niri", the first
    // entry of XDG_CURRENT_DESKTOP); empty when the session names none.
    std::string name;
};

// The sockets decide first (sway sets no XDG_CURRENT_DESKTOP for its
// children), then XDG_CURRENT_DESKTOP's entries (a colon-separated list).
Compositor IdentifyCompositor(const CompositorFacts& facts);

// One binding of the user's: its HotkeyId and its combination (modifier
// mask Alt 1, Ctrl 2, Shift 4, a virtual-key code of the key table).
struct CompositorBinding {
    int id;
    unsigned modifiers;
    int vk;
};

// The file the lines go to, beside Config.pv.
std::string CompositorBindingsFileName(CompositorKind kind);

// The file's lines, one for each binding with a combination, in the
// compositor's own syntax; `program` is how its bindings start the program
// ("plivona" where that is the program on the PATH, its full path
// otherwise).  Sway: `bindsym --to-code Ctrl+Alt+k exec plivona --press 15`
// (--to-code: the key by its place, whatever layout is on, as the program's
// keys are meant); Hyprland: `bind = CTRL ALT, K, exec, plivona --press 15`;
// another compositor: `Ctrl+Alt+K: plivona --press 15`, for the user to
// enter in its own way.  A first comment line says what the file is.
std::vector<std::string> CompositorBindingLines(CompositorKind kind,
                                                const std::vector<CompositorBinding>& bindings,
                                                const std::string& program);

// The refusal's lines for the failure box and the report window: which
// compositor gives no global shortcuts, and that its bindings can press the
// program's, with the file of lines (`path`) or, where it could not be
// written (`written` false), that it could not.
std::string CompositorRefusalText(const Compositor& compositor, const std::string& path, bool written);

// How a shell (the one sway's exec runs) takes `word` as one word: quoted
// where it holds anything but plain path characters.
std::string ShellWord(const std::string& word);

} // namespace plivona
