// PNG reading and writing through libpng's simplified API, and the numbered frame writer.
#include "surface/snapshot/snapshot.h"

#include <fcntl.h>
#include <png.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "runtime/shown.h"

namespace wirekit::surface {

namespace {

// libpng's description of `image` as 8-bit RGB, or false (and why) when it has no pixels or
// its bytes do not match its size.
bool describe(const Image& image, png_image* png, std::string* error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != std::size_t(image.width) * std::size_t(image.height) * 3) {
    if (error) *error = "image has no pixels or the wrong size";
    return false;
  }
  std::memset(png, 0, sizeof *png);
  png->version = PNG_IMAGE_VERSION;
  png->width = static_cast<png_uint_32>(image.width);
  png->height = static_cast<png_uint_32>(image.height);
  png->format = PNG_FORMAT_RGB;
  return true;
}

}  // namespace

bool encode_png(const Image& image, std::vector<std::uint8_t>* out, std::string* error) {
  png_image png;
  if (!describe(image, &png, error)) return false;
  png_alloc_size_t size = 0;
  // Asked for its size first, then written into a buffer of that size.
  if (png_image_write_to_memory(&png, nullptr, &size, 0, image.rgb.data(), 0, nullptr) != 0) {
    out->resize(size);
    if (png_image_write_to_memory(&png, out->data(), &size, 0, image.rgb.data(), 0, nullptr) != 0) {
      out->resize(size);
      png_image_free(&png);
      return true;
    }
  }
  if (error) *error = png.message;
  png_image_free(&png);
  return false;
}

bool write_png(const std::filesystem::path& path, const Image& image, std::string* error) {
  png_image png;
  if (!describe(image, &png, error)) return false;
  // Opened here rather than by libpng, so that a failure says why (permission, space).
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  int ok = png_image_write_to_stdio(&png, file, 0, image.rgb.data(), 0, nullptr);
  if (!ok && error) *error = png.message;
  png_image_free(&png);
  if (std::fclose(file) != 0 && ok) {
    ok = 0;
    if (error) *error = std::strerror(errno);
  }
  return ok != 0;
}

bool read_png(const std::filesystem::path& path, Image* image, std::string* error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    if (error) *error = png.message;
    return false;
  }
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
    if (error) *error = png.message;
    png_image_free(&png);
    return false;
  }
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  image->rgb = std::move(rgb);
  return true;
}

namespace {

bool digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

bool is_frame_name(std::string_view name) {
  constexpr std::string_view head = "frame-", tail = ".png";
  if (name.size() < head.size() + 4 + tail.size() || !name.starts_with(head) ||
      !name.ends_with(tail))
    return false;
  return digits(name.substr(head.size(), name.size() - head.size() - tail.size()));
}

bool is_partial_frame_name(std::string_view name) {
  constexpr std::string_view tail = ".tmp";
  if (!name.starts_with('.') || !name.ends_with(tail)) return false;
  name.remove_prefix(1);
  name.remove_suffix(tail.size());
  const std::size_t png = name.find(".png.");
  return png != std::string_view::npos && is_frame_name(name.substr(0, png + 4));
}

// The lock file goes with the lock: removed while still held, so that no other run can
// have opened it in between and then locked a file that is no longer the folder's.
SnapshotWriter::~SnapshotWriter() {
  if (lock_fd_ < 0) return;
  ::unlink((folder_ / lock_name).c_str());
  ::close(lock_fd_);
}

namespace {

bool same_file(int fd, const std::filesystem::path& path) {
  struct stat a {}, b {};
  return fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

}  // namespace

// The folder's lock, taken without waiting; false with in_use_ set when another run has it.
// A lock file removed by the run that held it, between its open here and the lock, is opened
// afresh. The descriptor is not passed on to programs the run starts, which would keep it.
bool SnapshotWriter::lock(std::string* error) {
  const std::filesystem::path path = folder_ / lock_name;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      *error = std::strerror(errno);
      return false;
    }
    int r;
    do r = flock(fd, LOCK_EX | LOCK_NB); while (r != 0 && errno == EINTR);
    const int why = errno;
    if (r == 0 && same_file(fd, path)) {
      lock_fd_ = fd;
      return true;
    }
    ::close(fd);
    if (r != 0) {
      if (why == EWOULDBLOCK) in_use_ = true;
      else *error = std::strerror(why);
      return false;
    }
  }
  in_use_ = true;  // always removed under us: another run is busy with the folder
  return false;
}

// The folder made and locked, and the frames of an earlier run removed.
bool SnapshotWriter::prepare(std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    *error = ec.message();
    return false;
  }
  if (!lock(error)) return false;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    if (!is_frame_name(name) && !is_partial_frame_name(name)) continue;
    std::error_code ignored;
    if (entry.is_regular_file(ignored)) std::filesystem::remove(entry.path(), ignored);
  }
  prepared_ = true;
  return true;
}

void SnapshotWriter::warn(const std::filesystem::path& path, const std::string& error) {
  if (warned_) return;
  warned_ = true;
  if (in_use_) {
    std::fprintf(stderr, "wirekit: snapshot folder %s is in use by another run; this run takes "
                 "no snapshots\n", shown_path(folder_.string()).c_str());
    return;
  }
  std::fprintf(stderr, "wirekit: cannot write snapshot %s: %s\n",
               shown_path(path.string()).c_str(), error.c_str());
}

void SnapshotWriter::take(const Image& frame) {
  if (in_use_) return;
  ++count_;
  char name[32];
  std::snprintf(name, sizeof name, "frame-%04d.png", count_);
  const std::filesystem::path path = folder_ / name;
  std::string error;
  if (!prepared_ && !prepare(&error)) {
    if (in_use_) count_ = 0;
    return warn(path, error);
  }
  char partial[64];
  std::snprintf(partial, sizeof partial, ".%s.%ld.tmp", name, static_cast<long>(getpid()));
  const std::filesystem::path temporary = folder_ / partial;
  if (!write_png(temporary, frame, &error)) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return warn(path, error);
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (!ec) return;
  error = ec.message();
  std::filesystem::remove(temporary, ec);
  warn(path, error);
}

}  // namespace wirekit::surface
