/* fake_keys CODE...: presses a key combination as a keyboard would, by the
 * evdev codes of its keys (29 Ctrl, 56 Alt, 42 Shift, 37 K, 63 F5, 28 Return),
 * modifiers first.  fake_keys --click X Y: clicks the left mouse button there.
 * fake_keys -: reads such commands, one a line ("29 56 37", "click 640 600"),
 * and answers each with "ok" once it is delivered; one input device serves
 * them all, where every separate run adds a device to the session and takes
 * it away again.  Exit status 2 when the compositor offers no fake input. */
#include "FakeInput.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Runs one command given as words. */
static void run(struct FakeInput* input, char** words, int count) {
  if (count == 3 && (strcmp(words[0], "--click") == 0 || strcmp(words[0], "click") == 0)) {
    fake_input_click(input, atoi(words[1]), atoi(words[2]));
    return;
  }
  unsigned codes[16];
  int n = 0;
  for (int i = 0; i < count && n < 16; ++i)
    codes[n++] = (unsigned)strtoul(words[i], NULL, 10);
  fake_input_combination(input, codes, n);
}

int main(int argc, char** argv) {
  struct FakeInput* input = fake_input_open();
  if (!input) {
    fprintf(stderr, "fake_keys: the compositor offers no fake input\n");
    return 2;
  }
  if (argc == 2 && strcmp(argv[1], "-") == 0) {
    char line[256];
    while (fgets(line, sizeof line, stdin)) {
      char* words[16];
      int count = 0;
      for (char* w = strtok(line, " \t\n"); w && count < 16; w = strtok(NULL, " \t\n"))
        words[count++] = w;
      run(input, words, count);
      printf("ok\n");
      fflush(stdout);
    }
  } else {
    run(input, argv + 1, argc - 1);
  }
  fake_input_close(input);
  return 0;
}
