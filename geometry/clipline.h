// One side of a clip rectangle: two homogeneous endpoints and the side's boundary code
// (LEFT, RIGHT, BOTTOM or TOP). Assignment keeps the target's own code.
#pragma once

#include <cstdint>

#include "geometry/matrix.h"
#include "geometry/point.h"
#include "geometry/types.h"

namespace wirekit {

class ClipLine {
 public:
  BOOLEAN accept = 0;             // a flag that the library copies but never reads
  std::uint8_t clipExtreme = 0;   // the boundary code, set by the polygon that owns the side
  vector endpoint0;
  vector endpoint1;

  ClipLine() = default;                         // both endpoints (0, 0, 0, 1)
  ClipLine(const vector& e0, const vector& e1);
  ClipLine(const point& e0, const point& e1);   // the vertices' coordinates
  ClipLine(const ClipLine&) = default;          // by value: every field, the code included

  vector& operator[](std::int16_t i);           // 0: endpoint0, 1: endpoint1; checked
  vector operator[](std::int16_t i) const;
  float& p0(std::int16_t i);   // 0: x of endpoint0; any other value: its y
  float& p1(std::int16_t i);   // 0: x of endpoint1; any other value: its y
  vector& p0() { return endpoint0; }
  vector& p1() { return endpoint1; }
  ClipLine& operator=(const ClipLine& L);       // endpoints and accept; clipExtreme stays
  void Initialize(const vector& v1, const vector& v2) {
    endpoint0 = v1;
    endpoint1 = v2;
  }
};

}  // namespace wirekit
