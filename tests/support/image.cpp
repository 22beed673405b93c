// Golden-image comparison with a report of the first mismatch.
#include "tests/support/image.h"

#include <cstdlib>

namespace wirekit::test {

Image blank_screen() { return Image{640, 480, std::vector<std::uint8_t>(640 * 480 * 3, 0)}; }

void set_pixel(Image& image, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const std::size_t at = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 3;
  image.rgb[at] = r;
  image.rgb[at + 1] = g;
  image.rgb[at + 2] = b;
}

Image load(const std::filesystem::path& path) {
  Image image;
  std::string error;
  EXPECT_TRUE(surface::read_png(path, &image, &error)) << path << ": " << error;
  return image;
}

::testing::AssertionResult same_image(const Image& actual, const Image& expected,
                                      const std::string& name) {
  if (actual.width != expected.width || actual.height != expected.height) {
    return ::testing::AssertionFailure() << name << ": size " << actual.width << "x"
                                         << actual.height << ", expected " << expected.width
                                         << "x" << expected.height;
  }
  for (std::size_t i = 0; i < actual.rgb.size(); ++i) {
    if (actual.rgb[i] == expected.rgb[i]) continue;
    const std::size_t px = i / 3;
    const int x = int(px % std::size_t(actual.width)), y = int(px / std::size_t(actual.width));
    const char* dir = std::getenv("TEST_OUTPUT_DIR");
    const std::filesystem::path out = dir ? dir : std::filesystem::temp_directory_path();
    surface::write_png(out / (name + "-actual.png"), actual, nullptr);
    surface::write_png(out / (name + "-expected.png"), expected, nullptr);
    auto rgb = [px](const Image& im) {
      return std::to_string(im.rgb[px * 3]) + "," + std::to_string(im.rgb[px * 3 + 1]) + "," +
             std::to_string(im.rgb[px * 3 + 2]);
    };
    return ::testing::AssertionFailure()
           << name << ": first difference at pixel (" << x << ", " << y << "): actual ("
           << rgb(actual) << "), expected (" << rgb(expected) << "); pictures saved in " << out;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace wirekit::test
