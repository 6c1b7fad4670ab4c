#pragma once
#include <cstdint>

#include "engine/render/FrameSink.h"

namespace rb {

/// The headless sink: draws nothing and counts the frames it was given.
class NullFrameSink : public FrameSink {
 public:
  /// Counts the frame.
  void Present(const RenderFrame& frame, const QualityLevel& level) override;
  /// Frames presented so far.
  std::uint64_t frames() const { return frames_; }

 private:
  std::uint64_t frames_ = 0;
};

}  // namespace rb
