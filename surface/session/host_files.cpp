// The era's handle calls on the system's descriptors.
#include "surface/session/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace wirekit::surface {

long long handle_length(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return -1;
  if (S_ISREG(st.st_mode)) return static_cast<long long>(st.st_size);
  // Not a plain file: its length is what seeking to its end says, if it can be sought.
  const off_t here = lseek(fd, 0, SEEK_CUR);
  if (here < 0) return -1;
  const off_t end = lseek(fd, 0, SEEK_END);
  lseek(fd, here, SEEK_SET);
  return end < 0 ? -1 : static_cast<long long>(end);
}

int handle_at_end(int fd) {
  const long long length = handle_length(fd);
  const off_t here = lseek(fd, 0, SEEK_CUR);
  if (length < 0 || here < 0) return -1;
  return here >= length ? 1 : 0;
}

long long handle_position(int fd) {
  const off_t here = lseek(fd, 0, SEEK_CUR);
  return here < 0 ? -1 : static_cast<long long>(here);
}

int handle_resize(int fd, long long size) {
  if (size < 0) {
    errno = EINVAL;
    return -1;
  }
  return ftruncate(fd, static_cast<off_t>(size)) == 0 ? 0 : -1;
}

int handle_check(int fd) { return fcntl(fd, F_GETFD) == -1 ? -1 : 0; }

}  // namespace wirekit::surface
