// A polygon vertex: homogeneous coordinates, an id (-1 when none was given) and the link to
// the following vertex of its polygon's list. A vertex never owns its successor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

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

  point() = default;
  point(const point& p) : id(p.id), rep(p.rep) {}  // coordinates and id; never linked
  point(const vector& v) : rep(v) {}
  point(float x1, float y1, float z1, float W1) : rep(x1, y1, z1, W1) {}
  point(float x1, float y1, float z1, float W1, point* pt) : rep(x1, y1, z1, W1), next(pt) {}

  point* Next() const { return next; }
  void SetNext(point* p) { next = p; }
  void Apply(const matrix& M) {         // rep = rep * M
    const vector product = rep * M;
    rep = product;
  }
  point& operator=(const point& p) {     // coordinates and id; next unchanged
    rep = p.rep;
    id = p.id;
    return *this;
  }
  point& operator=(const vector& v) {    // coordinates only
    rep = v;
    return *this;
  }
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

namespace point_pool {

struct FreeNode {
  FreeNode* next;
};
// Sanitizer builds use the general heap for every node, so that use after free and leaks of
// vertices are caught there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool enabled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool enabled = false;
#else
constexpr bool enabled = true;
#endif
#else
constexpr bool enabled = true;
#endif

// Each thread takes nodes from and returns them to its own list; a node freed by another
// thread joins that thread's list.
inline thread_local FreeNode* free_list = nullptr;
// Adds a chunk of fresh nodes to this thread's list.
void refill();

}  // namespace point_pool

inline void* point::operator new(std::size_t size) {
  if (!point_pool::enabled || size != sizeof(point)) return ::operator new(size);
  if (point_pool::free_list == nullptr) point_pool::refill();
  point_pool::FreeNode* n = point_pool::free_list;
  point_pool::free_list = n->next;
  return n;
}

inline void point::operator delete(void* p, std::size_t size) noexcept {
  if (p == nullptr) return;
  if (!point_pool::enabled || size != sizeof(point)) {
    ::operator delete(p);
    return;
  }
  auto* n = static_cast<point_pool::FreeNode*>(p);
  n->next = point_pool::free_list;
  point_pool::free_list = n;
}

}  // namespace wirekit
