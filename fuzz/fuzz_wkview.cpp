// libFuzzer target: wkview's command line and its loader, with every combination of options,
// on a file held in memory. The first byte chooses the options (bit 0 --lenient, bit 1 --list,
// bit 2 a graph file, bit 3 more arguments, bit 4 those before the others), the next two the
// vertex count given (from -1000 up); with bit 3 the bytes up to the first NUL are more
// arguments, one a line. The rest is the file. Every message must be shown safely.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/shown_check.h"
#include "viewer/load.h"
#include "viewer/options.h"

namespace {

// One file in memory for the life of the process, named as the loader opens it.
struct MemoryFile {
  int fd = memfd_create("wkview-fuzz", MFD_CLOEXEC);
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  bool hold(const std::uint8_t* data, std::size_t size) const {
    if (fd < 0 || ftruncate(fd, 0) != 0) return false;
    return size == 0 || pwrite(fd, data, size, 0) == static_cast<ssize_t>(size);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  static const MemoryFile file;
  const std::uint8_t flags = data[0];
  const int vertices = ((data[1] << 8) | data[2]) - 1000;
  data += 3;
  size -= 3;
  std::vector<std::string> more;
  if ((flags & 8) != 0) {
    std::size_t i = 0;
    std::string arg;
    for (; i < size && data[i] != 0; ++i) {
      if (data[i] == '\n') {
        more.push_back(arg);
        arg.clear();
      } else {
        arg += static_cast<char>(data[i]);
      }
    }
    more.push_back(arg);
    const std::size_t used = i < size ? i + 1 : size;
    data += used;
    size -= used;
  }
  std::vector<std::string> args;
  if ((flags & 8) != 0 && (flags & 16) != 0) args = more;
  if ((flags & 1) != 0) args.push_back("--lenient");
  if ((flags & 2) != 0) args.push_back("--list");
  if ((flags & 4) != 0) {
    args.insert(args.end(), {"--graph", file.path, "--vertices", std::to_string(vertices)});
  } else {
    args.push_back(file.path);
  }
  if ((flags & 8) != 0 && (flags & 16) == 0) args.insert(args.end(), more.begin(), more.end());
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  const wkview::Parsed parsed = wkview::parse_arguments(argv);
  if (parsed.command == wkview::Command::usage_error) {
    wirekit::fuzz::require_shown_safely(parsed.error);
    return 0;
  }
  // Only the file in memory is read: an argument naming another is left alone.
  if (parsed.command != wkview::Command::view || parsed.options.file != file.path) return 0;
  if (!file.hold(data, size)) return 0;
  const wkview::Loaded loaded = wkview::load(parsed.options);
  wirekit::fuzz::require_shown_safely(loaded.error);
  for (const auto& w : loaded.warnings) wirekit::fuzz::require_shown_safely(w);
  if (loaded.model.has_value() == !loaded.error.empty()) __builtin_trap();  // one or the other
  return 0;
}
