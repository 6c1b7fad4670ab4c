#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rb {

class AssetCache;

/// A sound: mono float samples in -1..1 at AudioClip::kSampleRate, decoded once when loaded (the
/// asset cache keeps it). Loaded from content/sounds/NAME.ogg or NAME.wav when that file exists
/// (the Ogg first), otherwise generated from its name ("beep",
/// "click", "coin", "whoosh", "noise", "tone:HERTZ:SECONDS").
class AudioClip {
 public:
  /// Frames per second of every clip and of the mixer output.
  static constexpr int kSampleRate = 44100;

  /// The clip named `name` (asset loader); nullptr with `error` set when it cannot be had.
  /// Decodes a sound file into clip samples (mono float at kSampleRate); false with `error`
  /// naming the file when it cannot be read.
  using FileDecoder = bool (*)(const std::filesystem::path& file, std::vector<float>& samples,
                               std::string& error);
  /// Sets how recorded sound files are read (the platform's decoder; none until the app sets it).
  static void SetFileDecoder(FileDecoder decoder);

  static std::shared_ptr<AudioClip> Load(AssetCache& cache, const std::string& name,
                                         std::string& error);

  /// A clip made in code from samples at kSampleRate.
  AudioClip(std::string name, std::vector<float> samples)
      : name_(std::move(name)), samples_(std::move(samples)) {}

  /// The asset name.
  const std::string& name() const { return name_; }
  /// The mono samples, one per frame.
  const std::vector<float>& samples() const { return samples_; }
  /// Number of frames.
  std::size_t frames() const { return samples_.size(); }
  /// Duration in seconds.
  float length() const { return static_cast<float>(samples_.size()) / kSampleRate; }

 private:
  std::string name_;
  std::vector<float> samples_;
};

}  // namespace rb
