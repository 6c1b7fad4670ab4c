#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/MathTypes.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"

namespace rb {

/// What a clip does when it reaches its end.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
template <>
struct EnumNames<WrapMode> {
  static constexpr std::array<std::string_view, 5> names = {"Default", "Once", "Loop", "PingPong",
                                                            "ClampForever"};
};

/// How a key moves on to the next key.
enum class Interpolation { Linear, EaseInOut, Step };
template <>
struct EnumNames<Interpolation> {
  static constexpr std::array<std::string_view, 3> names = {"Linear", "EaseInOut", "Step"};
};

/// The transform value a track drives.
enum class TrackProperty { LocalPosition, LocalRotation, LocalScale };
template <>
struct EnumNames<TrackProperty> {
  static constexpr std::array<std::string_view, 3> names = {"localPosition", "localRotation",
                                                            "localScale"};
};

/// One key of a track: a value at a time, and how the value moves on to the next key.
struct Keyframe {
  float time = 0;
  Vector3 value{0};                 // a position, a scale, or Euler angles in degrees
  Quaternion rotation{1, 0, 0, 0};  // the Euler angles as a rotation (rotation tracks)
  Interpolation interpolation = Interpolation::Linear;
};

/// Keys for one transform value of the animated object ("" as path) or of a descendant ("Arm",
/// "Arm/Forearm"). Keys are in time order; before the first key the first value holds, after
/// the last the last.
struct TransformTrack {
  std::string path;
  TrackProperty property = TrackProperty::LocalPosition;
  std::vector<Keyframe> keys;

  /// The position or scale at `time`.
  Vector3 SampleVector(float time) const;
  /// The rotation at `time`: key rotations slerp'd.
  Quaternion SampleRotation(float time) const;

 private:
  /// The key at or before `time` and the eased fraction toward the next one.
  std::pair<size_t, float> Segment(float time) const;
};

/// A named action called on the animated object's behaviours when playback passes `time`.
struct ClipEvent {
  float time = 0;
  std::string action;
  ActionArg arg;  // none, int, float, bool or string
};

/// A clip: a length, a wrap mode, transform tracks and events (events in time order).
struct AnimationClip {
  std::string name;
  float length = 1;
  WrapMode wrapMode = WrapMode::Default;
  std::vector<TransformTrack> tracks;
  std::vector<ClipEvent> events;
};

/// An event's argument in scene data: null, true/false, an integer, a number or a string.
ActionArg ReadActionArg(const nlohmann::json& v);

/// The ease-in-out curve (smoothstep) on a fraction 0..1.
float EaseInOut(float t);

/// A clip in scene data:
///   {"name": "open", "length": 1, "wrapMode": "Once",
///    "tracks": [{"path": "Lid", "property": "localRotation",
///                "keys": [{"time": 0, "value": [0, 0, 0], "interpolation": "EaseInOut"}, ...]}],
///    "events": [{"time": 0.5, "action": "Clank", "arg": 2}]}
/// "length" defaults to the last key or event time; "path" to the object itself; "wrapMode" to
/// the player's; "interpolation" to Linear. Rotation values are Euler angles in degrees.
template <>
struct FieldCodec<AnimationClip> {
  static void Read(AnimationClip& out, const nlohmann::json& v, LoadContext& ctx);
  static std::string Text(const AnimationClip& clip) { return clip.name; }
};

}  // namespace rb
