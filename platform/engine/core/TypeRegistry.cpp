/*
 * Stores the registered component types and answers lookups on them. Add gives each TypeInfo to
 * types_, which owns it, and indexes that same object by name and by C++ type for the two Find
 * overloads. Member lookups scan one type's lists without walking base, since Inherit has already
 * copied fields and actions down.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace rb {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const FieldInfo& f : fields) {
    if (f.name == field) return &f;
  }
  return nullptr;
}

const ActionInfo* TypeInfo::FindAction(std::string_view action) const {
  for (const ActionInfo& a : actions) {
    if (a.name == action) return &a;
  }
  return nullptr;
}

const StaticInfo* TypeInfo::FindStatic(std::string_view name) const {
  for (const StaticInfo& s : statics) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// Compares addresses, so both sides must be the registry's own TypeInfo objects, not copies.
bool TypeInfo::Is(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    if (t == &other) return true;
  }
  return false;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
  // Both checks precede any change, so a rejected registration leaves the registry untouched.
  if (byName_.count(name)) throw std::logic_error("component type registered twice: " + name);
  if (auto it = byType_.find(type); it != byType_.end()) {
    throw std::logic_error("component type registered twice: " + name +
                           " is the C++ class already registered as " + it->second->name);
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->cppType = type;
  TypeInfo& ref = *info;
  // The heap object stays put when types_ grows, keeping these pointers valid; `name` is already
  // moved from, hence ref.name.
  byName_[ref.name] = &ref;
  byType_[type] = &ref;
  types_.push_back(std::move(info));
  return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> names;
  for (auto& t : types_) names.push_back(t->name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace rb
