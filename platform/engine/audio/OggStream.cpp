/*
 * Streams music by decoding one packet at a time and copying from it as frames are asked for. Open
 * checks the comment header, then the decoder and the format, and hands the decoder with its
 * memory to the stream. Read keeps its place in the packet between calls, so a request may end
 * mid-packet or span several.
 */
#include "engine/audio/OggStream.h"

#define STB_VORBIS_HEADER_ONLY
#include <algorithm>
#include <cmath>
#include <fstream>
#include <stb_vorbis.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggVorbis.h"

namespace rb {
namespace {

// NaN and infinity become silence, since clamp would let a NaN through.
float Sample(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

}  // namespace

std::unique_ptr<OggStream> OggStream::Open(const std::filesystem::path& file, bool loop,
                                           std::string& error) {
  // The headers come first; 64 KiB holds them in any file the game ships.
  std::vector<unsigned char> head(64 * 1024);
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  std::string why;
  // A file that cannot be opened gives gcount() 0 and is refused here; one shorter than the buffer
  // is checked by the bytes it has.
  if (!OggVorbis::CheckHeaders(head.data(), static_cast<std::size_t>(in.gcount()), why)) {
    error = "cannot read music " + file.string() + ": " + why;
    return nullptr;
  }
  int code = 0;
  std::vector<char> arena(OggVorbis::kDecoderBytes);
  stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
  stb_vorbis* vorbis = stb_vorbis_open_filename(file.c_str(), &code, &alloc);
  if (!vorbis) {
    error =
        "cannot read music " + file.string() + " (stb_vorbis error " + std::to_string(code) + ")";
    return nullptr;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  if (info.sample_rate != AudioClip::kSampleRate || info.channels < 1 || info.channels > 2) {
    error = "cannot play music " + file.string() + ": " + std::to_string(info.channels) +
            " channels at " + std::to_string(info.sample_rate) + " Hz (wanted 1 or 2 at " +
            std::to_string(AudioClip::kSampleRate) + ")";
    stb_vorbis_close(vorbis);
    return nullptr;
  }
  // Moving the vector keeps its buffer where it is, so the decoder's pointers into the arena stay
  // valid.
  return std::unique_ptr<OggStream>(new OggStream(std::move(arena), vorbis, loop));
}

// The body runs before arena_ is destroyed, so the decoder closes while its memory still exists.
OggStream::~OggStream() { stb_vorbis_close(vorbis_); }

std::size_t OggStream::Read(float* out, std::size_t frames) {
  std::size_t done = 0;
  bool restarted = false;  // a loop that gives nothing after a restart has nothing to give
  while (done < frames) {
    // Both counts start at 0, so the first Read decodes a packet straight away.
    if (used_ == packetFrames_) {
      used_ = 0;
      packetFrames_ = stb_vorbis_get_frame_float(vorbis_, &channels_, &packet_);
      if (packetFrames_ > 0 && channels_ > 0) {
        restarted = false;
        continue;
      }
      packetFrames_ = 0;
      // A restart that yields no packet ends the read, or an empty looping file would spin here
      // forever. Any decoded packet clears the flag, so a short loop can restart many times in one
      // call.
      if (!loop_ || restarted || !stb_vorbis_seek_start(vorbis_)) return done;
      restarted = true;
      continue;
    }
    const auto n = std::min(frames - done, static_cast<std::size_t>(packetFrames_ - used_));
    const float* left = packet_[0] + used_;
    const float* right = packet_[channels_ > 1 ? 1 : 0] + used_;
    for (std::size_t i = 0; i < n; ++i) {
      out[2 * (done + i)] = Sample(left[i]);
      out[2 * (done + i) + 1] = Sample(right[i]);
    }
    used_ += static_cast<int>(n);
    done += n;
  }
  return done;
}

}  // namespace rb
