#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace rb {
namespace {
// Tolerance for comparing accumulated frame times with a wait's end.
constexpr double kTimeEpsilon = 1e-6;

// A binary min-heap over `heap` whose items learn their position through `place(item, index)`,
// so an item can be taken out from the middle.
template <class T, class Less, class Place>
void SiftUp(std::vector<T>& heap, std::size_t i, Less less, Place place) {
  T item = heap[i];
  while (i > 0) {
    std::size_t parent = (i - 1) / 2;
    if (!less(item, heap[parent])) break;
    heap[i] = heap[parent];
    place(heap[i], i);
    i = parent;
  }
  heap[i] = item;
  place(heap[i], i);
}

template <class T, class Less, class Place>
void SiftDown(std::vector<T>& heap, std::size_t i, Less less, Place place) {
  T item = heap[i];
  const std::size_t n = heap.size();
  for (;;) {
    std::size_t child = 2 * i + 1;
    if (child >= n) break;
    if (child + 1 < n && less(heap[child + 1], heap[child])) ++child;
    if (!less(heap[child], item)) break;
    heap[i] = heap[child];
    place(heap[i], i);
    i = child;
  }
  heap[i] = item;
  place(heap[i], i);
}

template <class T, class Less, class Place>
T HeapRemove(std::vector<T>& heap, std::size_t i, Less less, Place place) {
  T item = heap[i];
  heap[i] = heap.back();
  heap.pop_back();
  if (i < heap.size()) {
    place(heap[i], i);
    SiftUp(heap, i, less, place);
    SiftDown(heap, i, less, place);
  }
  return item;
}

bool ById(const WaitEntry& a, const WaitEntry& b) { return a.id < b.id; }
}  // namespace

Scheduler::Scheduler(const TimeState& time) : time_(time) {}

Scheduler::~Scheduler() {
  // The world has gone by now, so the frames go without touching their objects, in start order.
  std::vector<SequenceState*> states;
  for (auto& [id, state] : running_) states.push_back(state);
  running_.clear();
  std::sort(states.begin(), states.end(), [](auto* a, auto* b) { return a->id < b->id; });
  for (SequenceState* s : states) s->top.destroy();
}

SequenceId Scheduler::Start(Behaviour& owner, Sequence sequence) {
  Sequence::Handle handle = sequence.Release();
  if (!handle) return 0;
  SequenceState& s = handle.promise().own;
  s.id = nextId_++;
  s.scheduler = this;
  s.owner = &owner;
  s.ownerObject = &owner.gameObject();
  s.top = handle;
  handle.promise().state = &s;
  Link(s);
  const SequenceId id = s.id;
  ++depth_;
  const ResumeContext outer = EnterResume(id);
  handle.resume();  // one that ends here dooms itself
  currentResume = outer;
  --depth_;
  // Only a sequence still running is registered: one that ends at once costs only its frame.
  const bool running = !s.doomed;
  if (running) running_.emplace(id, &s);
  Collect();  // may destroy the frame, and `s` with it
  return running ? id : 0;
}

ResumeContext Scheduler::EnterResume(SequenceId id) {
  const ResumeContext outer = currentResume;
  if (holding_) {
    currentResume = {&heldNextFrame_, &heldEndOfFrame_, id};
  } else {
    currentResume = {&frameLists_[(time_.frameCount + 1) & 1], &endOfFrameLists_[endOfFramePush_],
                     id};
  }
  return outer;
}

void Scheduler::WaitSeconds(SequenceState& state, std::coroutine_handle<> waiting, double seconds) {
  if (holding_) {
    heldTimers_.push_back({seconds, 0, state.id, &state, waiting});
    return;
  }
  PushTimer({time_.gameTime + seconds, time_.frameCount, state.id, &state, waiting});
}

void Scheduler::Link(SequenceState& state) {
  RB_ASSERT(state.ownerObject, "a sequence is linked without the object that owns it");
  GameObject& object = *state.ownerObject;
  state.nextOfObject = object.firstSequence_;
  if (object.firstSequence_) object.firstSequence_->previousOfObject = &state;
  object.firstSequence_ = &state;
}

void Scheduler::Unlink(SequenceState& state) {
  RB_ASSERT(state.previousOfObject || state.ownerObject->firstSequence_ == &state,
            "a sequence's place in its object's list is broken");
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
  Unwait(state);
  running_.erase(state.id);
  doomed_.push_back(&state);
  RB_ASSERT(!state.previousOfObject && !state.nextOfObject, "a doomed sequence is still listed");
}

