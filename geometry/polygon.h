// A closed polygon: an owned singly linked list of vertices in outline order, a plane offset
// (Tx, Ty) added to x and y when drawn and when clipped, and its own clip rectangle. Clipping
// is Sutherland-Hodgman against Right, Bottom, Left and Top in turn.
#pragma once

#include <cstdint>

#include "geometry/clipline.h"
#include "geometry/matrix.h"
#include "geometry/point.h"
#include "geometry/types.h"

namespace wirekit {

class polygon {
 public:
  float Tx = 0;
  float Ty = 0;
  float clipXmax = 0;  // right side
  float clipXmin = 0;  // left side
  float clipYmax = 0;  // y of the upper corners (the smaller y on the screen)
  float clipYmin = 0;  // y of the lower corners
  vector upleft{0, 0, 0, 1};
  vector dnleft{0, 0, 0, 1};
  vector upright{0, 0, 0, 1};
  vector dnright{0, 0, 0, 1};
  ClipLine Left;
  ClipLine Right;
  ClipLine Bottom;
  ClipLine Top;
  point* vp = nullptr;    // first vertex
  point* trav = nullptr;  // cursor of every walk over the list
  point* last = nullptr;  // last vertex
  std::int16_t numpts = 0;

  // Clips the outline to the rectangle; afterwards numpts and last describe the new list.
  // Pointers and references to vertices taken before are no longer valid.
  void Clip();
  // Where the line through first and second meets the boundary's line: id -1, z 0, w 1.
  point Intersect(point first, point second, ClipLine edge);
  // Whether the vertex, moved by (Tx, Ty), lies strictly on the inner side of the boundary.
  BOOLEAN Inside(const point& testpoint, const ClipLine& clipBoundary);
  // One pass against one boundary: takes and frees the list Inpoly, returns the new one.
  point* polygon_clip(point* Inpoly, const ClipLine& clipBoundary);
  // Perspective projection seen from VIEW_DISTANCE: x and y become -(x or y) * d / (z - d).
  void Project();
  void delete_point_list(point* first);
  polygon();
  polygon(const polygon& poly);  // the vertices, Tx and Ty; not the clip rectangle
  polygon& operator=(const polygon&) = delete;
  // (uplx, uply) is the upper-left corner (smaller y), (dnrx, dnry) the lower-right one.
  void SetClipRect(float uplx, float uply, float dnrx, float dnry);
  std::int16_t Numpts() const { return numpts; }
  point* Last() const { return last; }
  point* Head() const { return vp; }
  void Apply(const matrix& m);
  // Appends a copy of p with its list position as id; returns that id.
  std::int16_t Insert(const point& p);
  // For each vertex: m becomes the projection for the vertex's depth, then applies to it.
  void Apply_projection(matrix& m);
  void Apply_and_Draw(const matrix& m);
  // Draws the closed outline in the surface's current colour and write mode.
  void Draw();
  std::uint8_t CompOutCode(const vector& pt) const;
  point& operator[](std::int16_t i);  // checks 0 <= i < numpts; walks from the first vertex
  ~polygon();

 private:
  void line_between(const point& a, const point& b) const;
  point crossing(const point& first, const point& second, const ClipLine& edge) const;
  struct Pass {
    point* head = nullptr;
    point* last = nullptr;
    int count = 0;
  };
  void clip_pass(point* Inpoly, const point* in_last, const ClipLine& clipBoundary, Pass& out);
  template <std::uint8_t Code>
  void side_pass(point* Inpoly, const point* in_last, BOOLEAN s_inside, float b, Pass& out);
};

}  // namespace wirekit
