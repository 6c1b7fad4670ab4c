/*
 * Draws a fixed footnote each UI pass until shownFor_ reaches kSeconds, then nothing.
 */
#include "app/StoreNote.h"

#include "app/FootNote.h"

namespace rb {

void StoreNote::AppendUi(UiDrawList& out) {
  if (shownFor_ >= kSeconds) return;
  AppendFootNote(out, {340.0f, 660.0f, 600.0f, 44.0f}, {0.55f, 0.12f, 0.1f, 0.9f}, kText, 22.0f);
}

}  // namespace rb
