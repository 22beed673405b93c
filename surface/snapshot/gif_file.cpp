// The native encoder of a recording: giflib encodes into memory, and the whole animation is
// written beside the file under a hidden name and renamed over it, so the file is always whole.
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

#include "surface/snapshot/gif_encoder.h"

namespace wirekit::surface {
namespace {

class GiflibFile final : public GifEncoder {
 public:
  explicit GiflibFile(std::filesystem::path path) : path_(std::move(path)) {}
  ~GiflibFile() override {
    if (gif_ == nullptr) return;
    int error = 0;
    EGifCloseFile(gif_, &error);
  }
  GiflibFile(const GiflibFile&) = delete;
  GiflibFile& operator=(const GiflibFile&) = delete;

  bool begin(int width, int height, std::span<const GifColour> table,
             std::string* error) override {
    int code = 0;
    gif_ = EGifOpen(this, write_out, &code);
    if (gif_ == nullptr) return failed(GifErrorString(code), error);
    EGifSetGifVersion(gif_, true);
    ColorMapObject* global = colour_map(table);
    const bool ok = global != nullptr &&
                    EGifPutScreenDesc(gif_, width, height, 8, 0, global) == GIF_OK;
    GifFreeMapObject(global);
    // Played in a loop, as an animation is shared.
    static const GifByteType netscape[] = "NETSCAPE2.0";
    static const GifByteType loop_forever[] = {1, 0, 0};
    if (!ok || EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif_, 11, netscape) != GIF_OK ||
        EGifPutExtensionBlock(gif_, 3, loop_forever) != GIF_OK ||
        EGifPutExtensionTrailer(gif_) != GIF_OK)
      return failed(GifErrorString(gif_->Error), error);
    return true;
  }

  bool frame(const ChangedRect& r, int delay_cs, std::span<const std::uint8_t> indices,
             std::span<const GifColour> local, std::string* error) override {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = delay_cs;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const auto length = static_cast<int>(EGifGCBToExtension(&gcb, extension));
    ColorMapObject* map = local.empty() ? nullptr : colour_map(local);
    bool ok = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, length, extension) == GIF_OK &&
              EGifPutImageDesc(gif_, r.left, r.top, r.width, r.height, false, map) == GIF_OK;
    GifFreeMapObject(map);
    std::vector<GifPixelType> row(static_cast<std::size_t>(r.width));
    for (int y = 0; ok && y < r.height; ++y) {
      const auto start = indices.begin() + static_cast<std::ptrdiff_t>(y) * r.width;
      std::copy(start, start + r.width, row.begin());
      ok = EGifPutLine(gif_, row.data(), r.width) == GIF_OK;
    }
    // giflib keeps its copy of a frame's own table until the next frame brings one, and drops
    // it unfreed when the next brings none: freed here, once its frame is written.
    GifFreeMapObject(gif_->Image.ColorMap);
    gif_->Image.ColorMap = nullptr;
    return ok || failed(GifErrorString(gif_->Error), error);
  }

  // A hidden file beside the recording, renamed over it: the file is whole or the one before.
  bool publish(bool, std::string* error) override {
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
        return failed("cannot write " + partial.filename().string(), error);
      }
    }
    std::error_code code;
    std::filesystem::rename(partial, path_, code);
    if (!code) return true;
    std::filesystem::remove(partial, code);
    return failed("cannot rename it into place", error);
  }

  std::int64_t bytes() const override { return static_cast<std::int64_t>(encoded_.size()); }

 private:
  static bool failed(const std::string& why, std::string* error) {
    if (error != nullptr) *error = why;
    return false;
  }

  // giflib's output: the bytes go to the end of the encoded file.
  static int write_out(GifFileType* gif, const GifByteType* bytes, int length) {
    auto& encoded = static_cast<GiflibFile*>(gif->UserData)->encoded_;
    encoded.insert(encoded.end(), bytes, bytes + length);
    return length;
  }

  static ColorMapObject* colour_map(std::span<const GifColour> table) {
    std::vector<GifColorType> colours;
    for (const GifColour& c : table) colours.push_back({c.r, c.g, c.b});
    return GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  }

  std::filesystem::path path_;
  std::vector<std::uint8_t> encoded_;  // the GIF so far, without its trailer
  GifFileType* gif_ = nullptr;
};

}  // namespace

std::unique_ptr<GifEncoder> make_gif_encoder(const std::filesystem::path& path) {
  return std::make_unique<GiflibFile>(path);
}

}  // namespace wirekit::surface
