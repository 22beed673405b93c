// Clips a triangle with the geometry library and draws it through its own line and setcolor,
// which print each call: the program's implementation of the graphics interface.
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "geometry/polygon.h"
#include "surface/graphics.h"

void line(int x0, int y0, int x1, int y1) { std::printf("line %d %d %d %d\n", x0, y0, x1, y1); }
void setcolor(int color) { std::printf("colour %d\n", color); }

int main() {
  wirekit::polygon p;
  for (auto [x, y] : {std::pair{300.f, 200.f}, {500.f, 200.f}, {300.f, 300.f}})
    p.Insert(wirekit::point(x, y, 0, 1));
  p.SetClipRect(100, 100, 400, 400);
  p.Clip();
  setcolor(14);
  p.Draw();
  return 0;
}
