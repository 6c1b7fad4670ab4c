#include "engine/backends/sdl/SdlAudioDevice.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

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

namespace {

std::string ReadAsoundCards() {
  std::ifstream file("/proc/asound/cards");
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

std::string SdlAudioDevice::DriversToProbe(std::string_view asoundCards) {
  // The kernel lists each card on a line that starts with its number: " 0 [PCH    ]: ...".
  std::istringstream lines{std::string(asoundCards)};
  std::string line;
  while (std::getline(lines, line)) {
    const auto first = line.find_first_not_of(' ');
    if (first != std::string::npos && std::isdigit(static_cast<unsigned char>(line[first]))) {
      return "";
    }
  }
  // No card: only a sound server can play (it may send the sound elsewhere). The drivers for
  // local devices (ALSA, and sndio and OSS, which end up in ALSA or its devices) would only
  // print their failures.
  std::string drivers;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const std::string_view driver = SDL_GetAudioDriver(i);
    if (driver != "pulseaudio" && driver != "pipewire" && driver != "jack") continue;
    if (!drivers.empty()) drivers += ',';
    drivers += driver;
  }
  return drivers;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioMixer& mixer, std::string& error) {
  // A hint of normal priority: an SDL_AUDIODRIVER set in the environment still wins.
  const std::string drivers = DriversToProbe(ReadAsoundCards());
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    // SDL's error names only the last driver it tried.
    error = drivers.empty() ? std::string("SDL audio unavailable: ") + SDL_GetError()
                            : "no sound card, and no sound server (" + drivers + ") answers";
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer));
  SDL_AudioSpec want{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // about 23 ms a block
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = device.get();
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the card needs, so the mixer stays stereo float.
  device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device->device_ == 0) {
    error = std::string("no audio output device: ") + SDL_GetError();
    return nullptr;  // the destructor releases the audio subsystem
  }
  Log::Info("audio", "{} output at {} Hz, {} channels, {}-frame blocks",
            SDL_GetCurrentAudioDriver(), have.freq, have.channels, have.samples);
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
                     static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

}  // namespace rb
