// wkview's frame and load on a graph of 32,767 vertices and as many edges (a 181 x 181 terrain
// with a short tail), each beside a plain reference: flat arrays, the same arithmetic and the
// same surface calls for the frame; fscanf into arrays for the load. A frame must stay under
// 33 ms (30 a second) and a load under a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "geometry/graph.h"
#include "surface/frame.h"
#include "surface/graphics.h"
#include "viewer/load.h"
#include "viewer/overlay.h"
#include "viewer/render.h"
#include "viewer/view.h"

namespace {

constexpr int side = 181, vertices = 32767, edges = 32767;

struct Vertex {
  float x, y, z;
};

std::vector<Vertex> terrain() {
  std::vector<Vertex> v;
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      const float x = static_cast<float>(c) * 2 - side, z = static_cast<float>(r) * 2 - side;
      v.push_back({x, -20 * std::sin(x / 23) * std::cos(z / 31), z});
    }
  }
  while (v.size() < vertices) v.push_back({static_cast<float>(v.size() % 7), -40, 0});
  return v;
}

// Every row joined along, then the first columns down, to 32,767 edges; colour by row.
std::vector<wirekit::edge> terrain_edges() {
  std::vector<wirekit::edge> e;
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c + 1 < side; ++c)
      e.push_back({static_cast<std::int16_t>(r * side + c), static_cast<std::int16_t>(r * side + c + 1),
                   static_cast<std::int16_t>(1 + r % 15)});
  }
  for (int i = 0; e.size() < edges; ++i)
    e.push_back({static_cast<std::int16_t>(i), static_cast<std::int16_t>(i + side), 14});
  return e;
}

void open_surface() {
  static bool opened = false;
  if (opened) return;
  setenv("WIREKIT_SURFACE", "headless", 1);
  unsetenv("WIREKIT_SNAPSHOT");
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  if (graphresult() != grOk) std::abort();
  opened = true;
}

wkview::Model terrain_model() {
  wkview::Model m;
  m.format = wkview::Format::graph;
  m.graph = std::make_unique<wirekit::graph>(std::int16_t{vertices}, std::int16_t{edges});
  const auto v = terrain();
  for (std::int16_t i = 0; i < vertices; ++i)
    m.graph->Insert_pt(new wirekit::vector(v[i].x, v[i].y, v[i].z, 1), i);
  const auto e = terrain_edges();
  for (std::int16_t i = 0; i < edges; ++i) m.graph->Insert_edge(new wirekit::edge(e[i]), i);
  m.graph->colored = 1;
  return m;
}

void BM_ViewerFrame(benchmark::State& state) {
  open_surface();
  wkview::Model model = terrain_model();
  wkview::Renderer renderer(model);
  wkview::View view = wkview::start_view();
  for (auto _ : state) {
    view.angle_y += 0.01f;
    beginframe();
    cleardevice();
    renderer.draw(view);
    wkview::draw_status(wkview::status_lines("terrain.graph", "edges", edges, vertices, view));
    endframe();
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

// Reference: the same transform as one matrix on flat arrays, the same integer perspective
// and the same line calls, written out inline; the same status line.
void BM_PlainViewerFrame(benchmark::State& state) {
  open_surface();
  wkview::Model model = terrain_model();
  wkview::Renderer renderer(model);
  wkview::View view = wkview::start_view();
  const auto v = terrain();
  const auto e = terrain_edges();
  std::vector<float> x(vertices), y(vertices);
  for (auto _ : state) {
    view.angle_y += 0.01f;
    const wirekit::matrix m = renderer.transform(view);
    const auto& a = m.mat4x4;
    for (int i = 0; i < vertices; ++i) {
      const float tx = v[i].x * a[0][0] + v[i].y * a[1][0] + v[i].z * a[2][0] + a[3][0];
      const float ty = v[i].x * a[0][1] + v[i].y * a[1][1] + v[i].z * a[2][1] + a[3][1];
      const float tz = v[i].x * a[0][2] + v[i].y * a[1][2] + v[i].z * a[2][2] + a[3][2];
      const int d = static_cast<int>(tz) - 200;
      x[i] = static_cast<float>(static_cast<int>(tx) * 200 / d);
      y[i] = static_cast<float>(static_cast<int>(ty) * 200 / d);
    }
    beginframe();
    cleardevice();
    int colour = -1;
    for (const auto& ed : e) {
      if (ed.color != colour) setcolor(colour = ed.color);
      line(static_cast<int>(x[ed.from] + 320), static_cast<int>(y[ed.from] + 240),
           static_cast<int>(x[ed.to] + 320), static_cast<int>(y[ed.to] + 240));
    }
    wkview::draw_status(wkview::status_lines("terrain.graph", "edges", edges, vertices, view));
    endframe();
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

// The terrain as a graph data file: its vertices, then each row as a pen path (a move and 180
// draws) and a six-entry tail: 32,767 entries, the most the 16-bit count holds, for 32,585 edges.
std::filesystem::path graph_file() {
  static const std::filesystem::path path = [] {
    const auto p = std::filesystem::temp_directory_path() / "wkview-bench-32767.graph";
    std::FILE* f = std::fopen(p.c_str(), "w");
    if (f == nullptr) std::abort();
    for (const auto& q : terrain())
      std::fprintf(f, "%.3f %.3f %.3f\n", double{q.x}, double{q.y}, double{q.z});
    std::fprintf(f, "%d\n", 32767);
    for (int r = 0; r < side; ++r) {
      for (int c = 0; c < side; ++c) std::fprintf(f, "%d %d\n", r * side + c + 1, c == 0 ? 0 : 1 + r % 15);
    }
    for (int i = 0; i < 6; ++i) std::fprintf(f, "%d %d\n", side * side + i + 1, i == 0 ? 0 : 14);
    std::fclose(f);
    return p;
  }();
  return path;
}

void BM_ViewerLoad(benchmark::State& state) {
  wkview::Options o;
  o.format = wkview::Format::graph;
  o.file = graph_file().string();
  o.vertices = vertices;
  for (auto _ : state) {
    const wkview::Loaded l = wkview::load(o);
    if (!l.model || l.model->vertices() != vertices) state.SkipWithError(l.error.c_str());
    benchmark::DoNotOptimize(l.model);
  }
}

// Reference: fscanf of the same numbers into flat arrays.
void BM_PlainViewerLoad(benchmark::State& state) {
  const auto path = graph_file();
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    std::vector<Vertex> v(vertices);
    for (auto& q : v) {
      if (std::fscanf(f, "%e %e %e", &q.x, &q.y, &q.z) != 3) state.SkipWithError("bad vertex");
    }
    int count = 0;
    if (std::fscanf(f, "%i", &count) != 1) state.SkipWithError("bad count");
    std::vector<int> entries(static_cast<std::size_t>(count) * 2);
    for (auto& n : entries) {
      if (std::fscanf(f, "%i", &n) != 1) state.SkipWithError("bad entry");
    }
    std::fclose(f);
    benchmark::DoNotOptimize(entries.data());
  }
}

}  // namespace

BENCHMARK(BM_ViewerFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainViewerFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainViewerLoad)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
