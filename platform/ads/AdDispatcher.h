#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace rb {

/// The SDK's one worker thread and its simulated clock. Tasks are posted for a simulated time and
/// run on the worker, in time order (post order for equal times), only while the host advances the
/// clock: Advance returns once every task due by the new time has run, so the frame in which a
/// callback arrives does not depend on thread scheduling. The worker sleeps until an advance makes
/// a task due, so a frame with nothing due does not wake it.
class AdDispatcher {
 public:
  /// A unit of work for the worker.
  using Task = std::function<void()>;

  /// Starts the worker thread; the clock starts at 0.
  AdDispatcher();
  /// Shuts down.
  ~AdDispatcher();
  AdDispatcher(const AdDispatcher&) = delete;
  AdDispatcher& operator=(const AdDispatcher&) = delete;

  /// Runs `task` on the worker `delaySeconds` of simulated time after now. On the worker, "now" is
  /// the time of the task being run. Ignored after Shutdown.
  void Post(double delaySeconds, Task task);
  /// Moves the clock forward and blocks until every task due by the new time has run. Not allowed
  /// on the worker thread (it would wait for itself).
  void Advance(double seconds);
  /// Simulated seconds: on the worker the time of the running task, elsewhere the clock.
  double Now() const;
  /// The worker thread's id.
  std::thread::id WorkerId() const { return workerId_; }
  /// True on the worker thread.
  bool OnWorker() const { return std::this_thread::get_id() == workerId_; }
  /// Waits until the task running on the worker, if any, has returned; returns at once on the
  /// worker itself. Destroy/remove operations call it so that no callback runs after they return.
  void AwaitRunningTask();
  /// Stops the worker, joins it and drops every pending task. Safe to call twice; must not be
  /// called from a task.
  void Shutdown();

 private:
  void Run();
  bool HasDueTask() const;
  std::int64_t BaseTime() const;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable settled_;
  std::map<std::pair<std::int64_t, std::uint64_t>, Task> queue_;
  std::int64_t nowMicros_ = 0;
  std::int64_t runningDue_ = 0;
  std::uint64_t nextSequence_ = 0;
  int advancing_ = 0;
  bool running_ = false;
  bool stopped_ = false;
  std::mutex runMutex_;
  std::thread worker_;
  std::thread::id workerId_;
};

}  // namespace rb
