// The benchmark's floor: the least a hotkey program can do.  It grabs
// Ctrl+Alt+KEY on the root window for each KEY=PROGRAM argument, waits for
// the presses, and starts PROGRAM by vfork and exec, with no shell, no
// toolkit and no event loop of its own.  vfork, not fork: with fork the
// parent runs on while the new child waits for a free core, which on a
// loaded machine costs more than anything else here.  Ends on SIGTERM.
//
// Usage: bench_floor KEY=PROGRAM [KEY=PROGRAM ...]   (KEY a keysym name: b)
#include <X11/Xlib.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Grab {
    KeyCode key;
    std::string program;
};

} // namespace

int main(int argc, char** argv)
{
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "bench_floor: no X display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(dpy);
    const unsigned mods = ControlMask | Mod1Mask;
    std::vector<Grab> grabs;
    for (int i = 1; i < argc; ++i) {
        const char* eq = std::strchr(argv[i], '=');
        if (!eq)
            continue;
        const std::string name(argv[i], static_cast<std::size_t>(eq - argv[i]));
        const KeySym sym = XStringToKeysym(name.c_str());
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy, sym);
        if (code == 0) {
            std::fprintf(stderr, "bench_floor: unknown key %s\n", name.c_str());
            return 1;
        }
        XGrabKey(dpy, code, mods, root, False, GrabModeAsync, GrabModeAsync);
        grabs.push_back({code, eq + 1});
    }
    XSync(dpy, False);
    for (;;) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type != KeyPress)
            continue;
        // Reap the programs started before, then start the next one.
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        for (const Grab& g : grabs) {
            if (g.key != ev.xkey.keycode || (ev.xkey.state & mods) != mods)
                continue;
            char* const args[] = {const_cast<char*>(g.program.c_str()), nullptr};
            if (vfork() == 0) {
                execv(args[0], args);
                _exit(127);
            }
        }
    }
}
