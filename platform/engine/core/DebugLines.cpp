/*
 * Gathers coloured line segments into a list and finds the running engine's list through
 * EngineContext.
 */
#include "engine/core/DebugLines.h"

#include <stdexcept>

#include "engine/core/EngineContext.h"

namespace rb {

bool DebugLines::anyShown() const {
  for (bool shown : shown_)
    if (shown) return true;
  return false;
}

void DebugLines::Add(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color) {
  lines_.push_back({from, to, color});
}

// Taking an edge only from the corner whose bit is clear adds it once: corner 5 (101) adds just
// the edge to 7 (111).
void DebugLines::AddBox(const std::array<glm::vec3, 8>& c, const glm::vec4& color) {
  // Each edge joins two corners that differ in exactly one bit.
  for (int a = 0; a < 8; ++a)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(a & bit)) Add(c[a], c[a | bit], color);
}

DebugLines& DebugLines::Current() {
  DebugLines* lines = EngineContext::Current().debugLines;
  if (!lines) throw std::logic_error("the running engine has no debug lines");
  return *lines;
}

}  // namespace rb
