// A small program for the backend tests: opens graphics, draws a white frame around the screen
// and a red dot, then ends as the argument says: "key" (waits for a key, closes), "assert"
// (a failed assertion), "exit" (std::exit without closegraph). With WIREKIT_PROBE_PIDFILE set
// it first writes its process id there. "mouse" reports the mouse (see below).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "runtime/check.h"
#include "surface/conio.h"
#include "surface/graphics.h"
#include "mouse/m100.h"

int main(int argc, char** argv) {
  const char* how = argc > 1 ? argv[1] : "key";
  if (const char* pidfile = std::getenv("WIREKIT_PROBE_PIDFILE")) {
    if (std::FILE* f = std::fopen(pidfile, "w")) {
      std::fprintf(f, "%d\n", static_cast<int>(getpid()));
      std::fclose(f);
    }
  }
  int driver = 0, mode = 0;
  initgraph(&driver, &mode, "");
  if (graphresult() != 0) return 1;
  setcolor(15);
  line(0, 0, 639, 0);
  line(639, 0, 639, 479);
  line(639, 479, 0, 479);
  line(0, 479, 0, 0);
  putpixel(320, 240, 4);
  if (std::strcmp(how, "mouse") == 0) {
    // Reports the reset status, shows the cursor at (100, 50), then every position the pointer
    // takes until a key comes.
    std::printf("mouse %u\n", unsigned{wirekit::initmouse()});
    wirekit::showsite();
    wirekit::setsite(100, 50);
    int x = -1, y = -1;
    while (!kbhit()) {
      const auto& m = wirekit::surface::mouse_driver();
      if (m.x() != x || m.y() != y) {
        x = m.x();
        y = m.y();
        std::printf("at %d %d\n", x, y);
        std::fflush(stdout);
      }
      usleep(10000);
    }
    closegraph();
    return 0;
  }
  if (std::strcmp(how, "assert") == 0) {
    getch();
    WIREKIT_CHECK(driver == 0);
  }
  if (std::strcmp(how, "exit") == 0) {
    getch();
    std::exit(0);
  }
  const int key = getch();
  closegraph();
  std::printf("key %d\n", key);
  return 0;
}
