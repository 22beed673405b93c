// Recording line and setcolor: the library under test calls these instead of the surface's.
#include "tests/support/fake_graphics.h"

#include "surface/graphics.h"

namespace wirekit::test {

std::vector<DrawCall>& draw_calls() {
  static std::vector<DrawCall> calls;
  return calls;
}
DrawCall L(int x0, int y0, int x1, int y1) { return {DrawCall::Line, x0, y0, x1, y1}; }
DrawCall C(int color) { return {DrawCall::Color, color, 0, 0, 0}; }

}  // namespace wirekit::test

void line(int x0, int y0, int x1, int y1) {
  wirekit::test::draw_calls().push_back(wirekit::test::L(x0, y0, x1, y1));
}
void setcolor(int color) { wirekit::test::draw_calls().push_back(wirekit::test::C(color)); }
