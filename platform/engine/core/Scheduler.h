#pragma once
#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"

namespace rb {

class Behaviour;
class GameObject;

/// Runs timed sequences and delayed calls by name.
///
/// A waiting sequence sits in exactly one place: the list of the frame it waits for, the list of
/// the coming end of frame, or the timers ordered by due time. Each pass resumes what is due in
/// start order (the order of ids), so runs repeat exactly. Stopping finds a sequence by its id
/// or through its object's list, then its entry by id in the ordered wait lists; a delayed call
/// is found through its behaviour's list. Nothing scans the whole schedule.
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
  size_t runningCount() const { return running_.size(); }

  /// Calls the registered action `method` of `owner` after `delay` seconds of game time.
  void Invoke(Behaviour& owner, std::string method, double delay);
  /// Cancels the pending delayed calls of `owner`.
  void CancelInvokes(const Behaviour& owner);

  /// Resumes sequences waiting for this frame or a time now passed, then due delayed calls.
  /// Runs once per frame, after the frame count has moved on.
  void ResumeFrame();
  /// Resumes sequences waiting for the end of the frame.
  void ResumeEndOfFrame();

  /// While held, the waits (for the next frame, the end of the frame, a time) and delayed calls
  /// begun by sequences and Invokes started meanwhile are set aside; ReleaseHeld lets them all
  /// begin at once, as if begun when it is called, in the order they were begun. A scene whose
  /// Starts run over several frames holds them so that they count from its last Starts.
  void HoldNewWaits(bool hold) { holding_ = hold; }
  void ReleaseHeld();

 private:
  friend struct SecondsAwaiter;
  friend struct Sequence::promise_type::FinalAwaiter;

  struct Timer {
    double resumeAt;
    std::uint64_t frame;  // the frame it began to wait in; due in a later one only
    SequenceId id;
    SequenceState* state;
    std::coroutine_handle<> waiting;  // the frame to resume
  };
  struct DelayedCall {
    Ref<Behaviour> owner;
    const Behaviour* ownerKey = nullptr;  // the key of callsOf_, valid even once owner is gone
    std::string method;
    double dueTime = 0;
    std::uint64_t frame = 0;
    std::uint64_t order = 0;  // Invoke order, which due calls keep
    std::size_t heapSlot = 0;
    std::size_t ownerSlot = 0;  // position in callsOf_[ownerKey]
    bool held = false;          // set aside by HoldNewWaits; dueTime is then the delay
  };

  void WaitSeconds(SequenceState& state, std::coroutine_handle<> waiting, double seconds);

  /// Points the awaiters at this scheduler's lists for the sequence `id`; gives back the context
  /// it replaced (a sequence may start another one).
  ResumeContext EnterResume(SequenceId id);
  /// Resumes every sequence in `list` in id order and empties it.
  void ResumeList(WaitList& list);
  /// Takes a finished or stopped sequence out of every list and queues it for Collect; a
  /// top-level sequence that ends calls it from its final suspension.
  void Doom(SequenceState& state);
  /// Takes a sequence out of the timers or blanks its entries in the wait lists.
  void Unwait(SequenceState& state);
  static void Blank(WaitList& list, SequenceId id);
  static void SortById(WaitList& list);
  /// Destroys the doomed sequences once no sequence is running below us.
  void Collect();
  static void Link(SequenceState& state);
  static void Unlink(SequenceState& state);

  void PushTimer(const Timer& timer);
  Timer RemoveTimer(std::size_t slot);
  bool CallBefore(std::size_t a, std::size_t b) const;
  void PushCall(std::size_t slot);
  void PopCall(std::size_t slot);
  void ReleaseCall(std::size_t slot);
  void RunDueCalls();

  const TimeState& time_;
  // Sequences waiting for the next frame, by the parity of the frame they wait for: the ones
  // waiting for this frame are resumed while the ones that began waiting this frame gather.
  WaitList frameLists_[2];
  // Sequences waiting for the end of the frame; each pass takes one list while sequences that
  // wait again gather in the other.
  WaitList endOfFrameLists_[2];
  int endOfFramePush_ = 0;
  std::vector<Timer> timers_;    // binary heap by (resumeAt, id)
  std::vector<Timer> deferred_;  // timers due in time but started this frame
  std::unordered_map<SequenceId, SequenceState*> running_;
  std::vector<SequenceState*> doomed_;
  SequenceId nextId_ = 1;
  int depth_ = 0;  // > 0 while sequences are being resumed or destroyed

  std::vector<DelayedCall> calls_;  // slots; a free one has no ownerKey
  std::vector<std::size_t> freeCalls_;
  std::vector<std::size_t> callHeap_;  // slots of pending calls, heap by (dueTime, order)
  std::unordered_map<const Behaviour*, std::vector<std::size_t>> callsOf_;
  std::vector<std::size_t> deferredCalls_;  // due in time but made this frame
  std::vector<DelayedCall> dueCalls_;
  std::uint64_t nextCallOrder_ = 0;

  // Set aside while holding: waits for the next frame and the end of the frame, timers (their
  // resumeAt the seconds to wait) and delayed calls (slots), each in the order begun.
  bool holding_ = false;
  WaitList heldNextFrame_;
  WaitList heldEndOfFrame_;
  std::vector<Timer> heldTimers_;
  std::vector<std::size_t> heldCalls_;
};

}  // namespace rb
