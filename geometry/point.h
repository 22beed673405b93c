// A polygon vertex: homogeneous coordinates, an id (-1 when none was given) and the link to
// the following vertex of its polygon's list. A vertex never owns its successor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/matrix.h"

namespace wirekit {

class point {
 public:
  float theta = 0;         // per-vertex attributes that the library neither sets nor reads
  std::int16_t axis = 0;
  std::int16_t color = 0;
  std::int16_t id = -1;
  vector rep;              // x, y, z and the weight W
  point* next = nullptr;

  point();
  point(const point& p);   // coordinates and id; the copy is never linked
  explicit point(const vector& v);
  point(float x1, float y1, float z1, float W1);
  point(float x1, float y1, float z1, float W1, point* pt);

  point* Next() const { return next; }
  void SetNext(point* p) { next = p; }
  void Apply(const matrix& M);           // rep = rep * M
  point& operator=(const point& p);      // coordinates and id; next unchanged
  point& operator=(const vector& v);     // coordinates only
  float operator[](std::int16_t i) const;  // checks 0 <= i <= 3
  float& operator[](std::int16_t i);
  std::int16_t Id() const { return id; }
  void SetId(std::int16_t i) { id = i; }
  vector coords() const { return rep; }
  float x() const { return rep.coords[0]; }
  float y() const { return rep.coords[1]; }
  float z() const { return rep.coords[2]; }
  float W() const { return rep.coords[3]; }

  // Vertices come and go by the thousand while polygons are clipped: they are kept on a free
  // list instead of going back to the general heap each time.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
};

}  // namespace wirekit
