// Golden pictures: committed PNGs under tests/golden, compared pixel by pixel. With
// WIREKIT_REGENERATE_GOLDEN=1 in the environment the picture is written there instead.
#pragma once

#include <string>

#include "tests/support/image.h"

namespace wirekit::test {

// Success when `actual` equals tests/golden/<name>.png; otherwise the first differing pixel is
// named and both pictures are saved (see same_image).
::testing::AssertionResult matches_golden(const Image& actual, const std::string& name);

}  // namespace wirekit::test
