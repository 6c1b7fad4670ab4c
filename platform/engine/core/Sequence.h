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

/// One waiting sequence: the frame to resume (its innermost suspended one) and its book-keeping.
/// A stopped sequence's entry resumes a no-op frame instead, so a pass needs no checks.
struct WaitEntry {
  std::coroutine_handle<> frame;
  SequenceState* state;  // null once stopped
};

/// Sequences waiting for the same moment, in the order they began to wait. Stopping a waiting
/// sequence blanks its entry, so stopping never shifts the list.
struct WaitList {
  std::vector<WaitEntry> entries;
  SequenceId lastId = 0;  // id of the last entry added
  bool inIdOrder = true;  // entries were added in id order

  inline void Enter(SequenceState& state, std::coroutine_handle<> frame);
};

/// The lists of sequences waiting for a frame or for the end of one, which the awaiters enter
/// inline: entering the next frame's list is most of what a resume costs.
class WaitLists {
 public:
  explicit WaitLists(const std::uint64_t& frameCount) : frameCount_(frameCount) {}
  /// The list of sequences waiting for the frame after this one.
  WaitList& NextFrameList() { return frameLists_[(frameCount_ + 1) & 1]; }
  /// The list of sequences waiting for the coming end-of-frame pass.
  WaitList& EndOfFrameList() { return endOfFrameLists_[endOfFramePush_]; }

 protected:
  const std::uint64_t& frameCount_;
  // Sequences waiting for the next frame, by the parity of the frame they wait for: the ones
  // waiting for this frame are resumed while the ones that began waiting this frame gather.
  WaitList frameLists_[2];
  // Sequences waiting for the end of the frame; each pass takes one list while sequences that
  // wait again gather in the other.
  WaitList endOfFrameLists_[2];
  int endOfFramePush_ = 0;
};

/// Book-keeping of one running top-level sequence. It lives in the promise of that sequence's
/// own coroutine frame, so resuming touches a single allocation.
struct SequenceState {
  static constexpr std::size_t kNoTimer = static_cast<std::size_t>(-1);
  // What every frame's resume pass reads and writes comes first, in one cache line.
  WaitLists* lists = nullptr;
  WaitList* waitList = nullptr;  // the list it waits in, if any
  std::size_t waitSlot = 0;      // its entry in waitList
  SequenceId id = 0;
  std::size_t timerSlot = kNoTimer;  // its place in the scheduler's timers, if it waits one
  Scheduler* scheduler = nullptr;
  bool doomed = false;  // queued for the scheduler to destroy
  // Book-keeping for starting and stopping.
  std::coroutine_handle<> top;
  GameObject* ownerObject = nullptr;
  Ref<Behaviour> owner;
  // Neighbours in the owner object's list of sequences, so stopping them needs no search.
  SequenceState* previousOfObject = nullptr;
  SequenceState* nextOfObject = nullptr;
};

void WaitList::Enter(SequenceState& state, std::coroutine_handle<> frame) {
  state.waitList = this;
  state.waitSlot = entries.size();
  if (state.id < lastId) inIdOrder = false;
  lastId = state.id;
  entries.push_back({frame, &state});
}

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
    SequenceState& state = *h.promise().state;
    state.lists->NextFrameList().Enter(state, h);
  }
  void await_resume() noexcept {}
};
/// Waits for the end of the frame; see endOfFrame().
struct EndOfFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) noexcept {
    SequenceState& state = *h.promise().state;
    state.lists->EndOfFrameList().Enter(state, h);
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
