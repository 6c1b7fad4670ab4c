#pragma once
#include <string>
#include <vector>

namespace rb {

/// Synthesises the sounds the game has no recordings for, by name, at AudioClip::kSampleRate.
/// The same name always gives the same samples.
class ClipGenerator {
 public:
  /// Fills `samples` for "beep", "click", "coin", "whoosh", "noise" or "tone:HERTZ:SECONDS";
  /// false with `error` set for any other name or a tone outside 1..20000 Hz, 0..60 s.
  static bool Generate(const std::string& name, std::vector<float>& samples, std::string& error);
};

}  // namespace rb
