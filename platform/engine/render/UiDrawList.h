#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/UiQuad.h"
#include "engine/render/UiText.h"

namespace rb {

/// The UI of one frame: quads and text runs, drawn in the order they were added.
class UiDrawList {
 public:
  /// Appends a quad.
  void Add(const UiQuad& quad);
  /// Appends a text run.
  void Add(const UiText& text);
  /// Removes every entry.
  void Clear();

  /// Calls `onQuad(const UiQuad&)` or `onText(const UiText&)` for each entry, in order.
  template <class OnQuad, class OnText>
  void ForEach(OnQuad&& onQuad, OnText&& onText) const {
    for (const Entry& e : order_) {
      if (e.text) {
        onText(texts_[e.index]);
      } else {
        onQuad(quads_[e.index]);
      }
    }
  }

 private:
  struct Entry {
    bool text;
    uint32_t index;
  };
  std::vector<UiQuad> quads_;
  std::vector<UiText> texts_;
  std::vector<Entry> order_;
};

}  // namespace rb
