#pragma once
#include "engine/render/UiDrawList.h"
#include "engine/render/UiOverlay.h"
#include "engine/render/UiRect.h"
#include "engine/ui/UiOrder.h"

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
/// same object. It is the renderer's first UI layer.
class UiFrameBuilder : public UiOverlay {
 public:
  /// Draws the UI of `world` with sprites from `assets`, reading button states from `events` when
  /// given (otherwise every button looks normal). None is owned.
  UiFrameBuilder(const World& world, RenderAssets& assets, const UiEventSystem* events)
      : world_(world), assets_(assets), events_(events) {}

  /// Appends the UI of the world.
  void AppendUi(UiDrawList& out) override;
  /// A canvas rectangle (origin bottom-left, y up) as a draw-list rectangle (origin top-left).
  static UiRect ToDrawRect(const Rect& canvasRect);

 private:
  void AddElement(const UiElement& element, UiDrawList& out);

  const World& world_;
  RenderAssets& assets_;
  const UiEventSystem* events_;
  UiOrder order_;
};

}  // namespace rb
