// webprobe: a small program the browser tests drive. It prints the console code of every key
// it gets, one per line, until Esc; the key 'a' fails an assertion, so that the page's report
// of a failed check can be seen, and the key 'l' lists a polygon as the scene reader does.
#include <cstdio>

#include "geometry/fileio.h"
#include "geometry/polygon.h"
#include "runtime/check.h"
#include "surface/conio.h"
#include "surface/graphics.h"

namespace {

// Coordinates whose two-decimal forms need correct rounding (none is an exact tie).
void list_polygon() {
  wirekit::polygon p;
  p.Insert(wirekit::point(2.675f, -0.005f, 1234.5678f, -99.999f));
  p.Insert(wirekit::point(0.015f, 1e7f, 3.14159f, 0.5f));
  wirekit::DisplayPolyData(&p);
  std::printf("\n");
}

}  // namespace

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
    if (key == 'l') list_polygon();
  }
  closegraph();
  return 0;
}
