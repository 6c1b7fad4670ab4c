#include "AudioSystem.h"

#include <stdexcept>
#include <string>

#include "../core/Log.h"
#include "NullAudioDevice.h"
#include "sdl/SdlAudioDevice.h"

namespace rb {
namespace {
AudioSystem* current = nullptr;
}

AudioSystem::AudioSystem(AudioOutput output) {
  if (current) throw std::logic_error("only one AudioSystem may run at a time");
  if (output == AudioOutput::Device) {
    std::string error;
    device_ = SdlAudioDevice::Open(mixer_, error);
    if (!device_) Log::Info("audio: " + error + "; playing without sound");
  }
  if (!device_) device_ = std::make_unique<NullAudioDevice>(mixer_);
  current = this;
}

AudioSystem::~AudioSystem() {
  device_.reset();
  current = nullptr;
}

AudioSystem* AudioSystem::Current() { return current; }

void AudioSystem::OnFrameBegin(double unscaledDeltaTime) { device_->Advance(unscaledDeltaTime); }

}  // namespace rb
