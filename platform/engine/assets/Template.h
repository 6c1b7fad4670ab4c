#pragma once
#include <memory>
#include <string>

#include "engine/core/MathTypes.h"

#include "engine/assets/JsonDocument.h"

namespace rb {

class AssetCache;
class GameObject;
class Transform;
class World;

/// A reusable fragment of objects (content/templates/NAME.json, same format as a scene) that
/// Instantiate copies into the world. Its first object without a parent is the root. A template
/// read from a file is parsed when it is first used (instantiated or its root read), not when a
/// scene that names it loads: a scene names every fighter and shows one.
class Template {
 public:
  /// Reads content/templates/`name`.json; nullptr with `error` set when it is missing or cannot
  /// be read. A file that does not parse is logged when the template is first used, and then
  /// builds nothing.
  static std::shared_ptr<Template> Load(AssetCache& cache, const std::string& name,
                                        std::string& error);
  /// A template made from JSON text, parsed at once (used by tests and generated content).
  static std::shared_ptr<Template> FromText(const std::string& name, const std::string& text,
                                            std::string& error);

  const std::string& name() const { return name_; }
  /// The root object's entry as the file gives it (its "components" hold the fields), or null
  /// when the file has no object without a parent or does not parse: what the game reads of a
  /// template without building it.
  const nlohmann::json* RootObject() const;

  /// Builds a copy with its root at `position`/`rotation` under `parent`, and starts its hooks.
  /// Returns the root, or nullptr (with a logged error) when the template cannot be built.
  GameObject* Instantiate(World& world, AssetCache& assets, const Vector3& position,
                          const Quaternion& rotation, Transform* parent = nullptr) const;

 private:
  Template(std::string name, std::string file, std::shared_ptr<const JsonDocument> doc,
           std::string text)
      : name_(std::move(name)),
        file_(std::move(file)),
        doc_(std::move(doc)),
        text_(std::move(text)) {}
  /// The parsed file, parsing it on first use; null (logged once) when it does not parse.
  const std::shared_ptr<const JsonDocument>& Document() const;

  std::string name_;
  std::string file_;
  mutable std::shared_ptr<const JsonDocument> doc_;
  mutable std::string text_;  // the file's text until it is parsed
  mutable bool broken_ = false;
};

/// A copy of `original` at `position`/`rotation` (under `parent`, keeping the world placement), in
/// the running engine's world; nullptr with a logged error when it cannot be built.
GameObject* Instantiate(const Template& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);

}  // namespace rb
