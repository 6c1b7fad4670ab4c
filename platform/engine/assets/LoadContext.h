#pragma once
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace rb {

class AssetCache;
class GameObject;
class TypeRegistry;

/// A problem with one field value; the loader adds file, line, object and component.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What field readers need while a scene or template is built.
class LoadContext {
 public:
  /// `document` is the file being built (a scene or a template), or a bare name for text.
  LoadContext(const TypeRegistry& registry, AssetCache& assets, std::filesystem::path document)
      : registry_(registry), assets_(assets), document_(std::move(document)) {}

  /// The object with scene id `id` (a number), or nullptr for null; throws FieldError when the id
  /// names no object.
  GameObject* ObjectById(const nlohmann::json& id) const;
  /// Records the object built for scene id `id`.
  void AddObject(long long id, GameObject& object) { objects_[id] = &object; }
  bool HasObject(long long id) const { return objects_.count(id) > 0; }
  /// Forgets up to `count` of the recorded objects (once nothing reads them); true while some
  /// are left.
  bool ForgetObjects(size_t count);

  /// The template name (as Template::Load takes it, relative to content/templates/) that a field
  /// names with `reference`: a plain name as it is, while "./NAME" or "../FOLDER/NAME" is relative
  /// to the document's folder. Throws FieldError when a relative reference has no folder to start
  /// from or leaves the content folder.
  std::string TemplateName(const std::string& reference) const;

  const TypeRegistry& registry() const { return registry_; }
  AssetCache& assets() const { return assets_; }

 private:
  const TypeRegistry& registry_;
  AssetCache& assets_;
  std::filesystem::path document_;
  std::map<long long, GameObject*> objects_;
};

}  // namespace rb
