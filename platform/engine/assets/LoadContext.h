#pragma once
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
  LoadContext(const TypeRegistry& registry, AssetCache& assets)
      : registry_(registry), assets_(assets) {}

  /// The object with scene id `id` (a number), or nullptr for null; throws FieldError when the id
  /// names no object.
  GameObject* ObjectById(const nlohmann::json& id) const;
  /// Records the object built for scene id `id`.
  void AddObject(long long id, GameObject& object) { objects_[id] = &object; }
  bool HasObject(long long id) const { return objects_.count(id) > 0; }

  const TypeRegistry& registry() const { return registry_; }
  AssetCache& assets() const { return assets_; }

 private:
  const TypeRegistry& registry_;
  AssetCache& assets_;
  std::map<long long, GameObject*> objects_;
};

}  // namespace rb
