#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace rb {

/// Reads WAV files through SDL and converts them to the clip format (mono float, 44.1 kHz).
class SdlWavLoader {
 public:
  /// Largest sound file read: minutes of uncompressed sound.
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  /// Fills `samples` from `file` (a regular file of at most kMaxFileBytes); false with `error`
  /// naming the file when it cannot be read.
  static bool Load(const std::filesystem::path& file, std::vector<float>& samples,
                   std::string& error);
};

}  // namespace rb
