// libFuzzer target: any bytes as a polygon scene file, read as a program would.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "geometry/fileio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::FILE* f = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
  if (f == nullptr) return 0;
  std::int16_t n = wirekit::ReadNumPolygons(f);
  if (n > 0) {
    std::vector<wirekit::polygon*> list(static_cast<std::size_t>(n), nullptr);
    wirekit::fileio_detail::read_polygon_list(f, list.data(), n);
    for (wirekit::polygon* p : list) delete p;
  }
  std::fclose(f);
  return 0;
}
