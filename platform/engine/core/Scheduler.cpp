#include "Scheduler.h"

#include <algorithm>

#include "../assets/TypeInfo.h"
#include "Behaviour.h"
#include "GameObject.h"
#include "Log.h"
#include "Time.h"

namespace rb {
namespace {
// Tolerance for comparing accumulated frame times with a wait's end.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::Scheduler(const TimeState& time) : time_(time) {}

Scheduler::~Scheduler() {
  for (auto& s : sequences_) s->top.destroy();
}

SequenceId Scheduler::Start(Behaviour& owner, Sequence sequence) {
  Sequence::Handle handle = sequence.Release();
  if (!handle) return 0;
  SequenceState& s = handle.promise().own;
  s.id = nextId_++;
  s.time = &time_;
  s.owner = &owner;
  s.ownerObject = &owner.gameObject();
  s.top = handle;
  s.current = handle;
  handle.promise().state = &s;
  sequences_.push_back(&s);
  SequenceId id = s.id;
  Resume(s);
  bool finished = s.finished;
  Collect();  // may destroy the frame, and `s` with it
  return finished ? 0 : id;
}

void Scheduler::Resume(SequenceState& state) {
  state.running = true;
  state.wait = WaitKind::None;
  ++depth_;
  state.current.resume();
  --depth_;
  state.running = false;
  if (state.finished) needsCollect_ = true;
}

void Scheduler::Stop(SequenceId id) {
  for (auto& s : sequences_) {
    if (s->id == id) {
      s->cancelled = true;
      needsCollect_ = true;
    }
  }
  Collect();
}

void Scheduler::StopAll(const Behaviour& owner) {
  for (auto& s : sequences_) {
    if (s->owner.get() == &owner) {
      s->cancelled = true;
      needsCollect_ = true;
    }
  }
  Collect();
}

void Scheduler::StopOwnedBy(const GameObject& object) {
  for (auto& s : sequences_) {
    if (s->ownerObject == &object) {
      s->cancelled = true;
      needsCollect_ = true;
    }
  }
  Collect();
}

size_t Scheduler::runningCount() const {
  return static_cast<size_t>(std::count_if(sequences_.begin(), sequences_.end(),
                                           [](auto& s) { return !s->finished && !s->cancelled; }));
}

void Scheduler::Collect() {
  if (depth_ > 0 || !needsCollect_) return;  // collect once no sequence runs below us
  needsCollect_ = false;
  auto dead = std::stable_partition(sequences_.begin(), sequences_.end(), [](SequenceState* s) {
    return !s->finished && !s->cancelled && s->owner;
  });
  std::vector<std::coroutine_handle<>> doomed;
  for (auto it = dead; it != sequences_.end(); ++it) doomed.push_back((*it)->top);
  sequences_.erase(dead, sequences_.end());
  for (auto h : doomed) h.destroy();
}

bool Scheduler::Due(const SequenceState& s, bool endOfFrame) const {
  // A destroyed owner stops its sequences, so only the flags need checking here.
  if (s.finished || s.cancelled) return false;
  switch (s.wait) {
    case WaitKind::EndOfFrame:
      return endOfFrame;
    case WaitKind::NextFrame:
      return !endOfFrame && time_.frameCount > s.suspendFrame;
    case WaitKind::Seconds:
      return !endOfFrame && time_.frameCount > s.suspendFrame &&
             time_.gameTime + kTimeEpsilon >= s.resumeAt;
    case WaitKind::None:
      return false;
  }
  return false;
}

void Scheduler::ResumeFrame() {
  ++depth_;
  size_t count = sequences_.size();
  for (size_t i = 0; i < count; ++i) {
    SequenceState* s = sequences_[i];
    if (Due(*s, false)) Resume(*s);
  }
  --depth_;
  Collect();

  std::vector<DelayedCall> due;
  auto notDue = std::stable_partition(delayedCalls_.begin(), delayedCalls_.end(), [&](auto& c) {
    return !(time_.frameCount > c.frame && time_.gameTime + kTimeEpsilon >= c.dueTime);
  });
  std::move(notDue, delayedCalls_.end(), std::back_inserter(due));
  delayedCalls_.erase(notDue, delayedCalls_.end());
  for (DelayedCall& call : due) {
    Behaviour* owner = call.owner.get();
    if (!owner) continue;
    const TypeInfo* type = owner->type();
    const ActionInfo* action = type ? type->FindAction(call.method) : nullptr;
    if (!action || action->argKind != ArgKind::None) {
      Log::Error("Invoke: " + (type ? type->name : std::string("an unregistered behaviour")) +
                 " has no action '" + call.method + "' without argument");
      continue;
    }
    action->call(*owner, ActionArg{});
  }
}

void Scheduler::ResumeEndOfFrame() {
  ++depth_;
  size_t count = sequences_.size();
  for (size_t i = 0; i < count; ++i) {
    SequenceState* s = sequences_[i];
    if (Due(*s, true)) Resume(*s);
  }
  --depth_;
  Collect();
}

void Scheduler::Invoke(Behaviour& owner, std::string method, double delay) {
  delayedCalls_.push_back({&owner, std::move(method), time_.gameTime + delay, time_.frameCount});
}

void Scheduler::CancelInvokes(const Behaviour& owner) {
  std::erase_if(delayedCalls_, [&](auto& c) { return c.owner.get() == &owner; });
}

}  // namespace rb