void Scheduler::Unwait(SequenceState& state) {
  if (state.timerSlot != SequenceState::kNoTimer) {
    RemoveTimer(state.timerSlot);
    return;
  }
  // Where it waits is not written down (that would cost every resume): it is in one of these
  // lists or, while it runs, in none.
  for (WaitList& list : frameLists_) Blank(list, state.id);
  for (WaitList& list : endOfFrameLists_) Blank(list, state.id);
  Blank(heldNextFrame_, state.id);
  Blank(heldEndOfFrame_, state.id);
  if (!heldTimers_.empty()) {
    std::erase_if(heldTimers_, [&](const Timer& t) { return t.id == state.id; });
  }
}

void Scheduler::ReleaseHeld() {
  holding_ = false;
  WaitList& nextFrame = frameLists_[(time_.frameCount + 1) & 1];
  for (const WaitEntry& entry : heldNextFrame_) nextFrame.Enter(entry.id, entry.frame);
  heldNextFrame_.Clear();
  WaitList& endOfFrame = endOfFrameLists_[endOfFramePush_];
  for (const WaitEntry& entry : heldEndOfFrame_) endOfFrame.Enter(entry.id, entry.frame);
  heldEndOfFrame_.Clear();
  std::vector<Timer> timers;
  timers.swap(heldTimers_);
  for (Timer& timer : timers) {
    WaitSeconds(*timer.state, timer.waiting, timer.resumeAt);
  }
  std::vector<std::size_t> calls;
  calls.swap(heldCalls_);
  for (std::size_t slot : calls) {
    DelayedCall& call = calls_[slot];
    call.held = false;
    call.dueTime += time_.gameTime;
    call.frame = time_.frameCount;
    PushCall(slot);
  }
}

void Scheduler::Blank(WaitList& list, SequenceId id) {
  SortById(list);
  if (WaitEntry* entry = list.Find(id)) entry->frame = std::noop_coroutine();
}

void Scheduler::SortById(WaitList& list) {
  if (list.inIdOrder()) return;
  // Never the list under way: that one was put in order before its pass, and nothing joins it
  // during the pass.
  std::sort(list.begin(), list.end(), ById);
  list.MarkInIdOrder();
}

void Scheduler::Stop(SequenceId id) {
  auto it = running_.find(id);
  if (it == running_.end()) return;
  Doom(*it->second);
  Collect();
}

void Scheduler::StopAll(const Behaviour& owner) {
  SequenceState* next = nullptr;
  for (SequenceState* s = owner.gameObject().firstSequence_; s; s = next) {
    next = s->nextOfObject;
    if (s->owner.get() == &owner) Doom(*s);
  }
  Collect();
}

void Scheduler::StopOwnedBy(GameObject& object) {
  while (SequenceState* s = object.firstSequence_) Doom(*s);
  Collect();
}

void Scheduler::Collect() {
  if (depth_ > 0) return;  // collect once no sequence runs below us
  // Destroying a frame runs its locals' destructors, which may stop more sequences; those join
  // the queue and go in the same loop.
  ++depth_;
  for (std::size_t i = 0; i < doomed_.size(); ++i) {
    // One stopped while it ran may have begun to wait again since.
    Unwait(*doomed_[i]);
    doomed_[i]->top.destroy();
  }
  doomed_.clear();
  --depth_;
  RB_ASSERT(depth_ >= 0, "the scheduler's resume depth went below zero");
}

void Scheduler::ResumeList(WaitList& list) {
  // Sequences started during a frame begin to wait among older ones; restore start order.
  SortById(list);
  ++depth_;
  const ResumeContext outer = EnterResume(0);
  // Nothing joins `list` during the pass (new waits go to the other list or to the timers), so
  // its entries stay where they are. A sequence that waits again leaves its entry here behind;
  // one stopped by another has its entry blanked.
  for (const WaitEntry *entry = list.begin(), *end = list.end(); entry != end; ++entry) {
    currentResume.id = entry->id;
    entry->frame.resume();
  }
  currentResume = outer;
  list.Clear();
  --depth_;
  Collect();
}

void Scheduler::ResumeFrame() {
  WaitList& due = frameLists_[time_.frameCount & 1];
  // Timers whose time has come join this frame's list; those that began waiting in this very
  // frame wait for the next.
  while (!timers_.empty() && time_.gameTime + kTimeEpsilon >= timers_.front().resumeAt) {
    Timer timer = RemoveTimer(0);
    if (timer.frame >= time_.frameCount) {
      deferred_.push_back(timer);
    } else {
      due.Enter(timer.id, timer.waiting);
    }
  }
  for (const Timer& timer : deferred_) PushTimer(timer);
  deferred_.clear();
  ResumeList(due);
  RunDueCalls();
}

void Scheduler::ResumeEndOfFrame() {
  WaitList& due = endOfFrameLists_[endOfFramePush_];
  endOfFramePush_ ^= 1;
  ResumeList(due);
}

