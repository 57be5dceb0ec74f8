/* fake_keys CODE...: presses a key combination as a keyboard would, by the
 * evdev codes of its keys (29 Ctrl, 56 Alt, 42 Shift, 37 K, 63 F5, 28 Return),
 * modifiers first.  Exit status 2 when the compositor offers no fake input. */
#include "FakeInput.h"

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  unsigned codes[16];
  int count = 0;
  for (int i = 1; i < argc && count < 16; ++i)
    codes[count++] = (unsigned)strtoul(argv[i], NULL, 10);
  struct FakeInput* input = fake_input_open();
  if (!input) {
    fprintf(stderr, "fake_keys: the compositor offers no fake input\n");
    return 2;
  }
  fake_input_combination(input, codes, count);
  fake_input_close(input);
  return 0;
}
