/*
 * Turns a compressed sound into mono samples at the clip rate. Load reads the file and passes its
 * bytes to Decode, which has CheckHeaders inspect the comment header before the decoder sees it.
 * Decoded packets are averaged to one channel, resampled if the rate differs, and finally clamped.
 * CheckHeaders needs only the start of a file, so OggStream uses it too.
 */
#include "engine/audio/OggVorbis.h"

#define STB_VORBIS_HEADER_ONLY
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stb_vorbis.h>

#include "engine/audio/AudioClip.h"

namespace rb {
namespace {

// Closes the decoder on every return path of Decode.
struct Closer {
  void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

// Linear interpolation from `rate` to the clip rate.
std::vector<float> Resample(const std::vector<float>& in, unsigned rate) {
  // Input samples per output sample: 22050 Hz against 44100 gives 0.5, so 3 samples become 6.
  const double step = static_cast<double>(rate) / AudioClip::kSampleRate;
  const auto frames = static_cast<std::size_t>(static_cast<double>(in.size()) / step);
  std::vector<float> out(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double at = static_cast<double>(i) * step;
    const auto j = static_cast<std::size_t>(at);
    const float t = static_cast<float>(at - static_cast<double>(j));
    // The last input sample has no successor and is held: with 3 samples and step 0.5, output 5
    // falls at 2.5 and takes in[2] unchanged.
    const float next = j + 1 < in.size() ? in[j + 1] : in[j];
    out[i] = in[j] + t * (next - in[j]);
  }
  return out;
}

}  // namespace

bool OggVorbis::CheckHeaders(const unsigned char* bytes, std::size_t size, std::string& error) {
  // The comment packet: 0x03 "vorbis", the vendor's length and text, then the comment count.
  static constexpr unsigned char kMarker[] = {3, 'v', 'o', 'r', 'b', 'i', 's'};
  auto u32 = [&](const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  };
  // An Ogg page: "OggS", 22 bytes, the segment count, the segment sizes, then the data.
  auto page = [&](std::size_t at, std::size_t& data, std::size_t& segments) {
    // The fixed part is 4 + 22 + 1 = 27 bytes, and its length is tested before any of it is read.
    if (size < at + 27 || std::memcmp(bytes + at, "OggS", 4) != 0) return false;
    segments = bytes[at + 26];
    data = at + 27 + segments;
    // True only when the whole segment table is present, so callers may index it up to segments.
    return size >= data;
  };
  // The comment packet must open the second page and end on it, as encoders write it, so the
  // bytes checked here are the ones stb_vorbis reads (it follows a packet across pages).
  std::size_t data = 0, segments = 0, second = 0;
  if (!page(0, data, segments)) {
    error = "not an Ogg file";
    return false;
  }
  second = data;
  // The second page starts after the first page's data: one segment of 30 bytes puts data at 28
  // and second at 58.
  for (std::size_t i = 0; i < segments; ++i) second += bytes[27 + i];
  std::size_t packet = 0;
  bool ends = false;
  if (page(second, data, segments)) {
    // A segment of 255 bytes means the packet goes on, and a smaller one ends it: sizes 255, 255,
    // 40 make a packet of 550. If every segment is 255, ends stays false and the header is
    // refused.
    for (std::size_t i = 0; i < segments && !ends; ++i) {
      packet += bytes[second + 27 + i];
      ends = bytes[second + 27 + i] < 255;
    }
  }
  if (!ends || size < data + packet || packet < sizeof kMarker ||
      std::memcmp(bytes + data, kMarker, sizeof kMarker) != 0) {
    error = "no Vorbis comment header on the second page";
    return false;
  }
  const unsigned char* at = bytes + data;
  const unsigned char* end = at + packet;
  // 7 marker bytes and the 4-byte vendor length must be there before u32 reads that length.
  if (end - at < 11) {
    error = "no Vorbis comment header";
    return false;
  }
  const std::uint32_t vendor = u32(at + 7);
  // The vendor text and the 4-byte comment count must both fit. A 30-byte packet leaves 19 after
  // the first 11, so a vendor text of 15 just fits.
  if (static_cast<std::size_t>(end - at - 11) < std::size_t{vendor} + 4) {
    error = "no Vorbis comment header";
    return false;
  }
  const unsigned char* p = at + 11 + vendor;
  const std::uint32_t comments = u32(p);
  p += 4;
  if (comments > kMaxComments) {
    error = "the header lists " + std::to_string(comments) + " comments (at most " +
            std::to_string(kMaxComments) + ")";
    return false;
  }
  for (std::uint32_t i = 0; i < comments; ++i) {
    // The first test makes sure the length itself can be read and keeps the subtraction from going
    // negative. Comparing with the bytes left, before p moves, means p never passes end.
    if (end - p < 4 || static_cast<std::size_t>(end - p - 4) < u32(p)) {
      error = "comment " + std::to_string(i + 1) + " runs past the header";
      return false;
    }
    p += 4 + u32(p);
  }
  return true;
}

bool OggVorbis::Decode(const unsigned char* bytes, std::size_t size, std::vector<float>& samples,
                       std::string& error) {
  // Cleared first, so every failure in Decode leaves samples empty. Load can fail before reaching
  // this, and then samples keeps its old contents.
  samples.clear();
  // This bound also keeps size within int for the cast below.
  if (size > kMaxFileBytes) {
    error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return false;
  }
  if (!CheckHeaders(bytes, size, error)) return false;
  int code = 0;
  // Declared before the decoder, so it is destroyed after the decoder has closed.
  std::vector<char> arena(kDecoderBytes);
  stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
  std::unique_ptr<stb_vorbis, Closer> vorbis(
      stb_vorbis_open_memory(bytes, static_cast<int>(size), &code, &alloc));
  if (!vorbis) {
    error = "not an Ogg Vorbis sound (stb_vorbis error " + std::to_string(code) + ")";
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
  // These bounds also keep Resample's step between about 0.02 and 4.4.
  if (info.channels < 1 || info.sample_rate < 1000 || info.sample_rate > 192000) {
    error = "unsupported format (" + std::to_string(info.channels) + " channels at " +
            std::to_string(info.sample_rate) + " Hz)";
    return false;
  }
  // Counted in mono samples at the source rate: 60 s at 48000 Hz allows 2,880,000.
  const auto limit = static_cast<std::size_t>(kMaxClipSeconds * info.sample_rate);
  int channels = 0;
  float** output = nullptr;
  while (int frames = stb_vorbis_get_frame_float(vorbis.get(), &channels, &output)) {
    // Tested before the packet is added, so samples never grows past the limit.
    if (samples.size() + static_cast<std::size_t>(frames) > limit) {
      error = "longer than " + std::to_string(static_cast<int>(kMaxClipSeconds)) + " s";
      samples.clear();
      return false;
    }
    for (int i = 0; i < frames; ++i) {
      float sum = 0;
      for (int c = 0; c < channels; ++c) sum += output[c][i];
      samples.push_back(sum / static_cast<float>(channels));
    }
  }
  // A stream cut short or corrupt part way simply ends; only a sound with nothing in it fails.
  if (samples.empty()) {
    error =
        "no samples (stb_vorbis error " + std::to_string(stb_vorbis_get_error(vorbis.get())) + ")";
    return false;
  }
  if (info.sample_rate != AudioClip::kSampleRate) samples = Resample(samples, info.sample_rate);
  // Resample rounds its length down, so a single sample at 192000 Hz gives none.
  if (samples.empty()) {
    error = "too short to resample";
    return false;
  }
  // Done after resampling, so values interpolated from a NaN or infinite sample are caught as
  // well.
  for (float& v : samples) v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  return true;
}

bool OggVorbis::Load(const std::filesystem::path& file, std::vector<float>& samples,
                     std::string& error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  if (ec || !in) {
    error = "cannot open sound " + file.string();
    return false;
  }
  // Decode has the same limit, but testing here avoids reading an oversized file into memory.
  if (size > kMaxFileBytes) {
    error = "cannot read sound " + file.string() + ": larger than " +
            std::to_string(kMaxFileBytes) + " bytes";
    return false;
  }
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
  std::string why;
  if (!Decode(bytes.data(), bytes.size(), samples, why)) {
    error = "cannot read sound " + file.string() + ": " + why;
    return false;
  }
  return true;
}

}  // namespace rb
