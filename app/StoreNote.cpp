#include "app/StoreNote.h"

#include "engine/render/UiDrawList.h"

namespace rb {

void StoreNote::AppendUi(UiDrawList& out) {
  if (shownFor_ >= kSeconds) return;
  const UiRect strip{340.0f, 660.0f, 600.0f, 44.0f};  // reference pixels, origin top-left
  UiQuad back;
  back.rect = strip;
  back.color = {0.55f, 0.12f, 0.1f, 0.9f};
  out.Add(back);
  UiText note;
  note.text = kText;
  note.rect = strip;
  note.fontSize = 22.0f;
  note.align = UiTextAlign::Center;
  note.verticalAlign = UiTextVerticalAlign::Middle;
  out.Add(note);
}

}  // namespace rb
