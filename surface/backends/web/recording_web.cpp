// Recordings in the browser, where there are no files: the GIF's screen and each frame, as the
// recording chose them (only the changed rectangle, as colour indices), go to the page, whose
// encoder (omggif, web/wirekit.js) makes the animation and offers it to save at the end.
#include <emscripten.h>

#include "surface/snapshot/gif_encoder.h"

// Each returns 1 when the page took it, 0 when its encoder refused.
EM_JS(int, wk_record_begin, (int width, int height, const std::uint8_t* table, int colours), {
  return Module.wirekit.recordBegin(width, height, HEAPU8.slice(table, table + colours * 3));
});
EM_JS(int, wk_record_frame, (int left, int top, int width, int height, int delay,
                             const std::uint8_t* indices, const std::uint8_t* local, int colours), {
  return Module.wirekit.recordFrame(
      left, top, width, height, delay, HEAPU8.slice(indices, indices + width * height),
      colours > 0 ? HEAPU8.slice(local, local + colours * 3) : null);
});
EM_JS(void, wk_record_end, (), { Module.wirekit.recordEnd(); });
EM_JS(double, wk_record_bytes, (), { return Module.wirekit.recordBytes(); });

namespace wirekit::surface {
namespace {

static_assert(sizeof(GifColour) == 3, "a table is handed over as RGB bytes");

const std::uint8_t* rgb_bytes(std::span<const GifColour> table) {
  return reinterpret_cast<const std::uint8_t*>(table.data());
}

bool refused(std::string* error) {
  if (error != nullptr) *error = "the page's encoder refused it";
  return false;
}

class PageGif final : public GifEncoder {
 public:
  bool begin(int width, int height, std::span<const GifColour> table,
             std::string* error) override {
    return wk_record_begin(width, height, rgb_bytes(table), static_cast<int>(table.size())) == 1 ||
           refused(error);
  }

  bool frame(const ChangedRect& r, int delay_cs, std::span<const std::uint8_t> indices,
             std::span<const GifColour> local, std::string* error) override {
    return wk_record_frame(r.left, r.top, r.width, r.height, delay_cs, indices.data(),
                           rgb_bytes(local), static_cast<int>(local.size())) == 1 ||
           refused(error);
  }

  // The page keeps what it has encoded (and offers it if the program stops with an error);
  // at the end it offers the whole file.
  bool publish(bool last, std::string*) override {
    if (last) wk_record_end();
    return true;
  }

  std::int64_t bytes() const override { return static_cast<std::int64_t>(wk_record_bytes()); }
};

}  // namespace

std::unique_ptr<GifEncoder> make_gif_encoder(const std::filesystem::path&) {
  return std::make_unique<PageGif>();
}

}  // namespace wirekit::surface
