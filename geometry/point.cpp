// point: the checked index, and the chunks behind the vertex pool.
#include "geometry/point.h"

#include <mutex>
#include <vector>

#include "runtime/check.h"

namespace wirekit {

float point::operator[](std::int16_t i) const {
  WIREKIT_CHECK((i<4) && (i>-1));
  return rep[i];
}

float& point::operator[](std::int16_t i) {
  WIREKIT_CHECK((i<4) && (i>-1));
  return rep[i];
}

namespace point_pool {
namespace {

static_assert(sizeof(point) >= sizeof(FreeNode));
static_assert(alignof(point) >= alignof(FreeNode));
constexpr std::size_t nodes_per_chunk = 1024;

// Every chunk ever made, kept reachable for the life of the process.
struct Chunks {
  std::mutex lock;
  std::vector<void*> all;
};
Chunks& chunks() {
  static Chunks* c = new Chunks;
  return *c;
}

}  // namespace

void refill() {
  auto* chunk = static_cast<unsigned char*>(::operator new(nodes_per_chunk * sizeof(point)));
  {
    const std::lock_guard<std::mutex> hold(chunks().lock);
    chunks().all.push_back(chunk);
  }
  for (std::size_t i = nodes_per_chunk; i-- > 0;) {
    auto* n = reinterpret_cast<FreeNode*>(chunk + i * sizeof(point));
    n->next = free_list;
    free_list = n;
  }
}

}  // namespace point_pool
}  // namespace wirekit
