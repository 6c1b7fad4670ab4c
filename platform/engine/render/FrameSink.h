#pragma once
#include "engine/render/QualityLevel.h"
#include "engine/render/RenderFrame.h"

namespace rb {

/// Where the scene renderer hands each finished frame: the GL renderer in the window, a null sink
/// headless, a capturing sink in tests.
class FrameSink {
 public:
  virtual ~FrameSink() = default;
  /// Shows (or records) one frame drawn at `level`.
  virtual void Present(const RenderFrame& frame, const QualityLevel& level) = 0;
};

}  // namespace rb
