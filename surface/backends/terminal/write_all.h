// Writing all of a buffer to a descriptor with write(2) alone, so that signal handlers and the
// guardian may use it: interrupted writes go on, a failing one gives up.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace wirekit::surface {

inline void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace wirekit::surface
