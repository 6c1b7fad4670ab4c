#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"

#include "engine/assets/FieldCodec.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace rb {

/// One named piece of music or sound: a clip and the source meant to play it.
struct AudioInstance {
  /// The clip, by asset name.
  std::shared_ptr<AudioClip> MusicClip;
  /// The source meant to play it.
  Ref<AudioSource> Source;
  /// The entry's name.
  std::string Name;
};

/// Scene form: {"MusicClip": "clip name" or null, "Source": object id or null, "Name": "..."};
/// every key is optional.
template <>
struct FieldCodec<AudioInstance> {
  /// Reads one entry; an unknown key or a value of the wrong type is a FieldError.
  static void Read(AudioInstance& out, const nlohmann::json& v, LoadContext& ctx);
  /// "Name (clip, source object)".
  static std::string Text(const AudioInstance& a);
};

}  // namespace rb
