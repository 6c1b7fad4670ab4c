#include "engine/core/Sequence.h"

#include "engine/core/Scheduler.h"

namespace rb {

void WaitList::Grow() { slots_.resize(slots_.empty() ? 64 : 2 * slots_.size()); }

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) return p.parent;
  p.state->scheduler->Finish(*p.state);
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
