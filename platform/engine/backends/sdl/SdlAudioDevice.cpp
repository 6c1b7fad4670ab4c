#include "engine/backends/sdl/SdlAudioDevice.h"

#include "engine/core/Log.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/backends/null/NullAudioDevice.h"

namespace rb {

std::unique_ptr<AudioDevice> SdlAudioDevice::OpenOrNull(AudioMixer& mixer) {
  std::string error;
  if (auto card = Open(mixer, error)) return card;
  Log::Info("audio: " + error + "; playing without sound");
  return NullAudioDevice::Open(mixer);
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioMixer& mixer, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("SDL audio unavailable: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer));
  SDL_AudioSpec want{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;  // about 23 ms a block
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = device.get();
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the card needs, so the mixer stays mono float.
  device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device->device_ == 0) {
    error = std::string("no audio output device: ") + SDL_GetError();
    return nullptr;  // the destructor releases the audio subsystem
  }
  SDL_PauseAudioDevice(device->device_, 0);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  device->mixer_.Mix(reinterpret_cast<float*>(stream),
                     static_cast<std::size_t>(bytes) / sizeof(float));
}

}  // namespace rb
