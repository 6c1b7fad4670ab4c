/*
 * Turns the UI elements of a world into a flat list of quads and texts to draw. AppendUi refreshes
 * the element order and passes each element to AddElement, which appends its parts back to front:
 * outline, image or plain button quad, slider, input field, label. Later entries are meant to
 * cover earlier ones, so the order of those steps is part of the result. Hover, press and focus
 * come from events_, which may be null; buttons then fall back to their interactable flag.
 */
#include "engine/ui/UiFrameBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

#include "engine/render/RenderAssets.h"
#include "engine/render/Viewport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"

namespace rb {
namespace {

glm::vec4 Vec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

UiTextAlign HorizontalOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
      return UiTextAlign::Left;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return UiTextAlign::Right;
    default:
      return UiTextAlign::Center;
  }
}

UiTextVerticalAlign VerticalOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight:
      return UiTextVerticalAlign::Top;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      return UiTextVerticalAlign::Bottom;
    default:
      return UiTextVerticalAlign::Middle;
  }
}

// Keeps the centre and moves each side by the same amount; a negative amount shrinks, so -8 turns
// 100 by 40 into 84 by 24.
UiRect Grow(const UiRect& r, float by) {
  return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

}  // namespace

// Layout measures y up from the bottom and drawing measures it down from the top, so the distance
// to the rectangle's top edge becomes its y. With a reference height of 720, y 50 and height 40
// give 720 - 90 = 630.
UiRect UiFrameBuilder::ToDrawRect(const Rect& r) {
  return {r.x, Viewport::kReferenceHeight - (r.y + r.height), r.width, r.height};
}

void UiFrameBuilder::AppendUi(UiDrawList& out) {
  order_.Refresh(world_, [&](const UiElement& element) { AddElement(element, out); });
}

void UiFrameBuilder::AddElement(const UiElement& element, UiDrawList& out) {
  if (!element.layout) return;
  const UiRect rect = ToDrawRect(element.rect);
  const Outline* outline = element.outline;
  if (outline && !outline->enabled()) outline = nullptr;
  const Button* button = element.button;
  if (button && !button->isActiveAndEnabled()) button = nullptr;

  // White leaves the image colour unchanged when there is no active button; otherwise the two
  // multiply, so 0.5 under a pressed 0.75 becomes 0.375.
  glm::vec4 tint{1.0f};
  if (button) {
    ButtonVisual visual =
        events_ ? events_->VisualOf(*button)
                : (button->interactable ? ButtonVisual::Normal : ButtonVisual::Disabled);
    switch (visual) {
      case ButtonVisual::Normal:
        tint = Vec(button->normalColor);
        break;
      case ButtonVisual::Highlighted:
        tint = Vec(button->highlightedColor);
        break;
      case ButtonVisual::Pressed:
        tint = Vec(button->pressedColor);
        break;
      case ButtonVisual::Disabled:
        tint = Vec(button->disabledColor);
        break;
    }
  }

  const Image* image = element.image;
  if (image && image->isActiveAndEnabled()) {
    if (outline) {
      // The larger of the two offsets, sign ignored, is used on all four sides: {1, -3} grows the
      // backing by 3. It is added before the image so that it lies behind it.
      const float by =
          std::max(std::abs(outline->effectDistance.x), std::abs(outline->effectDistance.y));
      UiQuad back;
      back.rect = Grow(rect, by);
      back.color = Vec(outline->effectColor);
      out.Add(back);
    }
    UiQuad quad;
    quad.rect = rect;
    quad.color = Vec(image->color) * tint;
    quad.texture = assets_.TextureNamed(image->sprite);
    if (image->type == ImageType::Filled && image->fillMethod != FillMethod::Radial360) {
      quad.fillMethod = image->fillMethod == FillMethod::Horizontal ? UiFillMethod::Horizontal
                                                                    : UiFillMethod::Vertical;
      quad.fillOrigin = image->fillOrigin == 0 ? UiFillOrigin::Start : UiFillOrigin::End;
      quad.fillAmount = image->fillAmount();
    }
    out.Add(quad);
  } else if (button) {
    // Reached when there is no active image: the button's state colour alone fills the rectangle.
    UiQuad quad;
    quad.rect = rect;
    quad.color = tint;
    out.Add(quad);
  }

  if (const Slider* slider = element.slider; slider && slider->isActiveAndEnabled()) {
    UiQuad back;
    back.rect = rect;
    back.color = Vec(slider->backgroundColor);
    out.Add(back);
    UiQuad fill;
    fill.rect = rect;
    // The left edge stays put and the right one follows the value: 200 wide at 0.25 gives 50.
    fill.rect.width = rect.width * slider->normalizedValue();
    fill.color = Vec(slider->fillColor);
    out.Add(fill);
  }

  if (const InputField* field = element.field; field && field->isActiveAndEnabled()) {
    if (!image) {
      UiQuad border;
      border.rect = rect;
      border.color = {0.25f, 0.25f, 0.3f, 1.0f};
      out.Add(border);
      UiQuad box;
      // Two pixels in on each side, which leaves the quad beneath visible as the border.
      box.rect = Grow(rect, -2.0f);
      box.color = field->interactable ? glm::vec4(1.0f) : glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
      out.Add(box);
    }
    // The field being typed into shows its text with a caret, never the placeholder.
    const bool focused = events_ && events_->focusedField() == field;
    const bool empty = field->text().empty() && !focused;
    UiText text;
    text.text = empty ? field->placeholder : field->text() + (focused ? "|" : "");
    text.rect = Grow(rect, -8.0f);
    // Half the height, held within 8 to 32: a field 40 high gets 20, one 100 high gets 32.
    text.fontSize = std::clamp(rect.height * 0.5f, 8.0f, 32.0f);
    text.color = empty ? glm::vec4(0.5f, 0.5f, 0.5f, 1.0f) : glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
    text.verticalAlign = UiTextVerticalAlign::Middle;
    // Only an unfocused field with neither text nor placeholder is empty here, as the caret counts
    // as text.
    if (!text.text.empty()) out.Add(text);
  }

  if (const Text* label = element.text; label && label->isActiveAndEnabled()) {
    // Returns from the whole function, so a part added after the label would be skipped for
    // elements whose label is empty.
    if (label->text().empty()) return;
    UiText text;
    text.text = label->text();
    text.rect = rect;
    text.fontSize = static_cast<float>(label->fontSize);
    text.face = label->font == FontFace::Mono ? UiFontFace::Mono : UiFontFace::Sans;
    text.color = Vec(label->color);
    text.align = HorizontalOf(label->alignment);
    text.verticalAlign = VerticalOf(label->alignment);
    text.wrap = label->wrap;
    if (outline) {
      text.outline = true;
      text.outlineColor = Vec(outline->effectColor);
      text.outlineWidth =
          std::max(std::abs(outline->effectDistance.x), std::abs(outline->effectDistance.y));
    }
    out.Add(text);
  }
}

}  // namespace rb
