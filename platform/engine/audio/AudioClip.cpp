#include "engine/audio/AudioClip.h"

#include <filesystem>

#include "engine/assets/AssetCache.h"
#include "engine/audio/ClipGenerator.h"
#include "engine/audio/OggVorbis.h"

namespace rb {
namespace {
AudioClip::FileDecoder decoder = nullptr;
}

void AudioClip::SetFileDecoder(FileDecoder fileDecoder) { decoder = fileDecoder; }

std::shared_ptr<AudioClip> AudioClip::Load(AssetCache& cache, const std::string& name,
                                           std::string& error) {
  // A recorded file wins over a generated sound of the same name, so art can replace a beep;
  // Ogg Vorbis (the shipped sounds) before WAV.
  const std::filesystem::path sounds = cache.contentDir() / "sounds";
  std::filesystem::path ogg = sounds / (name + ".ogg"), file = sounds / (name + ".wav");
  std::error_code ec;
  std::vector<float> samples;
  if (std::filesystem::is_regular_file(ogg, ec)) {
    if (!OggVorbis::Load(ogg, samples, error)) return nullptr;
  } else if (std::filesystem::is_regular_file(file, ec)) {
    if (!decoder) {
      error = "sound file " + file.string() + " cannot be read: no sound file decoder is installed";
      return nullptr;
    }
    if (!decoder(file, samples, error)) return nullptr;
  } else if (!ClipGenerator::Generate(name, samples, error)) {
    error = "sound '" + name + "' not found (no " + file.string() + "; " + error + ")";
    return nullptr;
  }
  return std::make_shared<AudioClip>(name, std::move(samples));
}

}  // namespace rb