namespace {
auto TimerLess = [](const auto& a, const auto& b) {
  return a.resumeAt < b.resumeAt || (a.resumeAt == b.resumeAt && a.id < b.id);
};
auto TimerPlace = [](const auto& timer, std::size_t i) { timer.state->timerSlot = i; };
}  // namespace

void Scheduler::PushTimer(const Timer& timer) {
  timers_.push_back(timer);
  SiftUp(timers_, timers_.size() - 1, TimerLess, TimerPlace);
}

Scheduler::Timer Scheduler::RemoveTimer(std::size_t slot) {
  Timer timer = HeapRemove(timers_, slot, TimerLess, TimerPlace);
  timer.state->timerSlot = SequenceState::kNoTimer;
  return timer;
}

// --- Delayed calls ---------------------------------------------------------------------------

bool Scheduler::CallBefore(std::size_t a, std::size_t b) const {
  const DelayedCall &x = calls_[a], &y = calls_[b];
  return x.dueTime < y.dueTime || (x.dueTime == y.dueTime && x.order < y.order);
}

void Scheduler::PushCall(std::size_t slot) {
  callHeap_.push_back(slot);
  SiftUp(
      callHeap_, callHeap_.size() - 1, [this](auto a, auto b) { return CallBefore(a, b); },
      [this](std::size_t s, std::size_t i) { calls_[s].heapSlot = i; });
}

void Scheduler::PopCall(std::size_t slot) {
  HeapRemove(
      callHeap_, calls_[slot].heapSlot, [this](auto a, auto b) { return CallBefore(a, b); },
      [this](std::size_t s, std::size_t i) { calls_[s].heapSlot = i; });
}

void Scheduler::ReleaseCall(std::size_t slot) {
  calls_[slot] = DelayedCall{};
  freeCalls_.push_back(slot);
}

void Scheduler::Invoke(Behaviour& owner, std::string method, double delay) {
  std::size_t slot;
  if (freeCalls_.empty()) {
    slot = calls_.size();
    calls_.emplace_back();
  } else {
    slot = freeCalls_.back();
    freeCalls_.pop_back();
  }
  DelayedCall& call = calls_[slot];
  call.owner = &owner;
  call.ownerKey = &owner;
  call.method = std::move(method);
  call.dueTime = time_.gameTime + delay;
  call.frame = time_.frameCount;
  call.order = nextCallOrder_++;
  auto& ofOwner = callsOf_[&owner];
  call.ownerSlot = ofOwner.size();
  ofOwner.push_back(slot);
  if (holding_) {
    call.held = true;
    call.dueTime = delay;
    heldCalls_.push_back(slot);
    return;
  }
  PushCall(slot);
}

void Scheduler::CancelInvokes(const Behaviour& owner) {
  auto it = callsOf_.find(&owner);
  if (it == callsOf_.end()) return;
  for (std::size_t slot : it->second) {
    if (calls_[slot].held) {
      std::erase(heldCalls_, slot);
    } else {
      PopCall(slot);
    }
    ReleaseCall(slot);
  }
  callsOf_.erase(it);
}

void Scheduler::RunDueCalls() {
  // Due calls are taken out first, then run in Invoke order; calls made meanwhile, or made in
  // this very frame, wait for a later one.
  while (!callHeap_.empty() && time_.gameTime + kTimeEpsilon >= calls_[callHeap_.front()].dueTime) {
    const std::size_t slot = callHeap_.front();
    PopCall(slot);
    DelayedCall& call = calls_[slot];
    if (call.frame >= time_.frameCount) {
      deferredCalls_.push_back(slot);
      continue;
    }
    // Out of its behaviour's list: the last one there takes its place.
    auto it = callsOf_.find(call.ownerKey);
    auto& ofOwner = it->second;
    const std::size_t moved = ofOwner.back();
    ofOwner[call.ownerSlot] = moved;
    calls_[moved].ownerSlot = call.ownerSlot;
    ofOwner.pop_back();
    if (ofOwner.empty()) callsOf_.erase(it);
    dueCalls_.push_back(std::move(call));
    ReleaseCall(slot);
  }
  for (std::size_t slot : deferredCalls_) PushCall(slot);
  deferredCalls_.clear();
  if (dueCalls_.empty()) return;
  std::sort(dueCalls_.begin(), dueCalls_.end(),
            [](const DelayedCall& a, const DelayedCall& b) { return a.order < b.order; });
  std::vector<DelayedCall> due;
  due.swap(dueCalls_);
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
  due.clear();
  dueCalls_.swap(due);  // keeps the capacity for the next frame
}

}  // namespace rb
