// crosshair: a wireframe drawn with the library under a crosshair mouse cursor. The lattice
// grid is tilted, put in perspective and drawn in the middle of the screen; a star polygon is
// clipped to a rectangle beside it. Move the mouse over the window; a left click marks its spot
// with a small diamond; any key ends the program.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "geometry/graph.h"
#include "geometry/grid.h"
#include "geometry/polygon.h"
#include "mouse/m100.h"
#include "surface/conio.h"
#include "surface/dos.h"
#include "surface/graphics.h"

namespace {

// 16 words of screen mask, then 16 of cursor mask, the leftmost pixel in the top bit: a white
// cross over the screen as it is, centred on the hot spot (8, 8) in column 8 and row 8, with
// four arms of six pixels each (2 to 7 pixels from the centre) around a hollow centre.
constexpr std::uint16_t crosshair[32] = {
    0xFFFF, 0xFF7F, 0xFF7F, 0xFF7F, 0xFF7F, 0xFF7F, 0xFF7F, 0xFFFF,
    0x81C0, 0xFFFF, 0xFF7F, 0xFF7F, 0xFF7F, 0xFF7F, 0xFF7F, 0xFF7F,
    0x0000, 0x0080, 0x0080, 0x0080, 0x0080, 0x0080, 0x0080, 0x0000,
    0x7E3F, 0x0000, 0x0080, 0x0080, 0x0080, 0x0080, 0x0080, 0x0080};

void draw_grid() {
  wirekit::grid lattice;
  wirekit::graph& g = *lattice.A_grid;
  g.initialized = 1;  // the vertices are ours to release with the graph
  g.Apply(wirekit::matrix().Xrotate(0.9f) * wirekit::matrix().Zrotate(0.4f));
  g.Project();
  g.Tx = 320;
  g.Ty = 240;
  setcolor(10);
  g.Draw();
  // The rows' edges only join every twentieth vertex: draw the lattice lines between them.
  for (int i = 0; i < 20; ++i) {
    wirekit::graph row(20, 19);
    for (int j = 0; j < 20; ++j) row.Add_pt(&g[static_cast<std::int16_t>(i * 20 + j)]);
    for (int j = 0; j < 19; ++j)
      row.Add_edge(new wirekit::edge{std::int16_t(j), std::int16_t(j + 1), 0});
    row.Tx = g.Tx;
    row.Ty = g.Ty;
    row.Draw();  // initialized 0: the vertices stay the lattice's
  }
  delete lattice.A_grid;
}

void draw_star() {
  wirekit::polygon star;
  const float pts[10][2] = {{0, -90}, {21, -29}, {86, -28}, {34, 11},  {53, 73},
                            {0, 36},  {-53, 73}, {-34, 11}, {-86, -28}, {-21, -29}};
  for (const auto& p : pts) star.Insert(wirekit::point(p[0], p[1], 0, 1));
  star.Tx = 540;
  star.Ty = 110;
  star.SetClipRect(470, 40, 600, 170);
  setcolor(8);
  star.Draw();  // the whole star, dim
  star.Clip();
  setcolor(14);
  star.Draw();  // what lies inside the rectangle
}

// A small light-red diamond around (x, y), drawn with the cursor hidden as the driver wants.
void mark(int x, int y) {
  wirekit::hidesite();
  setcolor(12);
  line(x, y - 4, x + 4, y);
  line(x + 4, y, x, y + 4);
  line(x, y + 4, x - 4, y);
  line(x - 4, y, x, y - 4);
  wirekit::showsite();
}

}  // namespace

int main() {
  int gdriver = 0, gmode = 0;
  initgraph(&gdriver, &gmode, "");
  const int errorcode = graphresult();
  if (errorcode != 0) {
    std::printf("Graphics error: %s\n", grapherrormsg(errorcode));
    return 1;
  }
  draw_grid();
  draw_star();
  if (wirekit::initmouse() == 0xFFFF) {
    const wirekit::FarPointer image = wirekit::far_pointer(crosshair);
    wirekit::Setsight(image.segment, image.offset);
    wirekit::SetHorBound();
    wirekit::SetVerBound();
    wirekit::setsite(320, 240);
    wirekit::showsite();
  }
  // Polls the mouse as programs of the era did, resting a little between looks.
  while (!kbhit()) {
    std::uint16_t x = 0, y = 0;
    if (wirekit::getpress(0, &x, &y) > 0) mark(x, y);
    delay(10);
  }
  getch();
  closegraph();
  return 0;
}
