#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/assets/JsonDocument.h"
#include "engine/assets/LoadContext.h"

namespace rb {

class AssetCache;
class GameObject;
class World;

/// Builds the objects of a scene or template document into the world, staged (no hooks yet),
/// a few objects at a time. Everything is checked; on the first problem the partial objects are
/// removed and error() names file, line, object, component and field.
class SceneBuilder {
 public:
  SceneBuilder(World& world, AssetCache& assets, std::string file,
               std::shared_ptr<const JsonDocument> doc, int scene);
  ~SceneBuilder();
  SceneBuilder(const SceneBuilder&) = delete;
  SceneBuilder& operator=(const SceneBuilder&) = delete;

  /// Does up to `budget` units of work (the document's outline, a few objects checked, or one
  /// object created or linked). False on error.
  bool Step(int budget);
  /// Builds everything at once. False on error.
  bool Finish() { return Step(1 << 30); }
  bool done() const { return phase_ == Phase::Done; }
  /// Fraction of the work done, 0..1.
  float progress() const;
  const std::string& error() const { return error_; }
  /// The built objects in file order; the builder no longer removes them.
  std::vector<GameObject*> TakeObjects();
  /// Once done, lets go of the document (a loader frees a big one a part at a time).
  void ReleaseDocument();
  /// Once done, frees up to `count` entries of each of the id tables building used; true while
  /// entries are left. A big scene's tables go a part a frame instead of with the builder.
  bool ReleaseSome(size_t count);

 private:
  enum class Phase { Outline, Check, Create, Link, Done, Failed };

  /// The root's shape and keys, and keys that appear twice anywhere.
  bool CheckOutline();
  bool FailDuplicateKey(const std::string& pointer);
  /// The keys and value types of one object entry, and its id against the ones before it.
  bool CheckObject(size_t index);
  bool CreateObject(size_t index);
  bool LinkObject(size_t index);
  bool Fail(const std::string& pointer, size_t objectIndex, const std::string& component,
            const std::string& field, const std::string& message);
  void RemovePartial();
  std::string Where(size_t objectIndex) const;

  World& world_;
  std::string file_;
  std::shared_ptr<const JsonDocument> doc_;
  int scene_;
  LoadContext context_;
  Phase phase_ = Phase::Outline;
  size_t cursor_ = 0;
  std::unordered_set<long long> ids_;  // ids of the objects checked so far
  std::vector<GameObject*> objects_;
  std::string error_;
};

}  // namespace rb
