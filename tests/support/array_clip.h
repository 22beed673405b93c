// An independent Sutherland-Hodgman clipper on plain arrays, for differential tests of
// polygon::Clip: the four passes Right, Bottom, Left, Top against a rectangle given by its
// upper-left and lower-right corners, strict inner sides, and crossings on the boundary's line
// computed in double from the float ends.
#pragma once

#include <cstdint>
#include <vector>

namespace wirekit::test {

struct ArrayVertex {
  float x, y, z, w;
  int id;  // -1 for a crossing
  friend bool operator==(const ArrayVertex&, const ArrayVertex&) = default;
};

struct Rect {
  float left, top, right, bottom;  // top is the smaller y
};

namespace array_clip_detail {

enum class Side { Right, Bottom, Left, Top };

inline bool inside(Side side, const Rect& r, const ArrayVertex& v) {
  switch (side) {
    case Side::Right: return v.x < r.right;
    case Side::Bottom: return v.y < r.bottom;
    case Side::Left: return v.x > r.left;
    case Side::Top: return v.y > r.top;
  }
  return false;
}

inline ArrayVertex crossing(Side side, const Rect& r, const ArrayVertex& s, const ArrayVertex& p) {
  const double x0 = s.x, y0 = s.y, x1 = p.x, y1 = p.y;
  if (side == Side::Right || side == Side::Left) {
    const float X = side == Side::Right ? r.right : r.left;
    return {X, static_cast<float>((X - x0) * (y1 - y0) / (x1 - x0) + y0), 0, 1, -1};
  }
  const float Y = side == Side::Bottom ? r.bottom : r.top;
  return {static_cast<float>((Y - y0) * (x1 - x0) / (y1 - y0) + x0), Y, 0, 1, -1};
}

}  // namespace array_clip_detail

inline std::vector<ArrayVertex> array_clip(std::vector<ArrayVertex> poly, const Rect& r) {
  using namespace array_clip_detail;
  for (Side side : {Side::Right, Side::Bottom, Side::Left, Side::Top}) {
    if (poly.empty()) break;
    std::vector<ArrayVertex> out;
    ArrayVertex s = poly.back();
    for (const ArrayVertex& p : poly) {
      if (inside(side, r, p) != inside(side, r, s)) out.push_back(crossing(side, r, s, p));
      if (inside(side, r, p)) out.push_back(p);
      s = p;
    }
    poly = std::move(out);
  }
  return poly;
}

}  // namespace wirekit::test
