#include "engine/core/Sequence.h"

#include <algorithm>

#include "engine/core/Scheduler.h"

namespace rb {

void WaitList::Grow() { slots_.resize(slots_.empty() ? 64 : 2 * slots_.size()); }

WaitEntry* WaitList::Find(SequenceId id) {
  // Sequences are often stopped in start order (a scene torn down object by object), so the
  // search gallops on from where the last one ended: a step per stop then, a binary search's
  // worth at worst.
  WaitEntry* first = begin();
  WaitEntry* last = end();
  if (finger_ < count_ && first[finger_].id <= id) {
    std::size_t low = finger_, step = 1;
    while (low + step < count_ && first[low + step].id < id) {
      low += step;
      step *= 2;
    }
    last = first + std::min(low + step + 1, count_);
    first += low;
  }
  WaitEntry* found =
      std::lower_bound(first, last, id, [](const WaitEntry& e, SequenceId v) { return e.id < v; });
  finger_ = static_cast<std::size_t>(found - begin());
  return found != end() && found->id == id ? found : nullptr;
}

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) return p.parent;
  p.state->scheduler->Doom(*p.state);
  return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::await_suspend(Handle awaiting) noexcept {
  promise_type& child = handle_.promise();
  child.parent = awaiting;
  child.state = awaiting.promise().state;
  return handle_;
}

void SecondsAwaiter::await_suspend(Sequence::Handle h) noexcept {
  SequenceState& state = *h.promise().state;
  state.scheduler->WaitSeconds(state, h, seconds);
}

}  // namespace rb
