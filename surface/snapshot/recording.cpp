// The run as an animated GIF: which frames go into the file, for how long, as which rectangle
// and with which colour table. The bytes are the encoder's (gif_encoder.h).
#include "surface/snapshot/recording.h"

#include <algorithm>
#include <cstdio>

#include "runtime/shown.h"

namespace wirekit::surface {

namespace {

GifColour pixel(const Image& image, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 3;
  return {image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
}

// The colours of a rectangle of `image` in the order they first appear, or none when there are
// more than 256.
std::vector<GifColour> colours_of(const Image& image, const ChangedRect& r) {
  std::vector<GifColour> colours;
  for (int y = r.top; y < r.top + r.height; ++y)
    for (int x = r.left; x < r.left + r.width; ++x) {
      const GifColour c = pixel(image, x, y);
      if (std::find(colours.begin(), colours.end(), c) != colours.end()) continue;
      if (colours.size() == 256) return {};
      colours.push_back(c);
    }
  return colours;
}

// `colours` padded with black to the power of two a GIF table must hold (2 at least).
std::vector<GifColour> as_table(std::vector<GifColour> colours) {
  std::size_t size = 2;
  while (size < colours.size()) size *= 2;
  colours.resize(size);
  return colours;
}

bool holds_all(const std::vector<GifColour>& table, const std::vector<GifColour>& colours) {
  return std::all_of(colours.begin(), colours.end(), [&](const GifColour& c) {
    return std::find(table.begin(), table.end(), c) != table.end();
  });
}

}  // namespace

ChangedRect changed_rect(const Image& a, const Image& b) {
  int left = a.width, right = -1, top = a.height, bottom = -1;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (pixel(a, x, y) == pixel(b, x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

GifRecording::GifRecording(std::filesystem::path path) : path_(std::move(path)) {}

GifRecording::~GifRecording() = default;

void GifRecording::fail(const std::string& why) {
  if (!failed_)
    std::fprintf(stderr, "wirekit: cannot write the recording %s: %s\n",
                 shown_safely(path_.string(), 200).c_str(), why.c_str());
  failed_ = true;
}

// The file's size is the first frame's: a frame of another size (a change of mode) is shown
// from the top left, cut or filled with black.
void GifRecording::fit(Image& frame) const {
  if (frame.width == shown_.width && frame.height == shown_.height) return;
  Image fitted{shown_.width, shown_.height,
               std::vector<std::uint8_t>(static_cast<std::size_t>(shown_.width) * shown_.height * 3)};
  const int w = std::min(frame.width, shown_.width), h = std::min(frame.height, shown_.height);
  for (int y = 0; y < h; ++y)
    std::copy_n(frame.rgb.begin() + static_cast<std::ptrdiff_t>(y) * frame.width * 3, w * 3,
                fitted.rgb.begin() + static_cast<std::ptrdiff_t>(y) * shown_.width * 3);
  frame = std::move(fitted);
}

bool GifRecording::start(const Image& first) {
  encoder_ = make_gif_encoder(path_);
  global_ = as_table(colours_of(first, {0, 0, first.width, first.height}));
  std::string error;
  if (!encoder_->begin(first.width, first.height, global_, &error)) {
    fail(error);
    return false;
  }
  shown_ = Image{first.width, first.height, {}};
  return true;
}

bool GifRecording::encode(const ChangedRect& r, int delay_cs) {
  const std::vector<GifColour> colours = colours_of(pending_, r);
  if (colours.empty()) {
    fail("a frame holds more than 256 colours");
    return false;
  }
  const bool local = !holds_all(global_, colours);
  const std::vector<GifColour>& table = local ? colours : global_;
  std::vector<std::uint8_t> indices;
  indices.reserve(static_cast<std::size_t>(r.width) * r.height);
  for (int y = r.top; y < r.top + r.height; ++y)
    for (int x = r.left; x < r.left + r.width; ++x) {
      const auto at = std::find(table.begin(), table.end(), pixel(pending_, x, y));
      indices.push_back(static_cast<std::uint8_t>(at - table.begin()));
    }
  std::string error;
  const bool ok = encoder_->frame(r, delay_cs, indices,
                                  local ? as_table(colours) : std::vector<GifColour>{}, &error);
  if (!ok) fail(error);
  return ok;
}

// Writes the frame on screen into the file, lasting until `until`. GIF's delay is 16 bits of
// hundredths: a longer frame continues in one-pixel frames that change nothing.
void GifRecording::emit_pending(std::int64_t until) {
  if (!has_pending_ || failed_) return;
  std::int64_t ms = std::max<std::int64_t>(until - pending_since_, 0) + carried_ms_;
  ChangedRect r = shown_.rgb.empty() ? ChangedRect{0, 0, pending_.width, pending_.height}
                                     : changed_rect(shown_, pending_);
  if (r.width == 0) r = {0, 0, 1, 1};
  do {
    const std::int64_t cs = std::min<std::int64_t>(ms / 10, 65535);
    ms -= cs * 10;
    if (!encode(r, static_cast<int>(cs))) return;
    r = {0, 0, 1, 1};
  } while (ms >= 10);
  carried_ms_ = ms;
  shown_ = pending_;
  pending_since_ = until;
}

void GifRecording::add(const Image& frame, std::int64_t at, bool kept) {
  if (failed_ || finished_ || frame.width <= 0 || frame.height <= 0) return;
  if (!encoder_ && !start(frame)) return;
  Image fitted = frame;
  fit(fitted);
  if (has_pending_ && fitted.rgb == pending_.rgb) {
    pending_kept_ = pending_kept_ || kept;
    return;
  }
  // A frame on screen too briefly to be seen gives way to the next, unless it is kept; a kept
  // frame lasts at least the shortest time, taken from the frames after it.
  if (has_pending_ && (pending_kept_ || at - pending_since_ >= shortest_frame_ms))
    emit_pending(std::max(at, pending_since_ + (pending_kept_ ? shortest_frame_ms : 0)));
  if (!has_pending_) pending_since_ = at;
  pending_ = std::move(fitted);
  pending_kept_ = kept;
  has_pending_ = true;
  if (at - last_flush_ >= flush_every_ms) {
    last_flush_ = at;
    put_in_place(false);
  }
}

void GifRecording::flush_if_due(std::int64_t at) {
  if (failed_ || finished_ || !has_pending_ || at - last_flush_ < flush_every_ms) return;
  emit_pending(at);
  last_flush_ = at;
  put_in_place(false);
}

void GifRecording::finish(std::int64_t at) {
  if (failed_ || finished_ || !encoder_) return;
  emit_pending(at);
  finished_ = true;
  put_in_place(true);
}

void GifRecording::put_in_place(bool last) {
  if (failed_) return;
  std::string error;
  if (!encoder_->publish(last, &error)) fail(error);
}

}  // namespace wirekit::surface
