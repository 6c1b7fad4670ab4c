/*
 * Reads a whole WAV file into memory, has SDL decode and convert it to mono float at the clip
 * rate, then limits the sample values. The caller's vector is touched only after every step that
 * can report an error, so a failed load leaves it as it was.
 */
#include "engine/backends/sdl/SdlWavLoader.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/FileReader.h"

#include "engine/audio/AudioClip.h"

namespace rb {

bool SdlWavLoader::Load(const std::filesystem::path& file, std::vector<float>& samples,
                        std::string& error) {
  std::string text, problem;
  if (FileReader::Read(file, kMaxFileBytes, text, problem) != FileReader::Status::Read) {
    error = "cannot read sound " + file.string() + ": it " + problem;
    return false;
  }
  SDL_AudioSpec source;
  Uint8* raw = nullptr;
  Uint32 rawBytes = 0;
  // The size fits an int because Read is given the 64 MiB limit. The 1 makes SDL close the stream
  // itself.
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(text.data(), static_cast<int>(text.size())), 1, &source,
                      &raw, &rawBytes)) {
    error = "cannot read sound " + file.string() + ": " + SDL_GetError();
    return false;
  }
  // Frees SDL's buffer on every return below.
  std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> wav(raw, &SDL_FreeWAV);

  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, AUDIO_F32SYS, 1,
                        AudioClip::kSampleRate) < 0) {
    error = "cannot convert sound " + file.string() + ": " + SDL_GetError();
    return false;
  }
  // SDL converts in place in a buffer big enough for the largest intermediate step.
  std::vector<Uint8> buffer(static_cast<size_t>(rawBytes) * static_cast<size_t>(cvt.len_mult));
  if (rawBytes > 0) std::memcpy(buffer.data(), wav.get(), rawBytes);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(rawBytes);
  // When no conversion is needed, the copied bytes are already in the clip format.
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = "cannot convert sound " + file.string() + ": " + SDL_GetError();
    return false;
  }
  // For example, 2000 bytes of 16-bit mono at the clip rate become 4000 bytes, or 1000 frames.
  size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : rawBytes;
  size_t frames = bytes / sizeof(float);
  if (frames == 0) {
    error = "sound " + file.string() + " has no samples";
    return false;
  }
  samples.resize(frames);
  std::memcpy(samples.data(), buffer.data(), frames * sizeof(float));
  // Float files may hold anything; keep the clip inside the range the mixer expects.
  for (float& v : samples) v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  return true;
}

}  // namespace rb
