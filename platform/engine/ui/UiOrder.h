#pragma once
#include <vector>

namespace rb {

class GameObject;
class World;

/// The order the UI draws in: root canvases by sortingOrder (ties in creation order), and inside
/// each the active elements of its hierarchy depth first, parents before children. Hit tests walk
/// the same list from the end, so what is drawn on top is hit first.
class UiOrder {
 public:
  /// Every active element under a root canvas (the canvas objects included), in draw order.
  static std::vector<GameObject*> Elements(const World& world);
};

}  // namespace rb
