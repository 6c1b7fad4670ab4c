#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace rb {

/// Reads WAV files through SDL and converts them to the clip format (mono float, 44.1 kHz).
class SdlWavLoader {
 public:
  /// Fills `samples` from `file`; false with `error` naming the file when it cannot be read.
  static bool Load(const std::filesystem::path& file, std::vector<float>& samples,
                   std::string& error);
};

}  // namespace rb
