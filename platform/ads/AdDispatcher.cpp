#include "ads/AdDispatcher.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace rb {
namespace {

// Simulated time is kept in whole microseconds so that repeated small advances add up exactly.
constexpr double kMicrosPerSecond = 1e6;
// Longest single step accepted; keeps the microsecond clock far from overflow.
constexpr double kMaxStepSeconds = 1e9;

std::int64_t ToMicros(double seconds) {
  return static_cast<std::int64_t>(std::llround(seconds * kMicrosPerSecond));
}

bool ValidSpan(double seconds) {
  return std::isfinite(seconds) && seconds >= 0.0 && seconds <= kMaxStepSeconds;
}

}  // namespace

AdDispatcher::AdDispatcher() {
  worker_ = std::thread([this] { Run(); });
  workerId_ = worker_.get_id();
}

AdDispatcher::~AdDispatcher() { Shutdown(); }

void AdDispatcher::Post(double delaySeconds, Task task) {
  if (!task) return;
  if (!ValidSpan(delaySeconds)) {
    Log::Error("Ads: delay of " + std::to_string(delaySeconds) + " s is not valid; using 0 s.");
    delaySeconds = 0.0;
  }
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    const std::int64_t due = BaseTime() + ToMicros(delaySeconds);
    queue_.emplace(std::make_pair(due, nextSequence_++), std::move(task));
    // The worker sleeps until an advance makes a task due; only a task due during an advance
    // that is already waiting needs it woken, and on the worker itself it is awake anyway.
    wake = advancing_ > 0 && !running_ && HasDueTask();
  }
  if (wake) wake_.notify_one();
}

void AdDispatcher::Advance(double seconds) {
  if (OnWorker()) {
    Log::Error("Ads: Advance called from an ads callback; ignored.");
    return;
  }
  if (!ValidSpan(seconds)) {
    Log::Error("Ads: cannot advance the ads clock by " + std::to_string(seconds) + " s; ignored.");
    return;
  }
  std::unique_lock lock(mutex_);
  if (stopped_) return;
  nowMicros_ += ToMicros(seconds);
  // Most frames make nothing due: then the worker sleeps on and the advance costs one lock.
  if (!running_ && !HasDueTask()) return;
  ++advancing_;
  wake_.notify_one();
  settled_.wait(lock, [this] { return stopped_ || (!running_ && !HasDueTask()); });
  --advancing_;
}

double AdDispatcher::Now() const {
  std::lock_guard lock(mutex_);
  return static_cast<double>(BaseTime()) / kMicrosPerSecond;
}

void AdDispatcher::AwaitRunningTask() {
  if (OnWorker()) return;
  std::lock_guard run(runMutex_);
}

void AdDispatcher::Shutdown() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  wake_.notify_all();
  settled_.notify_all();
  if (worker_.joinable()) worker_.join();
  // Dropped tasks are destroyed outside the lock: their captures may release SDK objects.
  decltype(queue_) dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(queue_);
  }
}

void AdDispatcher::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopped_ || (advancing_ > 0 && HasDueTask()); });
    if (stopped_) return;
    auto next = queue_.begin();
    runningDue_ = next->first.first;
    Task task = std::move(next->second);
    queue_.erase(next);
    running_ = true;
    lock.unlock();
    {
      std::lock_guard run(runMutex_);
      try {
        task();
      } catch (const std::exception& e) {
        Log::Error(std::string("Ads: a callback threw: ") + e.what());
      } catch (...) {
        Log::Error("Ads: a callback threw a non-standard exception.");
      }
      task = nullptr;
    }
    lock.lock();
    running_ = false;
    settled_.notify_all();
  }
}

bool AdDispatcher::HasDueTask() const {
  return !queue_.empty() && queue_.begin()->first.first <= nowMicros_;
}

std::int64_t AdDispatcher::BaseTime() const {
  return running_ && OnWorker() ? runningDue_ : nowMicros_;
}

}  // namespace rb
