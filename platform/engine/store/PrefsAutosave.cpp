#include "engine/store/PrefsAutosave.h"

#include "engine/store/PrefsStore.h"

namespace rb {
namespace {

// Frame times summed in floating point fall a hair short of the whole delay they add up to.
constexpr double kTolerance = 1e-6;

}  // namespace

PrefsAutosave::PrefsAutosave(PrefsStore& store, double delaySeconds)
    : store_(store), delaySeconds_(delaySeconds) {}

void PrefsAutosave::OnFrameBegin(double unscaledDeltaTime) {
  if (!store_.hasPendingWrites()) {
    pendingSeconds_ = 0;
    return;
  }
  // The writes were made during the frame that just ended at the latest, so its time counts.
  pendingSeconds_ += unscaledDeltaTime;
  if (pendingSeconds_ + kTolerance >= delaySeconds_) Flush();
}

void PrefsAutosave::Flush() {
  store_.Save();
  pendingSeconds_ = 0;
}

}  // namespace rb
