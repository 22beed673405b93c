// Picture comparison for golden-image tests: names the first differing pixel and saves the
// actual and expected images beside each other for a look.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "surface/snapshot/snapshot.h"

namespace wirekit::test {

using surface::Image;

// A black 640x480 image to paint the expected picture into.
Image blank_screen();
void set_pixel(Image& image, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Success when the two are equal; otherwise a failure naming the first differing pixel, with
// both pictures saved as <name>-actual.png and <name>-expected.png in the test output folder.
::testing::AssertionResult same_image(const Image& actual, const Image& expected,
                                      const std::string& name);

// Reads a PNG or fails the test.
Image load(const std::filesystem::path& path);

}  // namespace wirekit::test
