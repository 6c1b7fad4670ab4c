#pragma once
#include <vector>

#include "engine/render/QualityLevel.h"

namespace rb {

/// The six quality levels, from "Very Low" (index 0) to "Ultra" (index 5); each level costs at
/// least as much as the one below it.
class QualityLevels {
 public:
  /// All levels, cheapest first.
  static const std::vector<QualityLevel>& All();
  /// The level at `index`; an index out of range is logged and clamped to the table.
  static const QualityLevel& Get(int index);
};

}  // namespace rb
