/*
 * Reads clips from scene JSON and samples their tracks during playback.
 * FieldCodec<AnimationClip>::Read checks the structure on the way down through ReadTrack, ReadKey
 * and ReadEvent; a bad field throws a FieldError, and each Within that it passes adds its place in
 * the data. Sampling repeats none of these checks: Segment relies on the non-empty, strictly
 * rising keys that ReadTrack enforces, and the player relies on events sorted by time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <initializer_list>

#include "engine/assets/FieldCodec.h"

namespace rb {
namespace {

void OnlyKeys(const nlohmann::json& v, std::initializer_list<std::string_view> allowed,
              const char* what) {
  if (!v.is_object()) throw FieldError(std::string("wrong type (expected ") + what + " object)");
  for (auto& [key, value] : v.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      throw FieldError("unknown field \"" + key + "\"");
    }
  }
}

/// Runs `read` and puts `where` in front of the message of a FieldError it throws.
template <class Read>
void Within(const std::string& where, Read&& read) {
  // Nested calls build a path from the outside in, such as "clip 'open': track 0: key 1: keys must
  // be in rising time order". Exceptions of other types pass through unchanged.
  try {
    read();
  } catch (const FieldError& e) {
    throw FieldError(where + ": " + e.what());
  }
}

float Time(const nlohmann::json& v, const char* key) {
  // Indexing a const json object with a missing key is undefined, so presence is checked first.
  if (!v.contains(key)) throw FieldError(std::string("missing \"") + key + "\"");
  const float t = codec::Number(v[key]);
  if (t < 0) throw FieldError(std::string("\"") + key + "\" must not be negative");
  return t;
}

Keyframe ReadKey(const nlohmann::json& v, TrackProperty property, LoadContext& ctx) {
  OnlyKeys(v, {"time", "value", "interpolation"}, "a key");
  Keyframe key;
  key.time = Time(v, "time");
  if (!v.contains("value")) throw FieldError("missing \"value\"");
  FieldCodec<Vector3>::Read(key.value, v["value"], ctx);
  if (v.contains("interpolation")) {
    FieldCodec<Interpolation>::Read(key.interpolation, v["interpolation"], ctx);
  }
  // Converted once at load, so that sampling can slerp without going through Euler angles.
  if (property == TrackProperty::LocalRotation) key.rotation = Rotation::Euler(key.value);
  return key;
}

TransformTrack ReadTrack(const nlohmann::json& v, LoadContext& ctx) {
  OnlyKeys(v, {"path", "property", "keys"}, "a track");
  TransformTrack track;
  if (v.contains("path")) FieldCodec<std::string>::Read(track.path, v["path"], ctx);
  if (!v.contains("property")) throw FieldError("missing \"property\"");
  FieldCodec<TrackProperty>::Read(track.property, v["property"], ctx);
  if (!v.contains("keys") || !v["keys"].is_array() || v["keys"].empty()) {
    throw FieldError("needs \"keys\", an array of at least one key");
  }
  for (size_t i = 0; i < v["keys"].size(); ++i) {
    Within("key " + std::to_string(i), [&] {
      Keyframe key = ReadKey(v["keys"][i], track.property, ctx);
      // Equal times are refused too, because Segment divides by the gap between neighbouring keys.
      if (!track.keys.empty() && key.time <= track.keys.back().time) {
        throw FieldError("keys must be in rising time order");
      }
      track.keys.push_back(key);
    });
  }
  return track;
}

ClipEvent ReadEvent(const nlohmann::json& v, LoadContext& ctx) {
  OnlyKeys(v, {"time", "action", "arg"}, "an event");
  ClipEvent event;
  event.time = Time(v, "time");
  if (!v.contains("action")) throw FieldError("missing \"action\"");
  FieldCodec<std::string>::Read(event.action, v["action"], ctx);
  if (v.contains("arg")) event.arg = ReadActionArg(v["arg"]);
  return event;
}

}  // namespace

ActionArg ReadActionArg(const nlohmann::json& v) {
  if (v.is_null()) return {};
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_string()) return v.get<std::string>();
  // Tested before is_number, which is true for integers as well: 2 becomes an int, 2.0 a float.
  if (v.is_number_integer()) {
    return static_cast<int>(
        codec::Integer(v, INT32_MIN, INT32_MAX, "wrong type (\"arg\" must be an integer)"));
  }
  if (v.is_number()) return codec::Number(v);
  throw FieldError("wrong type (\"arg\" must be a number, a string or true/false)");
}

float EaseInOut(float t) { return t * t * (3 - 2 * t); }

std::pair<size_t, float> TransformTrack::Segment(float time) const {
  // The first key after `time`; the segment starts one before it.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  if (next == keys.begin()) return {0, 0.0f};
  // At or past the last key the fraction is 0, which keeps the samplers from reading keys[index +
  // 1].
  if (next == keys.end()) return {keys.size() - 1, 0.0f};
  const Keyframe& from = *(next - 1);
  // With keys at 0, 1 and 3 and a time of 2, `next` is the key at 3, so the result is index 1 with
  // a fraction of 0.5 before easing.
  const float t = (time - from.time) / (next->time - from.time);
  const size_t index = static_cast<size_t>(next - keys.begin()) - 1;
  switch (from.interpolation) {
    case Interpolation::Linear:
      return {index, t};
    case Interpolation::EaseInOut:
      return {index, EaseInOut(t)};
    case Interpolation::Step:
      // A fraction of 0 holds this key's value until the next key's time is reached.
      return {index, 0.0f};
  }
  return {index, t};
}

Vector3 TransformTrack::SampleVector(float time) const {
  auto [index, t] = Segment(time);
  if (t <= 0) return keys[index].value;
  return glm::mix(keys[index].value, keys[index + 1].value, t);
}

Quaternion TransformTrack::SampleRotation(float time) const {
  auto [index, t] = Segment(time);
  if (t <= 0) return keys[index].rotation;
  return Rotation::Slerp(keys[index].rotation, keys[index + 1].rotation, t);
}

void FieldCodec<AnimationClip>::Read(AnimationClip& out, const nlohmann::json& v,
                                     LoadContext& ctx) {
  OnlyKeys(v, {"name", "length", "wrapMode", "tracks", "events"}, "a clip");
  // Filled locally and moved to `out` at the end, so a failed read leaves `out` as it was.
  AnimationClip clip;
  if (!v.contains("name")) throw FieldError("a clip needs a \"name\"");
  FieldCodec<std::string>::Read(clip.name, v["name"], ctx);
  Within("clip '" + clip.name + "'", [&] {
    if (v.contains("wrapMode")) FieldCodec<WrapMode>::Read(clip.wrapMode, v["wrapMode"], ctx);
    float last = 0;
    if (v.contains("tracks")) {
      if (!v["tracks"].is_array()) throw FieldError("\"tracks\" must be an array");
      for (size_t i = 0; i < v["tracks"].size(); ++i) {
        Within("track " + std::to_string(i), [&] {
          clip.tracks.push_back(ReadTrack(v["tracks"][i], ctx));
          last = std::max(last, clip.tracks.back().keys.back().time);
        });
      }
    }
    if (v.contains("events")) {
      if (!v["events"].is_array()) throw FieldError("\"events\" must be an array");
      for (size_t i = 0; i < v["events"].size(); ++i) {
        Within("event " + std::to_string(i),
               [&] { clip.events.push_back(ReadEvent(v["events"][i], ctx)); });
        last = std::max(last, clip.events.back().time);
      }
      // Stable, so events at the same time keep their order in the data. Sorting after the loop
      // keeps the index in error messages equal to the position in the data.
      std::stable_sort(clip.events.begin(), clip.events.end(),
                       [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    // Without "length", keys up to 1.5 and an event at 2 give a length of 2. A clip whose only
    // times are 0, or that has no times, comes to 0 and is refused below.
    clip.length = v.contains("length") ? Time(v, "length") : last;
    if (clip.length <= 0) throw FieldError("the length must be above 0");
    // Playback would never reach an event past the length. Keys past it are accepted, and still
    // shape the segment that crosses the end.
    for (const ClipEvent& e : clip.events) {
      if (e.time > clip.length) throw FieldError("an event lies beyond the clip's length");
    }
  });
  out = std::move(clip);
}

}  // namespace rb
