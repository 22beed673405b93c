// spawn on posix_spawn and waitpid (exec for an overlay); the browser starts no programs.
#include "surface/session/host_process.h"

#include <cerrno>
#include <cstdio>

#if !defined(__EMSCRIPTEN__)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

extern char** environ;

namespace wirekit::surface {

int spawn_program(int mode, const char* path, char* const argv[], bool search) {
#if defined(__EMSCRIPTEN__)
  (void)mode;
  (void)path;
  (void)argv;
  (void)search;
  errno = ENOSYS;
  return -1;
#else
  if (path == nullptr || argv == nullptr || mode < 0 || mode > 2) {
    errno = EINVAL;
    return -1;
  }
  // What this program printed comes before what the other prints.
  std::fflush(nullptr);
  if (mode == static_cast<int>(SpawnMode::overlay)) {
    if (search) execvp(path, argv);
    else execv(path, argv);
    return -1;
  }
  pid_t pid = 0;
  const int failed = search ? posix_spawnp(&pid, path, nullptr, nullptr, argv, environ)
                            : posix_spawn(&pid, path, nullptr, nullptr, argv, environ);
  if (failed != 0) {
    errno = failed;
    return -1;
  }
  if (mode == static_cast<int>(SpawnMode::no_wait)) return static_cast<int>(pid);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A program ended by a signal gives 128 and the signal, as shells report it.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
}

}  // namespace wirekit::surface
