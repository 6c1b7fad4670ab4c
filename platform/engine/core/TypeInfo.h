#pragma once
#include <cstdint>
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

/// A value of a component that scene files and scenarios see by name. A plain field is a member
/// read straight from the scene value. A property goes through the class's getter and setter, so
/// the setter's checks and effects run; a read-only property (a query) has no setter.
struct FieldInfo {
  std::string name;
  /// Reads a scene value into the component; empty for a read-only property.
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
  /// The current value as text. Not const: a getter may refresh a cache as it reads.
  std::function<std::string(Component&)> text;
  /// True for a property. Scene loading sets a component's properties after its plain fields,
  /// in the order the class registers them, so a setter sees the limits it checks against.
  bool property = false;

  bool readOnly() const { return !read; }
};

/// A static variable of a class (state the game keeps for the whole run, outside any object),
/// readable as text by name; scenarios read it without naming an object.
struct StaticInfo {
  std::string name;
  std::function<std::string()> text;
};

/// What the engine knows about one component class.
struct TypeInfo {
  std::string name;
  std::type_index cppType = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract or code-only types
  std::vector<FieldInfo> fields;
  std::vector<ActionInfo> actions;
  std::vector<StaticInfo> statics;
  /// The registered base class whose fields and actions this type took over, or nullptr.
  const TypeInfo* base = nullptr;
  /// For a behaviour type: the per-frame hooks it does not override (bit 0 FixedUpdate, 1
  /// Update, 2 LateUpdate), so the world never lists its objects for them.
  std::uint8_t hooksLacked = 0;

  const FieldInfo* FindField(std::string_view field) const;
  const ActionInfo* FindAction(std::string_view action) const;
  const StaticInfo* FindStatic(std::string_view name) const;
  /// True when this type is `other` or derives from it through Inherit.
  bool Is(const TypeInfo& other) const;
};

}  // namespace rb
