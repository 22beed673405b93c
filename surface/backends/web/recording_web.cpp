// Recordings in the browser, where there are no files: each frame and its time go to the page,
// which encodes the animation and offers it to save at the end of the run.
#include <emscripten.h>

#include <algorithm>

#include "surface/snapshot/recording.h"

EM_JS(void, wk_record_frame, (const std::uint8_t* rgb, int width, int height, double at, int kept), {
  if (Module.wirekit.recordFrame)
    Module.wirekit.recordFrame(HEAPU8.slice(rgb, rgb + width * height * 3), width, height, at, kept);
});
EM_JS(void, wk_record_end, (double at), {
  if (Module.wirekit.recordEnd) Module.wirekit.recordEnd(at);
});

namespace wirekit::surface {

GifRecording::GifRecording(std::filesystem::path path) : path_(std::move(path)) {}
GifRecording::~GifRecording() = default;

void GifRecording::add(const Image& frame, std::int64_t at, bool kept) {
  if (finished_ || frame.width <= 0 || frame.height <= 0) return;
  wk_record_frame(frame.rgb.data(), frame.width, frame.height, static_cast<double>(at), kept);
}

void GifRecording::flush_if_due(std::int64_t) {}

void GifRecording::finish(std::int64_t at) {
  if (finished_) return;
  finished_ = true;
  wk_record_end(static_cast<double>(at));
}

}  // namespace wirekit::surface
