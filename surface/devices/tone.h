// Square waves for sound(): the samples of a tone at a frequency, as the PC speaker's timer
// made one, and the speaker that plays them through SDL's audio in the window backend.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

namespace wirekit::surface {

// Fills buffers with a square wave of whole-sample steps, its frequency exact on average.
// The frequency may change from another thread than the one that fills.
class SquareWave {
 public:
  static constexpr std::int16_t amplitude = 4000;  // about an eighth of full scale

  explicit SquareWave(unsigned sample_rate) : rate_(sample_rate > 0 ? sample_rate : 1) {}
  // 0, or a frequency above half the sample rate (which the samples cannot carry), is silence.
  void set_frequency(unsigned hz) { hz_.store(hz); }
  void fill(std::span<std::int16_t> out);

 private:
  unsigned rate_;
  std::atomic<unsigned> hz_{0};
  std::uint64_t phase_ = 0;  // in 1 / (2 * rate) of a period: a half period passes at rate_
  bool high_ = false;
};

// The sound card: opened at the first tone; when no audio device opens, it stays silent.
class Speaker {
 public:
  Speaker();
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;
  void play(unsigned hz);
  void close();

 private:
  struct Device;
  std::unique_ptr<Device> device_;
  bool tried_ = false;
};

}  // namespace wirekit::surface
