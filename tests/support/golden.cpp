// Golden pictures kept in the source tree, with a switch to write them afresh.
#include "tests/support/golden.h"

#include <cstdlib>
#include <string_view>

namespace wirekit::test {

::testing::AssertionResult matches_golden(const Image& actual, const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(WIREKIT_GOLDEN_DIR) / (name + ".png");
  const char* regenerate = std::getenv("WIREKIT_REGENERATE_GOLDEN");
  if (regenerate != nullptr && std::string_view(regenerate) == "1") {
    std::string error;
    std::filesystem::create_directories(path.parent_path());
    if (!surface::write_png(path, actual, &error))
      return ::testing::AssertionFailure() << path << ": " << error;
    return ::testing::AssertionSuccess();
  }
  Image expected;
  std::string error;
  if (!surface::read_png(path, &expected, &error))
    return ::testing::AssertionFailure()
           << "no golden " << path << " (" << error
           << "); run with WIREKIT_REGENERATE_GOLDEN=1 to make it";
  return same_image(actual, expected, name);
}

}  // namespace wirekit::test
