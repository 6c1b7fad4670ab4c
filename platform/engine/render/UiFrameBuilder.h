#pragma once
#include "UiDrawList.h"
#include "UiRect.h"

namespace rb {

class GameObject;
class RenderAssets;
class UiEventSystem;
class World;
struct Rect;

/// Turns the UI components of the world into the frame's draw list, in UiOrder. Per element:
/// the Outline's backing (images), then Image, Slider (background and fill), InputField (box and
/// text or placeholder; a caret while focused), a Button with no Image of its own (a tinted box),
/// and Text last. Button tints (normal, highlighted, pressed, disabled) multiply the Image on the
/// same object.
class UiFrameBuilder {
 public:
  /// Reads button states from `events` when given (otherwise every button looks normal).
  UiFrameBuilder(RenderAssets& assets, const UiEventSystem* events)
      : assets_(assets), events_(events) {}

  /// Replaces `out` with the UI of `world`.
  void Build(const World& world, UiDrawList& out);
  /// A canvas rectangle (origin bottom-left, y up) as a draw-list rectangle (origin top-left).
  static UiRect ToDrawRect(const Rect& canvasRect);

 private:
  void AddElement(const GameObject& go, UiDrawList& out);

  RenderAssets& assets_;
  const UiEventSystem* events_;
};

}  // namespace rb
