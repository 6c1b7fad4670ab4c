#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace rb {

class Behaviour;

/// Reads one field type from scene JSON and writes it as text; specialised per field type by the
/// asset codecs (engine/assets/FieldCodec.h), which a class's registration includes.
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
class TypeBuilder;

/// Every registered component class, by its exact name and by C++ type. Each layer registers its
/// own classes once; a second registration of a name or of a C++ type throws std::logic_error.
class TypeRegistry {
 public:
  /// Registers class T under `name`; list its fields, properties and actions on the returned
  /// builder.
  template <class T>
  TypeBuilder<T> Register(std::string name);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  /// Names of every registered type, sorted.
  std::vector<std::string> Names() const;

 private:
  TypeInfo& Add(std::string name, std::type_index type);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace rb

namespace rb {

/// Lists the fields, properties and actions of one class; returned by TypeRegistry::Register.
/// A name appears once among a class's fields and properties and once among its actions.
template <class T>
class TypeBuilder {
 public:
  TypeBuilder(const TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

  /// Takes over every field, property and action of the registered base class `Base` (call it
  /// first, before the class's own entries). Components of this class then also count as
  /// `Base` for lookups by type name.
  template <class Base>
  TypeBuilder& Inherit() {
    static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>,
                  "Inherit needs a base class of the registered class");
    const TypeInfo* base = registry_.Find(typeid(Base));
    if (!base) {
      throw std::logic_error(info_.name + " inherits from a class that is not registered (" +
                             typeid(Base).name() + "); register the base class first");
    }
    if (info_.base) throw std::logic_error(info_.name + " inherits twice");
    info_.base = base;
    for (const FieldInfo& field : base->fields) AddField(field);
    for (const ActionInfo& action : base->actions) AddAction(action);
    return *this;
  }

  /// A plain field stored in `member`, read straight from the scene value.
  template <class M>
  TypeBuilder& Field(std::string name, M T::*member) {
    return AddField(FieldInfo{
        std::move(name),
        [member](Component& c, const nlohmann::json& v, LoadContext& ctx) {
          FieldCodec<M>::Read(static_cast<T&>(c).*member, v, ctx);
        },
        [member](Component& c) { return FieldCodec<M>::Text(static_cast<const T&>(c).*member); },
        false});
  }

  /// A property: the value type's codec reads the scene value into a copy of what `getter`
  /// returns, then `setter` receives it, so its checks and effects run. Shown through `getter`.
  /// Getter and setter are member functions (or callables taking T&).
  template <class Getter, class Setter>
  TypeBuilder& Property(std::string name, Getter getter, Setter setter) {
    using V = ValueOf<Getter>;
    FieldInfo info = Query(std::move(name), getter);
    info.read = [getter, setter](Component& c, const nlohmann::json& v, LoadContext& ctx) {
      T& self = static_cast<T&>(c);
      V value = std::invoke(getter, self);
      FieldCodec<V>::Read(value, v, ctx);
      std::invoke(setter, self, std::move(value));
    };
    return AddField(std::move(info));
  }

  /// A read-only property (a query): readable as text, never set; a scene file that sets it
  /// fails to load.
  template <class Getter>
  TypeBuilder& Property(std::string name, Getter getter) {
    return AddField(Query(std::move(name), getter));
  }

  /// A static variable of the class, shown read-only by the type's codec (never set from a
  /// scene or a scenario). Not taken over by Inherit: it belongs to the class that declares it.
  template <class V>
  requires(!std::is_function_v<V>) TypeBuilder& Static(std::string name, const V* variable) {
    return AddStatic(std::move(name), [variable] { return FieldCodec<V>::Text(*variable); });
  }
  /// The same for a static value the class works out (a function without arguments returning
  /// it), where the class shows state kept elsewhere.
  template <class V>
  TypeBuilder& Static(std::string name, V (*getter)()) {
    return AddStatic(std::move(name), [getter] { return FieldCodec<V>::Text(getter()); });
  }

