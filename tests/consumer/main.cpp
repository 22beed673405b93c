// Uses each installed library once: clips a triangle, counts a grid, resets the mouse, and
// draws the clipped outline on a headless screen.
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "geometry/grid.h"
#include "geometry/polygon.h"
#include "mouse/m100.h"
#include "surface/conio.h"
#include "surface/graphics.h"
#include "surface/model/screen.h"  // the screen model's header compiles with what is installed

int main() {
  int d = 0, m = 0;
  initgraph(&d, &m, "");
  if (graphresult() != 0) return 1;
  wirekit::polygon p;
  for (auto [x, y] : {std::pair{300.f, 200.f}, {500.f, 200.f}, {300.f, 300.f}})
    p.Insert(wirekit::point(x, y, 0, 1));
  p.SetClipRect(100, 100, 400, 400);
  p.Clip();
  setcolor(14);
  p.Draw();
  wirekit::grid g;
  std::printf("%d %d %u\n", p.Numpts(), g.A_grid->Numpts(), unsigned{wirekit::initmouse()});
  closegraph();
  return 0;
}
