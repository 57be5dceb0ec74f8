// A stand-in for the desktop's own window (Plasma's wallpaper and icons,
// which the test sessions do not run): `desktop_window` shows an X11 window
// that covers the screen, typed _NET_WM_WINDOW_TYPE_DESKTOP, so that the
// window manager keeps it below every other window and brings it to the
// front while it shows the desktop.  It runs until it is ended.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>

int main(void)
{
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "desktop_window: no X display\n");
        return 2;
    }
    const int screen = DefaultScreen(display);
    // A plain wallpaper: green, as no program of the tests draws.
    XColor green = {.red = 0x2000, .green = 0x9000, .blue = 0x3000, .flags = DoRed | DoGreen | DoBlue};
    XAllocColor(display, DefaultColormap(display, screen), &green);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                              DisplayWidth(display, screen), DisplayHeight(display, screen), 0,
                                              green.pixel, green.pixel);
    XStoreName(display, window, "Plivona test desktop");
    XClassHint hint = {.res_name = "desktop_window", .res_class = "desktop_window"};
    XSetClassHint(display, window, &hint);
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom desktop = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    XChangeProperty(display, window, type, XA_ATOM, 32, PropModeReplace, (const unsigned char*)&desktop, 1);
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}
