/* Keys as a keyboard presses them, straight through XTest, and the layout
 * group XKB holds: the same as tests/system/xkb_keys.py, for the desktop
 * trees whose Python has no ctypes.
 *
 *   xkb_keys chord KEYSYM...   presses the keys in order, then lets them go
 *                              in the opposite order
 *   xkb_keys group             prints the group in effect, 0 the first
 */
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "no X display\n");
        return 1;
    }
    if (argc == 2 && strcmp(argv[1], "group") == 0) {
        XkbStateRec state;
        XkbGetState(display, XkbUseCoreKbd, &state);
        printf("%d\n", state.group);
        return 0;
    }
    if (argc < 3 || strcmp(argv[1], "chord") != 0) {
        fprintf(stderr, "usage: xkb_keys chord KEYSYM... | xkb_keys group\n");
        return 2;
    }
    KeyCode codes[16];
    int count = argc - 2;
    if (count > 16)
        return 2;
    for (int i = 0; i < count; ++i) {
        codes[i] = XKeysymToKeycode(display, XStringToKeysym(argv[i + 2]));
        if (codes[i] == 0) {
            fprintf(stderr, "no key for %s\n", argv[i + 2]);
            return 1;
        }
    }
    for (int i = 0; i < count; ++i)
        XTestFakeKeyEvent(display, codes[i], True, 0);
    for (int i = count - 1; i >= 0; --i)
        XTestFakeKeyEvent(display, codes[i], False, 0);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
