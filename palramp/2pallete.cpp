// palramp: loads a graded ramp into the 16-colour palette, eight reds then eight greens, and
// shows every palette index as a full-width bar, index 0 at the top, until a key is pressed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "surface/conio.h"
#include "surface/graphics.h"

int main() {
  int gdriver = 9;  // VGA
  int gmode = 2;    // 640x480, 16 colours
  initgraph(&gdriver, &gmode, "C:BORLANDC\\BGI");
  const std::int16_t errorcode = static_cast<std::int16_t>(graphresult());
  if (errorcode != 0) {
    std::printf("Graphics error: %s\n", grapherrormsg(errorcode));
    std::printf("Press any key to halt:");
    std::fflush(stdout);
    getch();
    std::exit(1);
  }

  palettetype pal;
  getpalette(&pal);
  // Each index's own hardware colour gets the new intensities, not the index itself.
  for (std::int16_t i = 0; i < pal.size; ++i) {
    if (i < 8) {
      setrgbpalette(pal.colors[i], (i + 1) * 4, 0, 0);
    } else {
      setrgbpalette(pal.colors[i], 0, (i - 7) * 4, 0);
    }
  }

  const auto ht = static_cast<std::int16_t>(getmaxy() / 16);
  const auto xmax = static_cast<std::int16_t>(getmaxx());
  std::int16_t y = 0;
  for (std::int16_t i = 0; i < pal.size; ++i) {
    setfillstyle(1, i);
    bar(0, y, xmax, y + ht);
    y = static_cast<std::int16_t>(y + ht);
  }

  getch();
  closegraph();
  return 0;
}
