// A run recorded as an animated GIF: the screen as shown, frame by frame with the time each was
// on screen, lossless (the picture never holds more than 256 colours; the era's modes hold 16).
// Only the rectangle that changed is stored, and frames that change nothing lengthen the one
// before. The encoder of the build (gif_encoder.h) puts it in place: natively written like the
// snapshots, under a hidden temporary name renamed into place, with a whole, playable file put
// there at intervals, so a killed run leaves what it showed; in the browser, offered by the page.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "surface/snapshot/gif_encoder.h"
#include "surface/snapshot/snapshot.h"

namespace wirekit::surface {

class GifRecording {
 public:
  // Records into `path`; nothing is written until the first frame.
  explicit GifRecording(std::filesystem::path path);
  ~GifRecording();
  GifRecording(const GifRecording&) = delete;
  GifRecording& operator=(const GifRecording&) = delete;

  // `frame` is shown from `at` (milliseconds since the run began) until the next frame. A
  // `kept` frame stays in the file however soon the next one follows (a snapshot's moment).
  void add(const Image& frame, std::int64_t at, bool kept = false);
  // Ends the recording at `at`: the last frame lasts until then, and the file is put in place.
  void finish(std::int64_t at);
  // Puts a whole file in place now if `flush_every_ms` has passed since the last one (the
  // frame still on screen is written with the time it has had so far).
  void flush_if_due(std::int64_t at);

  bool failed() const { return failed_; }
  std::int64_t bytes() const { return encoder_ ? encoder_->bytes() : 0; }
  static constexpr std::int64_t flush_every_ms = 1000;
  // Frames that follow the one before sooner than this replace it: GIF counts in hundredths
  // of a second, and players stretch shorter delays.
  static constexpr std::int64_t shortest_frame_ms = 20;

 private:
  bool start(const Image& first);
  void emit_pending(std::int64_t until);
  bool encode(const ChangedRect& rect, int delay_cs);
  void fit(Image& frame) const;
  void put_in_place(bool last);
  void fail(const std::string& why);

  std::filesystem::path path_;
  std::unique_ptr<GifEncoder> encoder_;  // from the first frame on
  std::vector<GifColour> global_;        // the screen's colour table
  Image shown_;                          // what the file shows after its last frame
  Image pending_;                        // the frame on screen now, not yet in the file
  std::int64_t pending_since_ = 0;
  bool has_pending_ = false;
  bool pending_kept_ = false;
  std::int64_t carried_ms_ = 0;  // what rounding to hundredths left over
  std::int64_t last_flush_ = 0;
  bool failed_ = false;
  bool finished_ = false;
};

// The smallest rectangle holding every pixel where `a` and `b` differ (same size); width 0 when
// they are equal.
ChangedRect changed_rect(const Image& a, const Image& b);

}  // namespace wirekit::surface
