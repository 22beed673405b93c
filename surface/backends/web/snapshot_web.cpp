// Snapshots in the browser, where there are no files: each frame is handed to the page, which
// keeps it under the canvas (and offers it as a PNG download), whatever folder the setting
// names (the page's ?snapshot=1). PNG files are neither written nor read here.
#include <emscripten.h>

#include "surface/snapshot/snapshot.h"

EM_JS(void, wk_snapshot, (int number, const std::uint8_t* rgb, int width, int height), {
  Module.wirekit.snapshot(number, HEAPU8.slice(rgb, rgb + width * height * 3), width, height);
});

namespace wirekit::surface {

bool write_png(const std::filesystem::path&, const Image&, std::string* error) {
  if (error) *error = "the browser build writes no files";
  return false;
}

bool read_png(const std::filesystem::path&, Image*, std::string* error) {
  if (error) *error = "the browser build reads no files";
  return false;
}

SnapshotWriter::~SnapshotWriter() = default;

void SnapshotWriter::take(const Image& frame) {
  ++count_;
  wk_snapshot(count_, frame.rgb.data(), frame.width, frame.height);
}

}  // namespace wirekit::surface
