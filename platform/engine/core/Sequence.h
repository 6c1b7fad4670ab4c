#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace rb {

class Behaviour;
class GameObject;

/// Identifies a running sequence for StopCoroutine.
using SequenceId = std::uint64_t;

class Scheduler;
struct SequenceState;

/// One waiting sequence: the frame to resume (its innermost suspended one) and its id. A stopped
/// sequence's entry resumes a no-op frame instead and keeps its id, so a pass needs no checks
/// and the list stays ordered.
struct WaitEntry {
  std::coroutine_handle<> frame;
  SequenceId id;
};

/// Sequences waiting for the same moment, in the order they began to wait.
class WaitList {
 public:
  void Enter(SequenceId id, std::coroutine_handle<> frame) {
    if (id < lastId_) inIdOrder_ = false;
    lastId_ = id;
    // Growing is out of line, which keeps the inlined awaiters short.
    if (count_ == slots_.size()) [[unlikely]]
      Grow();
    slots_[count_++] = {frame, id};
  }
  /// The entry of sequence `id`, or null; the entries must be in id order.
  WaitEntry* Find(SequenceId id);
  WaitEntry* begin() { return slots_.data(); }
  WaitEntry* end() { return slots_.data() + count_; }
  /// Entries were added in id order, or have been put in it since.
  bool inIdOrder() const { return inIdOrder_; }
  void MarkInIdOrder() { inIdOrder_ = true; }
  void Clear() {
    count_ = 0;
    finger_ = 0;
    lastId_ = 0;
    inIdOrder_ = true;
  }

 private:
  void Grow();
  std::vector<WaitEntry> slots_;  // the first count_ are entries
  std::size_t count_ = 0;
  std::size_t finger_ = 0;  // where the last Find ended
  SequenceId lastId_ = 0;   // id of the last entry added
  bool inIdOrder_ = true;
};

/// What a waiting sequence needs to know: the lists it may wait in and its own id. A sequence
/// waits only while it runs, and it runs only when its scheduler resumes it, so the scheduler
/// sets this around every resume and the awaiters read nothing from the sequence's frame.
struct ResumeContext {
  WaitList* nextFrame = nullptr;
  WaitList* endOfFrame = nullptr;
  SequenceId id = 0;
};
/// The context of the sequence running now.
inline ResumeContext currentResume;

/// Book-keeping of one running top-level sequence. It lives in the promise of that sequence's
/// own coroutine frame, so a sequence costs a single allocation.
struct SequenceState {
  static constexpr std::size_t kNoTimer = static_cast<std::size_t>(-1);
  SequenceId id = 0;
  Scheduler* scheduler = nullptr;
  std::size_t timerSlot = kNoTimer;  // its place in the scheduler's timers, if it waits one
  bool doomed = false;               // queued for the scheduler to destroy
  std::coroutine_handle<> top;
  GameObject* ownerObject = nullptr;
  Ref<Behaviour> owner;
  // Neighbours in the owner object's list of sequences, so stopping them needs no search.
  SequenceState* previousOfObject = nullptr;
  SequenceState* nextOfObject = nullptr;
};

/// A timed sequence: a coroutine that waits with `co_await seconds(t)`, `co_await nextFrame()`,
/// `co_await endOfFrame()` or `co_await` another Sequence, driven by the engine's frame loop.
class Sequence {
 public:
  struct promise_type {
    SequenceState* state = nullptr;  // the running top-level sequence this frame belongs to
    SequenceState own;               // used when this frame is the top-level one
    std::coroutine_handle<> parent;  // set while awaited by another sequence
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  /// Gives up ownership of the coroutine frame.
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a sequence runs it to completion inside the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() noexcept {}

 private:
  Handle handle_;
};

/// Waits a number of seconds of game time; see seconds().
struct SecondsAwaiter {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) noexcept;
  void await_resume() noexcept {}
};
/// Waits for the next frame; see nextFrame().
struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) noexcept {
    currentResume.nextFrame->Enter(currentResume.id, h);
  }
  void await_resume() noexcept {}
};
/// Waits for the end of the frame; see endOfFrame().
struct EndOfFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) noexcept {
    currentResume.endOfFrame->Enter(currentResume.id, h);
  }
  void await_resume() noexcept {}
};

/// Waits `s` seconds of game time (always at least until the next frame).
inline SecondsAwaiter seconds(double s) { return {s}; }
/// Waits until the next frame, after its Updates.
inline NextFrameAwaiter nextFrame() { return {}; }
/// Waits until the end of the current frame, after rendering.
inline EndOfFrameAwaiter endOfFrame() { return {}; }

}  // namespace rb
