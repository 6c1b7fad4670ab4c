#pragma once
#include <string_view>

namespace rb {

/// Where the mixer's output goes: a sound card pulling frames on its own thread, or nothing.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Short name of the backend, for logs ("sdl", "null").
  virtual std::string_view name() const = 0;
  /// Called once a frame with the real seconds since the last frame. A device that pulls from
  /// the mixer on its own clock has nothing to do here.
  virtual void Advance(double /*seconds*/) {}
};

}  // namespace rb
