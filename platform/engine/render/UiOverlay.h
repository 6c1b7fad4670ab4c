#pragma once
#include "UiDrawList.h"

namespace rb {

/// Something drawn above the scene's UI that is not part of the world (the ads on screen, say).
class UiOverlay {
 public:
  virtual ~UiOverlay() = default;
  /// Appends this frame's quads and text after the scene's UI.
  virtual void AppendUi(UiDrawList& out) const = 0;
};

}  // namespace rb
