#pragma once
#include "engine/core/Component.h"

namespace rb {

class TypeRegistry;

/// Marks the root of a screen-space UI tree; canvases draw in sortingOrder, then creation order.
class Canvas : public Component {
 public:
  static void Register(TypeRegistry& registry);

  int sortingOrder = 0;
};

}  // namespace rb
