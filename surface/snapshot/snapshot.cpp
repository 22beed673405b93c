// PNG reading and writing through libpng's simplified API, and the numbered frame writer.
#include "surface/snapshot/snapshot.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace wirekit::surface {

namespace {

// libpng's description of `image` as 8-bit RGB, or false (and why) when it has no pixels or
// its bytes do not match its size.
bool describe(const Image& image, png_image* png, std::string* error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != std::size_t(image.width) * std::size_t(image.height) * 3) {
    if (error) *error = "image has no pixels or the wrong size";
    return false;
  }
  std::memset(png, 0, sizeof *png);
  png->version = PNG_IMAGE_VERSION;
  png->width = static_cast<png_uint_32>(image.width);
  png->height = static_cast<png_uint_32>(image.height);
  png->format = PNG_FORMAT_RGB;
  return true;
}

}  // namespace

bool encode_png(const Image& image, std::vector<std::uint8_t>* out, std::string* error) {
  png_image png;
  if (!describe(image, &png, error)) return false;
  png_alloc_size_t size = 0;
  // Asked for its size first, then written into a buffer of that size.
  if (png_image_write_to_memory(&png, nullptr, &size, 0, image.rgb.data(), 0, nullptr) != 0) {
    out->resize(size);
    if (png_image_write_to_memory(&png, out->data(), &size, 0, image.rgb.data(), 0, nullptr) != 0) {
      out->resize(size);
      png_image_free(&png);
      return true;
    }
  }
  if (error) *error = png.message;
  png_image_free(&png);
  return false;
}

bool write_png(const std::filesystem::path& path, const Image& image, std::string* error) {
  png_image png;
  if (!describe(image, &png, error)) return false;
  // Opened here rather than by libpng, so that a failure says why (permission, space).
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  int ok = png_image_write_to_stdio(&png, file, 0, image.rgb.data(), 0, nullptr);
  if (!ok && error) *error = png.message;
  png_image_free(&png);
  if (std::fclose(file) != 0 && ok) {
    ok = 0;
    if (error) *error = std::strerror(errno);
  }
  return ok != 0;
}

bool read_png(const std::filesystem::path& path, Image* image, std::string* error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    if (error) *error = png.message;
    return false;
  }
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
    if (error) *error = png.message;
    png_image_free(&png);
    return false;
  }
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  image->rgb = std::move(rgb);
  return true;
}

namespace {

bool digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

bool is_frame_name(std::string_view name) {
  constexpr std::string_view head = "frame-", tail = ".png";
  if (name.size() < head.size() + 4 + tail.size() || !name.starts_with(head) ||
      !name.ends_with(tail))
    return false;
  return digits(name.substr(head.size(), name.size() - head.size() - tail.size()));
}

bool is_partial_frame_name(std::string_view name) {
  constexpr std::string_view tail = ".tmp";
  if (!name.starts_with('.') || !name.ends_with(tail)) return false;
  name.remove_prefix(1);
  name.remove_suffix(tail.size());
  const std::size_t png = name.find(".png.");
  return png != std::string_view::npos && is_frame_name(name.substr(0, png + 4));
}

// The folder made, and the frames of an earlier run removed.
bool SnapshotWriter::prepare(std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    *error = ec.message();
    return false;
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    if (!is_frame_name(name) && !is_partial_frame_name(name)) continue;
    std::error_code ignored;
    if (entry.is_regular_file(ignored)) std::filesystem::remove(entry.path(), ignored);
  }
  prepared_ = true;
  return true;
}

void SnapshotWriter::warn(const std::filesystem::path& path, const std::string& error) {
  if (warned_) return;
  warned_ = true;
  std::fprintf(stderr, "wirekit: cannot write snapshot %s: %s\n", path.c_str(), error.c_str());
}

void SnapshotWriter::take(const Image& frame) {
  ++count_;
  char name[32];
  std::snprintf(name, sizeof name, "frame-%04d.png", count_);
  const std::filesystem::path path = folder_ / name;
  std::string error;
  if (!prepared_ && !prepare(&error)) return warn(path, error);
  char partial[64];
  std::snprintf(partial, sizeof partial, ".%s.%ld.tmp", name, static_cast<long>(getpid()));
  const std::filesystem::path temporary = folder_ / partial;
  if (!write_png(temporary, frame, &error)) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return warn(path, error);
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (!ec) return;
  error = ec.message();
  std::filesystem::remove(temporary, ec);
  warn(path, error);
}

}  // namespace wirekit::surface
