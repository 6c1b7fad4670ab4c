/*
 * Makes the list of audio entries loadable from a scene; its elements are read by
 * FieldCodec<AudioInstance>.
 */
#include "game/core/AudioManager.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void AudioManager::Register(TypeRegistry& r) {
  r.Register<AudioManager>("AudioManager").Field("audioInstances", &AudioManager::audioInstances);
}

}  // namespace rb
