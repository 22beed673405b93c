// point: vertex construction, the checked index, and the node pool behind new and delete.
#include "geometry/point.h"

#include <mutex>
#include <new>
#include <vector>

#include "runtime/check.h"

namespace wirekit {

point::point() = default;
point::point(const point& p) : id(p.Id()), rep(p[0], p[1], p[2], p[3]) {}
point::point(const vector& v) : rep(v) {}
point::point(float x1, float y1, float z1, float W1) : rep(x1, y1, z1, W1) {}
point::point(float x1, float y1, float z1, float W1, point* pt)
    : rep(x1, y1, z1, W1), next(pt) {}

void point::Apply(const matrix& M) {
  const vector product = rep * M;
  rep = product;
}

point& point::operator=(const point& p) {
  for (std::int16_t i = 0; i < 4; ++i) rep[i] = p[i];
  id = p.Id();
  return *this;
}

point& point::operator=(const vector& v) {
  rep = v;
  return *this;
}

float point::operator[](std::int16_t i) const {
  WIREKIT_CHECK((i<4) && (i>-1));
  return rep[i];
}

float& point::operator[](std::int16_t i) {
  WIREKIT_CHECK((i<4) && (i>-1));
  return rep[i];
}

namespace {

// Sanitizer builds use the general heap for every node, so that use after free and leaks of
// vertices are caught there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool pooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool pooled = false;
#else
constexpr bool pooled = true;
#endif
#else
constexpr bool pooled = true;
#endif

struct FreeNode {
  FreeNode* next;
};
static_assert(sizeof(point) >= sizeof(FreeNode));

// Every chunk ever made, kept reachable for the life of the process.
struct Chunks {
  std::mutex lock;
  std::vector<void*> all;
};
Chunks& chunks() {
  static Chunks* c = new Chunks;
  return *c;
}

// Each thread takes nodes from and returns them to its own list; a node freed by another
// thread simply joins that thread's list.
class Pool {
 public:
  void* take() {
    if (free_ == nullptr) refill();
    FreeNode* n = free_;
    free_ = n->next;
    return n;
  }
  void give(void* p) {
    auto* n = static_cast<FreeNode*>(p);
    n->next = free_;
    free_ = n;
  }

 private:
  static constexpr std::size_t nodes_per_chunk = 1024;
  void refill() {
    auto* chunk = static_cast<unsigned char*>(::operator new(nodes_per_chunk * sizeof(point)));
    {
      std::lock_guard<std::mutex> hold(chunks().lock);
      chunks().all.push_back(chunk);
    }
    for (std::size_t i = nodes_per_chunk; i-- > 0;) give(chunk + i * sizeof(point));
  }
  FreeNode* free_ = nullptr;
};

thread_local Pool pool;

}  // namespace

void* point::operator new(std::size_t size) {
  if (!pooled || size != sizeof(point)) return ::operator new(size);
  return pool.take();
}

void point::operator delete(void* p, std::size_t size) noexcept {
  if (p == nullptr) return;
  if (!pooled || size != sizeof(point)) {
    ::operator delete(p);
    return;
  }
  pool.give(p);
}

}  // namespace wirekit
