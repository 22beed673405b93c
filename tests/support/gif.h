// Animated GIFs read back with giflib, each frame composed onto the ones before as a player
// shows it, for the tests of recorded runs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "surface/snapshot/snapshot.h"

namespace wirekit::test {

struct Animation {
  int width = 0, height = 0;
  std::vector<surface::Image> frames;  // each the whole picture as shown
  std::vector<int> delays_cs;          // how long each is shown, in hundredths of a second
  int local_tables = 0;                // frames that bring their own colour table
};

// Reads `path`; on failure returns false and says why in `error`.
bool read_gif(const std::filesystem::path& path, Animation* animation, std::string* error);

}  // namespace wirekit::test
