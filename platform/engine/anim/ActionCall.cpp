/*
 * Turns an action name and an argument into calls on an object's behaviours in two steps: Gather
 * picks the receivers whose argument kind fits, then the caller passes a live receiver and its
 * action to Call.
 */
#include "engine/anim/ActionCall.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace rb {
namespace {

bool Accepts(const ActionInfo& action, const ActionArg& arg) {
  // ArgKind lists the kinds in the order of ActionArg's alternatives.
  if (static_cast<size_t>(action.argKind) == arg.index()) return true;
  return action.argKind == ArgKind::Float && std::holds_alternative<int>(arg);
}

}  // namespace

void ActionCall::Gather(const GameObject& object, std::string_view action, const ActionArg& arg,
                        Receivers& out) {
  out.clear();
  for (const auto& c : object.components()) {
    if (!c->Is<Behaviour>() || !c->type()) continue;
    const ActionInfo* info = c->type()->FindAction(action);
    if (info && Accepts(*info, arg)) out.emplace_back(static_cast<Behaviour*>(c.get()), info);
  }
}

void ActionCall::Call(Behaviour& receiver, const ActionInfo& action, const ActionArg& arg) {
  // The one conversion that Accepts lets through: an int 2 reaches a Float action as 2.0f. Keep
  // the two conditions alike.
  if (action.argKind == ArgKind::Float && std::holds_alternative<int>(arg)) {
    action.call(receiver, static_cast<float>(std::get<int>(arg)));
  } else {
    action.call(receiver, arg);
  }
}

}  // namespace rb
