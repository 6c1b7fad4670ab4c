#include "engine/assets/LoadContext.h"

#include <climits>

namespace rb {

GameObject* LoadContext::ObjectById(const nlohmann::json& id) const {
  if (id.is_null()) return nullptr;
  if (!id.is_number_integer()) throw FieldError("wrong type (expected an object id or null)");
  // Above INT64_MAX nlohmann keeps the number unsigned; read as signed it would wrap.
  if (id.is_number_unsigned() && id.get<unsigned long long>() > LLONG_MAX) {
    throw FieldError("dangling reference (no object with id " + id.dump() + ")");
  }
  auto it = objects_.find(id.get<long long>());
  if (it == objects_.end()) {
    throw FieldError("dangling reference (no object with id " + id.dump() + ")");
  }
  return it->second;
}

}  // namespace rb
