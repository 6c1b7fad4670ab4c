#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioStream.h"

struct stb_vorbis;

namespace rb {

/// Music streamed from an Ogg Vorbis file, decoded a packet at a time as the mixer reads it
/// ahead (a mono file plays on both sides). A looping stream starts again at its end; a file
/// damaged part way ends there (and, looping, starts again from its beginning).
class OggStream : public AudioStream {
 public:
  /// Opens `file` (44.1 kHz, one or two channels); nullptr with `error` naming the file when it
  /// cannot be played.
  static std::unique_ptr<OggStream> Open(const std::filesystem::path& file, bool loop,
                                         std::string& error);
  ~OggStream() override;
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  std::size_t Read(float* out, std::size_t frames) override;

 private:
  OggStream(std::vector<char> arena, stb_vorbis* vorbis, bool loop)
      : arena_(std::move(arena)), vorbis_(vorbis), loop_(loop) {}
  std::vector<char> arena_;  // all the decoder's memory (OggVorbis::kDecoderBytes)
  stb_vorbis* vorbis_;
  bool loop_;
  int channels_ = 0;
  float** packet_ = nullptr;  // the decoded packet, valid until the next is decoded
  int packetFrames_ = 0;
  int used_ = 0;  // frames of the packet already read
};

}  // namespace rb
