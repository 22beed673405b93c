// A 20 x 20 lattice graph in the plane z = 1, vertices 10 units apart, built by the
// constructor into A_grid. The grid never frees A_grid: it belongs to the user.
#pragma once

#include <cstdint>

#include "geometry/graph.h"

namespace wirekit {

class grid {
 public:
  std::int16_t X_res = 20;       // lattice rows
  std::int16_t Y_res = 20;       // vertices per row
  float Zcoordinate = 1.0f;
  graph* A_grid = nullptr;       // 400 vertices (initialized 0) and one edge per row
  graph* out_grid = nullptr;     // left null

  grid();
};

}  // namespace wirekit
