// The encoder under a recording: what a GIF holds (its screen with the global colour table,
// then its frames, each a rectangle of colour indices), put into bytes by a library, and the
// place the whole animation goes. Natively that is giflib and a file written atomically; in the
// browser, the page's encoder and a file offered to save.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace wirekit::surface {

struct GifColour {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const GifColour&) const = default;
};

// A rectangle of the screen; width 0 when it holds nothing.
struct ChangedRect {
  int left = 0, top = 0, width = 0, height = 0;
};

class GifEncoder {
 public:
  virtual ~GifEncoder() = default;
  // The screen, `width` x `height`, with its global table (a power of two, 2 to 256 colours),
  // played in a loop. Each call returns false with the reason in `error` when it fails.
  virtual bool begin(int width, int height, std::span<const GifColour> table,
                     std::string* error) = 0;
  // One frame over the ones before (left in place after): `indices`, `rect.width` by
  // `rect.height` row by row, into `local` (a table of its own, a power of two) or into the
  // global table when `local` is empty, shown `delay_cs` hundredths of a second.
  virtual bool frame(const ChangedRect& rect, int delay_cs, std::span<const std::uint8_t> indices,
                     std::span<const GifColour> local, std::string* error) = 0;
  // The animation as it stands is put in its place: whole at every call, `last` at the end.
  virtual bool publish(bool last, std::string* error) = 0;
  // The bytes of the animation so far.
  virtual std::int64_t bytes() const = 0;
};

// The encoder of this build, for a recording into `path`.
std::unique_ptr<GifEncoder> make_gif_encoder(const std::filesystem::path& path);

}  // namespace wirekit::surface
