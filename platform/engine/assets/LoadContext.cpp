/*
 * Resolves what field values refer to while a document is built: ids to the objects AddObject
 * recorded, and relative template names to names counted from content/templates. A reference that
 * leads nowhere is thrown as FieldError, and ids resolve only until ForgetObjects drops their
 * entries.
 */
#include "engine/assets/LoadContext.h"

#include <climits>

#include "engine/assets/AssetCache.h"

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

bool LoadContext::ForgetObjects(size_t count) {
  // Entries go from the lowest id up; the objects themselves are untouched.
  for (size_t i = 0; i < count && !objects_.empty(); ++i) objects_.erase(objects_.begin());
  return !objects_.empty();
}

std::string LoadContext::TemplateName(const std::string& reference) const {
  if (!reference.starts_with("./") && !reference.starts_with("../")) return reference;
  const std::filesystem::path folder = document_.parent_path();
  if (folder.empty()) {
    throw FieldError("template '" + reference +
                     "' is named relative to a document that has no folder");
  }
  std::filesystem::path content =
      std::filesystem::absolute(assets_.contentDir()).lexically_normal();
  if (!content.has_filename()) content = content.parent_path();  // "content/" as "content"
  const std::filesystem::path file =
      std::filesystem::absolute(folder / reference).lexically_normal();
  const std::filesystem::path inContent = file.lexically_relative(content);
  // The relative path is empty when none exists between the two, as with different drives; a
  // leading ".." means the file lies outside.
  if (inContent.empty() || *inContent.begin() == "..") {
    throw FieldError("template '" + reference + "' is outside the content folder");
  }
  // In content/scenes/a.json, "./door.json" becomes "../scenes/door.json".
  return file.lexically_relative(content / "templates").generic_string();
}

}  // namespace rb
