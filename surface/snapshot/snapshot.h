// PNG files of the screen as shown (8-bit RGB), written with libpng; also a reader, so that
// tests and tools can compare pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wirekit::surface {

class Screen;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes, row by row
};

// Writes `image` as an 8-bit RGB PNG. On failure returns false and says why in `error`.
bool write_png(const std::filesystem::path& path, const Image& image, std::string* error);
// `image` as the bytes of an 8-bit RGB PNG file, for a terminal that shows pictures.
bool encode_png(const Image& image, std::vector<std::uint8_t>* png, std::string* error);
// Reads any PNG libpng understands, converted to 8-bit RGB. Returns false on failure.
bool read_png(const std::filesystem::path& path, Image* image, std::string* error);
// The screen as it is shown now (the text screen with its blinking characters shown and no
// cursor): what snapshots and recordings take.
Image capture(const Screen& screen);

// Numbered frames frame-0001.png, frame-0002.png, ... in one folder. Before the first frame
// the folder is made if missing, the writer takes the folder's lock (an flock on the hidden
// file `lock_name` in it, held while the writer lives and then removed), and the frames an
// earlier run left
// there are removed (files named frame-, four or more digits, .png, and the hidden partial
// files of a run that was killed), so that the folder holds one run. A folder locked by
// another run is left alone: one line says so and this writer takes no frames. Each frame is
// written under a hidden temporary name and renamed into place: a frame is either whole or
// absent, however the run ends.
class SnapshotWriter {
 public:
  static constexpr const char* lock_name = ".wirekit-snapshot.lock";

  explicit SnapshotWriter(std::filesystem::path folder) : folder_(std::move(folder)) {}
  ~SnapshotWriter();
  SnapshotWriter(const SnapshotWriter&) = delete;
  SnapshotWriter& operator=(const SnapshotWriter&) = delete;
  // Writes the next frame; a failure is reported once on standard error and drawing goes on.
  void take(const Image& frame);

 private:
  bool prepare(std::string* error);
  bool lock(std::string* error);
  void warn(const std::filesystem::path& path, const std::string& error);

  std::filesystem::path folder_;
  int count_ = 0;
  int lock_fd_ = -1;
  bool prepared_ = false;
  bool warned_ = false;
  bool in_use_ = false;  // another run holds the folder
};

// Whether `name` is one of the writer's frames (frame-NNNN.png, four or more digits) or a
// partial one (.frame-NNNN.png.<anything>.tmp).
bool is_frame_name(std::string_view name);
bool is_partial_frame_name(std::string_view name);

}  // namespace wirekit::surface
