/* Key presses through KWin's fake-input protocol, which the compositor
 * treats as a real keyboard's (the session allows it to every client with
 * KWIN_WAYLAND_NO_PERMISSION_CHECKS=1). */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

struct FakeInput;

/* Connects to the session's compositor; NULL when it offers no fake input. */
struct FakeInput* fake_input_open(void);
/* One key goes down (`pressed` 1) or up (0); delivered on return. */
void fake_input_key(struct FakeInput* input, unsigned code, unsigned pressed);
/* Presses the evdev key codes in order and releases them in reverse, each
 * event delivered before the next. */
void fake_input_combination(struct FakeInput* input, const unsigned* codes, int count);
/* Clicks the left button at (x, y) of the compositor's space. */
void fake_input_click(struct FakeInput* input, int x, int y);
void fake_input_close(struct FakeInput* input);

#ifdef __cplusplus
}
#endif
