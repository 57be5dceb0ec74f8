// The benchmark's floor: the least a hotkey program can do.  It grabs
// Ctrl+Alt+KEY on the root window for each KEY=PROGRAM argument, waits for
// the presses, and starts PROGRAM by fork and exec, with no shell, no
// toolkit and no event loop of its own.  Ends on SIGTERM.
//
// Usage: bench_floor KEY=PROGRAM [KEY=PROGRAM ...]   (KEY a keysym name: b)
#include <X11/Xlib.h>

#include <csignal>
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
    // Started programs are reaped by the kernel.
    std::signal(SIGCHLD, SIG_IGN);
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
        for (const Grab& g : grabs) {
            if (g.key != ev.xkey.keycode || (ev.xkey.state & mods) != mods)
                continue;
            const pid_t pid = fork();
            if (pid == 0) {
                close(ConnectionNumber(dpy));
                std::signal(SIGCHLD, SIG_DFL); // an ignored SIGCHLD would survive the exec
                char* const args[] = {const_cast<char*>(g.program.c_str()), nullptr};
                execv(g.program.c_str(), args);
                _exit(127);
            }
        }
    }
}
