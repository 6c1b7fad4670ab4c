#pragma once

namespace rb {

/// A rectangle in 1280×720 reference pixels, origin at the top-left, y pointing down.
struct UiRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

}  // namespace rb
