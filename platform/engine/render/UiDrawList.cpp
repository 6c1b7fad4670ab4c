/*
 * Quads and texts live in separate arrays, while a shared order list records how the two kinds
 * interleave.
 */
#include "engine/render/UiDrawList.h"

namespace rb {

void UiDrawList::Add(const UiQuad& quad) {
  // The size before the push is the index the new quad will get.
  order_.push_back({false, static_cast<uint32_t>(quads_.size())});
  quads_.push_back(quad);
}

void UiDrawList::Add(const UiText& text) {
  order_.push_back({true, static_cast<uint32_t>(texts_.size())});
  texts_.push_back(text);
}

void UiDrawList::Clear() {
  quads_.clear();
  texts_.clear();
  order_.clear();
}

}  // namespace rb
