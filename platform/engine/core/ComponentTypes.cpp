/*
 * Gives each component class a small id and fills the yes/no table that Is reads. Register adds an
 * id together with its empty row; Learn fills one cell by running the query's matcher on a real
 * component.
 */
#include "engine/core/ComponentTypes.h"

#include <typeindex>
#include <unordered_map>

namespace rb {
namespace {

struct Known {
  std::unordered_map<std::type_index, ComponentTypes::Id> ids;
  std::vector<ComponentTypes::Matcher> matchers;  // by id; null until the class is asked for
};

Known& known() {
  static Known k;
  return k;
}

}  // namespace

ComponentTypes::Id ComponentTypes::ClassOf(const std::type_info& type) {
  return Register(type, nullptr);
}

ComponentTypes::Id ComponentTypes::Register(const std::type_info& type, Matcher matcher) {
  Known& k = known();
  auto [it, added] = k.ids.try_emplace(std::type_index(type), static_cast<Id>(k.matchers.size()));
  if (added) {
    k.matchers.push_back(nullptr);
    answers_.emplace_back();
  }
  // A class first seen through ClassOf has no matcher; a later Query supplies it under the same
  // id.
  if (matcher) k.matchers[it->second] = matcher;
  return it->second;
}

bool ComponentTypes::Learn(const Component& component, Id classId, Id query) {
  std::vector<Answer>& row = answers_[classId];
  if (row.size() <= query) row.resize(query + 1, Answer::Unknown);
  const bool is = known().matchers[query](component);
  row[query] = is ? Answer::Yes : Answer::No;
  return is;
}

}  // namespace rb
