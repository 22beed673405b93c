// The readers on large files beside straight token readers of the same bytes (getc or fread,
// then strtof), and appending to a graph that grows one slot at a time beside one given its
// room up front. A reference is named BM_Plain<name of ours>.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "geometry/fileio.h"

namespace {

constexpr int graph_points = 32767;
constexpr int scene_polygons = 1000;
constexpr int scene_points = 8;

std::filesystem::path dir() {
  static const auto d = [] {
    auto p = std::filesystem::temp_directory_path() / ("wirekit-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  return d;
}

const std::filesystem::path& graph_file() {
  static const auto path = [] {
    auto p = dir() / "graph.txt";
    std::ofstream out(p);
    for (int j = 0; j < graph_points; ++j) out << j % 640 << ".5 " << j % 480 << " " << j % 7 << "\n";
    out << graph_points << "\n1 0\n";
    for (int k = 1; k < graph_points; ++k) out << (k * 7919) % graph_points + 1 << " " << k % 15 + 1 << "\n";
    return p;
  }();
  return path;
}

const std::filesystem::path& scene_file() {
  static const auto path = [] {
    auto p = dir() / "scene.txt";
    std::ofstream out(p);
    out << scene_polygons << "\n";
    for (int i = 0; i < scene_polygons; ++i) {
      out << scene_points << "\n";
      for (int k = 0; k < scene_points; ++k) out << i % 300 << " " << k * 10 << ".25 0 1\n";
      out << i % 320 << " " << i % 200 << "\n";
    }
    return p;
  }();
  return path;
}

// Standard output to /dev/null for the life of the object: the scene reader lists what it read.
class Quiet {
 public:
  Quiet() : saved_(dup(1)) {
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~Quiet() {
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
  }

 private:
  int saved_;
};

void BM_ReadGraphFile(benchmark::State& state) {
  const auto& path = graph_file();
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    wirekit::graph g(graph_points, 0);
    wirekit::ReadGraphFileData3dv(f, &g, graph_points);
    std::fclose(f);
    benchmark::DoNotOptimize(g.Numedges());
  }
}

void BM_ReadSceneFile(benchmark::State& state) {
  const auto& path = scene_file();
  const Quiet quiet;
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    std::int16_t n = wirekit::ReadNumPolygons(f);
    std::vector<wirekit::polygon*> list(static_cast<std::size_t>(n));
    wirekit::ReadPolygonList(f, list.data(), n);
    std::fclose(f);
    for (auto* p : list) delete p;
  }
}

// References: every token of the file split off and converted with strtof, nothing built;
// read a character at a time with getc, or a block at a time with fread.
void getc_tokens(benchmark::State& state, const std::filesystem::path& path) {
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    char token[64];
    std::size_t len = 0, count = 0;
    float sum = 0;
    for (int c = std::getc(f);; c = std::getc(f)) {
      const bool space = c == EOF || c == ' ' || c == '\n' || c == '\t' || c == '\r';
      if (!space && len + 1 < sizeof token) token[len++] = static_cast<char>(c);
      if (space && len > 0) {
        token[len] = '\0';
        sum += std::strtof(token, nullptr);
        ++count;
        len = 0;
      }
      if (c == EOF) break;
    }
    std::fclose(f);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(count);
  }
}

void fread_tokens(benchmark::State& state, const std::filesystem::path& path) {
  std::vector<char> block(1 << 16);
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    char token[64];
    std::size_t len = 0, count = 0;
    float sum = 0;
    for (;;) {
      const std::size_t got = std::fread(block.data(), 1, block.size(), f);
      for (std::size_t i = 0; i <= got; ++i) {
        const bool end = i == got;
        if (end && got != 0) break;
        const char c = end ? ' ' : block[i];
        const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        if (!space && len + 1 < sizeof token) token[len++] = c;
        if (space && len > 0) {
          token[len] = '\0';
          sum += std::strtof(token, nullptr);
          ++count;
          len = 0;
        }
      }
      if (got == 0) break;
    }
    std::fclose(f);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(count);
  }
}
void BM_PlainReadGraphFile(benchmark::State& state) { getc_tokens(state, graph_file()); }
void BM_PlainFreadGraphFile(benchmark::State& state) { fread_tokens(state, graph_file()); }
void BM_PlainReadSceneFile(benchmark::State& state) { getc_tokens(state, scene_file()); }

// n Add_pt calls on an empty graph: every one grows the array by a slot and copies it all.
void BM_AddPtOneSlotGrowth(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    wirekit::graph g;
    g.initialized = 1;
    for (int i = 0; i < n; ++i) g.Add_pt(new wirekit::vector(float(i), 0, 0, 1));
    benchmark::DoNotOptimize(g.Numpts());
  }
}

// Reference: the same appends into a graph made with the room up front.
void BM_PlainAddPtOneSlotGrowth(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    wirekit::graph g(static_cast<std::int16_t>(n), 0);
    g.initialized = 1;
    for (int i = 0; i < n; ++i) g.Add_pt(new wirekit::vector(float(i), 0, 0, 1));
    benchmark::DoNotOptimize(g.Numpts());
  }
}

BENCHMARK(BM_ReadGraphFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadGraphFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFreadGraphFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSceneFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadSceneFile)->Unit(benchmark::kMillisecond);
// One-slot growth copies the whole array on every append: quadratic, so kept to sizes that
// take well under a second.
BENCHMARK(BM_AddPtOneSlotGrowth)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainAddPtOneSlotGrowth)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
