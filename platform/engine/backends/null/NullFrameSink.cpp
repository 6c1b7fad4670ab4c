/*
 * Presents frames by counting them, ignoring both frame and quality level.
 */
#include "engine/backends/null/NullFrameSink.h"

namespace rb {

void NullFrameSink::Present(const RenderFrame&, const QualityLevel&) { ++frames_; }

}  // namespace rb
