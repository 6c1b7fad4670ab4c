// Feeds each input to the Ogg Vorbis decoder as a sound file: it must refuse what is not a sound,
// and decode what is into samples inside -1..1.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/OggVorbis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<float> samples;
  std::string error;
  if (!rb::OggVorbis::Decode(data, size, samples, error)) return 0;
  for (float v : samples) {
    if (!(v >= -1.0f && v <= 1.0f)) std::abort();
  }
  return 0;
}
