#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioStream.h"

namespace rb {

/// A fixed ring of stereo frames between one writer (the game thread, filling it from an
/// AudioStream) and one reader (the audio callback). Its memory is taken once, when it is made;
/// neither side locks or allocates.
class AudioRing {
 public:
  explicit AudioRing(std::size_t frames) : data_(frames * 2), capacity_(frames) {}

  /// Reader: frames ready to be read.
  std::size_t Readable() const {
    return static_cast<std::size_t>(written_.load(std::memory_order_acquire) -
                                    read_.load(std::memory_order_relaxed));
  }
  /// Reader: the `i`-th readable frame (two floats), i < Readable().
  const float* Frame(std::size_t i) const {
    return &data_[((read_.load(std::memory_order_relaxed) + i) % capacity_) * 2];
  }
  /// Reader: drops the first `frames` readable frames.
  void Consume(std::size_t frames) { read_.fetch_add(frames, std::memory_order_release); }

  /// Writer: reads `stream` into the free space; false when the stream ended before filling it.
  bool Fill(AudioStream& stream) {
    const std::uint64_t written = written_.load(std::memory_order_relaxed);
    std::size_t space =
        capacity_ - static_cast<std::size_t>(written - read_.load(std::memory_order_acquire));
    std::uint64_t at = written;
    bool more = true;
    while (space > 0 && more) {
      const std::size_t offset = static_cast<std::size_t>(at % capacity_);
      const std::size_t want = std::min(space, capacity_ - offset);
      const std::size_t got = stream.Read(&data_[offset * 2], want);
      more = got == want;
      at += got;
      space -= got;
    }
    written_.store(at, std::memory_order_release);
    return more;
  }
  /// Empties the ring; only while the reader is held off (the mixer's lock).
  void Clear() { read_.store(written_.load(std::memory_order_relaxed), std::memory_order_relaxed); }

 private:
  std::vector<float> data_;
  std::size_t capacity_;
  std::atomic<std::uint64_t> written_{0};  // frames ever written
  std::atomic<std::uint64_t> read_{0};     // frames ever read
};

}  // namespace rb
