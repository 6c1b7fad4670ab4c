/*
 * Converts an audio entry from its JSON object and formats it as text, handing each member to the
 * codec of its own type. Reading is all or nothing: the target changes only after every key has
 * been accepted.
 */
#include "game/core/AudioInstance.h"

namespace rb {

void FieldCodec<AudioInstance>::Read(AudioInstance& out, const nlohmann::json& v,
                                     LoadContext& ctx) {
  if (!v.is_object()) {
    throw FieldError("wrong type (expected {\"MusicClip\": ..., \"Source\": ..., \"Name\": ...})");
  }
  // Keys missing from the JSON leave these defaults, which then replace whatever the target held.
  AudioInstance entry;
  for (auto& [key, value] : v.items()) {
    try {
      if (key == "MusicClip") {
        FieldCodec<std::shared_ptr<AudioClip>>::Read(entry.MusicClip, value, ctx);
      } else if (key == "Source") {
        FieldCodec<Ref<AudioSource>>::Read(entry.Source, value, ctx);
      } else if (key == "Name") {
        FieldCodec<std::string>::Read(entry.Name, value, ctx);
      } else {
        throw FieldError("unknown field");
      }
    } catch (const FieldError& e) {
      // Puts the key in front, so an unknown "Foo" is reported as "Foo: unknown field".
      throw FieldError(key + ": " + e.what());
    }
  }
  out = std::move(entry);
}

std::string FieldCodec<AudioInstance>::Text(const AudioInstance& a) {
  return a.Name + " (" + FieldCodec<std::shared_ptr<AudioClip>>::Text(a.MusicClip) + ", " +
         FieldCodec<Ref<AudioSource>>::Text(a.Source) + ")";
}

}  // namespace rb
