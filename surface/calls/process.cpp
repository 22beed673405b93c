// <process.h>: the spawn calls, their arguments gathered for the session's host.
#include "surface/process.h"

#include <cstdarg>
#include <vector>

#include "surface/session/host_process.h"

namespace {

// arg0 and the arguments after it up to the null pointer.
std::vector<char*> gathered(const char* arg0, va_list rest) {
  std::vector<char*> argv;
  for (const char* a = arg0; a != nullptr; a = va_arg(rest, const char*))
    argv.push_back(const_cast<char*>(a));
  argv.push_back(nullptr);
  return argv;
}

int spawn_list(int mode, const char* path, const char* arg0, va_list rest, bool search) {
  const std::vector<char*> argv = gathered(arg0, rest);
  return wirekit::surface::spawn_program(mode, path, argv.data(), search);
}

}  // namespace

int spawnl(int mode, const char* path, const char* arg0, ...) {
  va_list rest;
  va_start(rest, arg0);
  const int result = spawn_list(mode, path, arg0, rest, false);
  va_end(rest);
  return result;
}

int spawnlp(int mode, const char* path, const char* arg0, ...) {
  va_list rest;
  va_start(rest, arg0);
  const int result = spawn_list(mode, path, arg0, rest, true);
  va_end(rest);
  return result;
}

int spawnv(int mode, const char* path, char* const argv[]) {
  return wirekit::surface::spawn_program(mode, path, argv, false);
}

int spawnvp(int mode, const char* path, char* const argv[]) {
  return wirekit::surface::spawn_program(mode, path, argv, true);
}
