/*
 * Appends a coloured quad and then a centred text in the same rectangle; the quad goes in first,
 * so the text follows it in the list.
 */
#include "app/FootNote.h"

#include <utility>

#include "engine/render/UiDrawList.h"

namespace rb {

void AppendFootNote(UiDrawList& out, const UiRect& band, const glm::vec4& bandColor,
                    std::string text, float fontSize) {
  UiQuad back;
  back.rect = band;
  back.color = bandColor;
  out.Add(back);
  UiText note;
  note.text = std::move(text);
  note.rect = band;
  note.fontSize = fontSize;
  note.align = UiTextAlign::Center;
  note.verticalAlign = UiTextVerticalAlign::Middle;
  out.Add(note);
}

}  // namespace rb
