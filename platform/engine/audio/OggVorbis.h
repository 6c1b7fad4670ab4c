#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rb {

/// Decodes Ogg Vorbis sounds into clip samples: mono float at AudioClip::kSampleRate (channels
/// averaged, other rates resampled). Damaged or oversized data is refused, never trusted.
class OggVorbis {
 public:
  /// Longest sound a clip may hold, in seconds; longer ones are music and are streamed.
  static constexpr double kMaxClipSeconds = 60;
  /// Largest file read for a clip.
  static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
  /// Memory a decoder may use for its tables: it is given this much up front and takes nothing
  /// else, so a damaged header can neither ask for a huge block nor leave one behind.
  static constexpr std::size_t kDecoderBytes = 1024 * 1024;

  /// Most comments a sound's header may list. stb_vorbis trusts the comment header: a list too
  /// long for its memory is read after failing to allocate it, and a comment's length of 2^32 - 1
  /// overflows; so the header is checked before it sees it. Real files list a handful.
  static constexpr std::uint32_t kMaxComments = 1024;
  /// Checks the comment header in the first `size` bytes of an Ogg Vorbis file: false with
  /// `error` set when it is not a whole packet on the second page (as encoders write it; a
  /// picture embedded in a comment, which spans pages, is refused), lists more than
  /// kMaxComments, or a comment runs past the packet.
  static bool CheckHeaders(const unsigned char* bytes, std::size_t size, std::string& error);

  /// Reads `file` into `samples`; false with `error` naming the file when it cannot be read.
  static bool Load(const std::filesystem::path& file, std::vector<float>& samples,
                   std::string& error);
  /// Decodes `bytes` of an Ogg Vorbis file into `samples`; false with `error` set (the reason,
  /// without a file name) when they are not a sound.
  static bool Decode(const unsigned char* bytes, std::size_t size, std::vector<float>& samples,
                     std::string& error);
};

}  // namespace rb
