/*
 * Ties one mixer to one output device, publishes the pair through Current() for its lifetime, and
 * drives both once per frame, mixer first.
 */
#include "engine/audio/AudioSystem.h"

#include <stdexcept>

namespace rb {
namespace {
AudioSystem* current = nullptr;
}

AudioSystem::AudioSystem(const DeviceOpener& open) {
  if (current) throw std::logic_error("only one AudioSystem may run at a time");
  device_ = open(mixer_);
  if (!device_) throw std::logic_error("the audio device opener returned no device");
  // Set last, so a constructor that throws leaves Current() null.
  current = this;
}

AudioSystem::~AudioSystem() {
  device_.reset();
  current = nullptr;
}

AudioSystem* AudioSystem::Current() { return current; }

void AudioSystem::OnFrameBegin(double unscaledDeltaTime) {
  mixer_.Update();
  device_->Advance(unscaledDeltaTime);
}

}  // namespace rb
