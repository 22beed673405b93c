// The geometry library against plain references: vector-times-matrix over many vertices and the
// matrix product beside scalar loops, and polygon clipping beside an array-based
// Sutherland-Hodgman.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/polygon.h"

namespace {

using wirekit::matrix;
using wirekit::point;
using wirekit::polygon;
using wirekit::vector;

matrix some_transform() {
  return matrix().Xrotate(0.3f) * matrix().Zrotate(1.1f) * matrix().translate(5, -2, 7);
}

void BM_VectorTimesMatrix(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<vector> in(n, vector(1.5f, -2.5f, 3.25f, 1)), out(n);
  const matrix m = some_transform();
  for (auto _ : state) {
    for (std::size_t i = 0; i < n; ++i) out[i] = in[i] * m;
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Reference: the same sums in the same order on plain float arrays, written inline.
void BM_PlainVectorTimesMatrix(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<float> in(n * 4), out(n * 4);
  for (std::size_t i = 0; i < n; ++i) {
    in[i * 4] = 1.5f;
    in[i * 4 + 1] = -2.5f;
    in[i * 4 + 2] = 3.25f;
    in[i * 4 + 3] = 1;
  }
  const matrix t = some_transform();
  float m[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = t.mat4x4[r][c];
  for (auto _ : state) {
    for (std::size_t i = 0; i < n; ++i) {
      const float* u = &in[i * 4];
      float* o = &out[i * 4];
      for (int j = 0; j < 4; ++j)
        o[j] = u[0] * m[0][j] + u[1] * m[1][j] + u[2] * m[2][j] + u[3] * m[3][j];
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MatrixProduct(benchmark::State& state) {
  matrix a = some_transform(), b = matrix().scale(2, 3, 4) * matrix().Yrotate(0.2f);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    matrix x = a * b;
    benchmark::DoNotOptimize(x);
  }
}

void BM_PlainMatrixProduct(benchmark::State& state) {
  const matrix ta = some_transform(), tb = matrix().scale(2, 3, 4) * matrix().Yrotate(0.2f);
  float a[4][4], b[4][4], x[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = ta.mat4x4[r][c];
      b[r][c] = tb.mat4x4[r][c];
    }
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s = s + a[i][k] * b[k][j];
        x[i][j] = s;
      }
    benchmark::DoNotOptimize(x);
  }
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

// Polygons to clip per timed batch, so that making them can be left out of the timing; about
// 4,096 vertices, so that a batch stays in the cache as one polygon in use would.
std::size_t batch_for(std::size_t n) { return std::max<std::size_t>(1, 4096 / n); }

void BM_PolygonClip(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  polygon source;
  for (auto [x, y] : outline(n)) source.Insert(point(x, y, 0, 1));
  std::vector<std::unique_ptr<polygon>> batch(batch_for(n));
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& p : batch) {
      p = std::make_unique<polygon>(source);
      p->SetClipRect(100, 100, 400, 400);
    }
    state.ResumeTiming();
    for (auto& p : batch) p->Clip();
    benchmark::DoNotOptimize(batch.front()->Head());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(batch.size() * n));
}

// Reference: Sutherland-Hodgman on arrays of (x, y), the same four passes and tests.
struct XY {
  float x, y;
};

template <class In, class Cross>
void pass(const std::vector<XY>& in, std::vector<XY>& out, In inside, Cross cross) {
  out.clear();
  if (in.empty()) return;
  XY s = in.back();
  bool s_in = inside(s);
  for (const XY& p : in) {
    const bool p_in = inside(p);
    if (p_in != s_in) out.push_back(cross(s, p));
    if (p_in) out.push_back(p);
    s = p;
    s_in = p_in;
  }
}

void plain_clip(std::vector<XY>& poly, std::vector<XY>& tmp) {
  const float l = 100, t = 100, r = 400, b = 400;
  auto cross_x = [](float X) {
    return [X](XY s, XY p) {
      return XY{X, float((double(X) - s.x) * (double(p.y) - s.y) / (double(p.x) - s.x) + s.y)};
    };
  };
  auto cross_y = [](float Y) {
    return [Y](XY s, XY p) {
      return XY{float((double(Y) - s.y) * (double(p.x) - s.x) / (double(p.y) - s.y) + s.x), Y};
    };
  };
  pass(poly, tmp, [r](XY p) { return p.x < r; }, cross_x(r));
  pass(tmp, poly, [b](XY p) { return p.y < b; }, cross_y(b));
  pass(poly, tmp, [l](XY p) { return p.x > l; }, cross_x(l));
  pass(tmp, poly, [t](XY p) { return p.y > t; }, cross_y(t));
}

void BM_PlainArrayClip(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<XY> source;
  for (auto [x, y] : outline(n)) source.push_back({x, y});
  std::vector<std::vector<XY>> batch(batch_for(n));
  std::vector<XY> tmp;
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& p : batch) p = source;
    state.ResumeTiming();
    for (auto& p : batch) plain_clip(p, tmp);
    benchmark::DoNotOptimize(batch.front().data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(batch.size() * n));
}

BENCHMARK(BM_VectorTimesMatrix)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);
BENCHMARK(BM_PlainVectorTimesMatrix)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);
BENCHMARK(BM_MatrixProduct);
BENCHMARK(BM_PlainMatrixProduct);
BENCHMARK(BM_PolygonClip)->Arg(4)->Arg(64)->Arg(1024)->Arg(32767);
BENCHMARK(BM_PlainArrayClip)->Arg(4)->Arg(64)->Arg(1024)->Arg(32767);

}  // namespace

BENCHMARK_MAIN();
