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

// Called before the report is written: the platform layer sets it to give the terminal back
// first, so that the report is not lost on a screen that is about to be taken down.
using failure_hook_fn = void (*)();
inline failure_hook_fn& failure_hook() {
  static failure_hook_fn hook = nullptr;
  return hook;
}

// std::exit (not abort) so that atexit handlers, such as the terminal restore, still run.
[[noreturn]] inline void check_failed(const char* expr, const char* file, int line) {
  if (failure_hook() != nullptr) failure_hook()();
  std::fflush(stdout);
  std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expr, base_name(file), line);
  std::fputs("Abnormal program termination\n", stderr);
  std::fflush(stderr);
  std::exit(3);
}

}  // namespace wirekit::runtime

#define WIREKIT_CHECK(expr) \
  ((expr) ? static_cast<void>(0) : ::wirekit::runtime::check_failed(#expr, __FILE__, __LINE__))
