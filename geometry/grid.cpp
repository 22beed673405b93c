// grid: the lattice, row by row; edge i runs from vertex i to the first vertex of row i + 1.
#include "geometry/grid.h"

namespace wirekit {

grid::grid() {
  Zcoordinate = 1.0f;
  X_res = 20;
  Y_res = 20;
  const float half_X_res_Scale = static_cast<float>((X_res / 2) * 10);
  const float half_Y_res_Scale = static_cast<float>((Y_res / 2) * 10);
  A_grid = new graph(X_res * Y_res, X_res + Y_res);
  std::int16_t index = 0;
  std::int16_t edge_index = 0;
  for (int i = 0; i < X_res; ++i) {
    edge* temp1 = new edge{static_cast<std::int16_t>(i), 0, 0};
    for (int j = 0; j < Y_res; ++j) {
      vector* tmp = new vector(static_cast<float>(i * 10) - half_X_res_Scale,
                               static_cast<float>(j * 10) - half_Y_res_Scale, Zcoordinate, 1.0f);
      A_grid->Insert_pt(tmp, index);
      ++index;
    }
    // The last row's edge would end at vertex 400, past the lattice: it ends at the last one.
    temp1->to = index < X_res * Y_res ? index : static_cast<std::int16_t>(index - 1);
    A_grid->Insert_edge(temp1, edge_index);
    ++edge_index;
  }
  out_grid = nullptr;
}

}  // namespace wirekit
