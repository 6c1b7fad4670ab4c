#pragma once
#include "engine/render/UiDrawList.h"

namespace rb {

/// A layer of the frame's UI: the world's canvases, or something not part of the world (the ads on
/// screen, say). The renderer asks each layer in order, so later layers draw above earlier ones.
class UiOverlay {
 public:
  virtual ~UiOverlay() = default;
  /// Appends this frame's quads and text.
  virtual void AppendUi(UiDrawList& out) = 0;
};

}  // namespace rb
