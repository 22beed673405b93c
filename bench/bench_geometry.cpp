// The geometry library against straight kernels in the same run: vector-times-matrix and the
// matrix product beside scalar loops, graph::Apply beside a local-copy loop, and polygon
// clipping beside a linked list on a node pool. A reference is named BM_Plain<name of ours>.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "geometry/graph.h"
#include "geometry/polygon.h"

namespace {

using wirekit::matrix;
using wirekit::point;
using wirekit::polygon;
using wirekit::vector;

matrix some_transform() {
  return matrix().Xrotate(0.3f) * matrix().Zrotate(1.1f) * matrix().translate(5, -2, 7);
}

// The inputs of the product benchmarks: n vectors, or n matrices, all different.
std::vector<vector> some_vectors(std::size_t n) {
  std::vector<vector> v;
  for (std::size_t i = 0; i < n; ++i)
    v.emplace_back(1.5f + float(i % 97), -2.5f - float(i % 13), 3.25f * float(i % 7), 1);
  return v;
}

std::vector<matrix> some_matrices(std::size_t n) {
  std::vector<matrix> v;
  for (std::size_t i = 0; i < n; ++i)
    v.push_back(matrix().Xrotate(0.01f * float(i)) * matrix().translate(float(i % 5), -2, 7));
  return v;
}

bool same_bits(const float* a, const float* b, std::size_t n) {
  return std::memcmp(a, b, n * sizeof(float)) == 0;
}

// Each vector of an array through a reference to it, times one matrix.
void BM_VectorTimesMatrix(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::vector<vector> in = some_vectors(n);
  std::vector<vector> out(n);
  const matrix m = some_transform();
  for (auto _ : state) {
    for (std::size_t i = 0; i < n; ++i) {
      const vector& u = in[i];
      out[i] = u * m;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Reference: the same sums in the same order on plain float arrays, written inline; checked
// at start to give the library's results bit for bit.
void BM_PlainVectorTimesMatrix(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::vector<vector> vectors = some_vectors(n);
  std::vector<float> in(n * 4), out(n * 4), ours(n * 4);
  for (std::size_t i = 0; i < n; ++i) {
    std::memcpy(&in[i * 4], vectors[i].coords, sizeof(float) * 4);
    const vector r = vectors[i] * some_transform();
    std::memcpy(&ours[i * 4], r.coords, sizeof(float) * 4);
  }
  const matrix t = some_transform();
  float m[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = t.mat4x4[r][c];
  auto run = [&] {
    for (std::size_t i = 0; i < n; ++i) {
      const float* u = &in[i * 4];
      float* o = &out[i * 4];
      for (int j = 0; j < 4; ++j)
        o[j] = u[0] * m[0][j] + u[1] * m[1][j] + u[2] * m[2][j] + u[3] * m[3][j];
    }
  };
  run();
  if (!same_bits(out.data(), ours.data(), n * 4)) {
    state.SkipWithError("the reference differs from the library");
    return;
  }
  for (auto _ : state) {
    run();
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// 1,024 products, each assigned to a matrix in use, as a transform is built up.
constexpr std::size_t products = 1024;

void BM_MatrixProduct(benchmark::State& state) {
  const std::vector<matrix> a = some_matrices(products);
  const matrix b = matrix().scale(2, 3, 4) * matrix().Yrotate(0.2f);
  std::vector<matrix> x(products);
  for (auto _ : state) {
    for (std::size_t i = 0; i < products; ++i) x[i] = a[i] * b;
    benchmark::DoNotOptimize(x.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t{products});
}

// Reference: the library's sums, each from 0 in the order k = 0 to 3, by scalar loops on
// plain arrays; checked at start to give the library's results bit for bit.
void BM_PlainMatrixProduct(benchmark::State& state) {
  const std::vector<matrix> ta = some_matrices(products);
  const matrix tb = matrix().scale(2, 3, 4) * matrix().Yrotate(0.2f);
  std::vector<std::array<float, 16>> a(products), x(products), ours(products);
  float b[4][4];
  std::memcpy(b, tb.mat4x4, sizeof b);
  for (std::size_t i = 0; i < products; ++i) {
    std::memcpy(a[i].data(), ta[i].mat4x4, sizeof(float) * 16);
    const matrix r = ta[i] * tb;
    std::memcpy(ours[i].data(), r.mat4x4, sizeof(float) * 16);
  }
  auto run = [&] {
    for (std::size_t n = 0; n < products; ++n) {
      const float* l = a[n].data();
      float* o = x[n].data();
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
          float s = 0;
          for (int k = 0; k < 4; ++k) s = s + l[4 * i + k] * b[k][j];
          o[4 * i + j] = s;
        }
    }
  };
  run();
  if (!same_bits(x[0].data(), ours[0].data(), products * 16)) {
    state.SkipWithError("the reference differs from the library");
    return;
  }
  for (auto _ : state) {
    run();
    benchmark::DoNotOptimize(x.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t{products});
}

// graph::Apply over a graph's vertex pointers, each vertex read and written through them.
constexpr std::int16_t apply_points = 32767;

void fill(wirekit::graph& g) {
  g.initialized = 1;
  for (std::int16_t i = 0; i < apply_points; ++i)
    g.Insert_pt(new vector(float(i % 640), float(i % 480), float(i % 7), 1), i);
}

void BM_GraphApply(benchmark::State& state) {
  wirekit::graph g(apply_points, 0);
  fill(g);
  const matrix m = some_transform();
  for (auto _ : state) {
    g.Apply(m);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * apply_points);
}

// Reference: the same pointer walk with the matrix copied into a local array first.
void BM_PlainGraphApply(benchmark::State& state) {
  wirekit::graph g(apply_points, 0);
  fill(g);
  const matrix t = some_transform();
  for (auto _ : state) {
    float m[4][4];
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) m[r][c] = t.mat4x4[r][c];
    vector** pts = g.pts;
    for (int i = 0; i < g.numpts; ++i) {
      float* v = pts[i]->coords;
      const float u0 = v[0], u1 = v[1], u2 = v[2], u3 = v[3];
      for (int j = 0; j < 4; ++j) v[j] = u0 * m[0][j] + u1 * m[1][j] + u2 * m[2][j] + u3 * m[3][j];
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * apply_points);
}

// A regular n-gon centred just left of the rectangle's right side: about half of it outside.
std::vector<std::pair<float, float>> outline(std::size_t n) {
  std::vector<std::pair<float, float>> pts;
  for (std::size_t i = 0; i < n; ++i) {
    const double a = 2 * 3.14159265358979 * double(i) / double(n) + 0.1;
    pts.emplace_back(float(399.5 + 120 * std::cos(a)), float(250 + 120 * std::sin(a)));
  }
  return pts;
}

// Each polygon is rebuilt from its source (a copy of the vertex list), clipped and released;
// both sides time all three.
void BM_PolygonClip(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  polygon source;
  for (auto [x, y] : outline(n)) source.Insert(point(x, y, 0, 1));
  for (auto _ : state) {
    polygon p(source);
    p.SetClipRect(100, 100, 400, 400);
    p.Clip();
    benchmark::DoNotOptimize(p.Head());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(n));
}

// Reference: Sutherland-Hodgman on a singly linked list of nodes taken from and given back to
// a free list, written straight: the same four passes, tests and crossings, and the same
// rebuild of the list from the source.
struct Node {
  float x, y, z, w;
  std::int16_t id;
  Node* next;
};

class NodePool {
 public:
  Node* take() {
    if (free_ == nullptr) grow();
    Node* n = free_;
    free_ = n->next;
    return n;
  }
  void give(Node* n) {
    n->next = free_;
    free_ = n;
  }

 private:
  void grow() {
    chunks_.push_back(std::make_unique<Node[]>(1024));
    for (std::size_t i = 0; i < 1024; ++i) give(&chunks_.back()[i]);
  }
  std::vector<std::unique_ptr<Node[]>> chunks_;
  Node* free_ = nullptr;
};

struct List {
  Node* head = nullptr;
  Node* last = nullptr;
  int count = 0;
};

// One pass; `Side` gives the inner test and the crossing for one boundary.
template <class Side>
List pass(List in, NodePool& pool, Side side) {
  List out;
  Node** link = &out.head;
  Node s = *in.last;
  bool s_in = side.inside(s);
  for (Node* p = in.head; p != nullptr;) {
    Node* next = p->next;
    const bool p_in = side.inside(*p);
    if (p_in != s_in) {
      Node* c = pool.take();
      side.cross(s, *p, *c);
      *link = c;
      link = &c->next;
      out.last = c;
      ++out.count;
    }
    s = *p;
    if (p_in) {
      *link = p;
      link = &p->next;
      out.last = p;
      ++out.count;
    } else {
      pool.give(p);
    }
    s_in = p_in;
    p = next;
  }
  *link = nullptr;
  return out;
}

// A vertical boundary at x = X (inner side left of it when `left` is false).
struct XSide {
  float X;
  bool keep_greater;
  bool inside(const Node& v) const { return keep_greater ? X < v.x : X > v.x; }
  void cross(const Node& s, const Node& p, Node& c) const {
    c = {X, float((double(X) - s.x) * (double(p.y) - s.y) / (double(p.x) - s.x) + s.y), 0, 1, -1, nullptr};
  }
};
struct YSide {
  float Y;
  bool keep_greater;
  bool inside(const Node& v) const { return keep_greater ? Y < v.y : Y > v.y; }
  void cross(const Node& s, const Node& p, Node& c) const {
    c = {float((double(Y) - s.y) * (double(p.x) - s.x) / (double(p.y) - s.y) + s.x), Y, 0, 1, -1, nullptr};
  }
};

List plain_clip(List l, NodePool& pool) {
  if (l.head == nullptr) return l;
  l = pass(l, pool, XSide{400, false});
  if (l.head != nullptr) l = pass(l, pool, YSide{400, false});
  if (l.head != nullptr) l = pass(l, pool, XSide{100, true});
  if (l.head != nullptr) l = pass(l, pool, YSide{100, true});
  return l;
}

void BM_PlainPolygonClip(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<Node> source;
  for (auto [x, y] : outline(n)) source.push_back({x, y, 0, 1, std::int16_t(source.size()), nullptr});
  NodePool pool;
  for (auto _ : state) {
    List l;
    Node** link = &l.head;
    for (const Node& v : source) {
      Node* c = pool.take();
      *c = v;
      *link = c;
      link = &c->next;
      l.last = c;
      ++l.count;
    }
    *link = nullptr;
    l = plain_clip(l, pool);
    benchmark::DoNotOptimize(l.head);
    for (Node* p = l.head; p != nullptr;) {
      Node* next = p->next;
      pool.give(p);
      p = next;
    }
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(n));
}

BENCHMARK(BM_VectorTimesMatrix)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);
BENCHMARK(BM_PlainVectorTimesMatrix)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);
BENCHMARK(BM_MatrixProduct);
BENCHMARK(BM_PlainMatrixProduct);
BENCHMARK(BM_GraphApply);
BENCHMARK(BM_PlainGraphApply);
BENCHMARK(BM_PolygonClip)->Arg(4)->Arg(64)->Arg(1024)->Arg(32767);
BENCHMARK(BM_PlainPolygonClip)->Arg(4)->Arg(64)->Arg(1024)->Arg(32767);

}  // namespace

BENCHMARK_MAIN();
