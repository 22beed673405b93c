// clipdemo: shows the two edge tests that clipping against a rectangle rests on. One end of a
// segment stays at the rectangle's centre while the other walks around the outside; a dot goes
// wherever the segment crosses the edge being tested, one colour per edge.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "runtime/check.h"
#include "runtime/int16.h"
#include "surface/conio.h"
#include "surface/graphics.h"

namespace {

using BOOLEAN = std::uint8_t;

constexpr std::uint8_t LEFT = 1;
constexpr std::uint8_t RIGHT = 2;
constexpr std::uint8_t BOTTOM = 4;
constexpr std::uint8_t TOP = 8;

// Screen pixels, y growing downward.
struct point {
  float x = 0;
  float y = 0;
};

// One edge of the clip rectangle; only p0 is read by the tests.
struct ClipLine {
  point p0;
  point p1;
  std::uint8_t clipExtreme = 0;
};

// Whether testpoint lies strictly on the inner side of the edge; on the line is outside.
BOOLEAN Inside(const point& testpoint, const ClipLine& clipBoundary) {
  BOOLEAN retval = 0;
  WIREKIT_CHECK((clipBoundary.clipExtreme==TOP)||(clipBoundary.clipExtreme==BOTTOM)||
                (clipBoundary.clipExtreme==LEFT)||(clipBoundary.clipExtreme==RIGHT));
  switch (clipBoundary.clipExtreme) {
    case TOP: retval = testpoint.y > clipBoundary.p0.y; break;
    case BOTTOM: retval = testpoint.y < clipBoundary.p0.y; break;
    case LEFT: retval = testpoint.x > clipBoundary.p0.x; break;
    case RIGHT: retval = testpoint.x < clipBoundary.p0.x; break;
    default: break;
  }
  return retval;
}

// Where the line through first and second crosses the line of the edge. Computed in extended
// precision and stored as floats. For a code that is none of the four it computes nothing and
// returns (0, 0).
point Intersect(point first, point second, ClipLine edge) {
  using ext = long double;
  const ext x0 = first.x, y0 = first.y, x1 = second.x, y1 = second.y;
  const ext ex = edge.p0.x, ey = edge.p0.y;
  point intersection;
  switch (edge.clipExtreme) {
    case LEFT:
    case RIGHT:
      intersection.x = edge.p0.x;
      intersection.y = static_cast<float>(((y1 - y0) * (ex - x0)) / (x1 - x0) + y0);
      break;
    case TOP:
    case BOTTOM:
      intersection.y = edge.p0.y;
      intersection.x = static_cast<float>(((x1 - x0) * (ey - y0)) / (y1 - y0) + x0);
      break;
    default:
      break;
  }
  return intersection;
}

// One walk of the moving end along one side, testing one edge.
struct Sweep {
  const ClipLine* edge;
  int colour;
  float dx, dy;
};

}  // namespace

int main() {
  int gdriver = 0;  // detect
  int gmode = 0;
  initgraph(&gdriver, &gmode, "c:\\borlandc\\bgi");
  const int errorcode = graphresult();
  if (errorcode != 0) {
    std::printf("Graphics error: %s\n", grapherrormsg(errorcode));
    std::printf("Press any key to halt:");
    std::fflush(stdout);
    getch();
    std::exit(1);
  }

  const point upleft{100, 100};
  const point dnright{400, 400};
  const ClipLine Left{upleft, {upleft.x, dnright.y}, LEFT};
  const ClipLine Right{{dnright.x, upleft.y}, dnright, RIGHT};
  const ClipLine Bottom{{upleft.x, dnright.y}, dnright, BOTTOM};
  const ClipLine Top{upleft, {dnright.x, upleft.y}, TOP};
  const point end1{250, 250};
  point end2{50, 50};
  const Sweep sweeps[] = {
      {&Left, 4, 0, 1}, {&Bottom, 14, 1, 0}, {&Right, 5, 0, -1}, {&Top, 3, -1, 0}};

  setwritemode(1);
  using wirekit::runtime::trunc_to_int16;
  while (kbhit() == 0) {
    for (const Sweep& sweep : sweeps) {
      for (int i = 0; i < 400; ++i) {
        setcolor(2);
        line(trunc_to_int16(end1.x), trunc_to_int16(end1.y), trunc_to_int16(end2.x),
             trunc_to_int16(end2.y));
        line(trunc_to_int16(end1.x), trunc_to_int16(end1.y), trunc_to_int16(end2.x),
             trunc_to_int16(end2.y));
        if (Inside(end1, *sweep.edge) == 1 && Inside(end2, *sweep.edge) == 0) {
          const point inter = Intersect(end1, end2, *sweep.edge);
          putpixel(trunc_to_int16(inter.x), trunc_to_int16(inter.y), sweep.colour);
        }
        end2.x += sweep.dx;
        end2.y += sweep.dy;
      }
    }
    cleardevice();
  }
  closegraph();
  return 0;
}
