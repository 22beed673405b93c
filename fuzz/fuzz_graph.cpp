// libFuzzer target: the first byte chooses the vertex count and the graph's edge room, the
// rest is a graph data file.
#include <cstdint>
#include <cstdio>

#include "geometry/fileio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto curpoints = static_cast<std::int16_t>(data[0] & 63);
  wirekit::graph g(curpoints, data[0] >> 6);
  std::FILE* f = fmemopen(const_cast<std::uint8_t*>(data + 1), size - 1, "r");
  if (f == nullptr) return 0;
  wirekit::fileio_detail::read_graph(f, &g, curpoints);
  g.initialized = 1;  // what was read belongs to the graph, also after a failed read
  std::fclose(f);
  return 0;
}
