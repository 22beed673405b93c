// The speaker on SDL's audio: a device opened at the first tone, fed by a square wave from
// SDL's audio thread. With no audio device (or none that opens) every tone is silence.
#include <SDL.h>

#include "surface/devices/tone.h"

namespace wirekit::surface {

struct Speaker::Device {
  static constexpr int rate = 44100;
  SquareWave wave{rate};
  SDL_AudioDeviceID id = 0;

  static void callback(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<Device*>(self);
    device->wave.fill({reinterpret_cast<std::int16_t*>(stream),
                       static_cast<std::size_t>(bytes) / sizeof(std::int16_t)});
  }
};

Speaker::Speaker() = default;
Speaker::~Speaker() { close(); }

void Speaker::play(unsigned hz) {
  // Silence needs no device: a program that never sounds a tone never opens one (and never
  // meets the sound system's complaints on a machine without it).
  if (!device_ && hz == 0) return;
  if (!device_ && !tried_) {
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    auto device = std::make_unique<Device>();
    SDL_AudioSpec want{};
    want.freq = Device::rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;  // about 12 ms: a tone starts and stops promptly
    want.callback = Device::callback;
    want.userdata = device.get();
    device->id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);  // SDL converts for us
    if (device->id == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    SDL_PauseAudioDevice(device->id, 0);
    device_ = std::move(device);
  }
  if (device_) device_->wave.set_frequency(hz);
}

void Speaker::close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_->id);  // waits for the callback to finish
  device_.reset();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace wirekit::surface
