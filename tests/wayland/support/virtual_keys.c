/* virtual_keys KEYMAP: the session's keyboard on a wlroots compositor (sway),
 * through the virtual-keyboard protocol.  KEYMAP is an XKB keymap file
 * (xkbcli compile-keymap): one of the evdev rules, whose keycodes are the
 * evdev codes plus 8, as XWayland's are.  Reads commands from stdin, one a
 * line: evdev codes of a combination ("29 56 37": Ctrl+Alt+K), pressed
 * modifiers first and let go in reverse; answers each with "ok" once the
 * compositor has it.  The compositor takes no modifier state from the keys
 * of a virtual keyboard, so the modifiers of the keymap's evdev rules
 * (Shift, Control, Mod1 for Alt) are sent with them, in the first layout.
 * Exit status 2 when the compositor offers no virtual keyboard. */
#include "virtual-keyboard-v1-client-protocol.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

static struct wl_seat* seat;
static struct zwp_virtual_keyboard_manager_v1* manager;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
  (void)data;
  (void)version;
  if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
    seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
  else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
    manager = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static uint32_t now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

/* The modifier bit a key sets in the evdev rules' keymaps. */
static uint32_t modifier_of(unsigned code) {
  switch (code) {
  case 42: case 54: return 1u << 0; /* Shift */
  case 29: case 97: return 1u << 2; /* Control */
  case 56: case 100: return 1u << 3; /* Mod1: Alt */
  default: return 0;
  }
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: virtual_keys KEYMAP\n");
    return 1;
  }
  int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    perror(argv[1]);
    return 1;
  }
  struct wl_display* display = wl_display_connect(NULL);
  if (!display) {
    fprintf(stderr, "virtual_keys: no Wayland display\n");
    return 2;
  }
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, NULL);
  wl_display_roundtrip(display);
  if (!seat || !manager) {
    fprintf(stderr, "virtual_keys: the compositor offers no virtual keyboard\n");
    return 2;
  }
  struct zwp_virtual_keyboard_v1* keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat);
  /* The compositor maps the keymap with its final zero byte. */
  char* text = calloc(1, (size_t)st.st_size + 1);
  if (!text || read(fd, text, (size_t)st.st_size) != st.st_size) {
    perror(argv[1]);
    return 1;
  }
  close(fd);
  char name[] = "/tmp/virtual-keys-XXXXXX";
  int map = mkstemp(name);
  if (map < 0 || write(map, text, (size_t)st.st_size + 1) != st.st_size + 1) {
    perror("keymap copy");
    return 1;
  }
  unlink(name);
  zwp_virtual_keyboard_v1_keymap(keyboard, 1 /* XKB v1 */, map, (uint32_t)st.st_size + 1);
  wl_display_roundtrip(display);
  close(map);
  free(text);

  char line[256];
  while (fgets(line, sizeof line, stdin)) {
    unsigned codes[16];
    int n = 0;
    for (char* word = strtok(line, " \t\n"); word && n < 16; word = strtok(NULL, " \t\n"))
      codes[n++] = (unsigned)strtoul(word, NULL, 10);
    uint32_t mods = 0;
    for (int i = 0; i < n; ++i) {
      zwp_virtual_keyboard_v1_key(keyboard, now_ms(), codes[i], 1);
      if (modifier_of(codes[i])) {
        mods |= modifier_of(codes[i]);
        zwp_virtual_keyboard_v1_modifiers(keyboard, mods, 0, 0, 0);
      }
      wl_display_roundtrip(display);
    }
    for (int i = n - 1; i >= 0; --i) {
      zwp_virtual_keyboard_v1_key(keyboard, now_ms(), codes[i], 0);
      if (modifier_of(codes[i])) {
        mods &= ~modifier_of(codes[i]);
        zwp_virtual_keyboard_v1_modifiers(keyboard, mods, 0, 0, 0);
      }
      wl_display_roundtrip(display);
    }
    if (wl_display_roundtrip(display) < 0) {
      fprintf(stderr, "virtual_keys: the compositor went away\n");
      return 1;
    }
    printf("ok\n");
    fflush(stdout);
  }
  zwp_virtual_keyboard_v1_destroy(keyboard);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
