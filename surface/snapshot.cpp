// PNG reading and writing through libpng's simplified API, and the numbered frame writer.
#include "surface/snapshot.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <system_error>

#include "surface/screen.h"

namespace wirekit::surface {

bool write_png(const std::filesystem::path& path, const Image& image, std::string* error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != std::size_t(image.width) * std::size_t(image.height) * 3) {
    if (error) *error = "image has no pixels or the wrong size";
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  const int ok = png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr);
  if (!ok && error) *error = png.message;
  png_image_free(&png);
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

Image capture(const Screen& screen) {
  Image image{Screen::width, Screen::height, std::vector<std::uint8_t>(Screen::rgb_bytes)};
  screen.resolve(image.rgb);
  return image;
}

void SnapshotWriter::take(const Image& frame) {
  ++count_;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  char name[32];
  std::snprintf(name, sizeof name, "frame-%04d.png", count_);
  std::string error;
  if (write_png(folder_ / name, frame, &error) || warned_) return;
  warned_ = true;
  std::fprintf(stderr, "wirekit: cannot write snapshot %s: %s\n", (folder_ / name).c_str(),
               error.c_str());
}

}  // namespace wirekit::surface
