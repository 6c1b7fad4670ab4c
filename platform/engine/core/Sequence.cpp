#include "engine/core/Sequence.h"

#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace rb {

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    p.state->current = p.parent;
    return p.parent;
  }
  p.state->finished = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::await_suspend(Handle awaiting) noexcept {
  promise_type& child = handle_.promise();
  child.parent = awaiting;
  child.state = awaiting.promise().state;
  child.state->current = handle_;
  return handle_;
}

void WaitFor::await_suspend(Sequence::Handle h) noexcept {
  SequenceState* state = h.promise().state;
  state->current = h;
  state->wait = kind;
  state->resumeAt = state->time->gameTime + seconds;
  state->suspendFrame = state->time->frameCount;
}

}  // namespace rb
