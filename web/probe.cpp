// webprobe: a small program the browser tests drive. It prints the console code of every key
// it gets, one per line, until Esc; the key 'a' fails an assertion, so that the page's report
// of a failed check can be seen, the key 'l' lists a polygon as the scene reader does, and the
// key 's' prints the make and break codes that a keyboard handler on vector 9 has seen.
#include <cstdio>
#include <string>

#include "geometry/fileio.h"
#include "geometry/polygon.h"
#include "runtime/check.h"
#include "surface/conio.h"
#include "surface/graphics.h"
#include "surface/interrupts.h"

namespace {

std::string scans;  // the codes of port 0x60 at each keyboard interrupt, in decimal

void keyboard_handler() { scans += " " + std::to_string(inportb(0x60)); }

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
  setvect(9, keyboard_handler);
  for (int key = 0; key != 27;) {
    key = getch();
    std::printf("key %d\n", key);
    std::fflush(stdout);
    WIREKIT_CHECK(key != 'a');
    if (key == 'l') list_polygon();
    if (key == 's') {
      std::printf("scans%s\n", scans.c_str());
      std::fflush(stdout);
    }
  }
  closegraph();
  return 0;
}
