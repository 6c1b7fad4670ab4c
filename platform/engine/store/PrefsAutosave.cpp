#include "engine/store/PrefsAutosave.h"

#include <algorithm>

#include "engine/store/PrefsStore.h"

namespace rb {
namespace {

// Frame times summed in floating point fall a hair short of the whole delay they add up to.
constexpr double kTolerance = 1e-6;
// Doublings past this would only overflow towards the cap anyway.
constexpr int kMaxDoublings = 16;

}  // namespace

PrefsAutosave::PrefsAutosave(PrefsStore& store, double delaySeconds)
    : store_(store), delaySeconds_(delaySeconds) {}

double PrefsAutosave::RetryDelay() const {
  const int doublings = std::min(store_.failedSaves(), kMaxDoublings);
  return std::min(delaySeconds_ * static_cast<double>(1 << doublings),
                  std::max(delaySeconds_, kMaxRetrySeconds));
}

void PrefsAutosave::OnFrameBegin(double unscaledDeltaTime) {
  if (!store_.hasPendingWrites()) {
    pendingSeconds_ = 0;
    return;
  }
  // The writes were made during the frame that just ended at the latest, so its time counts.
  pendingSeconds_ += unscaledDeltaTime;
  if (pendingSeconds_ + kTolerance >= RetryDelay()) Flush();
}

void PrefsAutosave::Flush() {
  store_.Save();
  pendingSeconds_ = 0;
}

}  // namespace rb
