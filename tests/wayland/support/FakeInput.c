/*
 * Sends synthetic keys and clicks over a Wayland connection of its own. Opening binds the protocol
 * object in the registry callback and authenticates before the handle is returned. Each event then
 * goes out as a request followed by a roundtrip, so the compositor has processed it when the call
 * returns. The calls block and need a handle from a successful open; only closing accepts NULL.
 */
#include "FakeInput.h"

#include "fake-input-client-protocol.h"

#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

struct FakeInput {
  struct wl_display* display;
  struct org_kde_kwin_fake_input* fake;
};

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
  struct FakeInput* input = data;
  /* Keyboard keys came with version 4. */
  if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
    input->fake = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

struct FakeInput* fake_input_open(void) {
  /* Zeroed memory leaves fake NULL, which later shows that the registry callback bound nothing. */
  struct FakeInput* input = calloc(1, sizeof *input);
  if (!input)
    return NULL;
  input->display = wl_display_connect(NULL);
  if (!input->display) {
    free(input);
    return NULL;
  }
  struct wl_registry* registry = wl_display_get_registry(input->display);
  wl_registry_add_listener(registry, &registry_listener, input);
  /* Globals are announced as events, so the callback has seen them only after this roundtrip; the
     check of fake below depends on it. */
  wl_display_roundtrip(input->display);
  wl_registry_destroy(registry);
  if (!input->fake) {
    fake_input_close(input);
    return NULL;
  }
  org_kde_kwin_fake_input_authenticate(input->fake, "plivona tests", "pressing hotkeys");
  wl_display_roundtrip(input->display);
  return input;
}

void fake_input_key(struct FakeInput* input, unsigned code, unsigned pressed) {
  org_kde_kwin_fake_input_keyboard_key(input->fake, code, pressed);
  wl_display_roundtrip(input->display);
}

static void key(struct FakeInput* input, unsigned code, unsigned pressed) {
  const struct timespec pause = {0, 10 * 1000 * 1000};
  fake_input_key(input, code, pressed);
  nanosleep(&pause, NULL);
}

void fake_input_combination(struct FakeInput* input, const unsigned* codes, int count) {
  for (int i = 0; i < count; ++i)
    key(input, codes[i], 1);
  /* Codes 29, 56, 37 go down in that order and come up as 37, 56, 29, so modifiers listed first
     stay held around the key. */
  for (int i = count - 1; i >= 0; --i)
    key(input, codes[i], 0);
}

void fake_input_click(struct FakeInput* input, int x, int y) {
  const unsigned left = 0x110; /* BTN_LEFT */
  const struct timespec pause = {0, 10 * 1000 * 1000};
  org_kde_kwin_fake_input_pointer_motion_absolute(input->fake, wl_fixed_from_int(x), wl_fixed_from_int(y));
  wl_display_roundtrip(input->display);
  /* Two passes: pressed is 1, then 0, and the break follows the release. */
  for (unsigned pressed = 1;; pressed = 0) {
    nanosleep(&pause, NULL);
    org_kde_kwin_fake_input_button(input->fake, left, pressed);
    wl_display_roundtrip(input->display);
    if (!pressed)
      break;
  }
}

void fake_input_close(struct FakeInput* input) {
  if (!input)
    return;
  if (input->fake)
    org_kde_kwin_fake_input_destroy(input->fake);
  wl_display_roundtrip(input->display);
  wl_display_disconnect(input->display);
  free(input);
}
