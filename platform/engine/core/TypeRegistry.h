#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace rb {

/// Reads one field type from scene JSON and writes it as text; specialised per field type by the
/// asset codecs (engine/assets/FieldCodec.h), which a class's registration includes.
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
class TypeBuilder;

/// Every registered component class, by its exact name and by C++ type.
class TypeRegistry {
 public:
  /// Registers class T under `name`; list its fields and actions on the returned builder.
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

/// Lists the fields and actions of one class; returned by TypeRegistry::Register.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// An editor field stored in `member`.
  template <class M>
  TypeBuilder& Field(std::string name, M T::*member) {
    info_.fields.push_back(
        FieldInfo{std::move(name),
                  [member](Component& c, const nlohmann::json& v, LoadContext& ctx) {
                    FieldCodec<M>::Read(static_cast<T&>(c).*member, v, ctx);
                  },
                  [member](const Component& c) {
                    return FieldCodec<M>::Text(static_cast<const T&>(c).*member);
                  }});
    return *this;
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

 private:
  TypeBuilder& Add(std::string name, ArgKind kind,
                   std::function<void(Component&, const ActionArg&)> call) {
    info_.actions.push_back(ActionInfo{std::move(name), kind, std::move(call)});
    return *this;
  }
  TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::Register(std::string name) {
  TypeInfo& info = Add(std::move(name), typeid(T));
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    info.create = [] { return std::make_unique<T>(); };
  }
  return TypeBuilder<T>(info);
}

}  // namespace rb
