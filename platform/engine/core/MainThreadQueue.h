#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace rb {

/// Work that other threads hand to the main thread; run at the start of each frame in the order
/// posted.
class MainThreadQueue {
 public:
  /// Queues `work`; safe from any thread.
  void Post(std::function<void()> work);
  /// Runs everything posted before this call, in order. Main thread only.
  void Drain();
  /// Number of queued items.
  size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> items_;
};

}  // namespace rb
