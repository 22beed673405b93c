// webprobe: a small program the browser tests drive. It prints the console code of every key
// it gets, one per line, until Esc; the key 'a' fails an assertion, so that the page's report
// of a failed check can be seen.
#include <cstdio>

#include "runtime/check.h"
#include "surface/conio.h"
#include "surface/graphics.h"

int main() {
  int gdriver = 9, gmode = 2;
  initgraph(&gdriver, &gmode, "");
  if (graphresult() != 0) return 1;
  setcolor(15);
  line(0, 0, 639, 479);
  for (int key = 0; key != 27;) {
    key = getch();
    std::printf("key %d\n", key);
    std::fflush(stdout);
    WIREKIT_CHECK(key != 'a');
  }
  closegraph();
  return 0;
}
