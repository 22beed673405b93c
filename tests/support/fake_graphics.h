// A stand-in for the surface's line and setcolor that records every call, for tests of what
// the library draws. Linked in place of the real calls.
#pragma once

#include <vector>

namespace wirekit::test {

struct DrawCall {
  enum Kind { Line, Color } kind;
  int a, b, c, d;  // line: x0, y0, x1, y1; setcolor: the colour in a
  friend bool operator==(const DrawCall&, const DrawCall&) = default;
};

std::vector<DrawCall>& draw_calls();
DrawCall L(int x0, int y0, int x1, int y1);
DrawCall C(int color);

}  // namespace wirekit::test
