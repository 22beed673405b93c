// The recording backend: each present captured (the mouse cursor included, as snapshots are)
// and added to the GIF at the time it was shown.
#include "surface/session/recorder.h"

#include <chrono>

#include "surface/devices/mouse.h"
#include "surface/snapshot/recording.h"
#include "surface/snapshot/snapshot.h"

namespace wirekit::surface {
namespace {

// The emulated clock of a headless recording: it moves only when the program would have waited.
Pacer::clock::duration emulated_elapsed{};
Pacer::clock::time_point emulated_now() { return Pacer::clock::time_point{} + emulated_elapsed; }

class RecordingBackend final : public Backend {
 public:
  RecordingBackend(std::unique_ptr<Backend> inner, const std::filesystem::path& path,
                   bool scripted)
      : inner_(std::move(inner)),
        emulated_(!inner_->shows_drawing()),
        scripted_(scripted),
        recording_(path) {
    origin_ = now();
  }
  ~RecordingBackend() override { recording_.finish(elapsed_ms()); }

  void present(const Screen& screen, const MouseDriver& mouse) override {
    if (!emulated_) inner_->present(screen, mouse);
    Image frame = capture(screen);
    mouse.draw_cursor(screen, frame.rgb);
    recording_.add(frame, elapsed_ms(), keep_next_);
    keep_next_ = false;
  }
  void keep_next_present() { keep_next_ = true; }
  // Emulated, a wait for `timeout_ms` passes at once on the clock; a wait without limit is a
  // wait for input, which takes no time on the recording.
  void pump(Input input, int timeout_ms) override {
    if (!emulated_) {
      inner_->pump(input, timeout_ms);
    } else if (!scripted_) {
      inner_->pump(input, timeout_ms < 0 ? -1 : 0);
    }
    if (emulated_) {
      if (timeout_ms > 0) emulated_elapsed += std::chrono::milliseconds(timeout_ms);
    }
    recording_.flush_if_due(elapsed_ms());
  }
  void close() override {
    recording_.finish(elapsed_ms());
    inner_->close();
  }
  bool shows_drawing() const override { return emulated_ || inner_->shows_drawing(); }
  bool has_mouse() const override { return inner_->has_mouse(); }
  bool has_keyboard() const override { return inner_->has_keyboard(); }
  void tone(unsigned hz) override { inner_->tone(hz); }
  bool emulated() const { return emulated_; }

 private:
  Pacer::clock::time_point now() const {
    return emulated_ ? emulated_now() : Pacer::clock::now();
  }
  std::int64_t elapsed_ms() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(now() - origin_).count();
  }

  std::unique_ptr<Backend> inner_;
  bool emulated_;
  bool scripted_;
  bool keep_next_ = false;
  GifRecording recording_;
  Pacer::clock::time_point origin_{};
};

}  // namespace

std::unique_ptr<Backend> record_into(std::unique_ptr<Backend> inner,
                                     const std::filesystem::path& path, bool scripted) {
  if (!inner) return inner;
  return std::make_unique<RecordingBackend>(std::move(inner), path, scripted);
}

void keep_next_present(Backend& backend) {
  if (auto* recording = dynamic_cast<RecordingBackend*>(&backend)) recording->keep_next_present();
}

Pacer::Now clock_for(const Backend& backend, Pacer::Now real) {
  const auto* recording = dynamic_cast<const RecordingBackend*>(&backend);
  return recording != nullptr && recording->emulated() ? emulated_now : real;
}

}  // namespace wirekit::surface
