#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/MathTypes.h"

namespace rb {

class TypeRegistry;

/// What a clip does when it reaches its end.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
template <>
struct EnumNames<WrapMode> {
  static constexpr std::array<std::string_view, 5> names = {"Default", "Once", "Loop", "PingPong",
                                                            "ClampForever"};
};

/// Playback state of one clip of a clip animation player.
struct AnimationState {
  std::string name;
  float length = 1;
  float time = 0;
  float speed = 1;
  float weight = 0;
  float targetWeight = 0;
  float fadeSpeed = 0;  // weight change per second while cross-fading
  bool enabled = false;
  WrapMode wrapMode = WrapMode::Default;
};

/// The simple clip animation player: named clips, play, cross-fade, wrap modes, per-clip time
/// and speed. Advance moves the clips; the animation system calls it every frame.
class Animation : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// Plays `clip` alone from its current time. False when there is no such clip.
  bool Play(std::string_view clip);
  /// Fades `clip` in and every other clip out over `fadeLength` seconds.
  bool CrossFade(std::string_view clip, float fadeLength = 0.3f);
  void Stop();
  bool IsPlaying(std::string_view clip) const;
  bool isPlaying() const;
  /// The state of a clip, or nullptr.
  AnimationState* State(std::string_view clip);
  const std::vector<AnimationState>& states() const { return states_; }

  /// Moves every enabled clip `dt` seconds on, honouring wrap modes and fades.
  void Advance(float dt);

  /// Wrap mode for clips whose own mode is Default.
  WrapMode wrapMode = WrapMode::Default;
  /// Clip names and lengths in seconds, from the scene.
  std::vector<std::string> clips;
  std::vector<float> clipLengths;

 private:
  void EnsureStates();
  std::vector<AnimationState> states_;
};

}  // namespace rb
