// A wireframe graph: growable arrays of vertex pointers and of coloured edge pointers, made
// from a polygon or by hand, transformed, projected in integers and drawn. The graph owns its
// edges always and its vertices when `initialized` is 1; growth replaces every element by a
// fresh copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/matrix.h"
#include "geometry/types.h"
#include "runtime/check.h"

namespace wirekit {

class polygon;

struct edge {
  std::int16_t from;   // vertex index of the first end
  std::int16_t to;     // vertex index of the second end
  std::int16_t color;  // palette index, used when the graph is drawn in colour
};

class graph {
 public:
  BOOLEAN initialized = 0;  // 1: the destructor releases the vertices too
  BOOLEAN colored = 0;      // 1: each edge is drawn in its own colour
  std::int16_t Tx = 0;      // screen offset added when drawing
  std::int16_t Ty = 0;
  std::int16_t numpts = 0;
  std::int16_t numedges = 0;
  std::int16_t max_pts = 0;
  std::int16_t max_edges = 0;
  vector** pts = nullptr;   // max_pts slots; those below numpts hold vertices
  edge** edges = nullptr;   // max_edges slots; those below numedges hold edges

  graph();
  // An empty graph with room; negative capacities count as 0.
  graph(std::int16_t num_pts, std::int16_t num_edges);
  graph(graph& copy);          // deep copy, capacities included; initialized 1
  graph(const polygon& copy);  // the closed outline 0->1, ..., (n-1)->0; initialized 1
  // Counts and capacities as given (counts held within 0 and the capacity); the slots below
  // the counts start empty, to be filled with Replace_pt and by hand.
  graph(std::int16_t num_pts, std::int16_t num_edges, std::int16_t maxpts, std::int16_t maxedges);
  graph& operator=(const graph&) = delete;
  ~graph();

  // x and y of every vertex become their perspective image, computed in integers.
  void Project();
  // Every edge as a line from its `from` vertex to its `to` vertex, moved by (Tx, Ty).
  void Draw();
  void Apply(const matrix& m);

  // Renumbers edge ends by the pairs in the numargs - 1 ints after `replace` (old and replace
  // themselves are not read). Returns 1 if any end changed.
  // The three named values are int: the last before "..." must not be a promoted type.
  std::int16_t Replace_edge_component(int numargs, int old, int replace, ...);
  // Puts the vertex at `index`, moving the vertices from there on up by one: index must be
  // within the capacity and at most numpts, and the array must have room.
  void Insert_pt(vector* ptr, std::int16_t index);
  void Delete_pt(std::int16_t index);
  vector* Replace_pt(std::int16_t index, vector* ptr);  // gives the old vertex back to the caller
  void Add_pt(vector* ptr);                    // grows by one slot when full
  void Insert_edge(edge* ptr, std::int16_t index);      // as Insert_pt, for edges
  void Delete_edge(std::int16_t index);
  void Add_edge(edge* new_edge);
  // Growth: 1 on success; 0 when the memory cannot be had or the new capacity would not hold
  // the elements in use (or exceeds 32,767), the graph then unchanged.
  std::int16_t enlarge_vertex_array_by(std::int16_t enlargement);
  std::int16_t enlarge_vertex_array_to(std::int16_t new_size);
  std::int16_t enlarge_edge_array_by(std::int16_t enlargement);
  std::int16_t enlarge_edge_array_to(std::int16_t new_size);

  std::int16_t Numpts() const { return numpts; }
  std::int16_t Numedges() const { return numedges; }
  std::int16_t Max_pts() const { return max_pts; }
  std::int16_t Max_edges() const { return max_edges; }
  vector& pt_array(std::int16_t index) { return (*this)[index]; }
  vector& operator[](std::int16_t index) {
    WIREKIT_CHECK((index>=0)&&(index<numpts));
    WIREKIT_CHECK(pts[index] != NULL);
    return *pts[index];
  }
  edge& edge_array(std::int16_t index) {
    WIREKIT_CHECK((index>=0)&&(index<numedges));
    WIREKIT_CHECK(edges[index] != NULL);
    return *edges[index];
  }

 private:
  bool vertex_in_use(int index) const;
  bool regrow_vertices(int capacity);
  bool regrow_edges(int capacity);
};

}  // namespace wirekit
