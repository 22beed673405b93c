// <io.h>: the handle calls the system lacks, on its descriptors through the session's host.
#include "surface/io.h"

#include <cerrno>
#include <climits>

#include "surface/session/host_files.h"

namespace host = wirekit::surface;

namespace {

// A length or position in a long, which is 32 bits on some systems: past it, an error.
long narrowed(long long v) {
  if (v > LONG_MAX) {
    errno = EOVERFLOW;
    return -1;
  }
  return static_cast<long>(v);
}

}  // namespace

long filelength(int handle) { return narrowed(host::handle_length(handle)); }
int eof(int handle) { return host::handle_at_end(handle); }
long tell(int handle) { return narrowed(host::handle_position(handle)); }
int chsize(int handle, long size) { return host::handle_resize(handle, size); }

int setmode(int handle, int amode) {
  (void)amode;
  return host::handle_check(handle) == 0 ? O_BINARY : -1;
}
