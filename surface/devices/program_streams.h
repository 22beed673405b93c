// The program's C and C++ standard streams flushed, so that what they hold reaches the
// descriptors (and so the console, while it has the streams).
#pragma once

#include <cstdio>
#include <iostream>

namespace wirekit::surface {

inline void flush_program_streams() {
  std::cout.flush();
  std::cerr.flush();
  std::clog.flush();
  std::fflush(stdout);
  std::fflush(stderr);
}

}  // namespace wirekit::surface