  /// A control action without argument.
  TypeBuilder& Action(std::string name, void (T::*method)()) {
    return Add(std::move(name), ArgKind::None,
               [method](Component& c, const ActionArg&) { (static_cast<T&>(c).*method)(); });
  }
  TypeBuilder& Action(std::string name, void (T::*method)(int)) {
    return Add(std::move(name), ArgKind::Int, [method](Component& c, const ActionArg& a) {
      (static_cast<T&>(c).*method)(std::get<int>(a));
    });
  }
  TypeBuilder& Action(std::string name, void (T::*method)(float)) {
    return Add(std::move(name), ArgKind::Float, [method](Component& c, const ActionArg& a) {
      (static_cast<T&>(c).*method)(std::get<float>(a));
    });
  }
  TypeBuilder& Action(std::string name, void (T::*method)(bool)) {
    return Add(std::move(name), ArgKind::Bool, [method](Component& c, const ActionArg& a) {
      (static_cast<T&>(c).*method)(std::get<bool>(a));
    });
  }
  TypeBuilder& Action(std::string name, void (T::*method)(const std::string&)) {
    return Add(std::move(name), ArgKind::String, [method](Component& c, const ActionArg& a) {
      (static_cast<T&>(c).*method)(std::get<std::string>(a));
    });
  }
  /// An action whose method returns a value the caller ignores (e.g. a spawn that returns the
  /// new object).
  template <class R>
  TypeBuilder& Action(std::string name, R (T::*method)()) {
    return Add(std::move(name), ArgKind::None,
               [method](Component& c, const ActionArg&) { (void)(static_cast<T&>(c).*method)(); });
  }
  /// The same with an int argument (e.g. a spend that says whether it happened).
  template <class R>
  TypeBuilder& Action(std::string name, R (T::*method)(int)) {
    return Add(std::move(name), ArgKind::Int, [method](Component& c, const ActionArg& a) {
      (void)(static_cast<T&>(c).*method)(std::get<int>(a));
    });
  }

 private:
  TypeBuilder& AddStatic(std::string name, std::function<std::string()> text) {
    if (info_.FindStatic(name)) {
      throw std::logic_error("static " + info_.name + "." + name + " registered twice");
    }
    info_.statics.push_back(StaticInfo{std::move(name), std::move(text)});
    return *this;
  }
  template <class Getter>
  using ValueOf = std::remove_cvref_t<std::invoke_result_t<Getter, T&>>;

  template <class Getter>
  static FieldInfo Query(std::string name, Getter getter) {
    using V = ValueOf<Getter>;
    return FieldInfo{std::move(name), nullptr,
                     [getter](Component& c) {
                       return FieldCodec<V>::Text(std::invoke(getter, static_cast<T&>(c)));
                     },
                     true};
  }
  TypeBuilder& AddField(FieldInfo field) {
    if (info_.FindField(field.name)) {
      throw std::logic_error(info_.name + "." + field.name + " registered twice");
    }
    info_.fields.push_back(std::move(field));
    return *this;
  }
  TypeBuilder& AddAction(ActionInfo action) {
    if (info_.FindAction(action.name)) {
      throw std::logic_error("action " + info_.name + "." + action.name + " registered twice");
    }
    info_.actions.push_back(std::move(action));
    return *this;
  }
  TypeBuilder& Add(std::string name, ArgKind kind,
                   std::function<void(Component&, const ActionArg&)> call) {
    return AddAction(ActionInfo{std::move(name), kind, std::move(call)});
  }
  const TypeRegistry& registry_;
  TypeInfo& info_;
};

/// The per-frame hooks (bit 0 FixedUpdate, 1 Update, 2 LateUpdate) that behaviour class T does
/// not override: `&T::Update` then still names Behaviour's own. One T overrides out of reach
/// (privately) counts as overridden.
template <class T>
constexpr std::uint8_t HooksLacked() {
  using Inherited = void (Behaviour::*)();
  std::uint8_t bits = 0;
  if constexpr (requires { &T::FixedUpdate; }) {
    if (std::is_same_v<decltype(&T::FixedUpdate), Inherited>) bits |= 1;
  }
  if constexpr (requires { &T::Update; }) {
    if (std::is_same_v<decltype(&T::Update), Inherited>) bits |= 2;
  }
  if constexpr (requires { &T::LateUpdate; }) {
    if (std::is_same_v<decltype(&T::LateUpdate), Inherited>) bits |= 4;
  }
  return bits;
}

template <class T>
TypeBuilder<T> TypeRegistry::Register(std::string name) {
  TypeInfo& info = Add(std::move(name), typeid(T));
  if constexpr (std::is_base_of_v<Behaviour, T>) info.hooksLacked = HooksLacked<T>();
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    info.create = [] { return std::make_unique<T>(); };
  }
  return TypeBuilder<T>(*this, info);
}

}  // namespace rb
