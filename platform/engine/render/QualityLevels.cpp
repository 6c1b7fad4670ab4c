#include "engine/render/QualityLevels.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace rb {

const std::vector<QualityLevel>& QualityLevels::All() {
  // Resolution scale and multisampling dominate the cost on a fill-rate bound renderer; shadows add
  // a depth pass plus filtered lookups, and every point light adds per-pixel work.
  static const std::vector<QualityLevel> levels = {
      {"Very Low", 0.5f, 1, false, 0, 0, 0.0f, 1},
      {"Low", 0.7f, 1, false, 0, 0, 0.0f, 2},
      {"Medium", 0.85f, 1, true, 1024, 0, 40.0f, 4},
      {"High", 1.0f, 2, true, 2048, 1, 60.0f, 8},
      {"Very High", 1.0f, 4, true, 2048, 1, 80.0f, 12},
      {"Ultra", 1.0f, 4, true, 4096, 2, 100.0f, 16},
  };
  return levels;
}

const QualityLevel& QualityLevels::Get(int index) {
  const auto& levels = All();
  const int last = static_cast<int>(levels.size()) - 1;
  if (index < 0 || index > last) {
    Log::Error("QualityLevels: level " + std::to_string(index) + " does not exist; using " +
               std::to_string(std::clamp(index, 0, last)));
  }
  return levels[static_cast<size_t>(std::clamp(index, 0, last))];
}

}  // namespace rb
