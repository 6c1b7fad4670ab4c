#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/Component.h"

namespace rb {

class LoadContext;

/// The argument kinds a control action can take.
enum class ArgKind { None, Int, Float, Bool, String };
/// An action's argument value.
using ActionArg = std::variant<std::monostate, int, float, bool, std::string>;

/// A method that scene controls (buttons, event lists, delayed calls, scenarios) can call.
struct ActionInfo {
  std::string name;
  ArgKind argKind = ArgKind::None;
  std::function<void(Component&, const ActionArg&)> call;
};

/// An editor field: read from scene files, shown by the scenario runner.
struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
  std::function<std::string(const Component&)> text;
};

/// What the engine knows about one component class.
struct TypeInfo {
  std::string name;
  std::type_index cppType = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract or code-only types
  std::vector<FieldInfo> fields;
  std::vector<ActionInfo> actions;

  const FieldInfo* FindField(std::string_view field) const;
  const ActionInfo* FindAction(std::string_view action) const;
};

}  // namespace rb
