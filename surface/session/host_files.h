// File handles as the era's <io.h> used them, on the system's descriptors: the calls it had
// that the system lacks. Each returns -1 and sets errno on a bad handle, as the system does.
#pragma once

namespace wirekit::surface {

// The file's length in bytes, leaving its position alone.
long long handle_length(int fd);
// 1 at the end of the file, 0 before it.
int handle_at_end(int fd);
// The position from the start.
long long handle_position(int fd);
// Cuts or extends (with zeros) the file to `size` bytes; 0 on success.
int handle_resize(int fd, long long size);
// Whether `fd` is an open handle: 0 if so.
int handle_check(int fd);

}  // namespace wirekit::surface
