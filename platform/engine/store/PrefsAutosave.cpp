#include "engine/store/PrefsAutosave.h"

#include "engine/store/PrefsStore.h"

namespace rb {

PrefsAutosave::PrefsAutosave(PrefsStore& store, double delaySeconds)
    : store_(store), delaySeconds_(delaySeconds) {}

void PrefsAutosave::OnFrameBegin(double unscaledDeltaTime) {
  if (!store_.hasPendingWrites()) {
    pendingSeconds_ = 0;
    return;
  }
  // The writes were made during the frame that just ended at the latest, so its time counts.
  pendingSeconds_ += unscaledDeltaTime;
  if (pendingSeconds_ >= delaySeconds_) Flush();
}

void PrefsAutosave::Flush() {
  store_.Save();
  pendingSeconds_ = 0;
}

}  // namespace rb
