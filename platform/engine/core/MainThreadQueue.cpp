/*
 * Buffers callbacks under a mutex and runs them in batches.
 */
#include "engine/core/MainThreadQueue.h"

namespace rb {

void MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  items_.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Work runs unlocked, so it may call Post itself; such items wait for the next Drain.
    batch.swap(items_);
  }
  for (auto& work : batch) work();
}

size_t MainThreadQueue::size() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

}  // namespace rb
