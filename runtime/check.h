// The assertion report of the whole system: a failed check prints the expression, the source
// file's base name and the line, then ends the program with status 3. Never compiled out.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace wirekit::runtime {

// "geometry/polygon.cpp" -> "polygon.cpp", done at compile time from __FILE__.
constexpr const char* base_name(const char* path) {
  const char* base = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '/' || *p == '\\') base = p + 1;
  }
  return base;
}

// std::exit (not abort) so that atexit handlers, such as the terminal restore, still run.
[[noreturn]] inline void check_failed(const char* expr, const char* file, int line) {
  std::fflush(stdout);
  std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expr, base_name(file), line);
  std::fputs("Abnormal program termination\n", stderr);
  std::fflush(stderr);
  std::exit(3);
}

}  // namespace wirekit::runtime

#define WIREKIT_CHECK(expr) \
  ((expr) ? static_cast<void>(0) : ::wirekit::runtime::check_failed(#expr, __FILE__, __LINE__))
