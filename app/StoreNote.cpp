/*
 * Shows at most one warning per call, chosen from the store's state, with failed saves outranking
 * the read-only note.
 */
#include "app/StoreNote.h"

#include "engine/store/PrefsStore.h"

#include "app/FootNote.h"

namespace rb {
namespace {

constexpr glm::vec4 kWarningBand{0.55f, 0.12f, 0.1f, 0.9f};

}  // namespace

void StoreNote::AppendUi(UiDrawList& out) {
  if (store_.failedSaves() > 0) {
    AppendFootNote(out, {240.0f, 660.0f, 800.0f, 44.0f}, kWarningBand, kFailingText, 22.0f);
  } else if (store_.readOnly() && shownFor_ < kSeconds) {
    AppendFootNote(out, {340.0f, 660.0f, 600.0f, 44.0f}, kWarningBand, kText, 22.0f);
  }
}

}  // namespace rb
