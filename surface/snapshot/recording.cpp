// The run as an animated GIF, encoded by giflib into memory and put in place as a whole file.
#include "surface/snapshot/recording.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "runtime/shown.h"

namespace wirekit::surface {

namespace {

GifFileType* as_gif(void* p) { return static_cast<GifFileType*>(p); }

int write_to_recording(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<GifRecording*>(gif->UserData)->append(bytes, length);
  return length;
}

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

Rgb pixel(const Image& image, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 3;
  return {image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
}

// The colours of a rectangle of `image` in the order they first appear, or none when there are
// more than 256.
std::vector<Rgb> colours_of(const Image& image, const ChangedRect& r) {
  std::vector<Rgb> colours;
  for (int y = r.top; y < r.top + r.height; ++y)
    for (int x = r.left; x < r.left + r.width; ++x) {
      const Rgb c = pixel(image, x, y);
      if (std::find(colours.begin(), colours.end(), c) != colours.end()) continue;
      if (colours.size() == 256) return {};
      colours.push_back(c);
    }
  return colours;
}

// A giflib colour map of `colours`, padded to the power of two a GIF table must hold.
ColorMapObject* colour_map(const std::vector<Rgb>& colours) {
  int size = 2;
  while (size < static_cast<int>(colours.size())) size *= 2;
  std::vector<GifColorType> table(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < colours.size(); ++i)
    table[i] = {colours[i].r, colours[i].g, colours[i].b};
  return GifMakeMapObject(size, table.data());
}

std::vector<Rgb> colours_of_map(const ColorMapObject* map) {
  std::vector<Rgb> colours;
  for (int i = 0; i < map->ColorCount; ++i)
    colours.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
  return colours;
}

bool holds_all(const std::vector<Rgb>& table, const std::vector<Rgb>& colours) {
  return std::all_of(colours.begin(), colours.end(), [&](const Rgb& c) {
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

GifRecording::~GifRecording() {
  if (gif_ != nullptr) {
    int error = 0;
    EGifCloseFile(as_gif(gif_), &error);
  }
}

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
  int error = 0;
  GifFileType* gif = EGifOpen(this, write_to_recording, &error);
  if (gif == nullptr) {
    fail(GifErrorString(error));
    return false;
  }
  gif_ = gif;
  EGifSetGifVersion(gif, true);
  const std::vector<Rgb> colours = colours_of(first, {0, 0, first.width, first.height});
  ColorMapObject* global = colour_map(colours);
  const bool ok = global != nullptr &&
                  EGifPutScreenDesc(gif, first.width, first.height, 8, 0, global) == GIF_OK;
  GifFreeMapObject(global);
  // Played in a loop, as an animation is shared.
  static const GifByteType netscape[] = "NETSCAPE2.0";
  static const GifByteType loop_forever[] = {1, 0, 0};
  if (!ok || EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
      EGifPutExtensionBlock(gif, 11, netscape) != GIF_OK ||
      EGifPutExtensionBlock(gif, 3, loop_forever) != GIF_OK ||
      EGifPutExtensionTrailer(gif) != GIF_OK) {
    fail(GifErrorString(gif->Error));
    return false;
  }
  shown_ = Image{first.width, first.height, {}};
  return true;
}

bool GifRecording::encode(const ChangedRect& r, int delay_cs) {
  GifFileType* gif = as_gif(gif_);
  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.UserInputFlag = false;
  gcb.DelayTime = delay_cs;
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const auto length = static_cast<int>(EGifGCBToExtension(&gcb, extension));
  const std::vector<Rgb> colours = colours_of(pending_, r);
  if (colours.empty()) {
    fail("a frame holds more than 256 colours");
    return false;
  }
  const std::vector<Rgb> global = colours_of_map(gif->SColorMap);
  const bool local = !holds_all(global, colours);
  const std::vector<Rgb>& table = local ? colours : global;
  ColorMapObject* map = local ? colour_map(colours) : nullptr;
  bool ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, length, extension) == GIF_OK &&
            EGifPutImageDesc(gif, r.left, r.top, r.width, r.height, false, map) == GIF_OK;
  GifFreeMapObject(map);
  std::vector<GifPixelType> row(static_cast<std::size_t>(r.width));
  for (int y = r.top; ok && y < r.top + r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      const auto at = std::find(table.begin(), table.end(), pixel(pending_, r.left + x, y));
      row[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(at - table.begin());
    }
    ok = EGifPutLine(gif, row.data(), r.width) == GIF_OK;
  }
  if (!ok) fail(GifErrorString(gif->Error));
  // giflib keeps its copy of a frame's own table until the next frame brings one, and drops it
  // unfreed when the next brings none: freed here, once its frame is written.
  GifFreeMapObject(gif->Image.ColorMap);
  gif->Image.ColorMap = nullptr;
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
  if (gif_ == nullptr && !start(frame)) return;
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
    put_in_place();
  }
}

void GifRecording::flush_if_due(std::int64_t at) {
  if (failed_ || finished_ || !has_pending_ || at - last_flush_ < flush_every_ms) return;
  emit_pending(at);
  last_flush_ = at;
  put_in_place();
}

void GifRecording::finish(std::int64_t at) {
  if (failed_ || finished_ || gif_ == nullptr) return;
  emit_pending(at);
  finished_ = true;
  if (failed_) return;
  put_in_place();
}

// A hidden file beside the recording, renamed over it: the file is whole or the one before.
void GifRecording::put_in_place() {
  if (failed_) return;
  const std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : ".";
  std::string name = ".";
  name += path_.filename().string();
  name += '.';
  name += std::to_string(getpid());
  name += ".tmp";
  const std::filesystem::path partial = folder / name;
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(encoded_.data()),
              static_cast<std::streamsize>(encoded_.size()));
    out.put(';');  // the trailer that ends a GIF
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      fail("cannot write " + partial.filename().string());
      return;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, path_, error);
  if (error) {
    std::filesystem::remove(partial, error);
    fail("cannot rename it into place");
  }
}

}  // namespace wirekit::surface
