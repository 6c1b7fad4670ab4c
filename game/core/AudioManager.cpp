#include "AudioManager.h"

#include "assets/TypeRegistry.h"

namespace rb {

void AudioManager::Register(TypeRegistry& r) {
  r.Register<AudioManager>("AudioManager").Field("audioInstances", &AudioManager::audioInstances);
}

}  // namespace rb
