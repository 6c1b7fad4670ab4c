#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace rb {
namespace {
// Tolerance for comparing accumulated frame times with a wait's end.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::Scheduler(const TimeState& time) : time_(time) {}

Scheduler::~Scheduler() {
  for (SequenceState* s : sequences_) {
    if (s) s->top.destroy();
  }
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
  s.slot = sequences_.size();
  handle.promise().state = &s;
  sequences_.push_back(&s);
  Link(s);
  SequenceId id = s.id;
  Resume(s);
  bool finished = s.finished;
  Collect();  // may destroy the frame, and `s` with it
  return finished ? 0 : id;
}

void Scheduler::Resume(SequenceState& state) {
  state.wait = WaitKind::None;
  ++depth_;
  state.current.resume();
  --depth_;
  if (state.finished) Doom(state);
}

void Scheduler::Link(SequenceState& state) {
  GameObject& object = *state.ownerObject;
  state.nextOfObject = object.firstSequence_;
  if (object.firstSequence_) object.firstSequence_->previousOfObject = &state;
  object.firstSequence_ = &state;
}

void Scheduler::Unlink(SequenceState& state) {
  if (state.previousOfObject) {
    state.previousOfObject->nextOfObject = state.nextOfObject;
  } else {
    state.ownerObject->firstSequence_ = state.nextOfObject;
  }
  if (state.nextOfObject) state.nextOfObject->previousOfObject = state.previousOfObject;
  state.previousOfObject = state.nextOfObject = nullptr;
}

void Scheduler::Doom(SequenceState& state) {
  if (state.doomed) return;
  state.doomed = true;
  // Unlinked now, while its object certainly exists; the frame goes in Collect.
  Unlink(state);
  doomed_.push_back(&state);
}

void Scheduler::Stop(SequenceId id) {
  for (SequenceState* s : sequences_) {
    if (s && s->id == id && !s->doomed) {
      s->cancelled = true;
      Doom(*s);
    }
  }
  Collect();
}

void Scheduler::StopAll(const Behaviour& owner) {
  SequenceState* next = nullptr;
  for (SequenceState* s = owner.gameObject().firstSequence_; s; s = next) {
    next = s->nextOfObject;
    if (s->owner.get() == &owner) {
      s->cancelled = true;
      Doom(*s);
    }
  }
  Collect();
}

void Scheduler::StopOwnedBy(GameObject& object) {
  while (SequenceState* s = object.firstSequence_) {
    s->cancelled = true;
    Doom(*s);
  }
  Collect();
}

size_t Scheduler::runningCount() const {
  return static_cast<size_t>(std::count_if(sequences_.begin(), sequences_.end(), [](auto* s) {
    return s && !s->finished && !s->cancelled;
  }));
}

void Scheduler::Collect() {
  if (depth_ > 0) return;  // collect once no sequence runs below us
  // Destroying a frame runs its locals' destructors, which may stop more sequences.
  while (!doomed_.empty()) {
    std::vector<SequenceState*> doomed;
    doomed.swap(doomed_);
    std::vector<std::coroutine_handle<>> frames;
    for (SequenceState* s : doomed) {
      sequences_[s->slot] = nullptr;
      ++holes_;
      frames.push_back(s->top);
    }
    for (auto frame : frames) frame.destroy();
  }
  if (holes_ > 64 && holes_ * 2 > sequences_.size()) {
    std::erase(sequences_, nullptr);
    for (size_t i = 0; i < sequences_.size(); ++i) sequences_[i]->slot = i;
    holes_ = 0;
  }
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

void Scheduler::ResumeDue(bool endOfFrame) {
  ++depth_;
  // Sequences started meanwhile wait for the next pass.
  size_t count = sequences_.size();
  for (size_t i = 0; i < count; ++i) {
    SequenceState* s = sequences_[i];
    if (s && Due(*s, endOfFrame)) Resume(*s);
  }
  --depth_;
  Collect();
}

void Scheduler::ResumeFrame() {
  ResumeDue(false);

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

void Scheduler::ResumeEndOfFrame() { ResumeDue(true); }

void Scheduler::Invoke(Behaviour& owner, std::string method, double delay) {
  delayedCalls_.push_back({&owner, std::move(method), time_.gameTime + delay, time_.frameCount});
}

void Scheduler::CancelInvokes(const Behaviour& owner) {
  std::erase_if(delayedCalls_, [&](auto& c) { return c.owner.get() == &owner; });
}

}  // namespace rb
