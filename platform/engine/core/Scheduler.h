#pragma once
#include <coroutine>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace rb {

class Behaviour;
class GameObject;
struct TimeState;

/// Runs timed sequences and delayed calls by name.
class Scheduler {
 public:
  explicit Scheduler(const TimeState& time);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Runs `sequence` until its first wait and keeps it if it has not finished.
  SequenceId Start(Behaviour& owner, Sequence sequence);
  /// Ends one sequence.
  void Stop(SequenceId id);
  /// Ends every sequence started by `owner`.
  void StopAll(const Behaviour& owner);
  /// Ends every sequence whose owner sits on `object`.
  void StopOwnedBy(GameObject& object);
  /// Number of sequences still running.
  size_t runningCount() const;

  /// Calls the registered action `method` of `owner` after `delay` seconds of game time.
  void Invoke(Behaviour& owner, std::string method, double delay);
  /// Cancels the pending delayed calls of `owner`.
  void CancelInvokes(const Behaviour& owner);

  /// Resumes sequences waiting for the next frame or a time now passed, then due delayed calls.
  void ResumeFrame();
  /// Resumes sequences waiting for the end of the frame.
  void ResumeEndOfFrame();

 private:
  struct DelayedCall {
    Ref<Behaviour> owner;
    std::string method;
    double dueTime;
    std::uint64_t frame;
  };

  void Resume(SequenceState& state);
  void ResumeDue(bool endOfFrame);
  /// Queues a finished or stopped sequence for Collect.
  void Doom(SequenceState& state);
  /// Destroys the doomed sequences once no sequence is running below us.
  void Collect();
  static void Link(SequenceState& state);
  static void Unlink(SequenceState& state);
  bool Due(const SequenceState& state, bool endOfFrame) const;

  const TimeState& time_;
  // Resume order (start order); each state lives inside its own coroutine frame. Collected
  // entries become nullptr until the next compaction, so stopping many sequences stays linear.
  std::vector<SequenceState*> sequences_;
  std::size_t holes_ = 0;
  std::vector<SequenceState*> doomed_;
  std::vector<DelayedCall> delayedCalls_;
  SequenceId nextId_ = 1;
  int depth_ = 0;  // > 0 while sequences are being resumed
};

}  // namespace rb
