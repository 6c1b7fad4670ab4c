/*
 * Resolves a JSON array of calls into target objects, component types, actions and arguments. Each
 * check builds on the one before: the action is looked up on the type, and the argument is read by
 * the action's kind. A fault throws FieldError with the index of the call, and the finished list
 * replaces the old one only after every entry has passed.
 */
#include "engine/assets/FieldCodec.h"

#include "engine/core/TypeRegistry.h"

namespace rb {
namespace {

// A null `v` means the key is absent, which differs from a JSON null: an action without an
// argument accepts both, while the other kinds reject both.
ActionArg ReadArg(ArgKind kind, const nlohmann::json* v) {
  if (kind == ArgKind::None) {
    if (v && !v->is_null()) throw FieldError("wrong type (this action takes no argument)");
    return {};
  }
  if (!v) throw FieldError("missing \"arg\" (this action takes an argument)");
  switch (kind) {
    case ArgKind::Int:
      return static_cast<int>(
          codec::Integer(*v, INT32_MIN, INT32_MAX, "wrong type (\"arg\" must be an integer)"));
    case ArgKind::Float:
      // Checked before Number so that the message names "arg"; Number then adds the range check.
      if (!v->is_number()) throw FieldError("wrong type (\"arg\" must be a number)");
      return codec::Number(*v);
    case ArgKind::Bool:
      if (!v->is_boolean()) throw FieldError("wrong type (\"arg\" must be true or false)");
      return v->get<bool>();
    case ArgKind::String:
      if (!v->is_string()) throw FieldError("wrong type (\"arg\" must be a string)");
      return v->get<std::string>();
    case ArgKind::None:
      break;
  }
  return {};
}

}  // namespace

void FieldCodec<EventList>::Read(EventList& out, const nlohmann::json& v, LoadContext& ctx) {
  if (!v.is_array()) throw FieldError("wrong type (expected an array of calls)");
  std::vector<PersistentCall> calls;
  for (size_t i = 0; i < v.size(); ++i) {
    const auto& c = v[i];
    // Always throws, so the code after a failed check never runs. The later uses of call.target,
    // call.type and call.action depend on that.
    auto fail = [&](const std::string& why) {
      throw FieldError(fmt::format("call {}: {}", i, why));
    };
    if (!c.is_object()) fail("wrong type (expected {\"target\", \"component\", \"method\"})");
    // Rejecting unknown keys makes a misspelling such as "args" an error instead of a silently
    // missing argument.
    for (auto& [key, value] : c.items()) {
      if (key != "target" && key != "component" && key != "method" && key != "arg" &&
          key != "dynamic") {
        fail("unknown field \"" + key + "\"");
      }
    }
    if (!c.contains("target") || !c.contains("component") || !c["component"].is_string() ||
        !c.contains("method") || !c["method"].is_string()) {
      fail("needs \"target\", \"component\" and \"method\"");
    }
    PersistentCall call;
    try {
      call.target = ctx.ObjectById(c["target"]);
    } catch (const FieldError& e) {
      fail(e.what());
    }
    if (!call.target) fail("dangling reference (target is null)");
    std::string typeName = c["component"].get<std::string>();
    call.type = ctx.registry().Find(typeName);
    if (!call.type) fail("unknown component type '" + typeName + "'");
    call.action = call.type->FindAction(c["method"].get<std::string>());
    if (!call.action)
      fail("'" + typeName + "' has no action '" + c["method"].get<std::string>() + "'");
    // The type may exist without being on this object. The match is on the exact type, so a
    // component of a derived type does not count.
    bool found = false;
    for (auto& comp : call.target->components()) found = found || comp->type() == call.type;
    if (!found) fail("dangling reference ('" + call.target->name() + "' has no " + typeName + ")");
    if (c.contains("dynamic")) {
      if (!c["dynamic"].is_boolean()) fail("wrong type (\"dynamic\" must be true or false)");
      call.dynamic = c["dynamic"].get<bool>();
    }
    // The mere presence of "arg" conflicts with a dynamic call, even when its value is null.
    if (call.dynamic && c.contains("arg"))
      fail("a dynamic call takes the event's value, not \"arg\"");
    if (call.dynamic && call.action->argKind == ArgKind::None)
      fail("'" + call.action->name + "' takes no argument, so it cannot take the event's value");
    try {
      if (!call.dynamic)
        call.arg = ReadArg(call.action->argKind, c.contains("arg") ? &c["arg"] : nullptr);
    } catch (const FieldError& e) {
      fail(e.what());
    }
    calls.push_back(std::move(call));
  }
  out.persistentCalls = std::move(calls);
}

}  // namespace rb
