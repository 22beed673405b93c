// Plain views of the library's lists for test assertions: a polygon's vertices as linked, a
// graph's edges in slot order.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "geometry/graph.h"
#include "geometry/polygon.h"

namespace wirekit::test {

struct Vertex {
  float x, y, z, w;
  int id;
  friend bool operator==(const Vertex&, const Vertex&) = default;
};
inline std::ostream& operator<<(std::ostream& os, const Vertex& v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << " id " << v.id << ")";
}
constexpr int crossing = -1;  // the id of a vertex made by clipping

// The list as it is linked, checked against numpts and last on the way.
inline std::vector<Vertex> vertices(const polygon& p) {
  std::vector<Vertex> out;
  const point* lastseen = nullptr;
  for (const point* v = p.Head(); v != nullptr; v = v->Next()) {
    out.push_back({v->x(), v->y(), v->z(), v->W(), v->Id()});
    lastseen = v;
  }
  EXPECT_EQ(p.Numpts(), int(out.size()));
  EXPECT_EQ(p.Last(), lastseen);
  return out;
}

struct EdgeRow {
  int from, to, color;
  friend bool operator==(const EdgeRow&, const EdgeRow&) = default;
};
inline std::ostream& operator<<(std::ostream& os, const EdgeRow& e) {
  return os << e.from << "->" << e.to << " c" << e.color;
}

inline std::vector<EdgeRow> edges_of(graph& g) {
  std::vector<EdgeRow> out;
  for (std::int16_t i = 0; i < g.Numedges(); ++i) {
    const edge& e = g.edge_array(i);
    out.push_back({e.from, e.to, e.color});
  }
  return out;
}

}  // namespace wirekit::test
