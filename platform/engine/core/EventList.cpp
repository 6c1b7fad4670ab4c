/*
 * Runs an event's scene calls and then its code listeners, logging and passing over a scene call
 * that cannot be delivered.
 */
#include "engine/core/EventList.h"

#include "engine/core/Log.h"

namespace rb {

void EventList::Invoke(const ActionArg& value) const {
  // Both lists are copied, so a handler may change this event while it runs; the change counts
  // from the next Invoke.
  auto calls = persistentCalls;
  auto listeners = listeners_;
  for (const PersistentCall& call : calls) {
    GameObject* target = call.target.get();
    if (!target) {
      Log::Error("Event call skipped: its target object is gone (" + call.action->name + ")");
      continue;
    }
    Component* component = nullptr;
    for (auto& c : target->components()) {
      if (c->type() == call.type) {
        component = c.get();
        break;
      }
    }
    if (!component) {
      Log::Error("Event call skipped: '" + target->name() + "' has no " + call.type->name);
      continue;
    }
    // This comparison needs argKind to number the kinds in the order of ActionArg's alternatives.
    if (call.dynamic && value.index() != static_cast<size_t>(call.action->argKind)) {
      Log::Error("Event call skipped: " + call.action->name +
                 " takes the event's value, and this event carries none of its kind");
      continue;
    }
    call.action->call(*component, call.dynamic ? value : call.arg);
  }
  for (auto& listener : listeners) listener();
}

}  // namespace rb
